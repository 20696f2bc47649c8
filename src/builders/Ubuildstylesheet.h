// The style-sheet builder: a form of 56 CSS declarations on eight pages, turned into one declaration text.
#pragma once

#include <vector>

#include "builders/BuilderProtocol.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TBuildStyleSheetForm : public TBuilderForm {
public:
    explicit TBuildStyleSheetForm(TComponent* AOwner);
    ~TBuildStyleSheetForm() override;

    // The declarations, property + ":" + value + ";" each with nothing between them; empty at
    // construction and written only by OK.
    AnsiString StyleText;

    TListBox* CategoryList = nullptr;
    TPageControl* PageControl = nullptr;
    TTabSheet* PageFont = nullptr;
    TTabSheet* PageText = nullptr;
    TTabSheet* PageBackground = nullptr;
    TTabSheet* PageBox = nullptr;
    TTabSheet* PageBorder = nullptr;
    TTabSheet* PageList = nullptr;
    TTabSheet* PagePosition = nullptr;
    TTabSheet* PageExpansion = nullptr;
    TButton* Button1 = nullptr;  // "&OK"
    TButton* Button2 = nullptr;  // "キャンセル"
    TComboBox* FontFamily = nullptr;
    TEdit* BackgroundImage = nullptr;
    TEdit* ListStyleImage = nullptr;
    // The "参照" buttons, SpeedButton1 at index 1 (index 0 unused).
    TSpeedButton* SpeedButtons[16] = {};

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void CategoryListClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FontSizeChange(TObject* Sender);    // every value box
    void PaddingTopChange(TObject* Sender);  // every measure edit
    void SpeedButtonClick(int Number);

    // The declaration text of the form as it stands, in page and row order.
    AnsiString BuildStyleText() const;
    // Whether a value takes the unit: not one of Keywords (letter case ignored) and either an
    // integer other than 0 (optional sign and digits) or exactly "0".
    static bool TakesUnit(const AnsiString& Text, const std::vector<AnsiString>& Keywords);
    // The nine CSS units of every unit box, "px" at index 7.
    static const std::vector<AnsiString>& Units();
    AnsiString ClassName() const override { return "TBuildStyleSheetForm"; }

private:
    enum class TKind { Value, Measure, Choice, Colour, Text, Picture, Check, Position };
    struct TDeclaration {
        TDeclaration(TKind AKind, const AnsiString& AProperty, TWinControl* AControl = nullptr,
                     TComboBox* AUnit = nullptr)
            : Kind(AKind), Property(AProperty), Control(AControl), Unit(AUnit)
        {
        }
        TKind Kind;
        AnsiString Property;  // a check box: its whole declaration
        TWinControl* Control = nullptr;
        TComboBox* Unit = nullptr;
        std::vector<AnsiString> Keywords;
        // The vertical half of the position pair.
        TComboBox* Control2 = nullptr;
        TComboBox* Unit2 = nullptr;
        std::vector<AnsiString> Keywords2;
    };
    std::vector<TDeclaration> FDeclarations;  // in output order
    std::vector<TComboBox*> FColorBoxes;
    std::vector<TComboBox*> FUnitBoxes;

    TTabSheet* AddPage(const char* Name, const AnsiString& Caption);
    TComboBox* AddUnitBox(TWinControl* Parent, const AnsiString& Name, int X, int Y);
    // Rows: each adds its controls at Y on Parent and its declaration at the end of the list.
    TComboBox* AddValueBox(TWinControl* Parent, const AnsiString& Label, const char* Name, const AnsiString& Property,
                           std::initializer_list<const char*> Keywords, int X, int Y, int LabelWidth = 120);
    TEdit* AddMeasureEdit(TWinControl* Parent, const AnsiString& Label, const char* Name, const AnsiString& Property,
                          int X, int Y, int LabelWidth = 120);
    TComboBox* AddChoice(TWinControl* Parent, const AnsiString& Label, const char* Name, const AnsiString& Property,
                         std::initializer_list<const char*> Items, int Y);
    TComboBox* AddColorBox(TWinControl* Parent, const AnsiString& Label, const char* Name, const AnsiString& Property,
                           int Button, int X, int Y, int LabelWidth = 120);
    TEdit* AddPictureEdit(TWinControl* Parent, const AnsiString& Label, const char* Name, const AnsiString& Property,
                          int Button, int Y);
    void AddCheck(TWinControl* Parent, const AnsiString& Caption, const char* Name, const AnsiString& Declaration,
                  int X, int Y);
    void UpdateUnit(TObject* Sender);
    static AnsiString ValueWithUnit(const TComboBox* Unit, const AnsiString& Text);
};

extern TBuildStyleSheetForm* BuildStyleSheetForm;

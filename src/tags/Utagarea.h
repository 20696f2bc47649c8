// The AREA dialog: one area of a clickable map, as a tag of its own (mode 0) or as the clickable-map builder's editor of one area (modes 1 and 2).
#pragma once

#include "tags/Utagdlg.h"

// Mode 0 builds TagText, with Coords required. In modes 1 (a new area) and 2 (an area edited)
// the builder presets Coords, Shape and, in mode 2, Alt, Target, AttrName, AttrValue and
// InitialHref; OK then builds no tag and only sets Accepted, after which the builder reads the
// fields back (Alt, Target, Href with the selected AnchorList item, AttrName, AttrValue).
class TTagAreaForm : public TTagDlgForm {
public:
    explicit TTagAreaForm(TComponent* AOwner);
    ~TTagAreaForm() override;

    int Mode = 0;
    bool Accepted = false;
    // Mode 2: the area's link as the builder holds it, a path optionally followed by "#" and an anchor.
    AnsiString InitialHref;

    TEdit* Href = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TComboBox* AnchorList = nullptr;
    TEdit* Alt = nullptr;
    TComboBox* Target = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TComboBox* Shape = nullptr;  // item index = shape number: 0 rect, 1 circle, 2 poly, 3 default
    TEdit* Coords = nullptr;
    TLabel* RequiredLabel = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    // Refills AnchorList with the NAME= values of the file at Path.
    void RefillAnchors(const AnsiString& Path);
    // The area's link as the builder composes it: "#" for an empty Href, else Href followed by
    // "#" and the selected anchor when one is selected.
    AnsiString ComposedHref() const;
    AnsiString ClassName() const override { return "TTagAreaForm"; }

protected:
    AnsiString StyleElement() const override { return "AREA"; }
};

extern TTagAreaForm* TagAreaForm;

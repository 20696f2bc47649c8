// What the three JavaScript wizards share: the frame of three pages with Cancel, Back and Next, page navigation, and the text helpers of their generation.
#pragma once

#include <functional>

#include "builders/BuilderProtocol.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TEditor;

// Page 1 greets, page 2 must be complete before Next is enabled, Next on page 3 ("完了(&C)")
// runs Generate and closes. The wizards change the main editor's document themselves.
class TBuildScriptWizardForm : public TBuilderForm {
public:
    TPanel* HeaderPanel = nullptr;
    TImage* HeaderImage = nullptr;  // the script picture at the header's right
    TPageControl* PageControl1 = nullptr;
    TTabSheet* Page01 = nullptr;
    TTabSheet* Page02 = nullptr;
    TTabSheet* Page03 = nullptr;
    TButton* Cancel = nullptr;
    TButton* Back = nullptr;
    TButton* Next = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    void FormShow(TObject* Sender);
    void CancelClick(TObject* Sender);
    void NextClick(TObject* Sender);
    void BackClick(TObject* Sender);

    virtual bool Page2Complete() const = 0;
    virtual void Generate() = 0;

    // Text for a JavaScript string in single quotes: a backslash and an apostrophe escaped.
    static AnsiString JsString(const AnsiString& Text);
    // Text for an attribute value in double quotes: a double quote written &quot;.
    static AnsiString AttrValue(const AnsiString& Text);
    // Where the offset Position lands after an insertion made by Insert: moved by the inserted
    // length when the insertion lies at or before it, unchanged when it lies after.
    static int PositionAfter(TEditor* Editor, int Position, const std::function<void()>& Insert);

protected:
    TBuildScriptWizardForm(TComponent* AOwner, const char* Name, const AnsiString& Caption,
                           std::initializer_list<const char*> Greeting);
    TLabel* AddText(TWinControl* Parent, const AnsiString& Text, int X, int Y, int Width = 400);
    TEdit* AddEdit(TWinControl* Parent, const char* Name, const AnsiString& Caption, int Y, int Width = 240);
    // The document's folder without a trailing '/', empty for a document never saved.
    static AnsiString DocumentFolder();
    static const char* const FileFilter;
};

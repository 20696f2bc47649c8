// The layout and checks that the rename and create-folder dialogs share.
#pragma once

#include <functional>

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Builds the shared parts on Form (client area 335 x 144): a bevelled info panel holding the
// 32 x 32 icon FileIcon, the label "名前:", and the buttons "OK" (Button1) and "キャンセル"
// (Button2). Enter presses OK; every key goes to TMain::CloseOnEscape.
struct TNameDialogParts {
    TPanel* InfoPanel = nullptr;
    TImage* FileIcon = nullptr;
    TLabel* NameLabel = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
};
TNameDialogParts BuildNameDialog(TForm* Form, const char* Caption);
// Places the dialog against its owner form and shows Path's large shell icon in Icon.
void PrepareNameDialog(TForm* Form, TImage* Icon, const AnsiString& Path);
// The dialogs' key preview: Enter runs Ok, Escape closes the form.
void NameDialogKeyDown(TForm* Form, WORD& Key, const std::function<void()>& Ok);
// The message about forbidden characters, titled "KELVA DORE" with the warning icon.
void WarnInvalidName();
void WarnName(const AnsiString& Text);

// The Make menu's table and DOCTYPE commands, the ways every dialog command puts its result in, the status-message wizard's BODY check and the commands without effect.
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/Thtmlmethod.h"
#include "tags/Utagdoctype.h"
#include "tags/Utagtable.h"
#include "vcl/SysUtils.h"

// Putting a dialog's result in ------------------------------------------------------------------------

void TMain::InsertDialogTag(const AnsiString& Tag)
{
    if (!Tag.empty()) HtmlMethod->InsertTag(Memo, Tag, false);
}

void TMain::InsertDialogPair(const AnsiString& Start, const AnsiString& End)
{
    // The selection is read only now: the dialog may have changed it while it was open.
    if (!Start.empty()) HtmlMethod->InsertTagPair(Memo, Start, End, Memo->SelText(), false);
}

void TMain::InsertDialogLines(TStrings* Lines)
{
    if (!Lines || Lines->Count() == 0) return;
    AnsiString text;
    for (int i = 0; i < Lines->Count(); ++i) text += Lines->Get(i) + "\r\n";
    Memo->SetSelText(text);
}

bool TMain::StatusMsgWizardCanStart()
{
    int position = 0, length = 0;
    if (THtmlMethod::FindFirstTag(Memo, "BODY", position, length)) return true;
    Application->MessageBox(
        "ウィザードを開始できません。\r\n<BODY>タグの記述が必須です。準備が出来たら再びウィザードを開いてください。",
        "KELVA DORE", MB_ICONINFORMATION | MB_OK);
    return false;
}

void TMain::ConvertColorCodeClick(TObject*) {}

// Tables ------------------------------------------------------------------------------------------------

void TMain::BuildTableClick(TObject*)
{
    // Modeless: the window puts its table in itself and frees itself when it closes.
    auto* table = new TBuildTableForm(this);
    table->Show();
}

void TMain::TagTableClick(TObject*)
{
    TTagTableForm dialog(this);
    dialog.ShowModal();
    InsertDialogPair(dialog.TagText, "</TABLE>");
}

void TMain::TagTrClick(TObject*)
{
    TTagTrForm dialog(this);
    dialog.ShowModal();
    InsertDialogPair(dialog.TagText, "</TR>");
}

// TD and TH share the dialog; the end tag follows the cell kind chosen when it closed.
static void RunCellDialog(TMain* Main, int Mode)
{
    TTagTdForm dialog(Main);
    dialog.Mode = Mode;
    dialog.ShowModal();
    Main->InsertDialogPair(dialog.TagText, "</" + dialog.CellName() + ">");
}

void TMain::TagTdClick(TObject*) { RunCellDialog(this, 0); }
void TMain::TagThClick(TObject*) { RunCellDialog(this, 1); }

// DOCTYPE -----------------------------------------------------------------------------------------------

void TMain::TagDoctypeClick(TObject*)
{
    THtmlMethod::SelectFirstTag(Memo, "!DOCTYPE");
    TTagDoctypeForm dialog(this);
    dialog.ShowModal();
    if (dialog.TagText.empty()) return;
    // Written as built: neither re-cased nor logged.
    if (!Memo->SelText().empty()) {
        Memo->SetSelText(dialog.TagText);
        return;
    }
    Memo->SetSelStart(0);
    Memo->SetSelText(dialog.TagText + "\r\n");
}

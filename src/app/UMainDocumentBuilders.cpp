// The Make-menu commands of the document and gradation-text builders and of the three JavaScript wizards.
#include "app/UMain.h"
#include "builders/BuilderProtocol.h"
#include "builders/Ubuilddocument.h"
#include "builders/Ubuildgradationstr.h"
#include "builders/Ubuildscriptroleover.h"
#include "builders/Ubuildscriptstatusmsg.h"
#include "builders/Ubuildscriptwindowopen.h"
#include "editor/EditorEx.h"
#include "html/Thtmlmethod.h"

void TMain::BuildDocumentClick(TObject*)
{
    // The builder lives on the stack, and its result lines are read after the modal loop ends.
    TBuildDocumentForm builder(this);
    // The result lines are inserted however the dialog was closed. The gradation builder, by
    // contrast, checks Inserted first.
    builder.ShowModal();
    // The keys stay where they were before the command.
    InsertBuilderLines(Memo, builder.ResultLines.get());
}

void TMain::TagBodyClick(TObject*)
{
    TBuildDocumentForm builder(this);
    builder.BodyOnly = true;
    builder.ShowModal();
    // An empty BodyTag means no body tag was built. Otherwise the current selection is wrapped
    // between the built tag and </BODY>.
    if (!builder.BodyTag.empty()) HtmlMethod->InsertTagPair(Memo, builder.BodyTag, "</BODY>", Memo->SelText(), false);
}

void TMain::BuildGradationStrClick(TObject*)
{
    TBuildGradationStrForm builder(this);
    builder.ShowModal();
    if (builder.Inserted) InsertBuilderLines(Memo, builder.ResultLines.get());
    // Focus goes back to the editor whether or not anything was inserted.
    Memo->SetFocus();
}

void TMain::BuildScriptRoleOverClick(TObject*)
{
    TBuildScriptRoleOverForm wizard(this);
    wizard.ShowModal();
    Memo->SetFocus();
}

void TMain::BuildScriptOpenWindowClick(TObject*)
{
    TBuildScriptWindowOpenForm wizard(this);
    wizard.ShowModal();
    Memo->SetFocus();
}

void TMain::BuildScriptStatusMsgClick(TObject*)
{
    int position = 0, length = 0;
    // The wizard needs a BODY tag in the text. The found position and length are not used.
    if (!THtmlMethod::FindFirstTag(Memo, "BODY", position, length)) {
        Application->MessageBox("ウィザードを開始できません。\r\n<BODY>タグの記述が必須です。"
                                "準備が出来たら再びウィザードを開いてください。",
                                "KELVA DORE", MB_ICONINFORMATION);
        return;
    }
    TBuildScriptStatusMsgForm wizard(this);
    wizard.ShowModal();
    Memo->SetFocus();
}

// The status-message wizard: its pages, the two functions and the BODY tag's onLoad.
#include "builders/Ubuildscriptstatusmsg.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"

// The form instance that is alive. The destructor clears it only while it still points at that
// instance.
TBuildScriptStatusMsgForm* BuildScriptStatusMsgForm = nullptr;

// Page 2 takes the message and page 3 the speed, with Normal checked at the start.
TBuildScriptStatusMsgForm::TBuildScriptStatusMsgForm(TComponent* AOwner)
    : TBuildScriptWizardForm(AOwner, "BuildScriptStatusMsgForm", "ステータスバーを流れる文字列",
                             {"スクリプト作成ウィザードへようこそ。",
                              "ページがロードされるとステータスバーにメッセージが流れるスクリプトを作成します。",
                              "'進む' をクリックしてください。"})
{
    BuildScriptStatusMsgForm = this;
    AddText(Page02, "ステータスバーを流れるメッセージを設定してください。", 20, 10);
    Memo = new TEdit(this);
    Memo->SetName("Memo");
    Memo->SetParent(Page02);
    Memo->SetBounds(20, 40, 420, 22);
    Memo->OnChange = [this](TObject* s) { MemoChange(s); };
    AddText(Page03, "スクロール速度を調整してください。", 20, 10);
    auto radio = [this](const char* N, const AnsiString& C, int Y) {
        auto* r = new TRadioButton(this);
        r->SetName(N);
        r->SetParent(Page03);
        r->SetCaption(C);
        r->SetBounds(40, Y, 160, 20);
        return r;
    };
    Fast = radio("Fast", "高速", 40);
    Normal = radio("Normal", "普通", 68);
    Slow = radio("Slow", "ゆっくり", 96);
    Normal->SetChecked(true);
    OnShow = [this](TObject* s) { FormShow(s); };
}

TBuildScriptStatusMsgForm::~TBuildScriptStatusMsgForm()
{
    if (BuildScriptStatusMsgForm == this) BuildScriptStatusMsgForm = nullptr;
}

void TBuildScriptStatusMsgForm::MemoChange(TObject*)
{
    // Next is re-evaluated only while page index 1, the message page, is shown.
    if (PageControl1->ActivePageIndex() == 1) Next->SetEnabled(Page2Complete());
}

bool TBuildScriptStatusMsgForm::Page2Complete() const { return !Memo->Text().empty(); }

// Inserts the InitMsg and ProcessMsg functions from the library, then sets onLoad on the first
// BODY tag. Without a BODY tag, the functions stay and no onLoad is written.
void TBuildScriptStatusMsgForm::Generate()
{
    if (!Main || !Main->HtmlMethod) return;
    TEditor* memo = Main->Memo;
    THtmlMethod& html = *Main->HtmlMethod;
    TUpdateLock<TStrings> update(memo->Lines());
    // A speed is passed to InitMsg as text: Fast gives 100, Slow gives 1200, and anything else
    // (Normal) gives 700.
    const char* speed = Fast->Checked() ? "100" : Slow->Checked() ? "1200" : "700";
    const AnsiString library = (Main->AppInfo ? Main->AppInfo->SdbFolder : ProgramFolder() + "/Sdb") +
                               "/default.js";
    html.InsertScriptFromLibrary(memo, library, "InitMsg");
    html.InsertScriptFromLibrary(memo, library, "ProcessMsg");
    int position = 0, length = 0;
    if (!THtmlMethod::FindFirstTag(memo, "BODY", position, length)) return;
    html.SetTagAttribute(memo, "onLoad=",
                         AttrValue("InitMsg('" + JsString(Memo->Text()) + "','" + speed + "')"), position + 1,
                         length);
}

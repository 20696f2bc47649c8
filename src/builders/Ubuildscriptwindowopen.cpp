// The window-open wizard: its pages, the OpenWindow function and the link around the selection.
#include "builders/Ubuildscriptwindowopen.h"

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"

// The form instance that is alive. The destructor clears it only while it still points at that
// instance.
TBuildScriptWindowOpenForm* BuildScriptWindowOpenForm = nullptr;

TBuildScriptWindowOpenForm::TBuildScriptWindowOpenForm(TComponent* AOwner)
    : TBuildScriptWizardForm(AOwner, "BuildScriptWindowOpenForm", "ウインドウを開く",
                             {"ジャバスクリプト作成ウィザードへようこそ。",
                              "リンクをクリックすると新しいウインドウを開くスクリプトを作成します。",
                              "'進む' をクリックしてください。"})
{
    BuildScriptWindowOpenForm = this;
    AddText(Page02, "基本的な設定を記入してください。", 20, 10);
    Href = AddEdit(Page02, "Href", "開くファイル(&F):", 40, 220);
    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetParent(Page02);
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetCaption("参照");
    SpeedButton1->SetBounds(374, 40, 44, 22);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Name = AddEdit(Page02, "Name", "ウインドウ名(&N):", 70, 220);
    cWidth = AddEdit(Page02, "cWidth", "横幅(&W):", 100, 80);
    cHeight = AddEdit(Page02, "cHeight", "縦幅(&H):", 130, 80);
    // All four edits share one handler, so any change re-evaluates Next.
    for (TEdit* e : {Href, Name, cWidth, cHeight}) e->OnChange = [this](TObject* s) { HrefChange(s); };

    AddText(Page03, "ウインドウのスタイルを設定してください。", 20, 10);
    int i = 0;
    // Places the boxes in two columns, by their order of creation, and checks them all. For
    // example, the seventh box (i=6) goes at x 30, y 124.
    auto check = [this, &i](const char* N, const AnsiString& C) {
        auto* c = new TCheckBox(this);
        c->SetName(N);
        c->SetParent(Page03);
        c->SetCaption(C);
        c->SetBounds(30 + (i % 2) * 200, 40 + (i / 2) * 28, 190, 20);
        c->SetChecked(true);
        ++i;
        return c;
    };
    cToolBar = check("cToolBar", "ツールバー(&T)");
    cLocation = check("cLocation", "ロケーションバー(&L)");
    cDirectories = check("cDirectories", "ディレクトリバー(&D)");
    cScrollBars = check("cScrollBars", "スクロールバー(&S)");
    cMenuBar = check("cMenuBar", "メニューバー(&M)");
    cResizable = check("cResizable", "リサイズボックス(&R)");
    cStatus = check("cStatus", "ステータスバー(&T)");
    OnShow = [this](TObject* s) { FormShow(s); };
}

TBuildScriptWindowOpenForm::~TBuildScriptWindowOpenForm()
{
    if (BuildScriptWindowOpenForm == this) BuildScriptWindowOpenForm = nullptr;
}

void TBuildScriptWindowOpenForm::SpeedButton1Click(TObject*)
{
    OpenDialog->SetFilterIndex(2);
    OpenDialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    if (!OpenDialog->Execute() || !Main || !Main->HtmlMethod) return;
    Href->SetText(Main->HtmlMethod->MakeRelativePath(DocumentFolder(), OpenDialog->FileName(), false));
}

void TBuildScriptWindowOpenForm::HrefChange(TObject*)
{
    if (PageControl1->ActivePageIndex() != 1) return;
    // Next here needs all four fields, while Page2Complete checks only Href and Name.
    Next->SetEnabled(!Href->Text().empty() && !Name->Text().empty() && !cWidth->Text().empty() &&
                     !cHeight->Text().empty());
}

bool TBuildScriptWindowOpenForm::Page2Complete() const { return !Href->Text().empty() && !Name->Text().empty(); }

// Writes the OpenWindow function. Each option becomes yes or no from its box, in a fixed order:
// toolbar, location, directories, status, menubar, scrollbars, resizable. The width and height are
// joined in from the arguments when the script runs.
void TBuildScriptWindowOpenForm::FunctionLines(TStrings* Lines) const
{
    Lines->Clear();
    Lines->Add("function OpenWindow(fPath,wName,wWidth,wHeight)");
    Lines->Add("{");
    AnsiString call = "    window.open(fPath, wName, \"";
    const std::pair<const char*, TCheckBox*> options[] = {
        {"toolbar=", cToolBar},  {"location=", cLocation}, {"directories=", cDirectories}, {"status=", cStatus},
        {"menubar=", cMenuBar}, {"scrollbars=", cScrollBars}, {"resizable=", cResizable}};
    for (const auto& o : options) call += AnsiString(o.first) + (o.second->Checked() ? "yes," : "no,");
    call += "width=\"+wWidth+\",height=\"+wHeight)";
    Lines->Add(call);
    Lines->Add("}");
}

// Keeps the selection's start and length across the insertion of the function: PositionAfter
// shifts the start, and the length is reapplied. The selected text is then wrapped in a link that
// calls OpenWindow with the four fields. The width and height go in as quoted strings.
void TBuildScriptWindowOpenForm::Generate()
{
    if (!Main || !Main->HtmlMethod) return;
    TEditor* memo = Main->Memo;
    THtmlMethod& html = *Main->HtmlMethod;
    TUpdateLock<TStrings> update(memo->Lines());
    int start = memo->SelStart();
    const int length = memo->SelLength();
    TStringList lines;
    FunctionLines(&lines);
    start = PositionAfter(memo, start, [&] { html.InsertScriptFunction(memo, &lines, "OpenWindow"); });
    memo->SetSelection(start, length);
    const AnsiString tag = "<A HREF=\"javascript:OpenWindow('" + AttrValue(JsString(Href->Text())) + "','" +
                           AttrValue(JsString(Name->Text())) + "','" + AttrValue(JsString(cWidth->Text())) + "','" +
                           AttrValue(JsString(cHeight->Text())) + "')\">";
    html.InsertTagPair(memo, tag, "</A>", memo->SelText(), false);
}

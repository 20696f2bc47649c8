// The roll-over wizard: choosing the pictures, the targets, and writing the preload call, the functions and the link.
#include "builders/Ubuildscriptroleover.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "files/Tanypicture.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// The form instance that is alive. The constructor sets it, and the destructor clears it only
// while it still points at that instance.
TBuildScriptRoleOverForm* BuildScriptRoleOverForm = nullptr;

namespace {

// The prefix of every roll-over ID. FindPreload matches its upper-cased form in the upper-cased
// script content.
const char* const kPrefix = "kv4_ro_";

// Where the first preload call of a roll-over stands in the content of a script that a browser
// runs, as the markup reader reads the lines (THtmlMethod::ForEachScript): one in a comment, a value, the
// page's text or a script with SRC is none. Line is -1 when there is none; EndTag is the offset in
// that line of the "<" of the script's end tag when that follows the call on its line, else npos.
struct TPreload {
    int Line = -1;
    size_t EndTag = AnsiString::npos;
};
// Returns at the first script without SRC whose content holds the call, in any letter case. The
// call's offset within that content is added to the script's start (From) to find its line.
TPreload FindPreload(TStrings* Lines)
{
    THtmlMethod::TLinesText page(Lines);
    TPreload found;
    // The lines are read as far as the script that holds the call.
    THtmlMethod::ForEachScript(page.Range(), INT_MAX, [&](const THtmlMethod::TScript& s) {
        if (s.Src) return true;
        const size_t at = AnsiFind(AnsiUpperCase(AnsiString(s.Content(page.Text))), "PRELOADPIC('KV4_RO_");
        if (at == AnsiString::npos) return true;
        found.Line = page.LineAt(s.From + static_cast<int>(at));
        const int lineStart = page.Starts[static_cast<size_t>(found.Line)];
        // The offset is kept only when the end tag's "<" lies before the end of the call's line.
        // It is measured from the start of that line.
        if (s.EndOpen >= 0 && s.EndOpen < page.LineEnd(found.Line)) found.EndTag = static_cast<size_t>(s.EndOpen - lineStart);
        return false;
    });
    return found;
}

}  // namespace

TBuildScriptRoleOverForm::TBuildScriptRoleOverForm(TComponent* AOwner)
    : TBuildScriptWizardForm(AOwner, "BuildScriptRoleOverForm", "画像のロールオーバー効果",
                             {"画像のロールオーバー効果作成ウィザードへようこそ。",
                              "マウスポインタのアクションに応じてイメージを変化させるスクリプトを作成します。",
                              "あらかじめ２枚の同じサイズの画像を用意してください。"})
{
    BuildScriptRoleOverForm = this;
    AddText(Page02, "初期状態の画像と、マウスオーバー時の画像を選択してください。", 20, 10);
    // Builds one picture box: a lowered 120x100 panel with an image filling it, and name and size
    // labels to its right. Both boxes share OutImageClick, which tells them apart by Sender.
    auto box = [this](const char* Name, const AnsiString& Caption, int X, TLabel*& NameLabel, TLabel*& SizeLabel,
                      const char* NameName, const char* SizeName) {
        AddText(Page02, Caption, X, 36);
        auto* panel = new TPanel(this);
        panel->SetParent(Page02);
        panel->SetBevelOuter(bvLowered);
        panel->SetBounds(X, 56, 120, 100);
        auto* image = new TImage(this);
        image->SetName(Name);
        image->SetParent(panel);
        image->SetAlign(alClient);
        image->SetCursor(crHandPoint);
        image->OnClick = [this](TObject* s) { OutImageClick(s); };
        NameLabel = AddText(Page02, "", X + 128, 70);
        NameLabel->SetName(NameName);
        SizeLabel = AddText(Page02, "", X + 128, 94);
        SizeLabel->SetName(SizeName);
        return image;
    };
    OutImage = box("OutImage", "マウスアウト:", 20, OutName, OutSize, "OutName", "OutSize");
    OverImage = box("OverImage", "マウスオーバー:", 240, OverName, OverSize, "OverName", "OverSize");

    AddText(Page03, "このロールオーバーイメージにリンクを貼ることが出来ます。", 20, 10);
    AddText(Page03, "必要な設定を施してください。", 20, 30);
    Href = AddEdit(Page03, "Href", "リンク(&H):", 60, 220);
    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetParent(Page03);
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetCaption("参照");
    SpeedButton1->SetBounds(374, 60, 44, 22);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Alt = AddEdit(Page03, "Alt", "代替テキスト(&A):", 90, 220);
    AddText(Page03, "ターゲット(&T):", 20, 124);
    Target = new TComboBox(this);
    Target->SetName("Target");
    Target->SetParent(Page03);
    Target->SetStyle(csDropDown);
    Target->SetBounds(150, 120, 220, 22);
    Size = new TCheckBox(this);
    Size->SetName("Size");
    Size->SetParent(Page03);
    Size->SetCaption("WIDTH, HEIGHT 属性を出力(&O)");
    Size->SetBounds(150, 154, 260, 20);
    OnShow = [this](TObject* s) { FormShow(s); };
}

TBuildScriptRoleOverForm::~TBuildScriptRoleOverForm()
{
    if (BuildScriptRoleOverForm == this) BuildScriptRoleOverForm = nullptr;
}

namespace {

// The box's hint holds the chosen picture's full path; an image's own SetHint sets only the tool tip.
void SetBoxPath(TImage* Box, const AnsiString& Path)
{
    static_cast<TControl*>(Box)->SetHint(Path);
    Box->SetHint(Path);
}

}  // namespace

// Clears the stored path, so Page2Complete is false for this box. Then draws a white placeholder
// at least 120x100 with a centred, underlined prompt.
void TBuildScriptRoleOverForm::ResetBox(TImage* Box)
{
    SetBoxPath(Box, "");
    TBitmap* b = Box->Picture();
    const int w = std::max(Box->Width(), 120), h = std::max(Box->Height(), 100);
    b->SetSize(w, h);
    TCanvas* c = b->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, w, h));
    c->Font()->SetSize(8);
    c->Font()->SetStyle(fsUnderline);
    c->Font()->SetColor(TColor(0xFF0000));
    const AnsiString text = "クリックしてください";
    c->TextOut((w - c->TextWidth(text)) / 2, (h - c->TextHeight(text)) / 2, text);
    Box->PictureChanged();
}

// Runs the base FormShow first, then empties both boxes and their labels. The targets are the
// anchor names of the current folder's index file, but only when an index file is set, it is not
// the "not specified" choice, and it exists. Inserting each frame name at index 0 reverses their
// order, so the list begins _top, _self, _blank, _parent.
void TBuildScriptRoleOverForm::FormShow(TObject* Sender)
{
    TBuildScriptWizardForm::FormShow(Sender);
    ResetBox(OutImage);
    ResetBox(OverImage);
    for (TLabel* l : {OutName, OutSize, OverName, OverSize}) l->SetCaption("");
    Target->Items()->Clear();
    if (Main && Main->HtmlMethod) {
        const AnsiString index = Main->FileSelectorOptions.IndexFile;
        const AnsiString path = Main->CurrentFolder() + "/" + index;
        if (index != "指定しない" && !index.empty() && FileExists(path))
            Main->HtmlMethod->CollectAnchorNames(path, Target->Items());
    }
    for (const char* t : {"_parent", "_blank", "_self", "_top"}) Target->Items()->Insert(0, t);
}

void TBuildScriptRoleOverForm::ChoosePicture(TImage* Box, const AnsiString& Path)
{
    // The path is stored before the page check below, so Page2Complete sees the new picture.
    SetBoxPath(Box, Path);
    int w = -1, h = -1;
    TAnyPicture pictures;
    TAnyPicture::TFitSize fit;
    fit.Width = std::max(Box->Width(), 1);
    fit.Height = std::max(Box->Height(), 1);
    // Fits the thumbnail into the box; w and h receive the picture's own size.
    pictures.LoadThumbnailEx(Path, Box->Picture(), fit, w, h);
    Box->PictureChanged();
    TLabel* name = Box == OutImage ? OutName : OverName;
    TLabel* size = Box == OutImage ? OutSize : OverSize;
    name->SetCaption(ExtractFileName(Path));
    // A picture whose size cannot be read says so instead of "-1 x -1".
    size->SetCaption(w < 0 ? AnsiString("サイズ不明") : IntToStr(w) + " x " + IntToStr(h));
    // Only the mouse-out picture's size is kept, for the optional WIDTH and HEIGHT on the IMG tag.
    if (Box == OutImage) {
        PictureWidth = w;
        PictureHeight = h;
    }
    if (PageControl1->ActivePageIndex() == 1) Next->SetEnabled(Page2Complete());
}

void TBuildScriptRoleOverForm::OutImageClick(TObject* Sender)
{
    auto* box = dynamic_cast<TImage*>(Sender);
    if (!box) return;
    OpenDialog->SetFilterIndex(1);
    OpenDialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    // A cancelled dialog leaves the box and its path unchanged.
    if (OpenDialog->Execute()) ChoosePicture(box, OpenDialog->FileName());
}

void TBuildScriptRoleOverForm::SpeedButton1Click(TObject*)
{
    OpenDialog->SetFilterIndex(2);
    OpenDialog->SetInitialDir(Main ? Main->CurrentFolder() : AnsiString());
    if (!OpenDialog->Execute() || !Main || !Main->HtmlMethod) return;
    // Href gets a path relative to the document's folder. Cancelling, or having no Main, leaves
    // Href unchanged.
    Href->SetText(Main->HtmlMethod->MakeRelativePath(DocumentFolder(), OpenDialog->FileName(), false));
}

bool TBuildScriptRoleOverForm::Page2Complete() const { return !OutImage->Hint().empty() && !OverImage->Hint().empty(); }

// Every prefix number of a match is marked because Text contains "kv4_ro_1" wherever it contains
// "kv4_ro_12". So text holding kv4_ro_0 and kv4_ro_12 marks 0, 1 and 12, and the result is 2. Text
// with no match gives 0.
int TBuildScriptRoleOverForm::FreeRollOverNumber(const AnsiString& Text)
{
    // Every occurrence marks the numbers its digits begin with ("kv4_ro_12" holds 1 and 12).
    std::vector<char> used;
    const size_t plen = std::char_traits<char>::length(kPrefix);
    for (size_t at = AnsiFind(Text, kPrefix); at != AnsiString::npos; at = AnsiFind(Text, kPrefix, at + plen)) {
        size_t p = at + plen;
        long long value = 0;
        for (int digits = 0; p < Text.size() && Text[p] >= '0' && Text[p] <= '9' && digits < 9; ++p, ++digits) {
            if (digits == 1 && value == 0) break;  // "kv4_ro_05" holds 0 only
            value = value * 10 + (Text[p] - '0');
            // Numbers above 1000000, or digits after the ninth, are not marked, which bounds the
            // size of the vector.
            if (value > 1000000) break;
            if (used.size() <= size_t(value)) used.resize(size_t(value) + 1, 0);
            used[size_t(value)] = 1;
        }
    }
    int n = 0;
    while (size_t(n) < used.size() && used[size_t(n)]) ++n;
    return n;
}

// Builds both relative paths first; if either is empty, it shows a message before anything is
// changed. It then inserts the library's SwitchPic and PreloadPic functions and picks a free name
// in the resulting text. The preload call is added to the first existing call's script, or in a
// new script before the head's end tag, or nowhere when neither exists. Finally it writes the link
// and picture at the caret. PositionAfter carries the caret through each change.
void TBuildScriptRoleOverForm::Generate()
{
    if (!Main || !Main->HtmlMethod) return;
    TEditor* memo = Main->Memo;
    THtmlMethod& html = *Main->HtmlMethod;
    TUpdateLock<TStrings> update(memo->Lines());
    int caret = memo->SelStart();
    const AnsiString folder = DocumentFolder();
    const AnsiString out = html.MakeRelativePath(folder, OutImage->Hint(), false);
    const AnsiString over = html.MakeRelativePath(folder, OverImage->Hint(), false);
    if (out.empty() || over.empty()) {
        Application->MessageBox("指定した画像を相対パスに変換できませんでした。\r\n"
                                "変換しようとする画像が正しい場所に存在するかを確認してください。",
                                "KELVA DORE", MB_ICONINFORMATION);
        return;
    }
    const AnsiString library = (Main->AppInfo ? Main->AppInfo->SdbFolder : ProgramFolder() + "/Sdb") +
                               "/default.js";
    caret = PositionAfter(memo, caret, [&] { html.InsertScriptFromLibrary(memo, library, "SwitchPic"); });
    caret = PositionAfter(memo, caret, [&] { html.InsertScriptFromLibrary(memo, library, "PreloadPic"); });

    // The free number is found after the two functions are inserted, so it covers the whole text
    // that now stands.
    const AnsiString name = kPrefix + IntToStr(FreeRollOverNumber(memo->Lines()->GetTextStr()));
    const AnsiString preload = "  PreloadPic('" + name + "', '" + JsString(over) + "');";
    TStrings* lines = memo->Lines();
    const TPreload preloaded = FindPreload(lines);
    const int after = preloaded.Line;
    int headEnd = -1;
    // The head's end tag as the markup reader reads the text: none in a comment or a value.
    // The tags are read as far as the first end tag of the head.
    const auto headEnded = [](const std::vector<THtmlMethod::TLineTag>& Tags) { return Tags.back().End && Tags.back().Element == "HEAD"; };
    for (const THtmlMethod::TLineTag& t : THtmlMethod::LineTags(lines, headEnded))
        if (t.End && t.Element == "HEAD" && (after < 0 || t.Line < after)) {
            headEnd = t.Line;
            break;
        }
    if (after >= 0 && preloaded.EndTag != AnsiString::npos) {
        // The script ends on the call's line: the new call goes in before its end tag, on a line
        // of its own, in one change.
        const AnsiString line = lines->Get(after);
        caret = PositionAfter(memo, caret, [&] {
            // The call's line keeps its text up to the end tag. The new call follows on its own
            // line, then the end tag and the rest of the line.
            lines->Put(after, line.substr(0, preloaded.EndTag) + "\r\n" + preload + "\r\n" + line.substr(preloaded.EndTag));
        });
    } else if (after >= 0) {
        // Without an end tag on the call's line, the new call goes on the line right after the
        // call.
        caret = PositionAfter(memo, caret, [&] { lines->Insert(after + 1, preload); });
    } else if (headEnd >= 0) {
        const THtmlMethod::TTagFormat format = html.ReadTagFormat();
        // The script's start tag depends on the textJavaScript setting in the HTML section of
        // Kelvadore.ini. A value of 1 gives the TYPE form, and anything else gives the LANGUAGE
        // form.
        const AnsiString start = TMain::ReadIniInteger("Kelvadore.ini", "HTML", "textJavaScript", 0) == 1
                                     ? "<SCRIPT TYPE=\"text/javascript\">"
                                     : "<SCRIPT LANGUAGE=\"JavaScript\">";
        const AnsiString block = THtmlMethod::ApplyTagFormat(start, false, format) + "\r\n<!--\r\n" + preload +
                                 "\r\n//-->\r\n" + THtmlMethod::ApplyTagFormat("</SCRIPT>", false, format) + "\r\n";
        // Inserting at the head end line puts the whole block, with its trailing line break,
        // before the line that holds the end tag.
        caret = PositionAfter(memo, caret, [&] { lines->Insert(headEnd, block); });
    }
    memo->SetSelection(caret, 0);

    // Without an address, the link gets a javascript:void(0) target, so it still carries the mouse
    // handlers.
    AnsiString link = Href->Text().empty() ? AnsiString(" HREF=\"javascript:void(0)\"")
                                           : " HREF=\"" + AttrValue(Href->Text()) + "\"";
    if (!Alt->Text().empty()) link += " TITLE=\"" + AttrValue(Alt->Text()) + "\"";
    if (!Target->Text().empty()) link += " TARGET=\"" + AttrValue(Target->Text()) + "\"";
    link += " ID=\"" + name + "\"";
    link += " onMouseOver=\"SwitchPic('" + name + "', '" + AttrValue(JsString(over)) + "')\"";
    link += " onMouseOut=\"SwitchPic('" + name + "', '" + AttrValue(JsString(out)) + "')\"";
    // The IMG shows the mouse-out picture first. Its NAME matches the name that SwitchPic and the
    // preload call use.
    AnsiString picture = " SRC=\"" + AttrValue(out) + "\" NAME=\"" + name + "\" BORDER=\"0\"";
    // A picture whose size could not be read gets no size rather than -1.
    if (Size->Checked() && PictureWidth >= 0 && PictureHeight >= 0)
        picture += " WIDTH=\"" + IntToStr(PictureWidth) + "\" HEIGHT=\"" + IntToStr(PictureHeight) + "\"";
    const THtmlMethod::TTagFormat format = html.ReadTagFormat();
    memo->SetSelText(THtmlMethod::ApplyTagFormat("<A" + link + ">", false, format) +
                     THtmlMethod::ApplyTagFormat("<IMG" + picture + ">", false, format) +
                     THtmlMethod::ApplyTagFormat("</A>", false, format));
}

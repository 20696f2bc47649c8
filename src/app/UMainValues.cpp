// The main window's insert-value commands (the Tool menu, the file selector's relative path, the Make menu's style-sheet link, LABEL and anchor), the value dialogs of scripts and the small pictures.
#include <ctime>
#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommonclassdlg.h"
#include "script/Ucommoncnumdlg.h"
#include "script/Ucommonfilepathdlg.h"
#include "script/Ucommonfontdlg.h"
#include "script/Ucommoniddlg.h"
#include "script/Ucommoninputclrdlg.h"
#include "script/Ucommonjavafuncdlg.h"
#include "script/Ucommonmaildlg.h"
#include "script/Ucommonnumdlg.h"
#include "script/Ucommonpicpathdlg.h"
#include "script/Ucommonstrdlg.h"
#include "script/Ucommonurldlg.h"
#include "script/Ucommonvaluedlg.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace {

// The settings file that holds the date and time formats and the colour-name option.
const char* const kIni = "Kelvadore.ini";

using THandler = void (TMain::*)(TObject*);

// One Tool menu entry: the item's name, its caption, the icon index stored in the item's Tag, and
// its click handler.
struct TToolCommand {
    const char* Name;  // empty: a separator
    const char* Caption;
    int Icon;
    THandler Handler;
};
// Inserted in this order. The entries with an empty name and a null handler become separator
// items.
const TToolCommand kToolCommands[] = {
    {"InsertDate", "日付の挿入(&D)", 34, &TMain::InsertDateClick},
    {"InsertTime", "時間の挿入(&R)", 35, &TMain::InsertTimeClick},
    {"", "-", 0, nullptr},
    {"GetColorCode", "カラーコードの取得(&C)", 36, &TMain::GetColorCodeClick},
    {"", "-", 0, nullptr},
    {"GetFilePath", "ファイルパスの取得(&F)", 37, &TMain::GetFilePathClick},
    {"GetPicPath", "画像パスの取得(&P)", 38, &TMain::GetPicPathClick},
    {"", "-", 0, nullptr},
    {"S2", "ジャバスクリプト関数の取得(&S)", 39, &TMain::S2Click},
    {"GetMail", "メールアドレスの取得(&M)", 40, &TMain::GetMailClick},
    {"GetUrl", "サイトアドレスの取得(&W)", 41, &TMain::GetUrlClick},
    {"", "-", 0, nullptr},
    {"GetClass", "CLASSの取得(&L)", 42, &TMain::GetClassClick},
    {"GetID", "IDの取得(&I)", 43, &TMain::GetIDClick},
};


// Runs a value dialog of the command table: made with the main window as owner, placed against
// it, shown modally, deleted; its result text, empty when nothing was chosen.
template <class TDialog, class TSet>
AnsiString RunDialog(TMain* Owner, TControl* Anchor, TSet&& Set)
{
    // The dialog lives on the stack and is destroyed when RunDialog returns. Set runs before
    // placement and showing, so captions and initial text are in place when the dialog appears.
    TDialog dialog(Owner);
    Set(dialog);
    TMain::PlaceUnderCaret(&dialog, Anchor);
    dialog.ShowModal();
    // Read after ShowModal returns, whichever way the dialog closed; every caller treats an empty
    // text as nothing to insert.
    return dialog.ResultText;
}

// Puts a plain value in place of the editor's selection: neither re-cased nor logged.
void PutValue(TEditor* Memo, const AnsiString& Value)
{
    if (!Value.empty()) Memo->SetSelText(Value);
}

}  // namespace

// Builds the Tool menu's value items and the file selector's popup at run time, so ToolMenu,
// ConvertionMenu and FileSelector must already exist.
void TMain::BuildValueCommands()
{
    // The Tool menu: the value commands between the templates and the conversions.
    int at = ToolMenu->IndexOf(ConvertionMenu);
    // Each item goes in at index at, which then advances, so the fourteen entries keep table order
    // ahead of ConvertionMenu. With ConvertionMenu at index 3, they take 3 to 16.
    for (const TToolCommand& c : kToolCommands) {
        auto* m = new TMenuItem(this);
        // Separators stay unnamed; the commands get names so Item can find them later.
        if (*c.Name) m->SetName(c.Name);
        m->SetCaption(c.Caption);
        // Tag only carries the icon index; nothing here applies the icon.
        m->Tag = c.Icon;
        // The member pointer is copied into the lambda and called on this, so one lambda shape
        // serves every entry.
        if (c.Handler) m->OnClick = [this, h = c.Handler](TObject* s) { (this->*h)(s); };
        ToolMenu->Insert(at++, m);
    }
    auto* separator = new TMenuItem(this);
    separator->SetCaption("-");
    // A closing separator after the last entry. In the example it takes index 17, and
    // ConvertionMenu moves to 18.
    ToolMenu->Insert(at, separator);

    // The file selector's menu: "挿入(&T)" with the relative path of the selected file.
    FileSelectorMenu = new TPopupMenu(this);
    FileSelectorMenu->SetName("FileSelectorMenu");
    // Insert1 is kept in a member and holds the relative-path item as its submenu.
    Insert1 = new TMenuItem(this);
    Insert1->SetName("Insert1");
    Insert1->SetCaption("挿入(&T)");
    FileSelectorMenu->Items()->Add(Insert1);
    auto* path = new TMenuItem(this);
    path->SetName("InsertFilePath");
    path->SetCaption("相対パス(&P)");
    path->OnClick = [this](TObject* s) { InsertFilePathClick(s); };
    Insert1->Add(path);
    // The popup handler runs before each showing of the menu, and the menu is attached to
    // FileSelector before BuildFileSelectorMenu runs.
    FileSelectorMenu->OnPopup = [this](TObject* s) { FileSelectorMenuPopup(s); };
    FileSelector->SetPopupMenu(FileSelectorMenu);
    BuildFileSelectorMenu();
}

// Date and time --------------------------------------------------------------------------------------

void TMain::InsertDateClick(TObject*)
{
    // Uses the local time at the moment of the click. The format comes from the TEMPLATE section
    // of the settings file, and an empty formatted text inserts nothing.
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The quoted slashes are literal separators, so the default gives two digits each for year,
    // month and day.
    PutValue(Memo, FormatDateTime(ReadIniString(kIni, "TEMPLATE", "Date", "yy'/'mm'/'dd"), tm));
}

void TMain::InsertTimeClick(TObject*)
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The default gives hours, minutes (nn) and seconds, joined by literal colons.
    PutValue(Memo, FormatDateTime(ReadIniString(kIni, "TEMPLATE", "Time", "hh':'nn':'ss"), tm));
}

// The colour ------------------------------------------------------------------------------------------

void TMain::GetColorCodeClick(TObject*)
{
    // The picker starts from white whatever is selected.
    TColor color = clWhite;
    // A cancelled picker inserts nothing.
    if (!PickColor(this, color)) return;
    AnsiString text;
    // With UseColorName set, a colour that has a name is written as that name. When
    // ColorToColorName gives an empty text, the hex code is used instead.
    if (ReadIniInteger(kIni, "HTML", "UseColorName", 0) != 0) text = THtmlMethod::ColorToColorName(color);
    if (text.empty()) text = HtmlMethod->ColorToHex(color);
    Memo->SetSelText(text);
}

// The value dialogs of the Tool menu -------------------------------------------------------------------

void TMain::GetFilePathClick(TObject*)
{
    // Each Tool command only sets the dialog's texts and places it against the main window; a
    // non-empty result replaces the selection through PutValue.
    PutValue(Memo, RunDialog<TCommonFilePathDlgForm>(this, this, [](auto& d) { d.CaptionText = "相対パスの取得"; }));
}

void TMain::GetPicPathClick(TObject*)
{
    PutValue(Memo, RunDialog<TCommonPicPathDlgForm>(this, this, [](auto& d) { d.CaptionText = "画像パスの取得"; }));
}

void TMain::S2Click(TObject*)
{
    PutValue(Memo, RunDialog<TCommonJavaFuncDlgForm>(this, this,
                                                     [](auto& d) { d.CaptionText = "ジャバスクリプト関数の取得"; }));
}

void TMain::GetMailClick(TObject*)
{
    // The mail, URL, class and ID dialogs also take an explanation text, which for mail and URL
    // repeats the caption.
    PutValue(Memo, RunDialog<TCommonMailDlgForm>(this, this, [](auto& d) {
                 d.ExpText = "メールアドレスの取得";
                 d.CaptionText = "メールアドレスの取得";
             }));
}

void TMain::GetUrlClick(TObject*)
{
    PutValue(Memo, RunDialog<TCommonUrlDlgForm>(this, this, [](auto& d) {
                 d.ExpText = "サイトアドレスの取得";
                 d.CaptionText = "サイトアドレスの取得";
             }));
}

void TMain::GetClassClick(TObject*)
{
    PutValue(Memo, RunDialog<TCommonClassDlgForm>(this, this, [](auto& d) {
                 d.ExpText = "クラス(CSS)を選択してください。";
                 d.CaptionText = "クラスの取得";
             }));
}

void TMain::GetIDClick(TObject*)
{
    PutValue(Memo, RunDialog<TCommonIdDlgForm>(this, this, [](auto& d) {
                 d.ExpText = "ID(CSS)を選択してください。";
                 d.CaptionText = "IDの取得";
             }));
}

// The file selector's relative path ---------------------------------------------------------------------

void TMain::InsertFilePathClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    // Only kinds 0 and 1 go on. Kind 1 is the one InsertImgTagClick treats as a picture.
    if (!item || item->Kind > 1) return;
    const AnsiString full = FileItemPath(item);
    // A selected item whose file no longer exists inserts nothing.
    if (!FileExists(full)) return;
    // The path is made relative to the folder of the active document.
    const AnsiString document = htmltext::ExtractFileDir(ActivePath());
    // Not silent: the notice for a document never saved shows before the dialog.
    const AnsiString relative = HtmlMethod->MakeRelativePath(document, full, false);
    const AnsiString ext = AnsiUpperCase(ExtractFileExt(full));
    // The extension is searched as "*.EXT;" in the upper-cased list, so a.png looks for "*.PNG;".
    // A file without an extension is never a picture.
    const bool picture = !ext.empty() && htmltext::Contains(AnsiUpperCase(PictureExtensions), "*" + ext + ";");
    auto set = [&relative](auto& d) {
        d.CaptionText = "相対パスの挿入";
        d.InitText = relative;
    };
    // Pictures open the picture-path dialog and other files the file-path dialog, both preset with
    // the relative path.
    const AnsiString value = picture ? RunDialog<TCommonPicPathDlgForm>(this, this, set)
                                     : RunDialog<TCommonFilePathDlgForm>(this, this, set);
    PutValue(Memo, value);
    // Focus returns to the editor only when it can take it.
    if (Memo->CanFocus()) Memo->SetFocus();
}

// The Make menu's value commands -------------------------------------------------------------------------

void TMain::TagLinkCssClick(TObject*)
{
    // An empty path, as from a cancelled dialog, inserts no LINK.
    const AnsiString path = RunDialog<TCommonFilePathDlgForm>(
        this, this, [](auto& d) { d.CaptionText = "外部スタイルファイルを選択してください。"; });
    if (!path.empty())
        HtmlMethod->InsertTag(Memo, "<LINK REL=\"stylesheet\" HREF=\"" + path + "\" TYPE=\"text/css\">", false);
    if (Memo->CanFocus()) Memo->SetFocus();
}

void TMain::TagLabelClick(TObject*)
{
    TCommonValueDlgForm dialog(this);
    dialog.ExpText = "ラベル付けする対象のＩＤ";
    dialog.CaptionText = "対象ＩＤの指定";
    PlaceUnderCaret(&dialog, this);
    dialog.ShowModal();
    // Cancelled is tested rather than an empty result. Confirming with no ID still wraps the
    // selection in a bare LABEL pair.
    if (dialog.Cancelled) return;
    const AnsiString start = dialog.ResultText.empty() ? AnsiString("<LABEL>") : "<LABEL FOR=\"" + dialog.ResultText + "\">";
    HtmlMethod->InsertTagPair(Memo, start, "</LABEL>", Memo->SelText(), false);
}

void TMain::TagSetAnchorClick(TObject*)
{
    const AnsiString name = RunDialog<TCommonStrDlgForm>(this, this, [](auto& d) {
        d.ExpText = "アンカー名を入力してください。";
        d.CaptionText = "アンカーの設置";
    });
    // The anchor pair is inserted only for a non-empty name.
    if (!name.empty()) HtmlMethod->InsertTagPair(Memo, "<A NAME=\"" + name + "\">", "</A>", Memo->SelText(), false);
}

// The value dialogs of scripts -------------------------------------------------------------------------------

AnsiString TMain::RunValueDialog(const AnsiString& Name, TComponent* Anchor, const AnsiString& Explanation,
                                 const AnsiString& Caption, const AnsiString& Initial, const AnsiString& ElementName)
{
    // A component that is no control (a menu) places the dialog against the main window.
    TControl* anchor = dynamic_cast<TControl*>(Anchor);
    if (!anchor) anchor = this;
    // Both lambdas capture the arguments by reference and are used only within this call.
    auto set = [&](auto& d) {
        d.ExpText = Explanation;
        d.CaptionText = Caption;
        d.InitText = Initial;
    };
    auto setElement = [&](auto& d) {
        set(d);
        d.ElementName = ElementName;
    };
    // The dialog is chosen by an exact match on Name. An unknown name returns an empty text
    // without showing any dialog.
    if (Name == "ShowStrDlg") return RunDialog<TCommonStrDlgForm>(this, anchor, set);
    if (Name == "ShowNumDlg") return RunDialog<TCommonNumDlgForm>(this, anchor, set);
    if (Name == "ShowNumUnitDlg") return RunDialog<TCommonCNumDlgForm>(this, anchor, set);
    if (Name == "ShowInputClrDlg") return RunDialog<TCommonInputClrDlgForm>(this, anchor, set);
    if (Name == "ShowFilePathDlg") return RunDialog<TCommonFilePathDlgForm>(this, anchor, set);
    if (Name == "ShowPicPathDlg") return RunDialog<TCommonPicPathDlgForm>(this, anchor, set);
    if (Name == "ShowUrlDlg") return RunDialog<TCommonUrlDlgForm>(this, anchor, set);
    if (Name == "ShowMailDlg") return RunDialog<TCommonMailDlgForm>(this, anchor, set);
    if (Name == "ShowJavaFuncDlg") return RunDialog<TCommonJavaFuncDlgForm>(this, anchor, set);
    if (Name == "ShowFontDlg") return RunDialog<TCommonFontDlgForm>(this, anchor, set);
    // Only the class and ID dialogs take ElementName.
    if (Name == "ShowClassDlg") return RunDialog<TCommonClassDlgForm>(this, anchor, setElement);
    if (Name == "ShowIdDlg") return RunDialog<TCommonIdDlgForm>(this, anchor, setElement);
    return AnsiString();
}

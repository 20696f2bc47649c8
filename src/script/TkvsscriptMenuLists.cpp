// The built-in lists of script menus: editing commands, attribute re-insert, user tags, colour and link-target lists, and the colour items' drawing.
#include "script/Tkvsscript.h"

#include "html/Thtmlmethod.h"
#include "script/KvsText.h"
#include "stores/Tusertag.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "win/Windows.h"

using kvs::StartsWith;

namespace {

// Caption of the disabled placeholder shown when the attribute log is empty or unavailable.
const char* const NoneCaption = "（なし）";

}  // namespace

// Fills Parent with fixed editing commands. Each command text goes through AddCommandItem, which
// splits it at ',' into lines for RunCommand; the numbers are image indices, with -1 meaning none.
void TKvsScript::BuildEditTagMenu(TMenuItem* Parent)
{
    AddCommandItem(Parent, "元に戻す(&U)", "$this.Undo()", 20, true);
    AddCommandItem(Parent, "やり直し(&R)", "$this.Redo()", 19, true);
    AddMenuSeparator(Parent);
    // The re-insert submenu is filled at build time from the attribute log as it stands then.
    BuildAttributeLogMenu(NewMenuItem(Parent, "属性の再挿入(&R)", -1));
    AddMenuSeparator(Parent);
    AddCommandItem(Parent, "切り取り(&T)", "$this.CutToClipboard()", 69, true);
    AddCommandItem(Parent, "コピー(&C)", "$this.CopyToClipboard()", 70, true);
    AddCommandItem(Parent, "貼り付け(&P)", "$this.PasteFromClipboard()", 32, true);
    AddCommandItem(Parent, "クリップボード交換(&E)", "$this.ClipExchange()", -1, true);
    AddCommandItem(Parent, "削除(&E)", "$this.ClearSelection()", -1, true);
    AddMenuSeparator(Parent);
    // Commands on whole tags sit in a submenu of their own.
    TMenuItem* tags = NewMenuItem(Parent, "タグの編集(&E)", -1);
    AddCommandItem(tags, "切り取り(&V)", "CutTag()", -1, true);
    AddCommandItem(tags, "コピー(&B)", "CopyTag()", -1, true);
    AddCommandItem(tags, "貼り付け(&D)", "PasteTag()", -1, true);
    AddCommandItem(tags, "クリップボード交換(&N)", "ClipExchangeTag()", -1, true);
    AddMenuSeparator(tags);
    AddCommandItem(tags, "削除(&D)", "DeleteTag()", -1, true);
    AddCommandItem(tags, "選択(&E)", "SelectTag()", -1, true);
    AddMenuSeparator(Parent);
    AddCommandItem(Parent, "最近挿入したタグに追加(&G)", "NewInsertedTag()", -1, true);
    AddCommandItem(Parent, "書式の更新(&F)", "ReformatTag()", -1, true);
}

void TKvsScript::BuildAttributeLogMenu(TMenuItem* Parent)
{
    // With no HtmlMethod the log counts as empty.
    TStringList* log = HtmlMethod ? HtmlMethod->AttributeLog() : nullptr;
    if (!log || log->Count() == 0) {
        NewMenuItem(Parent, NoneCaption, -1)->SetEnabled(false);
        return;
    }
    for (int i = 0; i < log->Count(); ++i) {
        // "NAME=,value": the attribute part and the value, each passed on as a value.
        const AnsiString entry = log->Strings(i);
        // Example: "NAME=,value" has its comma at 5, so part is "NAME="; its '=' at 4 is erased to
        // give "NAME", the value is "value", the caption reads "NAME=value" and the arguments are
        // {NAME, value}. An entry without '=', such as "NAME", passes only {NAME}.
        const size_t comma = entry.find(',');
        // With no comma, substr up to npos keeps the whole entry.
        AnsiString part = entry.substr(0, comma);
        TMenuItem* item;
        if (const size_t eq = part.find('='); eq != AnsiString::npos) {
            part.erase(eq, 1);
            const AnsiString value = comma == AnsiString::npos ? AnsiString() : entry.substr(comma + 1);
            item = AddCallItem(Parent, part + "=" + value, "TagAttr", {part, value}, -1, true);
        } else {
            item = AddCallItem(Parent, part, "TagAttr", {part}, -1, true);
        }
        // Each log item is drawn by MenuDrawItem with this style; no measure handler is set here.
        item->SetHint("fontname=ＭＳ ゴシック,left=20");
        item->OnDrawItem = [this](TObject* S, TCanvas* C, const TRect& R, bool Sel) { MenuDrawItem(S, C, R, Sel); };
    }
}

void TKvsScript::BuildUserTagMenu(TMenuItem* Parent, const AnsiString& Folder) { TUserTag::BuildMenu(Parent, Folder); }

void TKvsScript::BuildColorList(TMenuItem* Parent, bool Css, const AnsiString& Arg)
{
    std::vector<AnsiString> entries;
    // Largest number of favourite colours asked for; a negative setting is passed on as 0.
    const int max = ReadSettingInt("HTML", "ColorCodeLogMax", 10);
    // FavoriteColors fills entries with "code,comment" texts and returns the swatch list, whose
    // image i is drawn for entry i. With no service there are no entries and no images.
    TImageList* swatches = Services.FavoriteColors ? Services.FavoriteColors(entries, max < 0 ? 0 : max) : nullptr;
    Parent->SetSubMenuImages(swatches);
    // Non-zero shows the codes in lower case; zero shows them in upper case.
    const bool lower = ReadSettingInt("HTML", "ColorCodeStyle", 0) != 0;
    const int view = ReadSettingInt("HTML", "FColorViewStyle", 0);
    // Picks the script function the items call: CssAttr for style properties, TagAttr for tag
    // attributes.
    const AnsiString prefix = Css ? "CssAttr" : "TagAttr";
    AddCallItem(Parent, "カラーダイアログ(&C)", prefix, {Arg, "%color"}, -1, true);
    AddCallItem(Parent, "直接入力(&C)", prefix, {Arg, "%inputcolor"}, -1, true);
    AddMenuSeparator(Parent);
    TMenuItem* into = Parent;
    // Style 3 puts the colours in a submenu, which needs the same swatch list because
    // ColorItemDraw reads the images from the item's parent.
    if (view == 3) {
        into = NewMenuItem(Parent, "お気に入りの色(&C)", -1);
        into->SetSubMenuImages(swatches);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t comma = entries[i].find(',');
        const AnsiString raw = entries[i].substr(0, comma);
        const AnsiString code = lower ? AnsiLowerCase(raw) : AnsiUpperCase(raw);
        const AnsiString comment = comma == AnsiString::npos ? AnsiString() : entries[i].substr(comma + 1);
        AnsiString caption;
        // Styles 0 to 2 always put a comma in the caption, because ColorItemDraw splits at it. For
        // example, entry "ff0000,red" in upper case gives "FF0000,red" in style 0, "FF0000," in
        // style 1 and "red," in style 2; style 3 and any other style leave the caption empty.
        switch (view) {
        case 0: caption = code + "," + comment; break;
        case 1: caption = code + ","; break;
        case 2: caption = (comment.empty() ? code : comment) + ","; break;
        default: break;
        }
        // The call passes the case-adjusted code, and image index i ties the item to its swatch.
        TMenuItem* item = AddCallItem(into, caption, prefix, {Arg, code}, static_cast<int>(i), true);
        item->OnMeasureItem = [this](TObject* S, TCanvas* C, int& W, int& H) { ColorItemMeasure(S, C, W, H); };
        item->OnDrawItem = [this](TObject* S, TCanvas* C, const TRect& R, bool Sel) { ColorItemDraw(S, C, R, Sel); };
    }
}

void TKvsScript::BuildTargetList(TMenuItem* Parent, const AnsiString& Arg)
{
    const AnsiString doc = Services.ActivePath ? Services.ActivePath() : AnsiString();
    // A path starting "NewFile <" marks a document not yet saved, which has no folder to search.
    const bool unsaved = StartsWith(doc, "NewFile <");
    std::vector<AnsiString> names;
    AnsiString message = "（ターゲットは見つかりませんでした）";
    if (unsaved) {
        message = "（未検査）";
    } else {
        AnsiString folder = ExtractFilePath(doc);
        // The trailing delimiter is dropped so the folder can be passed to ReadSetting and joined
        // with PathDelim; a one-character folder keeps it.
        if (folder.size() > 1 && folder.back() == PathDelim) folder.pop_back();
        // The default text acts as a sentinel: getting it back unchanged means no index file is
        // set for the folder.
        const AnsiString index = ReadSetting(folder, "IndexFile", "指定しない");
        if (index == "指定しない") {
            message = "（インデックスファイルが指定されていません）";
        } else if (!FileExists(folder + PathDelim + index)) {
            message = "（指定されたインデックスファイルが見つかりません）";
        } else if (HtmlMethod) {
            TStringList found;
            HtmlMethod->CollectAnchorNames(folder + PathDelim + index, &found);
            for (int i = 0; i < found.Count(); ++i) names.push_back(found.Strings(i));
        }
    }
    AddCallItem(Parent, "直接入力", "TagAttr", {Arg, "%str"}, -1, true);
    AddMenuSeparator(Parent);
    for (const AnsiString& name : names) AddCallItem(Parent, name, "TagAttr", {Arg, name}, -1, true);
    // The message is added, disabled and with no command, only when no anchor name was found.
    if (names.empty()) AddCommandItem(Parent, message, AnsiString(), -1, false);
    AddMenuSeparator(Parent);
    // Only the caption of the _blank item depends on whether the document is saved; the argument
    // is the same either way.
    AddCallItem(Parent, unsaved ? "新しいフレーム - _blank" : "新しいウインドウ - _blank", "TagAttr", {Arg, "_blank"}, -1, true);
    AddCallItem(Parent, "親フレーム - _parent", "TagAttr", {Arg, "_parent"}, -1, true);
    AddCallItem(Parent, "フレーム無視 - _top", "TagAttr", {Arg, "_top"}, -1, true);
    AddCallItem(Parent, "リンク元と同じフレーム - _self", "TagAttr", {Arg, "_self"}, -1, true);
}

// Colour-list items ----------------------------------------------------------------------------------

void TKvsScript::ColorItemMeasure(TObject*, TCanvas*, int& Width, int& Height)
{
    Width = 200;
    // Style 0 fits one line of text in 20 pixels; any other style gets 36 pixels for two lines.
    Height = (Services.ColorDrawStyle ? Services.ColorDrawStyle() : 0) == 0 ? 20 : 36;
}

void TKvsScript::ColorItemDraw(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || !Canvas) return;
    const AnsiString caption = item->Caption();
    const size_t comma = caption.find(',');
    // Without a comma the whole caption becomes the second part and the first is empty, as happens
    // with the empty style-3 captions.
    const AnsiString first = comma == AnsiString::npos ? AnsiString() : caption.substr(0, comma);
    const AnsiString second = comma == AnsiString::npos ? caption : caption.substr(comma + 1);
    Canvas->Font()->SetName("ＭＳ ゴシック");
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
    Canvas->Font()->SetColor(Selected ? clHighlightText : clWindowText);
    // FillRect paints the whole item in the brush colour with no border.
    Canvas->FillRect(Rect);
    // The swatch is drawn 10 pixels in and centred vertically, using the parent's image list and
    // the item's own index.
    if (TImageList* swatches = item->Parent() ? item->Parent()->SubMenuImages() : nullptr)
        swatches->Draw(Canvas, Rect.Left + 10, Rect.Top + Rect.Height() / 2 - swatches->Height() / 2, item->ImageIndex());
    auto text = [&](const AnsiString& Text, int X, int Y) {
        TRect box(Rect.Left + X, Rect.Top + Y, Rect.Right, Rect.Bottom);
        Canvas->DrawText(Text, box, DT_EDITCONTROL | DT_WORDBREAK);
    };
    // Reads the same style as ColorItemMeasure, so the text fits the height that was measured.
    switch (Services.ColorDrawStyle ? Services.ColorDrawStyle() : 0) {
    case 0:
        // Style 0: the code at x 35 and the comment at x 90, on one line.
        text(first, 35, 4);
        text(second, 90, 4);
        break;
    case 1:
        // A code with no comment is centred at y 12 in the 36-pixel item; otherwise the code and
        // the comment take two lines, at y 4 and y 20.
        if (second.empty()) {
            text(first, 35, 12);
        } else {
            text(first, 35, 4);
            text(second, 35, 20);
        }
        break;
    // Any other style draws only the background and the swatch.
    default: break;
    }
}

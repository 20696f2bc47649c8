// The main window's dialog and file services: dialog placement, Escape-to-close, folder choice, folder trees, fonts, special folders and file listings.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>
#include <utility>

#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommoncolordlg.h"
#include "tags/Ustyleapply.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"
#include "win/Shell.h"

void TMain::CloseOnEscape(TForm* Form, int Key)
{
    if (Key == VK_ESCAPE && Form) Form->Close();
}

void TMain::DialogKeyDown(TForm* Form, WORD& Key, const std::function<void()>& Ok)
{
    if (Key == VK_RETURN) {
        Key = 0;
        if (Ok) Ok();
        return;
    }
    CloseOnEscape(Form, Key);
}

void TMain::PlaceUnderCaret(TControl* Dialog, TControl* Reference)
{
    if (!Dialog || !Reference) return;
    if (auto* editor = dynamic_cast<TEditor*>(Reference)) {
        // The editor's own caret place: the window system's caret goes with the focus, which a
        // dialog that has just closed may not have handed back yet.
        const TPoint caret{editor->LeftMargin() + (editor->Col() - editor->TopCol()) * editor->ColWidth(),
                           editor->TopMargin() + (editor->Row() - editor->TopRow()) * editor->GetRowHeight()};
        const TPoint p = editor->ClientToScreen(caret);
        int top = p.y + editor->Font()->Size() + 5;
        int left = p.x - 20;
        if (top + Dialog->Height() > Screen->Height() - 30) top = Screen->Height() - Dialog->Height() - 30;
        if (left + Dialog->Width() > Screen->Width()) left = Screen->Width() - Dialog->Width();
        // The window's frame, title bar included, goes below the caret's row, not its client area.
        if (auto* form = dynamic_cast<TForm*>(Dialog)) form->SetFramePos(left, top);
        else Dialog->SetBounds(left, top, Dialog->Width(), Dialog->Height());
        return;
    }
    Dialog->SetBounds(Reference->Left() + 50, Reference->Top() + 50, Dialog->Width(), Dialog->Height());
}

bool TMain::BrowseForFolder(HWND, AnsiString& Folder, const AnsiString& Initial)
{
    AnsiString chosen;
    if (!SelectDirectory("フォルダを選択して下さい。", Initial, chosen)) chosen.clear();
    // A trailing separator goes, but the root keeps its one: an empty path would mean Cancel.
    if (chosen.size() > 1 && chosen.back() == PathDelim) chosen.pop_back();
    Folder = chosen;
    return !Folder.empty();
}

bool TMain::ShowStyleApplyDialog(TComponent* Owner, AnsiString& Value, AnsiString& AttributeName,
                                 const AnsiString& ElementName)
{
    TStyleApplyForm dialog(Owner);
    dialog.ElementName = ElementName;
    dialog.ShowModal();
    if (!dialog.Applied) return false;
    Value = dialog.AttrValue;
    AttributeName = dialog.AttrName;
    return true;
}

bool TMain::PickColor(TComponent* Owner, TColor& Color)
{
    TCommonColorDlgForm picker(Owner);
    picker.ColorValue = ColorToRGB(Color);
    picker.ShowModal();
    if (picker.Cancelled) return false;
    Color = picker.ColorValue;
    return true;
}

TColor TMain::ColorFromCode(const AnsiString& Code)
{
    const AnsiString text = Trim(Code);
    AnsiString label;
    switch (THtmlMethod::ClassifyColorNotation(text, label)) {
    case 1: return THtmlMethod::HexToColor(AnsiString{'#', text[1], text[1], text[2], text[2], text[3], text[3]});
    case 4: return THtmlMethod::ColorNameToColor(text);
    default: return THtmlMethod::HexToColor(text);
    }
}

bool TMain::PickColorFromCode(TComponent* Owner, const AnsiString& Code, TColor& Color)
{
    TColor chosen = ColorFromCode(Code);
    // A text that names no colour starts the picker from black, as an unknown name does.
    if (chosen == -1) chosen = clBlack;
    if (!PickColor(Owner, chosen)) return false;
    Color = chosen;
    return true;
}

AnsiString TMain::TreeNodePath(TTreeView*, TTreeNode* Node, const AnsiString& Separator)
{
    // The root level never contributes: its nodes stand for the tree's base folder.
    if (!Node || Node->Level() == 0) return AnsiString();
    AnsiString path = Node->Text();
    for (TTreeNode* p = Node->Parent(); p && p->Level() > 0; p = p->Parent()) path = p->Text() + Separator + path;
    return path;
}

namespace {

using TIdentity = std::pair<uint64_t, uint64_t>;

void AddFolders(TTreeView* Tree, TTreeNode* Parent, const AnsiString& Folder, int ImageIndex, int SelectedIndex,
                std::set<TIdentity>& Ancestors)
{
    for (const TDirEntry& e : ListDirectory(Folder)) {
        if (!e.Directory) continue;
        TTreeNode* node = Tree->AddChild(Parent, e.Name);
        node->SetImageIndex(ImageIndex);
        node->SetSelectedIndex(SelectedIndex);
        // A link back to a folder above would recurse for ever.
        const TIdentity id{e.Device, e.Inode};
        if (!Ancestors.insert(id).second) continue;
        AddFolders(Tree, node, Folder + PathDelim + e.Name, ImageIndex, SelectedIndex, Ancestors);
        Ancestors.erase(id);
    }
}

}  // namespace

void TMain::AddSubFolderNodes(TTreeView* Tree, TTreeNode* Parent, const AnsiString& Folder, int ImageIndex,
                              int SelectedIndex)
{
    if (!Tree) return;
    std::set<TIdentity> ancestors;
    TDirEntry self;
    if (FileStatus(Folder, self)) ancestors.insert({self.Device, self.Inode});
    AddFolders(Tree, Parent, Folder, ImageIndex, SelectedIndex, ancestors);
}

void TMain::EnumFonts(TStrings* List, int Filter)
{
    if (!List || Filter < 0 || Filter > 3) return;
    for (const TFontFamilyInfo& f : FontFamilies()) {
        if (AnsiFindChar(f.Name, '@') != AnsiString::npos || !f.Scalable) continue;
        const bool take = Filter == 0   ? f.Japanese && f.FixedPitch
                          : Filter == 1 ? f.Japanese
                          : Filter == 2 ? !f.Japanese
                                        : true;
        if (take) List->Add(f.Name);
    }
}

AnsiString TMain::GetSpecialFolder(int Index)
{
    return Index >= 0 && Index <= 7 ? SpecialFolderPath(Index) : AnsiString();
}

bool TMain::IsValidFileName(const AnsiString& Name)
{
    // The trail byte of a double-byte character (ソ is 0x83 0x5C) is no backslash.
    for (size_t i = 0; i < Name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Name[i]);
        if (IsLeadByte(c) && i + 1 < Name.size()) ++i;
        else if (c && std::strchr("\\/:,;*?\"<>|", c)) return false;
    }
    return true;
}

void TMain::GetFileDetails(const AnsiString& Path, AnsiString& TypeName, AnsiString& DateText, int64_t& Size)
{
    Size = -1;
    TypeName.clear();
    DateText.clear();
    TDirEntry e;
    if (!FileStatus(Path, e)) return;
    if (!e.Directory) Size = e.Size;
    const std::time_t t = static_cast<std::time_t>(e.WriteTime);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateText = Format("%d/%d/%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    TypeName = e.Directory ? AnsiString("フォルダ") : FileTypeText(Path);
}

AnsiString TMain::FileTypeText(const AnsiString& Path)
{
    // The kinds a web author meets most, named alike everywhere in the program.
    static const struct {
        const char* Ext;
        const char* Name;
    } kKinds[] = {
        {".htm", "HTML 文書"},         {".html", "HTML 文書"},       {".shtml", "HTML 文書"},
        {".css", "スタイルシート"},    {".js", "JavaScript ファイル"}, {".txt", "テキスト文書"},
        {".bmp", "BMP 画像"},          {".gif", "GIF 画像"},         {".jpg", "JPEG 画像"},
        {".jpeg", "JPEG 画像"},        {".png", "PNG 画像"},         {".ico", "アイコン"},
        {".php", "PHP スクリプト"},    {".cgi", "CGI スクリプト"},   {".pl", "Perl スクリプト"},
        {".xml", "XML 文書"},          {".kvs", "スクリプト"},       {".tpl", "定型文"},
        {".wav", "WAV サウンド"},      {".mid", "MIDI サウンド"},    {".zip", "ZIP 圧縮ファイル"},
    };
    const AnsiString ext = AnsiLowerCase(ExtractFileExt(Path));
    for (const auto& k : kKinds)
        if (ext == k.Ext) return k.Name;
    // The system's catalogue, when it has a Japanese name for the kind.
    const AnsiString system = FileTypeName(Path);
    for (unsigned char ch : system)
        if (ch >= 0x80) return system;
    return ext.size() > 1 ? AnsiUpperCase(ext.substr(1)) + " ファイル" : AnsiString("ファイル");
}

AnsiString TMain::FormatFileSize(int64_t Size)
{
    if (Size >= 1024) return Format("%lld KB", static_cast<long long>(Size / 1024));
    return Format("%lld バイト", static_cast<long long>(Size));
}

namespace {

// A folder's entries in name order, letter case ignored: the file system's own order is
// arbitrary here, and order files made from a listing (user.lst) would differ from run to run.
std::vector<TDirEntry> SortedDirectory(const AnsiString& Folder)
{
    std::vector<TDirEntry> entries = ListDirectory(Folder);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TDirEntry& a, const TDirEntry& b) { return AnsiCompareText(a.Name, b.Name) < 0; });
    return entries;
}

}  // namespace

void TMain::ListSubFolders(TStrings* List, const AnsiString& Folder)
{
    for (const TDirEntry& e : SortedDirectory(Folder))
        if (e.Directory && e.ExactName) List->Add(e.Name);
}

void TMain::ListFiles(TStrings* List, const AnsiString& Folder, const AnsiString& Masks)
{
    const AnsiString masks = AnsiUpperCase(Masks);
    // A whole item: "*.TML;" must not match inside "*.HTML;".
    auto listed = [&masks](const AnsiString& Item) {
        for (size_t p = masks.find(Item); p != AnsiString::npos; p = masks.find(Item, p + 1))  // bytes: items begin with "*"
            if (p == 0 || masks[p - 1] == ';') return true;
        return false;
    };
    const bool all = listed("*.*;");
    for (const TDirEntry& e : SortedDirectory(Folder)) {
        if (e.Directory || !e.ExactName) continue;
        const AnsiString ext = AnsiUpperCase(ExtractFileExt(e.Name));
        if (all || (!ext.empty() && listed("*" + ext + ";"))) List->Add(e.Name);
    }
}

bool TMain::HasSubFolders(const AnsiString& Folder)
{
    const auto entries = ListDirectory(Folder);
    return std::any_of(entries.begin(), entries.end(), [](const TDirEntry& e) { return e.Directory && e.ExactName; });
}

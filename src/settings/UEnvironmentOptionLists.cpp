// The general settings dialog's registered lists: mail addresses, help files, browsers and special characters, their pages, rows, buttons and entries.
#include "settings/UEnvironmentOption.h"

#include <memory>

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "tags/UEditSpecialword.h"
#include "vcl/Icons.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

// Used as the ini file name by ReadList and SaveLists, and as the caption of every message box in
// the lists.
const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
// Appended directly after the missing file's path in RefreshIcons' message, so it starts with a
// space.
const char* const kMissingFile =
    " が見つかりませんでした。ファイルは移動したか、削除された可能性があります。\r\nリストからこのアイテムを削除します。";
const char* const kCommaRefused = "名称と場所には「,」（カンマ）を使えません。";
// Image indexes into the main window's small icons, shared by every mail row and every
// special-character row; unlike help and browser rows, these do not depend on row position.
constexpr int kMailImage = 16;
constexpr int kSpecialImage = 63;
// Browser rows store the default mark as their state index: kDefaultMark on at most one row set by
// DefaultBrowserClick, kNoMark on the others; SaveLists writes the number as the entry's third
// field.
constexpr int kDefaultMark = 4;
constexpr int kNoMark = -1;

// A section's numbered list; one whose count is not a number reads as empty.
void ReadList(const char* Section, TStrings* List)
{
    // If the count in the section cannot be converted, EConvertError is thrown and the list is
    // cleared, so entries read before the error are dropped too; the list loads empty rather than
    // partly filled.
    try {
        TMain::ReadIniList(kIni, Section, List);
    } catch (const EConvertError&) {
        List->Clear();
    }
}

TListItem* AddRow(TListView* List, const AnsiString& Caption, std::initializer_list<AnsiString> Columns, int Image)
{
    // Caption is the first column and Columns become the sub-items in order, which is why
    // Column(Row, 0) is the second visible column.
    TListItem* row = List->AddItem();
    row->SetCaption(Caption);
    for (const AnsiString& c : Columns) row->SubItems()->Add(c);
    row->SetImageIndex(Image);
    return row;
}

AnsiString Column(const TListItem* Row, int Index)
{
    // A row with fewer sub-items yields an empty string instead of an out-of-range read; for
    // example, a help row loaded without a path gives "" for index 0.
    return Index < Row->SubItems()->Count() ? Row->SubItems()->Get(Index) : AnsiString();
}

}  // namespace

// Pages ------------------------------------------------------------------------------------------

void TEnvironmentOptionForm::BuildListPages()
{
    // With no main window, the toolbars and lists have no image list, so the image indexes below
    // show nothing.
    TImageList* icons = Main ? Main->SmallIcons() : nullptr;
    auto bar = [&](TTabSheet* Page, const AnsiString& Name) {
        auto* b = new TToolBar(this);
        b->SetName(Name);
        b->SetParent(Page);
        b->SetAlign(alTop);
        b->SetShowCaptions(true);
        b->SetImages(icons);
        return b;
    };
    auto button = [&](TToolBar* Bar, const char* Name, const char* Caption, const char* Hint, int Image,
                      std::function<void(TObject*)> Click) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetShowHint(true);
        b->SetImageIndex(Image);
        b->SetAutoSize(true);
        b->SetParent(Bar);
        b->OnClick = std::move(Click);
        // Only the first button of a bar acts without a row.
        b->SetEnabled(Bar->ButtonCount() == 1);
        return b;
    };
    auto list = [&](TTabSheet* Page, const char* Name, std::initializer_list<std::pair<const char*, int>> Columns) {
        auto* l = new TListView(this);
        l->SetName(Name);
        l->SetParent(Page);
        l->SetAlign(alClient);
        l->SetColumnClick(false);
        for (const auto& c : Columns) l->AddColumn(c.first, c.second);
        l->SetReadOnly(false);
        // Every list routes in-place edits through ListEdited, which only checks the help and
        // browser lists; SpecialwordList is then made read-only, so its rows change only through
        // the entry dialog.
        l->OnEdited = [this](TObject* s, TListItem* i, AnsiString& t) { ListEdited(s, i, t); };
        return l;
    };
    auto handler = [this](void (TEnvironmentOptionForm::*Method)(TObject*)) {
        // Wraps a member function pointer in a callable bound to this form, so one helper serves
        // every OnClick and OnChange below.
        return [this, Method](TObject* s) { (this->*Method)(s); };
    };
    const char* const up = "項目を上に移動";
    const char* const down = "項目を下に移動";

    TTabSheet* p = Page(pgMailList);
    TToolBar* b = bar(p, "MailToolBar");
    NewMail = button(b, "NewMail", "追加", "新しくメールアドレスを登録", 16, handler(&TEnvironmentOptionForm::NewMailClick));
    DeleteMail = button(b, "DeleteMail", "削除", "選択されたアドレスを削除", 18, handler(&TEnvironmentOptionForm::DeleteMailClick));
    ModifyMail = button(b, "ModifyMail", "修正", "メールアドレスを修正", 32, handler(&TEnvironmentOptionForm::ModifyMailClick));
    UpItem3 = button(b, "UpItem3", "上", up, 68, handler(&TEnvironmentOptionForm::UpItem3Click));
    DownItem3 = button(b, "DownItem3", "下", down, 67, handler(&TEnvironmentOptionForm::DownItem3Click));
    MailList = list(p, "MailList", {{"メールアドレス", 378}});
    MailList->SetSmallImages(icons);
    MailList->OnChange = handler(&TEnvironmentOptionForm::MailListChange);

    p = Page(pgHelpList);
    b = bar(p, "HelpToolBar");
    NewHelpFile = button(b, "NewHelpFile", "追加", "新しくヘルプファイルを登録", 0,
                         handler(&TEnvironmentOptionForm::NewHelpFileClick));
    DeleteHelpFile = button(b, "DeleteHelpFile", "削除", "選択されたヘルプを削除", 18,
                            handler(&TEnvironmentOptionForm::DeleteHelpFileClick));
    EditHelpFile = button(b, "EditHelpFile", "変更", "ヘルプファイルの変更", 32,
                          handler(&TEnvironmentOptionForm::EditHelpFileClick));
    UpItem = button(b, "UpItem", "上", up, 68, handler(&TEnvironmentOptionForm::UpItemClick));
    DownItem = button(b, "DownItem", "下", down, 67, handler(&TEnvironmentOptionForm::DownItemClick));
    HelpList = list(p, "HelpList", {{"名称", 151}, {"場所", 227}});
    HelpList->OnChange = handler(&TEnvironmentOptionForm::HelpListChange);

    p = Page(pgBrowserList);
    b = bar(p, "BrowserToolBar");
    NewBrowserFile = button(b, "NewBrowserFile", "追加", "新しくブラウザを登録", 0,
                            handler(&TEnvironmentOptionForm::NewBrowserFileClick));
    DeleteBrowserFile = button(b, "DeleteBrowserFile", "削除", "選択されたブラウザを削除", 18,
                               handler(&TEnvironmentOptionForm::DeleteBrowserFileClick));
    EditBrowserFile = button(b, "EditBrowserFile", "変更", "ブラウザを変更", 32,
                             handler(&TEnvironmentOptionForm::EditBrowserFileClick));
    DefaultBrowser = button(b, "DefaultBrowser", "標準", "デフォルトブラウザの切替", 6,
                            handler(&TEnvironmentOptionForm::DefaultBrowserClick));
    UpItem2 = button(b, "UpItem2", "上", up, 68, handler(&TEnvironmentOptionForm::UpItem2Click));
    DownItem2 = button(b, "DownItem2", "下", down, 67, handler(&TEnvironmentOptionForm::DownItem2Click));
    BrowserList = list(p, "BrowserList", {{"名称", 151}, {"場所", 227}});
    // The browser list's state images draw the default mark, so kDefaultMark indexes this list.
    BrowserList->SetStateImages(Main ? Main->MiniIconList : nullptr);
    BrowserList->OnChange = handler(&TEnvironmentOptionForm::BrowserListChange);
    BrowserList->OnDblClick = handler(&TEnvironmentOptionForm::BrowserListDblClick);

    p = Page(pgSpecialWords);
    b = bar(p, "SpecialwordToolBar");
    AddWord = button(b, "AddWord", "追加", "新しく特殊文字を登録", 71, handler(&TEnvironmentOptionForm::AddWordClick));
    DeleteWord = button(b, "DeleteWord", "削除", "選択された特殊文字を削除", 18,
                        handler(&TEnvironmentOptionForm::DeleteWordClick));
    ModifyWord = button(b, "ModifyWord", "修正", "特殊文字の修正", 32, handler(&TEnvironmentOptionForm::ModifyWordClick));
    UpItem4 = button(b, "UpItem4", "上", up, 68, handler(&TEnvironmentOptionForm::UpItem4Click));
    DownItem4 = button(b, "DownItem4", "下", down, 67, handler(&TEnvironmentOptionForm::DownItem4Click));
    SpecialwordList = list(p, "SpecialwordList", {{"名称", 218}, {"特殊文字", 100}, {"表示", 60}});
    SpecialwordList->SetReadOnly(true);
    SpecialwordList->SetSmallImages(icons);
    SpecialwordList->OnChange = handler(&TEnvironmentOptionForm::SpecialwordListChange);
    // A double click opens the same dialog as the modify button.
    SpecialwordList->OnDblClick = handler(&TEnvironmentOptionForm::ModifyWordClick);
}

// Reading and writing ----------------------------------------------------------------------------

void TEnvironmentOptionForm::LoadLists()
{
    TStringList entries, parts;
    ReadList("MAILLIST", &entries);
    for (int i = 0; i < entries.Count(); ++i) AddRow(MailList, entries[i], {}, kMailImage);

    entries.Clear();
    ReadList("HELPLIST", &entries);
    for (int i = 0; i < entries.Count(); ++i) {
        const AnsiString e = entries[i];
        // Only the first comma splits a help entry, so a path may contain commas: "Name,a,b" gives
        // name "Name" and path "a,b"; an entry without a comma becomes a row with an empty name
        // and the whole entry as its path.
        const size_t comma = e.find(',');
        if (comma == AnsiString::npos) AddRow(HelpList, "", {e}, -1);
        else AddRow(HelpList, e.substr(0, comma), {e.substr(comma + 1)}, -1);
    }

    entries.Clear();
    ReadList("BROWSERLIST", &entries);
    for (int i = 0; i < entries.Count(); ++i) {
        // A browser entry is split at every comma and kept only with exactly three fields: "n,p"
        // and "n,p,q,4" are both skipped, so a comma in a browser path would lose the entry.
        TMain::SplitText(entries[i], ",", &parts);
        if (parts.Count() != 3) continue;
        // A mark that is no number marks no default.
        AddRow(BrowserList, parts[0], {parts[1]}, -1)->SetStateIndex(StrToIntDef(parts[2], kNoMark));
    }

    entries.Clear();
    ReadList("SPECIALWORDLIST", &entries);
    for (int i = 0; i < entries.Count(); ++i) {
        // An entry of fewer fields shows the missing ones empty.
        AnsiString name, reference, character;
        THtmlMethod::SplitSpecialWord(entries[i], name, reference, character);
        AddRow(SpecialwordList, name, {reference, character}, kSpecialImage);
    }
}

void TEnvironmentOptionForm::SaveLists()
{
    // Each list is rebuilt from its rows in display order, and the row count is passed along, so
    // the section always mirrors the rows currently in the list.
    auto write = [](const char* Section, TListView* List, const std::function<AnsiString(TListItem*)>& Entry) {
        TStringList entries;
        for (int i = 0; i < List->ItemCount(); ++i) entries.Add(Entry(List->Items(i)));
        TMain::WriteIniList(kIni, Section, &entries, entries.Count());
    };
    write("MAILLIST", MailList, [](TListItem* r) { return r->Caption(); });
    // Written as name, comma, path, which matches the first-comma split in LoadLists.
    write("HELPLIST", HelpList, [](TListItem* r) { return r->Caption() + "," + Column(r, 0); });
    TStringList words;
    words.Assign(AssistList->Lines());
    // The assist memo's lines are written to assist.dat in the program folder, replacing its
    // contents rather than going into the ini file.
    WriteFileReplacing(ProgramFolder() + PathDelim + "assist.dat", words.Text());
    write("BROWSERLIST", BrowserList,
          [](TListItem* r) { return r->Caption() + "," + Column(r, 0) + "," + IntToStr(r->StateIndex()); });
    write("SPECIALWORDLIST", SpecialwordList,
          [](TListItem* r) { return r->Caption() + "," + Column(r, 0) + "," + Column(r, 1) + ","; });
}

void TEnvironmentOptionForm::RefreshIcons(TListView* List, TImageList* Images)
{
    // The image list is rebuilt from scratch, so icon i always belongs to row i after each call.
    Images->Clear();
    TBitmap blank;
    blank.SetSize(16, 16);
    // The index only advances for kept rows; after DeleteItem, the next row slides into position i
    // and is checked on the next pass.
    for (int i = 0; i < List->ItemCount();) {
        TListItem* row = List->Items(i);
        const AnsiString file = Column(row, 0);
        if (!FileExists(file)) {
            // Each missing file gets its own message box before its row is removed.
            Application->MessageBox(file + kMissingFile, kTitle, MB_ICONINFORMATION | MB_OK);
            List->DeleteItem(i);
            continue;
        }
        TIcon icon;
        if (Main) Main->AnyPicture->GetSmallIcon(&icon, file);
        // Row i shows icon i, so a file without an icon still takes its place.
        if (Images->AddIcon(&icon) < 0) Images->AddMasked(&blank, clWhite);
        // Image indexes are reassigned by position, which is why moves, deletions and additions
        // all end with this rebuild.
        row->SetImageIndex(i);
        ++i;
    }
    // Rows may have been deleted or the selection changed, so the list's buttons are updated
    // again.
    if (List == HelpList) HelpListChange(List);
    else BrowserListChange(List);
}

// Rows -------------------------------------------------------------------------------------------

void TEnvironmentOptionForm::ListButtons(TListView* List, TToolButton* Delete, TToolButton* Modify, TToolButton* Up,
                                         TToolButton* Down, TToolButton* Default)
{
    TListItem* row = List->Selected();
    // With no selection, i is -1 and only the row test matters, so every button but add is
    // disabled.
    const int i = row ? row->Index() : -1;
    Delete->SetEnabled(row);
    Modify->SetEnabled(row);
    if (Default) Default->SetEnabled(row);
    // With three rows and the last one (index 2) selected, up is enabled and down is disabled;
    // with the first selected, the opposite.
    Up->SetEnabled(row && i > 0);
    Down->SetEnabled(row && i < List->ItemCount() - 1);
}

void TEnvironmentOptionForm::MailListChange(TObject*) { ListButtons(MailList, DeleteMail, ModifyMail, UpItem3, DownItem3); }

void TEnvironmentOptionForm::HelpListChange(TObject*)
{
    ListButtons(HelpList, DeleteHelpFile, EditHelpFile, UpItem, DownItem);
}

void TEnvironmentOptionForm::BrowserListChange(TObject*)
{
    ListButtons(BrowserList, DeleteBrowserFile, EditBrowserFile, UpItem2, DownItem2, DefaultBrowser);
}

void TEnvironmentOptionForm::SpecialwordListChange(TObject*)
{
    ListButtons(SpecialwordList, DeleteWord, ModifyWord, UpItem4, DownItem4);
}

void TEnvironmentOptionForm::MoveRow(TListView* List, int Delta)
{
    TListItem* row = List->Selected();
    if (!row) return;
    const int from = row->Index();
    const int to = from + Delta;
    if (to < 0 || to >= List->ItemCount()) return;
    // The row's caption, columns, image and mark are copied before DeleteItem removes it, and
    // applied to the new row at the target index.
    const AnsiString caption = row->Caption();
    TStringList columns;
    columns.Assign(row->SubItems());
    const int image = row->ImageIndex(), mark = row->StateIndex();
    List->DeleteItem(from);
    TListItem* moved = List->InsertItem(to);
    moved->SetCaption(caption);
    moved->SubItems()->Assign(&columns);
    moved->SetImageIndex(image);
    moved->SetStateIndex(mark);
    // The moved row is selected again, so repeated up or down clicks keep moving the same entry.
    List->SetSelected(moved);
    // Help and browser icons follow row position, so both are rebuilt; mail and special rows keep
    // their fixed image.
    if (List == HelpList) RefreshIcons(HelpList, HelpImages);
    else if (List == BrowserList) RefreshIcons(BrowserList, BrowserImages);
}

void TEnvironmentOptionForm::UpItem3Click(TObject*) { MoveRow(MailList, -1); }
void TEnvironmentOptionForm::DownItem3Click(TObject*) { MoveRow(MailList, 1); }
void TEnvironmentOptionForm::UpItemClick(TObject*) { MoveRow(HelpList, -1); }
void TEnvironmentOptionForm::DownItemClick(TObject*) { MoveRow(HelpList, 1); }
void TEnvironmentOptionForm::UpItem2Click(TObject*) { MoveRow(BrowserList, -1); }
void TEnvironmentOptionForm::DownItem2Click(TObject*) { MoveRow(BrowserList, 1); }
void TEnvironmentOptionForm::UpItem4Click(TObject*) { MoveRow(SpecialwordList, -1); }
void TEnvironmentOptionForm::DownItem4Click(TObject*) { MoveRow(SpecialwordList, 1); }

void TEnvironmentOptionForm::DeleteMailClick(TObject*)
{
    // The buttons are updated afterwards, since the deleted row was the selection.
    if (TListItem* row = MailList->Selected()) MailList->DeleteItem(row->Index());
    MailListChange(MailList);
}

void TEnvironmentOptionForm::DeleteHelpFileClick(TObject*)
{
    if (TListItem* row = HelpList->Selected()) HelpList->DeleteItem(row->Index());
    // The rebuild re-indexes the icons of the rows after the deleted one and updates the buttons.
    RefreshIcons(HelpList, HelpImages);
}

void TEnvironmentOptionForm::DeleteBrowserFileClick(TObject*)
{
    if (TListItem* row = BrowserList->Selected()) BrowserList->DeleteItem(row->Index());
    RefreshIcons(BrowserList, BrowserImages);
}

void TEnvironmentOptionForm::DeleteWordClick(TObject*)
{
    if (TListItem* row = SpecialwordList->Selected()) SpecialwordList->DeleteItem(row->Index());
    SpecialwordListChange(SpecialwordList);
}

// Mail addresses ---------------------------------------------------------------------------------

void TEnvironmentOptionForm::NewMailClick(TObject*)
{
    // An empty row is added and put straight into in-place editing; ListEdited does not check mail
    // captions, so any text is kept.
    TListItem* row = AddRow(MailList, "", {}, kMailImage);
    MailList->SetSelected(row);
    row->EditCaption();
}

void TEnvironmentOptionForm::ModifyMailClick(TObject*)
{
    if (TListItem* row = MailList->Selected()) row->EditCaption();
}

// Help files and browsers ------------------------------------------------------------------------

bool TEnvironmentOptionForm::AcceptsListText(const AnsiString& Text) const
{
    // Help and browser entries are split at their commas when they are read again: a comma in a
    // name (or in a browser's path) would lose the entry.
    if (Text.find(',') == AnsiString::npos) return true;
    // Refusal is reported here, so callers only need the return value.
    Application->MessageBox(kCommaRefused, kTitle, MB_ICONWARNING | MB_OK);
    return false;
}

void TEnvironmentOptionForm::ListEdited(TObject* Sender, TListItem* Item, AnsiString& S)
{
    // A refused edit gets the row's old caption back in S, which cancels the edit.
    if ((Sender == HelpList || Sender == BrowserList) && !AcceptsListText(S)) S = Item->Caption();
}

AnsiString TEnvironmentOptionForm::ChooseFile(int Filter, const AnsiString& Folder)
{
    // The filter index is 1-based, as with any open dialog: 1 is the help file filter, 2 the
    // browser filter.
    OpenDialog->SetFilterIndex(Filter);
    OpenDialog->SetInitialDir(Folder);
    // The previous choice is cleared so the dialog does not open on it.
    OpenDialog->SetFileName("");
    return OpenDialog->Execute() ? OpenDialog->FileName() : AnsiString();
}

bool TEnvironmentOptionForm::SetFileRow(TListView* List, TListItem* Row, const AnsiString& Path)
{
    const AnsiString name = ExtractFileName(Path);
    // The name is always checked, while the path is checked only for browsers: help entries split
    // at the first comma only, but browser entries split at every comma.
    if (!AcceptsListText(name) || (List == BrowserList && !AcceptsListText(Path))) return false;
    if (!Row) {
        // The image index is set to the row's new position, the count before adding; RefreshIcons
        // then rebuilds it anyway.
        Row = AddRow(List, name, {Path}, List->ItemCount());
        // A new browser is never the default until chosen with DefaultBrowserClick.
        if (List == BrowserList) Row->SetStateIndex(kNoMark);
    } else {
        Row->SetCaption(name);
        // A row without a path column gets one added rather than written past its end.
        if (Row->SubItems()->Count() == 0) Row->SubItems()->Add(Path);
        else Row->SubItems()->Put(0, Path);
    }
    List->SetSelected(Row);
    // The caption comes from the file name, but the user can rename it right away; ListEdited
    // checks that name too.
    Row->EditCaption();
    return true;
}

void TEnvironmentOptionForm::ChooseFileRow(TListView* List, TImageList* Images, int Filter, bool Change)
{
    TListItem* row = Change ? List->Selected() : nullptr;
    // Changing with no row selected does nothing and opens no dialog.
    if (Change && !row) return;
    // A change starts in the folder of the row's current file; a new row starts in the program
    // folder.
    const AnsiString path = ChooseFile(Filter, row ? ExtractFilePath(Column(row, 0)) : ProgramFolder());
    // Icons are rebuilt only when a file was chosen and accepted; a new file that turns out to be
    // missing is announced and dropped there.
    if (!path.empty() && SetFileRow(List, row, path)) RefreshIcons(List, Images);
}

void TEnvironmentOptionForm::NewHelpFileClick(TObject*) { ChooseFileRow(HelpList, HelpImages, 1, false); }
void TEnvironmentOptionForm::EditHelpFileClick(TObject*) { ChooseFileRow(HelpList, HelpImages, 1, true); }
void TEnvironmentOptionForm::NewBrowserFileClick(TObject*) { ChooseFileRow(BrowserList, BrowserImages, 2, false); }
void TEnvironmentOptionForm::EditBrowserFileClick(TObject*) { ChooseFileRow(BrowserList, BrowserImages, 2, true); }

void TEnvironmentOptionForm::DefaultBrowserClick(TObject*)
{
    TListItem* row = BrowserList->Selected();
    if (!row) return;
    // Toggles the default: every mark is cleared, and the selected row is marked only if it was
    // unmarked. With marks [-1, 4, -1], selecting row 0 gives [4, -1, -1]; selecting row 1 instead
    // clears all three.
    const int was = row->StateIndex();
    for (int i = 0; i < BrowserList->ItemCount(); ++i) BrowserList->Items(i)->SetStateIndex(kNoMark);
    if (was == kNoMark) row->SetStateIndex(kDefaultMark);
}

void TEnvironmentOptionForm::BrowserListDblClick(TObject* Sender)
{
    if (BrowserList->Selected()) DefaultBrowserClick(Sender);
}

// Special characters -----------------------------------------------------------------------------

void TEnvironmentOptionForm::EditSpecialWord(TListItem* Row)
{
    // The unique_ptr deletes the dialog when the method returns, including the early return on
    // cancel.
    std::unique_ptr<TEditSpecialwordForm> dialog(new TEditSpecialwordForm(this));
    if (Row) {
        dialog->Name->SetText(Row->Caption());
        dialog->Code->SetText(Column(Row, 0));
        dialog->Character->SetText(Column(Row, 1));
    }
    dialog->ShowModal();
    // A cancelled dialog leaves the list as it was.
    if (!dialog->Accepted) return;
    if (!Row) {
        // A new row is appended at the end and is not selected.
        AddRow(SpecialwordList, dialog->Name->Text(), {dialog->Code->Text(), dialog->Character->Text()},
                     kSpecialImage);
    } else {
        Row->SetCaption(dialog->Name->Text());
        // The columns are replaced as a whole, so a row loaded with missing fields ends up with
        // exactly two columns again.
        Row->SubItems()->Clear();
        Row->SubItems()->Add(dialog->Code->Text());
        Row->SubItems()->Add(dialog->Character->Text());
    }
}

void TEnvironmentOptionForm::AddWordClick(TObject*) { EditSpecialWord(nullptr); }

void TEnvironmentOptionForm::ModifyWordClick(TObject*)
{
    // A double click beside the rows has no row to fill the dialog from.
    if (TListItem* row = SpecialwordList->Selected()) EditSpecialWord(row);
}

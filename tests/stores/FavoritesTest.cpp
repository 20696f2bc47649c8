// Favourite folders: the register dialog, the organiser, its edit dialog, renames, deletes and drags.
#include "StoresTesting.h"
#include "files/Ucreatedir.h"
#include "stores/Ufavoriteedit.h"
#include "stores/Ufavoriteeditor.h"
#include "stores/Uregfavorite.h"
#include "vcl/IniFiles.h"

namespace {

// The message the register dialog and a list rename show for a name holding a forbidden character.
// The tests see it for "a:b" in the dialog and for "a/b" in an organiser row. A group renamed in
// the tree shows a different text.
const char* const kBadName = "お気に入りの名前に次の文字は使用できません。\r\n\r\n　　　 \\ / : , ; * ? \" < > |";

// Helpers that drive the three favourite dialogs. Register and Organise queue an Expect handler
// before the dialog opens, so the handler is in place when the modal form shows and can act on it.
class FavoritesTest : public StoresTest {
protected:
    // Builds the text of a favourite's .dat file: an ini with a SYSTEM version and a FAVORITE
    // section holding Path, a fixed Date and Count. For example, Fav("/old", 7) writes Path=/old
    // and Count=7.
    AnsiString Fav(const AnsiString& Path, int Count = 0)
    {
        return "[SYSTEM]\r\nVersion=4.00\r\n[FAVORITE]\r\nPath=" + Path + "\r\nDate=2020/01/02 03:04:05\r\nCount=" +
               IntToStr(Count) + "\r\n";
    }
    // Runs the register dialog for Folder; Drive answers it.
    void Register(const AnsiString& FolderPath, std::function<void(TRegFavoriteForm*)> Drive)
    {
        // The main window is started only once, so several Register calls in one test share it.
        if (!Window) Start();
        Expect<TRegFavoriteForm>([Drive](TRegFavoriteForm* D) {
            Drive(D);
            // The handler's return value ends the dialog. If Drive left ModalResult at zero
            // (mrNone), Cancel is returned so the dialog still closes instead of staying open.
            return D->ModalResult() ? D->ModalResult() : int(mrCancel);
        });
        // The dialog is owned by the main window and lives on the stack, so it is gone once
        // ShowModal returns.
        TRegFavoriteForm dialog(Window.get());
        dialog.FolderPath = FolderPath;
        dialog.ShowModal();
    }
    // Opens the organiser and runs Drive on it while it shows.
    void Organise(std::function<void(TFavoriteEditorForm*)> Drive)
    {
        if (!Window) Start();
        Expect<TFavoriteEditorForm>([Drive](TFavoriteEditorForm* F) {
            Drive(F);
            // The organiser is always closed with Cancel. Its effects are checked on disk and in
            // its list, not through its result.
            return int(mrCancel);
        });
        // Opens the organiser through the main window's command. nullptr is passed as the sender.
        Window->EditFavoriteClick(nullptr);
    }
    // Returns the list captions in display order, so a whole list can be compared with one
    // expected vector.
    static std::vector<AnsiString> Rows(TFavoriteEditorForm* F)
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < F->DataList->ItemCount(); ++i) out.push_back(F->DataList->Items(i)->Caption());
        return out;
    }
    // Returns the first row with that caption, or nullptr. The tests use nullptr to show a row has
    // gone.
    static TListItem* Row(TFavoriteEditorForm* F, const AnsiString& Caption)
    {
        for (int i = 0; i < F->DataList->ItemCount(); ++i)
            if (F->DataList->Items(i)->Caption() == Caption) return F->DataList->Items(i);
        return nullptr;
    }
    // Searches depth-first below In, not In itself, and returns the first pre-order match. If two
    // groups share a name, the earlier branch wins.
    static TTreeNode* Node(TTreeNode* In, const AnsiString& Caption)
    {
        for (int i = 0; i < In->Count(); ++i) {
            if (In->Item(i)->Text() == Caption) return In->Item(i);
            if (TTreeNode* deeper = Node(In->Item(i), Caption)) return deeper;
        }
        return nullptr;
    }
    static void Open(TFavoriteEditorForm* F, TTreeNode* Node)
    {
        F->DirTree->SetSelected(Node);
        // Runs the tree-change timer's handler at once, so the list shows the chosen folder
        // without waiting for the timer.
        F->TreeChangeTimerTimer(nullptr);
    }
};

TEST_F(FavoritesTest, TheNameStartsAsTheFoldersLastPart)
{
    const struct {
        const char* Path;
        const char* Name;
    } cases[] = {{"/home/user/site", "site"}, {"/", ""}, {"My Computer", "My Computer"}};
    for (const auto& c : cases)
        Register(c.Path, [&](TRegFavoriteForm* D) {
            EXPECT_EQ(D->Name->Text(), c.Name) << c.Path;
            EXPECT_EQ(D->DirTree->Roots(0)->Text(), "お気に入り");
            // The dialog always opens with the favourites root selected.
            EXPECT_EQ(D->DirTree->Selected(), D->DirTree->Roots(0));
        });
}

TEST_F(FavoritesTest, RegisteringChecksTheNameAndAsksBeforeOverwriting)
{
    MakeDirs("Favorite/Work/Web");
    // An existing favourite named site in Work/Web, so the later OK reaches the overwrite
    // question.
    Dir.Write("Favorite/Work/Web/site.dat", Fav("/old", 7));
    Register("/srv/site", [&](TRegFavoriteForm* D) {
        EXPECT_EQ(D->Height(), 125);
        D->GroupButton->Click();
        // The group button grows the dialog from 125 to 295 pixels to show the group tree.
        EXPECT_EQ(D->Height(), 295);
        D->Name->SetText("a:b");
        D->OkButton->Click();
        EXPECT_EQ(Texts().back(), kBadName);
        D->Name->SetText("");
        D->OkButton->Click();
        EXPECT_EQ(Texts().back(), "名前が入力されていません。");
        D->Name->SetText("site");
        D->DirTree->SetSelected(Node(D->DirTree->Roots(0), "Web"));
        // Boxes.Answers queues the reply to the next message box. Here No refuses the overwrite.
        Boxes.Answers = {IDNO};
        D->OkButton->Click();
        EXPECT_EQ(Boxes.Boxes.back().Text, "既に同じ名前のお気に入りが登録されています。上書きしますか？");
        EXPECT_EQ(Boxes.Boxes.back().Caption, "KELVADORE");
        EXPECT_EQ(Boxes.Boxes.back().Flags, MB_YESNO | MB_ICONINFORMATION);
        // After No the dialog stays open and the old file keeps Path=/old.
        EXPECT_EQ(D->ModalResult(), mrNone);
        EXPECT_EQ(TIniFile(Folder + "/Favorite/Work/Web/site.dat").ReadString("FAVORITE", "Path", ""), "/old");
        Boxes.Answers = {IDYES};
        D->OkButton->Click();
        EXPECT_EQ(D->ModalResult(), mrOk);
    });
    TIniFile ini(Folder + "/Favorite/Work/Web/site.dat");
    EXPECT_EQ(ini.ReadString("FAVORITE", "Path", ""), "/srv/site");
    // The old Count of 7 is not carried over. A new registration starts at 0.
    EXPECT_EQ(ini.ReadInteger("FAVORITE", "Count", -1), 0);
    EXPECT_EQ(ini.ReadString("SYSTEM", "Version", ""), "4.00");
    // 19 characters is the length of the "2020/01/02 03:04:05" date form.
    EXPECT_EQ(ini.ReadString("FAVORITE", "Date", "").size(), 19u);
    // With the root selected the file lies in the Favorite folder; a new group is made below the
    // selected one and selected.
    Register("My Computer", [&](TRegFavoriteForm* D) {
        Expect<TCreateDirForm>([](TCreateDirForm* C) {
            // The create-folder dialog proposes NewGroup, and Button1 accepts it.
            EXPECT_EQ(C->InitialName, "NewGroup");
            C->Button1->Click();
            return int(mrOk);
        });
        D->CreateFolderClick(nullptr);
        EXPECT_EQ(D->DirTree->Selected()->Text(), "NewGroup");
        // The root is chosen again, so the favourite is written straight into Favorite and not
        // into the new group.
        D->DirTree->SetSelected(D->DirTree->Roots(0));
        D->OkButton->Click();
    });
    EXPECT_TRUE(DirectoryExists(Folder + "/Favorite/NewGroup"));
    EXPECT_EQ(TIniFile(Folder + "/Favorite/My Computer.dat").ReadString("FAVORITE", "Path", ""), "My Computer");
}

TEST_F(FavoritesTest, TheOrganiserListsGroupsThenFavouritesWithTheirState)
{
    MakeDirs("Favorite/zeta");
    MakeDirs("Favorite/Alpha/Deep");
    Dir.Write("Favorite/b.dat", Fav(Folder, 4));
    Dir.Write("Favorite/A.dat", Fav("My Computer"));
    Dir.Write("Favorite/gone.dat", Fav(Folder + "/nothing"));
    // The length of 11 also takes in the literal's closing zero byte. The file therefore holds
    // control bytes, a NUL and no ini keys.
    Dir.Write("Favorite/junk.dat", std::string("\x01\x02 no keys", 11));
    Organise([&](TFavoriteEditorForm* F) {
        // Groups are listed before favourites. "zeta" was made before "Alpha", yet comes after it.
        EXPECT_EQ(Rows(F), (std::vector<AnsiString>{"Alpha", "zeta", "A", "b", "gone", "junk"}));
        EXPECT_EQ(Row(F, "Alpha")->SubItems()->Strings(0), "グループ");
        // Image 2 marks a group, 96 a "My Computer" path, 0 an existing folder and 8 a path that
        // does not exist.
        EXPECT_EQ(Row(F, "Alpha")->ImageIndex(), 2);
        EXPECT_EQ(Row(F, "A")->ImageIndex(), 96);
        EXPECT_EQ(Row(F, "b")->ImageIndex(), 0);
        EXPECT_EQ(Row(F, "b")->SubItems()->Strings(1), "4");
        EXPECT_EQ(Row(F, "gone")->ImageIndex(), 8);
        TStrings* junk = Row(F, "junk")->SubItems();
        // A file with no keys still gets a row, with a placeholder type, a count of 0 and an empty
        // path.
        EXPECT_EQ(junk->Strings(0), "Favorite -.--");
        EXPECT_EQ(junk->Strings(1), "0");
        EXPECT_EQ(junk->Strings(2), "");
        EXPECT_EQ(F->StatusBar->Panels(0)->Text(), "(お気に入り)");
        // Up is disabled at the root because there is no parent group.
        EXPECT_FALSE(F->UpButton->Enabled());
        // A double click on a group opens it in the tree.
        F->DataList->SetSelected(Row(F, "Alpha"));
        F->DataListDblClick(nullptr);
        EXPECT_EQ(F->CurrentFolder, Folder + "/Favorite/Alpha");
        EXPECT_EQ(Rows(F), (std::vector<AnsiString>{"Deep"}));
        EXPECT_EQ(F->StatusBar->Panels(0)->Text(), "(お気に入り)/Alpha");
        EXPECT_TRUE(F->UpButton->Enabled());
    });
    TIniFile ini(Folder + "/Kelvadore.ini");
    // Closing the organiser saves its width, height and left panel size in the FAVORITEEDITOR
    // section of the settings ini.
    for (const char* key : {"Width", "Height", "LeftPanel"}) EXPECT_TRUE(ini.ValueExists("FAVORITEEDITOR", key)) << key;
}

TEST_F(FavoritesTest, NewGroupsTakeTheFirstFreeNameAndAreNamedAtOnce)
{
    MakeDirs("Favorite/NewGroup");
    MakeDirs("Favorite/NewGroup(1)");
    Organise([&](TFavoriteEditorForm* F) {
        // NewGroup and NewGroup(1) are taken, so the first free name is NewGroup(2).
        F->NewGroupClick(nullptr);
        EXPECT_TRUE(DirectoryExists(Folder + "/Favorite/NewGroup(2)"));
        EXPECT_EQ(F->DataList->Items(0)->Caption(), "NewGroup(2)");
        EXPECT_EQ(F->DataList->Selected(), F->DataList->Items(0));
        EXPECT_NE(Node(F->DirTree->Roots(0), "NewGroup(2)"), nullptr);
        // Naming it: the folder and its tree node follow.
        F->DataList->Edited(F->DataList->Items(0), "Sites");
        EXPECT_TRUE(DirectoryExists(Folder + "/Favorite/Sites"));
        TTreeNode* node = Node(F->DirTree->Roots(0), "Sites");
        ASSERT_NE(node, nullptr);
        // The tree node's TNodeInfo Path must follow the rename, or opening the node would look in
        // the old folder.
        EXPECT_EQ(static_cast<TFavoriteEditorForm::TNodeInfo*>(node->Data)->Path, Folder + "/Favorite/Sites");
        // A rename onto an existing group or with a slash keeps the old name.
        F->DataList->Edited(Row(F, "Sites"), "NewGroup");
        EXPECT_EQ(Texts().back(),
                  "名前の変更に失敗しました。\r\n既に同名のお気に入り／グループが存在するか、ロックされている可能性があります。");
        F->DataList->Edited(Row(F, "Sites"), "a/b");
        EXPECT_EQ(Texts().back(), kBadName);
        F->DataList->Edited(Row(F, "Sites"), "");
        EXPECT_EQ(Texts().back(), "名前が入力されていません。");
        EXPECT_NE(Row(F, "Sites"), nullptr);
        EXPECT_TRUE(DirectoryExists(Folder + "/Favorite/Sites"));
    });
}

TEST_F(FavoritesTest, TheEditDialogWritesRenamesAndAsksBeforeReplacingAnother)
{
    Dir.Write("Favorite/one.dat", Fav("/one", 2));
    Dir.Write("Favorite/two.dat", Fav("/two", 5));
    Organise([&](TFavoriteEditorForm* F) {
        // Same name: the file stays and takes the new values.
        F->DataList->SetSelected(Row(F, "one"));
        // The handler is queued before EditClick opens the dialog for the selected row.
        Expect<TFavoriteEditForm>([](TFavoriteEditForm* D) {
            EXPECT_EQ(D->PreviousName, "one");
            // The dialog is filled from the row's file: its name as PreviousName and its Count as
            // text.
            EXPECT_EQ(D->Count->Text(), "2");
            D->Path->SetText("/uno");
            D->OkButton->Click();
            return int(mrOk);
        });
        F->EditClick(nullptr);
        EXPECT_EQ(TIniFile(Folder + "/Favorite/one.dat").ReadString("FAVORITE", "Path", ""), "/uno");
        // The list row is refreshed in place. SubItems(2) is the path column.
        EXPECT_EQ(Row(F, "one")->SubItems()->Strings(2), "/uno");
        // Onto another favourite's name: asked first; No keeps both.
        Expect<TFavoriteEditForm>([&](TFavoriteEditForm* D) {
            D->Name->SetText("two");
            Boxes.Answers = {IDNO};
            D->OkButton->Click();
            EXPECT_EQ(D->ModalResult(), mrNone);
            D->Name->SetText("");
            D->OkButton->Click();
            EXPECT_EQ(Texts().back(), "名前が入力されていません。");
            D->Name->SetText("uno");
            D->OkButton->Click();
            return int(mrOk);
        });
        F->EditClick(nullptr);
        EXPECT_FALSE(FileExists(Folder + "/Favorite/one.dat"));
        EXPECT_EQ(TIniFile(Folder + "/Favorite/uno.dat").ReadString("FAVORITE", "Path", ""), "/uno");
        EXPECT_EQ(TIniFile(Folder + "/Favorite/two.dat").ReadString("FAVORITE", "Path", ""), "/two");
        EXPECT_NE(Row(F, "uno"), nullptr);
        // A new favourite is appended.
        Expect<TFavoriteEditForm>([](TFavoriteEditForm* D) {
            EXPECT_EQ(D->Count->Text(), "0");
            // An empty PreviousName marks a new favourite rather than an edit.
            EXPECT_EQ(D->PreviousName, "");
            D->Name->SetText("three");
            D->Path->SetText("My Computer");
            D->OkButton->Click();
            return int(mrOk);
        });
        F->NewFavoriteClick(nullptr);
        // "three" comes last even though it sorts before "two" and "uno", so new rows are appended
        // rather than sorted in.
        EXPECT_EQ(Rows(F).back(), "three");
        EXPECT_EQ(Row(F, "three")->ImageIndex(), 96);
    });
}

TEST_F(FavoritesTest, TreeRenamesDeletesAndDragsKeepTheTreeTheListAndTheFolders)
{
    MakeDirs("Favorite/G/Sub");
    MakeDirs("Favorite/H");
    Dir.Write("Favorite/f.dat", Fav("/f"));
    Dir.Write("Favorite/G/Sub/s.dat", Fav("/s"));
    Organise([&](TFavoriteEditorForm* F) {
        TTreeNode* root = F->DirTree->Roots(0);
        // Rename a group in the tree while it is the current one.
        Open(F, Node(root, "G"));
        F->DirTree->Edited(Node(root, "G"), "a|b");
        // Group renames in the tree use their own message, which differs from kBadName.
        EXPECT_EQ(Texts().back(), "グループ名に次の文字は使用できません。\r\n\r\n　　　 \\ / : , ; * ? \" < > |");
        // H exists, so the rename fails and G keeps its name.
        F->DirTree->Edited(Node(root, "G"), "H");
        EXPECT_EQ(Texts().back(), "名前の変更に失敗しました。\r\n既に同名のグループが存在するか、ロックされている可能性があります。");
        F->DirTree->Edited(Node(root, "G"), "Gee");
        EXPECT_EQ(F->CurrentFolder, Folder + "/Favorite/Gee");
        // Every descendant node's stored Path is rewritten too, shown by Sub under the renamed
        // group.
        EXPECT_EQ(static_cast<TFavoriteEditorForm::TNodeInfo*>(Node(root, "Sub")->Data)->Path,
                  Folder + "/Favorite/Gee/Sub");

        // A favourite dropped on a group row moves into it.
        Open(F, root);
        F->DataList->SetSelected(Row(F, "f"));
        TListItem* target = Row(F, "H");
        // The form is shown so the list has a layout and GetItemAt can find rows by position.
        F->Show();
        int y = 0;
        while (F->DataList->GetItemAt(5, y) != target && y < 400) ++y;
        ASSERT_EQ(F->DataList->GetItemAt(5, y), target);
        // The list is both target and source. The selected row f is dropped on the group row under
        // the point.
        F->DataListDragDrop(F->DataList, F->DataList, 5, y);
        EXPECT_TRUE(FileExists(Folder + "/Favorite/H/f.dat"));
        EXPECT_EQ(Row(F, "f"), nullptr);
        // A group row dropped on the list is refused; on a tree node it moves with its sub-groups.
        F->DataList->SetSelected(Row(F, "Gee"));
        y = 0;
        while (F->DataList->GetItemAt(5, y) != Row(F, "H") && y < 400) ++y;
        // Dropping a group row on the list is refused with a message to use the group tree.
        F->DataListDragDrop(F->DataList, F->DataList, 5, y);
        EXPECT_EQ(Texts().back(), "グループを移動する時はグループツリーにドロップしてください。");
        TTreeNode* h = Node(root, "H");
        const TRect hr = h->DisplayRect();
        F->DataList->SetSelected(Row(F, "Gee"));
        // The drop point is 5 pixels right of and 2 pixels below the top left corner of H's
        // rectangle, so it falls inside node H.
        F->DirTreeDragDrop(F->DirTree, F->DataList, hr.Left + 5, hr.Top + 2);
        EXPECT_TRUE(FileExists(Folder + "/Favorite/H/Gee/Sub/s.dat"));
        TTreeNode* moved = Node(h, "Gee");
        ASSERT_NE(moved, nullptr);
        // Sub is moved along as the child of the new Gee node, not left behind or flattened.
        EXPECT_EQ(Node(moved, "Sub")->Parent(), moved);
        EXPECT_EQ(Row(F, "Gee"), nullptr);
        // A group dropped into itself is refused and nothing is lost.
        Open(F, h);
        // Gee is expanded so that Sub has a display rectangle to drop onto.
        moved->SetExpanded(true);
        F->DataList->SetSelected(Row(F, "Gee"));
        const TRect mr = Node(h, "Gee")->DisplayRect();
        F->DirTreeDragDrop(F->DirTree, F->DataList, mr.Left + 5, mr.Top + 2);
        const TRect sr = Node(h, "Sub")->DisplayRect();
        // Dropping Gee into its own child fails with the move error, and s.dat is still in place.
        F->DirTreeDragDrop(F->DirTree, F->DataList, sr.Left + 5, sr.Top + 2);
        EXPECT_EQ(Texts().back(), "ファイル／グループの移動に失敗しました。");
        EXPECT_TRUE(FileExists(Folder + "/Favorite/H/Gee/Sub/s.dat"));

        // Deleting a row, and a group from the tree.
        F->DataList->SetSelected(Row(F, "f"));
        Boxes.Answers = {IDYES};
        F->DeleteRowClick(nullptr);
        // After Yes the deleted favourite is moved to the trash folder rather than removed.
        EXPECT_TRUE(FileExists(Folder + "/trash/f.dat"));
        EXPECT_EQ(Row(F, "f"), nullptr);
        F->DirTree->SetSelected(Node(h, "Gee"));
        Boxes.Answers = {IDYES};
        F->DeleteGroupClick(nullptr);
        // Deleting a group moves its whole folder, sub-groups included, to trash.
        EXPECT_TRUE(DirectoryExists(Folder + "/trash/Gee/Sub"));
        EXPECT_EQ(Node(h, "Gee"), nullptr);
        // The selection falls back to the deleted group's parent, H.
        EXPECT_EQ(F->DirTree->Selected(), h);
    });
}

}  // namespace

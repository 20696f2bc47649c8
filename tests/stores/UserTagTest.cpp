// User tags: the tree built from the folders, insertion, the menus, creating, editing, renaming, deleting and dragging.
#include <algorithm>

#include "StoresTesting.h"
#include "editor/EditorEx.h"
#include "files/Ucreatedir.h"
#include "stores/StoreFiles.h"
#include "stores/Tusertag.h"
#include "stores/Uusertagedit.h"
#include "vcl/IniFiles.h"

namespace {

// Fixture over the main window's user-tag tree. Groups are folders under UserTag, and tags are
// .tag files written as ini text.
class UserTagTest : public StoresTest {
protected:
    // Starts the main window only on the first call.
    TUserTag* Tags()
    {
        if (!Window) Start();
        return Window->UserTag;
    }
    // Ini text of a tag file. Format defaults to 1.
    AnsiString Tag(const AnsiString& Name, const AnsiString& Front, const AnsiString& Rear, int Format = 1)
    {
        return "[SYSTEM]\r\nVersion=4.00\r\n[TAG]\r\nName=" + Name + "\r\nFront=" + Front + "\r\nRear=" + Rear +
               "\r\nFormat=" + IntToStr(Format) + "\r\n";
    }
    // Depth-first search that starts at the roots when In is null. It returns the first node with
    // that caption in preorder, or null.
    TTreeNode* Find(const AnsiString& Caption, TTreeNode* In = nullptr)
    {
        TTreeView* tree = Window->UserTag->Tree;
        const int n = In ? In->Count() : tree->RootCount();
        for (int i = 0; i < n; ++i) {
            TTreeNode* node = In ? In->Item(i) : tree->Roots(i);
            if (node->Text() == Caption) return node;
            if (TTreeNode* deeper = Find(Caption, node)) return deeper;
        }
        return nullptr;
    }
    // Only the direct children of In, or the roots when In is null. Deeper levels are not
    // included.
    std::vector<AnsiString> Captions(TTreeNode* In)
    {
        TTreeView* tree = Window->UserTag->Tree;
        std::vector<AnsiString> out;
        const int n = In ? In->Count() : tree->RootCount();
        for (int i = 0; i < n; ++i) out.push_back((In ? In->Item(i) : tree->Roots(i))->Text());
        return out;
    }
    void Select(TTreeNode* Node) { Window->UserTag->Tree->SetSelected(Node); }
    // Drops the selected node on Target (null: the empty area).
    void DropOn(TTreeNode* Target)
    {
        TUserTag* t = Window->UserTag;
        // A point far below the rows, used for a drop on the empty area.
        int x = 5, y = 5000;
        if (Target) {
            // Scrolling the target to the top makes its DisplayRect lie inside the client area.
            Target->TreeView()->SetTopItem(Target);
            const TRect r = Target->DisplayRect();
            x = r.Left + 5;
            y = r.Top + r.Height() / 2;
        }
        // The drop handler is called directly, with the tree as both sender and source.
        t->TreeDragDrop(t->Tree, t->Tree, x, y);
    }
};

TEST_F(UserTagTest, TheTreeShowsGroupsBeforeTagsAndReadsEveryTagFile)
{
    MakeDirs("UserTag/G1");
    MakeDirs("UserTag/G2");
    Dir.Write("UserTag/G1/220101000000.tag", Tag("Inner", "<i>", "</i>"));
    // The extension's letter case does not matter.
    Dir.Write("UserTag/220101000001.TaG", Tag("Mixed", "<b>", "</b>", 0));
    // The explicit length of 11 keeps the NUL byte in the binary junk.
    Dir.Write("UserTag/220101000002.tag", std::string("\x00\xff\x01junk\r\n[[[", 11));
    // A [TAG] section with no Name gives "Untitled".
    Dir.Write("UserTag/220101000003.tag", "[TAG]\r\n");
    Dir.Write("UserTag/readme.txt", "x");
    TUserTag* t = Tags();
    const std::vector<AnsiString> top = Captions(nullptr);
    // Five roots: two groups and three tags. readme.txt is skipped.
    ASSERT_EQ(top.size(), 5u);
    // The groups' order between themselves is not fixed, only that they come first.
    EXPECT_TRUE((top[0] == "G1" && top[1] == "G2") || (top[0] == "G2" && top[1] == "G1"));
    std::vector<AnsiString> tags(top.begin() + 2, top.end());
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<AnsiString>{"Mixed", "Untitled", "Untitled"}));
    TTreeNode* junk = nullptr;
    for (int i = 2; i < 5; ++i)
        if (TUserTag::InfoOf(t->Tree->Roots(i))->Path == Folder + "/UserTag/220101000002.tag") junk = t->Tree->Roots(i);
    ASSERT_NE(junk, nullptr);
    // Unreadable content falls back to Format 1 and an empty Front.
    EXPECT_EQ(TUserTag::InfoOf(junk)->Format, 1);
    EXPECT_EQ(TUserTag::InfoOf(junk)->Front, "");
    TTreeNode* g1 = Find("G1");
    EXPECT_TRUE(TUserTag::InfoOf(g1)->IsGroup);
    EXPECT_EQ(Captions(g1), (std::vector<AnsiString>{"Inner"}));
    EXPECT_TRUE(g1->Expanded());
    EXPECT_EQ(g1->ImageIndex(), 2);
    EXPECT_EQ(g1->SelectedIndex(), 1);
    EXPECT_EQ(Find("Inner")->ImageIndex(), 61);
}

TEST_F(UserTagTest, InsertionFromTheTreeThePopUpAndAMenuFollowsTheFormatFlag)
{
    Dir.Write("UserTag/1.tag", Tag("Cased", "<span class=x>", "</span>"));
    Dir.Write("UserTag/2.tag", Tag("AsWritten", "<em>", "</em>", 0));
    TUserTag* t = Tags();
    TEditorEx* memo = Window->Memo;
    memo->Lines()->SetText("abc");
    memo->SetSelection(0, 3);
    Select(Find("Cased"));
    t->InsertSelected();
    // Format 1 upper-cases the tag and attribute names but keeps the value "x". The selection is
    // wrapped and stays selected.
    EXPECT_EQ(memo->Lines()->Strings(0), "<SPAN CLASS=x>abc</SPAN>");
    EXPECT_EQ(memo->SelText(), "abc");
    // A double click on the node inserts it too.
    Select(Find("AsWritten"));
    const TRect r = Find("AsWritten")->DisplayRect();
    // A double click inserts. Format 0 keeps "<em>" as written, inside the span, around the
    // still-selected "abc".
    t->TreeMouseDown(t->Tree, mbLeft, ssLeft | ssDouble, r.Left + 2, r.Top + 2);
    EXPECT_EQ(memo->Lines()->Strings(0), "<SPAN CLASS=x><em>abc</em></SPAN>");
    // The menu reads the file again at the click.
    auto menu = std::make_unique<TMenuItem>(nullptr);
    // The menu is built straight from the folder, not from the tree.
    TUserTag::BuildMenu(menu.get(), Folder + "/UserTag");
    ASSERT_EQ(menu->Count(), 2);
    EXPECT_EQ(menu->Items(0)->Caption(), "Cased");
    // The file is changed after the menu was built. The click must use the new "<u>" pair.
    Dir.Write("UserTag/1.tag", Tag("Cased", "<u>", "</u>"));
    memo->SetSelection(0, 0);
    menu->Items(0)->Click();
    EXPECT_EQ(memo->Lines()->Strings(0).substr(0, 7), "<U></U>");
}

TEST_F(UserTagTest, MenusListGroupsThenTagsByNameAndSayWhenEmpty)
{
    MakeDirs("UserTag/beta");
    MakeDirs("UserTag/Alpha");
    Dir.Write("UserTag/x.TAG", Tag("Zed", "<z>", ""));
    Dir.Write("UserTag/a.tag", Tag("Ay", "<a>", ""));
    auto menu = std::make_unique<TMenuItem>(nullptr);
    TUserTag::BuildMenu(menu.get(), Folder + "/UserTag");
    std::vector<AnsiString> captions;
    for (int i = 0; i < menu->Count(); ++i) captions.push_back(menu->Items(i)->Caption());
    // Groups come first, then tags, each ordered by caption without regard to case. The tag
    // captions, not file names, decide, so x.TAG (Zed) is last.
    EXPECT_EQ(captions, (std::vector<AnsiString>{"Alpha", "beta", "Ay", "Zed"}));
    // The hint holds the file path as written, uppercase extension included.
    EXPECT_EQ(menu->Items(3)->Hint(), Folder + "/UserTag/x.TAG");
    EXPECT_EQ(menu->Items(0)->ImageIndex(), 2);
    EXPECT_EQ(menu->Items(3)->ImageIndex(), 61);
    ASSERT_EQ(menu->Items(0)->Count(), 1);
    // An empty group gets one disabled placeholder item.
    EXPECT_EQ(menu->Items(0)->Items(0)->Caption(), "（なし）");
    EXPECT_FALSE(menu->Items(0)->Items(0)->Enabled());
}

TEST_F(UserTagTest, NewTagsAndGroupsGoWhereTheSelectionSays)
{
    MakeDirs("UserTag/G");
    TUserTag* t = Tags();
    // With a group selected, the new tag goes inside it.
    Select(Find("G"));
    Expect<TUserTagEditForm>([](TUserTagEditForm* D) {
        EXPECT_TRUE(D->Format->Checked());
        // OK stays disabled until a name is typed.
        EXPECT_FALSE(D->Ok->Enabled());
        D->Name->SetText("Bold");
        EXPECT_TRUE(D->Ok->Enabled());
        D->Front->SetText("<b>");
        D->Rear->SetText("</b>");
        D->Ok->Click();
        return int(mrOk);
    });
    t->NewTag();
    TTreeNode* bold = Find("Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->Parent(), Find("G"));
    const AnsiString path = TUserTag::InfoOf(bold)->Path;
    // 11 is the length of "/UserTag/G/".
    EXPECT_EQ(path.substr(0, Folder.size() + 11), Folder + "/UserTag/G/");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("SYSTEM", "Version", ""), "4.00");
    EXPECT_EQ(ini.ReadString("TAG", "Rear", ""), "</b>");
    EXPECT_EQ(ini.ReadInteger("TAG", "Format", 0), 1);

    // A group made next to the selected tag goes into the tag's group, first among its siblings.
    Select(bold);
    Expect<TCreateDirForm>([](TCreateDirForm* D) {
        EXPECT_EQ(D->InitialName, "TagGroup");
        D->ValueBox->SetText("Sub");
        D->Button1->Click();
        return int(mrOk);
    });
    t->NewGroup();
    EXPECT_TRUE(DirectoryExists(Folder + "/UserTag/G/Sub"));
    EXPECT_EQ(Captions(Find("G")), (std::vector<AnsiString>{"Sub", "Bold"}));

    // Editing rewrites the same file.
    Select(bold);
    Expect<TUserTagEditForm>([](TUserTagEditForm* D) {
        EXPECT_EQ(D->Front->Text(), "<b>");
        D->Name->SetText("Strong");
        D->Format->SetChecked(false);
        D->Ok->Click();
        return int(mrOk);
    });
    // Editing keeps the same file, path included.
    t->EditTag();
    EXPECT_EQ(bold->Text(), "Strong");
    EXPECT_EQ(TIniFile(path).ReadString("TAG", "Name", ""), "Strong");
    EXPECT_EQ(TIniFile(path).ReadInteger("TAG", "Format", 1), 0);
}

// The new group's name box proposes "TagGroup" selected: the name typed replaces it.
TEST_F(UserTagTest, ATypedGroupNameReplacesTheProposedOne)
{
    TUserTag* t = Tags();
    Expect<TCreateDirForm>([](TCreateDirForm* D) {
        EXPECT_EQ(D->ValueBox->Text(), "TagGroup");
        // The typed keys replace the proposed name, which is selected.
        TypeAndEnter(D, "grpa");
        return int(mrNone);
    });
    t->NewGroup();
    EXPECT_TRUE(DirectoryExists(Folder + "/UserTag/grpa"));
    EXPECT_NE(Find("grpa"), nullptr);
}

TEST_F(UserTagTest, RenamesInPlaceRefuseBadNamesAndMoveTheGroupsFolder)
{
    MakeDirs("UserTag/G/Deep");
    MakeDirs("UserTag/Other");
    Dir.Write("UserTag/G/Deep/t.tag", Tag("T", "<t>", ""));
    TUserTag* t = Tags();
    TTreeView* tree = t->Tree;
    TTreeNode* tag = Find("T");
    // An empty name is refused with a message, and the caption stays.
    tree->Edited(tag, "");
    EXPECT_EQ(tag->Text(), "T");
    EXPECT_EQ(Texts().back(), "新しい名前が入力されていません。");
    // Renaming a tag rewrites Name in its file. The file name stays t.tag.
    tree->Edited(tag, "Tee");
    EXPECT_EQ(TIniFile(Folder + "/UserTag/G/Deep/t.tag").ReadString("TAG", "Name", ""), "Tee");

    TTreeNode* g = Find("G");
    // "/" is among the characters refused in group names.
    tree->Edited(g, "a/b");
    EXPECT_EQ(Texts().back(), "グループ名に次の文字は使用できません。\r\n\r\n　　　 \\ / : , ; * ? \" < > |");
    EXPECT_EQ(Boxes.Boxes.back().Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes.back().Flags, MB_OK | MB_ICONWARNING);
    tree->Edited(g, "");
    EXPECT_EQ(Texts().back(), "グループ名が入力されていません。");
    // The folder Other already exists, so the rename is refused and both folders stay.
    tree->Edited(g, "Other");
    EXPECT_EQ(Texts().back().substr(0, 14), "新しいグループ");
    EXPECT_EQ(g->Text(), "G");
    EXPECT_TRUE(DirectoryExists(Folder + "/UserTag/Other"));
    EXPECT_TRUE(DirectoryExists(Folder + "/UserTag/G/Deep"));
    const size_t boxes = Boxes.Boxes.size();
    // The rename succeeds without a message. The folder moves and the paths of the nodes below
    // follow.
    tree->Edited(g, "ソフト");  // a trail byte of 0x5C is no backslash
    EXPECT_EQ(Boxes.Boxes.size(), boxes);
    EXPECT_EQ(g->Text(), "ソフト");
    EXPECT_TRUE(DirectoryExists(Folder + "/UserTag/ソフト/Deep"));
    EXPECT_EQ(TUserTag::InfoOf(Find("Tee"))->Path, Folder + "/UserTag/ソフト/Deep/t.tag");
    // A tag made inside afterwards goes into the renamed folder.
    Select(Find("Deep"));
    Expect<TUserTagEditForm>([](TUserTagEditForm* D) {
        D->Name->SetText("New");
        D->Ok->Click();
        return int(mrOk);
    });
    t->NewTag();
    EXPECT_EQ(stores::FolderOf(TUserTag::InfoOf(Find("New"))->Path), Folder + "/UserTag/ソフト/Deep");
}

TEST_F(UserTagTest, DeletingMovesToTheTrashAndARefusalKeepsTheNode)
{
    MakeDirs("UserTag/G/Sub");
    Dir.Write("UserTag/G/Sub/t.tag", Tag("T", "", ""));
    TUserTag* t = Tags();
    Select(Find("G"));
    // The handler refuses, so the node must stay.
    RefuseTrash = true;
    Boxes.Answers = {IDYES};
    t->DeleteItem();
    EXPECT_NE(Find("G"), nullptr);
    RefuseTrash = false;
    // No cancels the delete.
    Boxes.Answers = {IDNO};
    t->DeleteItem();
    EXPECT_NE(Find("G"), nullptr);
    Boxes.Answers = {IDYES};
    t->DeleteItem();
    EXPECT_EQ(Find("G"), nullptr);
    EXPECT_EQ(Find("T"), nullptr);
    // The group goes to the trash with its whole subtree.
    EXPECT_TRUE(FileExists(Folder + "/trash/G/Sub/t.tag"));
}

TEST_F(UserTagTest, DragsMoveTagsAndGroupsButNeverAGroupIntoItself)
{
    MakeDirs("UserTag/A/Inner");
    MakeDirs("UserTag/B");
    Dir.Write("UserTag/A/a.tag", Tag("TagA", "", ""));
    Dir.Write("UserTag/B/b.tag", Tag("TagB", "", ""));
    Dir.Write("UserTag/A/Inner/i.tag", Tag("TagI", "", ""));
    Tags();
    // The pane must be shown for the nodes to have display rects for DropOn.
    Window->ShowUserTagClick(nullptr);

    // A tag onto a tag of another group: into that group, after its last child.
    Select(Find("TagA"));
    DropOn(Find("TagB"));
    EXPECT_TRUE(FileExists(Folder + "/UserTag/B/a.tag"));
    EXPECT_EQ(Captions(Find("B")).back(), "TagA");
    EXPECT_EQ(TUserTag::InfoOf(Find("TagA"))->Path, Folder + "/UserTag/B/a.tag");

    // A group onto itself or onto one of its own tags: nothing.
    const size_t boxes = Boxes.Boxes.size();
    Select(Find("A"));
    DropOn(Find("A"));
    Select(Find("Inner"));
    DropOn(Find("TagI"));
    EXPECT_EQ(Boxes.Boxes.size(), boxes);
    // Below itself: refused with the move warning, nothing lost.
    Select(Find("A"));
    // Inner lies below A, so this is refused with a message.
    DropOn(Find("Inner"));
    EXPECT_EQ(Texts().back(), "グループ／ユーザータグの移動に失敗しました。");
    EXPECT_TRUE(FileExists(Folder + "/UserTag/A/Inner/i.tag"));
    // Onto the group that holds it: the move into its own folder fails.
    Select(Find("Inner"));
    DropOn(Find("A"));
    // Two messages: one for the drop below itself and one for this failed move.
    EXPECT_EQ(Boxes.Boxes.size(), boxes + 2);
    EXPECT_TRUE(DirectoryExists(Folder + "/UserTag/A/Inner"));
    // Onto the empty area: a group below the top level goes to the top level.
    Select(Find("Inner"));
    // A drop on the empty area moves Inner's folder to the top of UserTag.
    DropOn(nullptr);
    EXPECT_TRUE(FileExists(Folder + "/UserTag/Inner/i.tag"));
    EXPECT_EQ(Find("Inner")->Parent(), nullptr);
}

TEST_F(UserTagTest, ADragNearTheEdgesScrolls)
{
    // Sixty tags are enough rows to overflow the tree so it can scroll.
    for (int i = 0; i < 60; ++i) Dir.Write(Format("UserTag/%02d.tag", i), Tag(Format("T%02d", i), "", ""));
    TUserTag* t = Tags();
    Window->ShowUserTagClick(nullptr);
    TTreeView* tree = t->Tree;
    TTreeNode* top = tree->TopItem();
    ASSERT_NE(top, nullptr);
    // Direction 1 for the top visible row, 0 for a middle row, 2 for the last whole row.
    EXPECT_EQ(t->ScrollDirectionFor(top), 1);
    TTreeNode* mid = top;
    for (int i = 0; i < 5; ++i) mid = mid->GetNextVisible();
    EXPECT_EQ(t->ScrollDirectionFor(mid), 0);
    // The number of whole rows that fit. For example, a client height of 300 and rows of 18 give
    // 16, so the bottom row is 15 steps below the top.
    const int rows = tree->ClientHeight() / tree->RowHeight();
    TTreeNode* bottom = top;
    for (int i = 0; i + 1 < rows; ++i) bottom = bottom->GetNextVisible();
    EXPECT_EQ(t->ScrollDirectionFor(bottom), 2);
    // The timer runs while a drag hovers there and stops when it leaves.
    bool accept = false;
    const TRect r = bottom->DisplayRect();
    // Hovering over the bottom row starts the timer with direction 2.
    t->TreeDragOver(tree, tree, 5, r.Top + 2, dsDragMove, accept);
    EXPECT_TRUE(accept);
    EXPECT_TRUE(t->ScrollTimer->Enabled());
    EXPECT_EQ(t->ScrollDirection, 2);
    // Leaving the tree stops the timer.
    t->TreeDragOver(tree, tree, -1, -1, dsDragLeave, accept);
    EXPECT_FALSE(t->ScrollTimer->Enabled());
    // Only drags of this tree are accepted.
    t->TreeDragOver(tree, Window->FileSelector, 5, 5, dsDragMove, accept);
    EXPECT_FALSE(accept);
}

}  // namespace

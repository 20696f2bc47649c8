// Switching tabs through the main window's keys, clicks, wheel and messages keeps every document's text with its own tab and file.
#include <map>
#include <random>

#include "AppTesting.h"
#include "editor/VEditor.h"
#include "vcl/IniFiles.h"

namespace {

// Equal texts, or where they part (long texts are not printed whole).
::testing::AssertionResult SameText(const AnsiString& Actual, const AnsiString& Expected)
{
    if (Actual == Expected) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < Actual.size() && i < Expected.size() && Actual[i] == Expected[i]) ++i;
    const size_t from = i < 20 ? 0 : i - 20;
    return ::testing::AssertionFailure() << "sizes " << Actual.size() << " and " << Expected.size()
                                         << ", first difference at " << i << ": \"" << Actual.substr(from, 40)
                                         << "\" where \"" << Expected.substr(from, 40) << "\" was expected";
}

// A document's text as saving writes it: every line, the last one too, ends with CR LF. A saved
// document's temporary copy holds the same bytes, so its text may come back that way.
AnsiString Saved(const AnsiString& Text)
{
    return Text.empty() || Text.ends_with("\r\n") ? Text : Text + "\r\n";
}

class TabSwitchTest : public EditorWindowTest {
protected:
    // Lines rows of markup, each ended by CR LF.
    static AnsiString Page(const AnsiString& Name, int Lines)
    {
        AnsiString s;
        for (int i = 0; i < Lines; ++i) s += "<p>" + Name + " " + IntToStr(i) + "</p>\r\n";
        return s;
    }
    // A left click on the tab at Index, beside its icon.
    void ClickTab(int Index)
    {
        Application->ProcessMessages();  // the bar lays out its buttons, as before a real click
        TToolButton* b = M->FileBar->Buttons(Index);
        SimulateMouse(b, WM_LBUTTONDOWN, ssLeft, b->Width() - 8, 6);
        SimulateMouse(b, WM_LBUTTONUP, 0, b->Width() - 8, 6);
    }
    // Wheel notches down (positive) or up over the editor.
    void Wheel(int Notches)
    {
        for (int i = 0; i < std::abs(Notches); ++i) SimulateWheel(M->Memo, Notches > 0 ? -120 : 120, 0, 200, 200);
    }
    // A second instance hands its command line over.
    void HandOver(const AnsiString& Path)
    {
        TMain::WriteIniInteger("Kelvadore.ini", "ParamList", "total", 1);
        TMain::WriteIniString("Kelvadore.ini", "ParamList", "0", Path);
        M->Perform(WM_OPENPARAMLIST, 0, 0);
    }
};

// Each way of leaving a long document whose view lies far below the end of a short one.
TEST_F(TabSwitchTest, EveryWayOfLeavingALongDocumentScrolledDownKeepsTheTexts)
{
    const AnsiString shortText = "<p>a</p>\r\n<p>b</p>\r\n";
    const AnsiString longText = Page("long", 1143);
    struct TWay {
        const char* Name;
        bool Wheel;  // the view goes down by the wheel alone, the caret stays at the top
        std::function<void(const AnsiString& ShortPath)> Leave;
    };
    const TWay ways[] = {
        {"Ctrl+Tab", false, [this](const AnsiString&) { Key(VK_TAB, ssCtrl); }},
        {"Ctrl+Shift+Tab", false, [this](const AnsiString&) { Key(VK_TAB, ssCtrl | ssShift); }},
        {"click on the tab", false, [this](const AnsiString&) { ClickTab(1); }},
        {"wheel, then Ctrl+Tab", true, [this](const AnsiString&) { Key(VK_TAB, ssCtrl); }},
        {"second instance", false, [this](const AnsiString& S) { HandOver(S); }},
        {"Ctrl+F4", false, [this](const AnsiString&) { Key(VK_F1 + 3, ssCtrl); }},
    };
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.Name);
        const AnsiString shortPath = Dir.Write("short.htm", shortText);
        const AnsiString longPath = Dir.Write("long.htm", longText);
        M->AppInfo->CloseAllTabs(true, true);
        M->AppInfo->Activate(shortPath);
        M->AppInfo->Activate(longPath);  // tabs: long, short
        ASSERT_EQ(TabPaths(M), (std::vector<AnsiString>{longPath, shortPath}));
        if (way.Wheel) Wheel(1200);
        else Key(VK_END, ssCtrl);
        ASSERT_GT(M->Memo->TopRow(), 1000);
        way.Leave(shortPath);
        EXPECT_TRUE(Boxes.Boxes.empty()) << (Boxes.Boxes.empty() ? "" : Boxes.Boxes[0].Text);
        Boxes.Boxes.clear();
        EXPECT_EQ(M->AppInfo->GetActivePath(), shortPath);
        EXPECT_TRUE(SameText(Text(), shortText));
        TScrollInfo si;
        M->Memo->GetScrollInfo(SB_VERT, si);
        EXPECT_EQ(si.nPos, M->Memo->TopRow());
        EXPECT_LE(si.nMax, M->Memo->RowCount() + 3);
        // Save and the backup timer write the short text under the short document's name only.
        Key('S', ssCtrl);
        M->BackUpTimerTimer(M);
        EXPECT_TRUE(SameText(Dir.Read("short.htm"), shortText));
        EXPECT_TRUE(SameText(Dir.Read("long.htm"), longText));
        const TAppInfo::TTabItem* active = M->AppInfo->GetActiveItem();
        ASSERT_TRUE(active);
        EXPECT_TRUE(SameText(ReadWholeFile(M->AppInfo->TempPath(active)), shortText));
        if (M->AppInfo->IsOpen(longPath)) {
            M->AppInfo->Activate(longPath);
            EXPECT_TRUE(SameText(Text(), longText));
        }
    }
}

// Whatever throws while a switch puts the next text into the editor, the document that was
// shown comes back; should even that fail, the editor holds no document's text, and nothing is
// written under a document's name from it.
TEST_F(TabSwitchTest, AFailureInTheMiddleOfASwitchLeavesEveryTextWithItsOwnTab)
{
    const AnsiString a = Dir.Write("a.htm", Page("a", 300));
    const AnsiString b = Dir.Write("b.htm", Page("b", 3));
    M->AppInfo->Activate(b);
    M->AppInfo->Activate(a);  // tabs: a, b
    Key(VK_END, ssCtrl);
    Key('Q', 0, "q");  // a is modified: it is parked in its copy when it is left
    const AnsiString editedA = Page("a", 300) + "q";
    // The view of a lies below the end of every other text: it moves while the next text goes
    // in, and that fails when armed; with Sabotage, a's copy and file are gone meanwhile too.
    bool armed = false, sabotage = false;
    const AnsiString copyA = M->AppInfo->TempPath(M->AppInfo->GetActiveItem());
    M->Memo->OnTopRowChange = [&](TObject*) {
        if (!armed) return;
        armed = false;
        if (sabotage) {
            RenameFile(a, a + ".away");
            RenameFile(copyA, copyA + ".away");
        }
        throw Exception("view");
    };
    armed = true;
    EXPECT_THROW(M->AppInfo->Activate(b), Exception);
    EXPECT_EQ(M->AppInfo->GetActivePath(), a);
    EXPECT_TRUE(SameText(Text(), editedA));
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_TRUE(M->AppInfo->InEditor(M->AppInfo->GetActiveItem()));
    // A new tab that could not be shown goes again.
    const AnsiString c = Dir.Write("c.htm", "ccc\r\n");
    Key(VK_END, ssCtrl);
    armed = true;
    EXPECT_THROW(M->AppInfo->Activate(c), Exception);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{a, b}));
    EXPECT_TRUE(SameText(Text(), editedA));

    // The bringing back fails too.
    Key(VK_END, ssCtrl);
    armed = sabotage = true;
    EXPECT_THROW(M->AppInfo->Activate(b), Exception);
    for (const TAppInfo::TTabItem* t : M->AppInfo->Tabs) EXPECT_FALSE(M->AppInfo->InEditor(t));
    M->Memo->SetSelText("stray ");
    Key('S', ssCtrl);
    M->BackUpTimerTimer(M);
    M->AppInfo->SaveAll();
    RenameFile(a + ".away", a);
    RenameFile(copyA + ".away", copyA);
    EXPECT_TRUE(SameText(Dir.Read("a.htm"), Page("a", 300)));
    EXPECT_TRUE(SameText(Dir.Read("b.htm"), Page("b", 3)));
    for (const TAppInfo::TTabItem* t : M->AppInfo->Tabs) {
        if (FileExists(M->AppInfo->TempPath(t))) {
            EXPECT_EQ(ReadWholeFile(M->AppInfo->TempPath(t)).find("stray"), AnsiString::npos) << t->FullPath;
        }
    }
    // Entering a tab again shows its own text.
    M->AppInfo->Activate(b);
    EXPECT_TRUE(SameText(Text(), Page("b", 3)));
    M->AppInfo->Activate(a);
    EXPECT_TRUE(SameText(Text(), editedA));
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// With more tabs than the file bar shows, the tab that becomes active is scrolled into view.
TEST_F(TabSwitchTest, TheFileBarScrollsToTheActiveTab)
{
    for (int i = 0; i < 30; ++i) M->AppInfo->Activate(Dir.Write("page" + IntToStr(i) + ".htm", "x\r\n"));
    Application->ProcessMessages();
    TPageScroller* scroller = M->FileBarScroller;
    ASSERT_GT(M->FileBar->Width(), scroller->Width() * 2);
    auto shown = [&](int Index) {
        Application->ProcessMessages();
        TToolButton* b = M->FileBar->Buttons(Index);
        const int at = b->Left() - scroller->Position();
        return at >= 0 && at + b->Width() <= scroller->Width();
    };
    ASSERT_EQ(M->AppInfo->IndexOf(M->AppInfo->GetActiveItem()), 0);
    EXPECT_TRUE(shown(0));
    Key(VK_TAB, ssCtrl | ssShift);  // round to the rightmost tab
    ASSERT_EQ(M->AppInfo->IndexOf(M->AppInfo->GetActiveItem()), 29);
    EXPECT_TRUE(shown(29));
    for (int i = 0; i < 12; ++i) Key(VK_TAB, ssCtrl | ssShift);
    ASSERT_EQ(M->AppInfo->IndexOf(M->AppInfo->GetActiveItem()), 17);
    EXPECT_TRUE(shown(17));
    Key(VK_TAB, ssCtrl);
    Key(VK_TAB, ssCtrl);
    ASSERT_EQ(M->AppInfo->IndexOf(M->AppInfo->GetActiveItem()), 19);
    EXPECT_TRUE(shown(19));
    M->AppInfo->Activate(Folder + "/page29.htm");  // the leftmost
    EXPECT_TRUE(shown(0));
}

// The tab of the document being asked about is marked while the question shows; a modified
// document's caption then stays readable on the marked colours.
TEST_F(TabSwitchTest, TheTabBeingAskedAboutIsReadable)
{
    M->AppInfo->Activate(Dir.Write("b.htm", "b\r\n"));
    M->AppInfo->Activate(Dir.Write("a.htm", "a\r\n"));
    Key('Q', 0, "q");
    Application->ProcessMessages();
    const TFileBarDesign& design = M->AppInfo->Design;
    int asked = 0;
    Boxes.Answer = IDCANCEL;
    Boxes.OnBox = [&](const TMessageBoxRecorder::TBox&) {
        ++asked;
        TToolButton* tab = M->FileBar->Buttons(0);
        ASSERT_TRUE(tab->Marked());
        TBitmap shot;
        shot.SetSize(M->FileBar->Width(), M->FileBar->Height());
        M->FileBar->PaintTo(shot.Canvas(), 0, 0);
        bool stateText = false, modifiedText = false;
        for (int y = tab->Top(); y < tab->Top() + tab->Height(); ++y)
            for (int x = tab->Left() + 21; x < tab->Left() + tab->Width() - 1; ++x) {
                const TColor c = shot.Canvas()->Pixels(x, y);
                stateText = stateText || c == ColorToRGB(design.HLT.Font);
                modifiedText = modifiedText || c == ColorToRGB(design.MODcolor);
            }
        EXPECT_TRUE(stateText);
        EXPECT_FALSE(modifiedText);
    };
    Key(VK_F1 + 3, ssCtrl);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(TabPaths(M).size(), 2u);  // cancelled
}

// A random walk over documents of very different lengths, driven by the window's keys, clicks,
// wheel and messages, against a model of which text belongs to which tab and which file.
TEST_F(TabSwitchTest, RandomWalkKeepsEveryTextWithItsTabAndItsFile)
{
    struct TFile {
        AnsiString Name;
        AnsiString Text;
    };
    std::vector<TFile> files{{"two.htm", "<p>a</p>\r\n<p>b</p>\r\n"},
                             {"long.htm", Page("long", 1143)},
                             {"mid.htm", Page("mid", 40)},
                             {"huge.htm", Page("huge", 4000)},
                             {"open.txt", "no line end at the end"},
                             {"empty.htm", ""}};
    std::map<AnsiString, AnsiString> disk;  // full path -> bytes the file must hold
    std::vector<AnsiString> paths;
    for (const TFile& f : files) {
        paths.push_back(Dir.Write(f.Name, f.Text));
        disk[paths.back()] = f.Text;
    }
    struct TDoc {
        AnsiString Path, Text;
        bool Modified = false;
    };
    std::vector<TDoc> tabs{{"NewFile <0>", "", false}};
    size_t active = 0;
    int next = 1;
    auto newDocument = [&](size_t At) {
        tabs.insert(tabs.begin() + static_cast<long>(At), {"NewFile <" + IntToStr(next++) + ">", "", false});
    };
    // The tab a close hands over to: the right neighbour, the left one for the rightmost tab.
    auto closeActive = [&]() {
        if (tabs.size() == 1) {
            newDocument(0);
            tabs.pop_back();
            active = 0;
            return;
        }
        const size_t to = active + 1 == tabs.size() ? active - 1 : active;
        tabs.erase(tabs.begin() + static_cast<long>(active));
        active = to;
    };
    std::mt19937 rng(22);
    for (int step = 0; step < 400; ++step) {
        const int op = static_cast<int>(rng() % 11);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
        TDoc& doc = tabs[active];
        switch (op) {
        case 0: {  // a file dropped on the window, or handed over by a second instance
            const size_t f = rng() % paths.size();
            if (rng() % 2) {
                const std::vector<AnsiString> dropped{paths[f]};
                M->Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&dropped), 0);
            } else {
                HandOver(paths[f]);
            }
            auto it = std::find_if(tabs.begin(), tabs.end(), [&](const TDoc& d) { return d.Path == paths[f]; });
            if (it != tabs.end()) {
                active = static_cast<size_t>(it - tabs.begin());
            } else {
                if (tabs.size() == 1 && tabs[0].Path == "NewFile <0>" && !tabs[0].Modified) tabs.clear();
                tabs.insert(tabs.begin(), {paths[f], disk[paths[f]], false});
                active = 0;
                ++next;
            }
            break;
        }
        case 1:  // Ctrl+N
            Key('N', ssCtrl);
            newDocument(0);
            active = 0;
            break;
        case 2:  // the view goes down or up by the wheel
            Wheel(static_cast<int>(rng() % 400) - 100);
            break;
        case 3:  // Ctrl+End or Ctrl+Home, then a letter typed there
        {
            const bool end = rng() % 2;
            Key(end ? VK_END : VK_HOME, ssCtrl);
            if (rng() % 2) {
                Key('Q', 0, "q");
                // Ctrl+End stands behind a final line end, or at the end of a last line without one.
                doc.Text = end ? doc.Text + "q" : "q" + doc.Text;
                doc.Modified = true;
            }
            break;
        }
        case 4:  // Ctrl+Tab, Ctrl+Shift+Tab
        case 5: {
            const bool right = op == 4;
            Key(VK_TAB, right ? ssCtrl : ssCtrl | ssShift);
            if (tabs.size() > 1) active = (active + tabs.size() + (right ? 1 : tabs.size() - 1)) % tabs.size();
            break;
        }
        case 6: {  // a click on a tab
            const size_t to = rng() % tabs.size();
            ClickTab(static_cast<int>(to));
            active = to;
            break;
        }
        case 7: {  // Ctrl+F4; a modified document is saved (Yes) or dropped (No) when asked
            const bool save = doc.Modified && !TAppInfo::IsNewFileName(doc.Path) && rng() % 2;
            Boxes.Answer = save ? IDYES : IDNO;
            Key(VK_F1 + 3, ssCtrl);
            if (save) disk[doc.Path] = Saved(doc.Text);
            closeActive();
            break;
        }
        case 8:  // Ctrl+S on a document that has a file
            if (TAppInfo::IsNewFileName(doc.Path)) break;
            Key('S', ssCtrl);
            if (doc.Modified) disk[doc.Path] = Saved(doc.Text);
            doc.Modified = false;
            break;
        case 9:  // the backup timer
            M->BackUpTimerTimer(M);
            break;
        default:  // the caret somewhere in the text by the keyboard
            Key(VK_NEXT, rng() % 2 ? ssCtrl : 0);
            break;
        }
        // Questions come only from closing a modified document.
        for (const TMessageBoxRecorder::TBox& b : Boxes.Boxes)
            ASSERT_NE(b.Text.find("は更新されています。保存しますか？"), AnsiString::npos) << b.Text;
        Boxes.Boxes.clear();
        std::vector<AnsiString> order;
        for (const TDoc& d : tabs) order.push_back(d.Path);
        ASSERT_EQ(TabPaths(M), order);
        ASSERT_EQ(M->AppInfo->GetActivePath(), tabs[active].Path);
        ASSERT_TRUE(SameText(Saved(Text()), Saved(tabs[active].Text)));
        ASSERT_EQ(M->Memo->Modified(), tabs[active].Modified);
        for (const auto& [path, bytes] : disk) ASSERT_TRUE(SameText(ReadWholeFile(path), bytes)) << path;
        // What a crash would bring back: every modified document's copy holds its own text
        // and its record names its own document.
        TIniFile restore(M->AppInfo->TempFolder() + "/Restore.dat");
        for (size_t i = 0; i < tabs.size(); ++i) {
            const TAppInfo::TTabItem* item = M->AppInfo->Tabs[i];
            const AnsiString copy = M->AppInfo->TempPath(item);
            if (i != active && tabs[i].Modified) {
                ASSERT_TRUE(SameText(Saved(ReadWholeFile(copy)), Saved(tabs[i].Text))) << tabs[i].Path;
            }
            if (FileExists(copy)) {
                ASSERT_EQ(restore.ReadString(copy, "FullPath", tabs[i].Path), tabs[i].Path);
            }
        }
    }
}

}  // namespace

// The program's own paths for names and text fed once with a plain double-byte character and once
// with each character whose second byte is an ASCII character the program looks for: each path
// must give the same result.
#include <fstream>

#include "editor/EditorEx.h"
#include "files/Ufilesearch.h"
#include "html/Thtmlmethod.h"
#include "sensors/SensorTesting.h"
#include "sensors/Tsensor.h"
#include "settings/MenusTesting.h"
#include "settings/Uscripttoolbaroption.h"
#include "stores/StoreFiles.h"
#include "stores/UInformationStore.h"
#include "tags/Ustyleapply.h"

namespace {

// A plain character (0x88 0x9F): its second byte is no ASCII character.
const char* const kPlain = "亜";
// Characters whose second byte is \ | } [ ] { @ A a ^ _ ~ ` (and one whose second byte is above 0x7F).
const char* const kTraps[] = {"ソ", "表", "ポ", "芸", "マ", "ゼ", "ー", "ゾ", "ボ", "ァ",
                              "ア", "ヂ", "タ", "ダ", "ミ", "チ", "＠"};

// Each test passes ExpectSameForEveryCharacter a lambda that drives one path through the main
// window. Because every run shares that one window, each lambda makes its names unique with
// Tag(Run) and removes that tag from what it returns.
class TrailBytePathsTest : public SettingsTest {
protected:
    // A user path: given the character X, what the user sees, X standing in it as written.
    using TPath = std::function<AnsiString(TMain* M, const AnsiString& X, int Run)>;

    // Feeds Path the plain character and each trap; each result must be the plain character's
    // result with the trap standing where the plain character stood.
    void ExpectSameForEveryCharacter(const char* Name, const TPath& Path)
    {
        // M() is taken once, so documents, folders and settings left by earlier runs are still
        // there in later runs.
        TMain* m = M();
        // Run 0 uses the plain character, and its result becomes the expected value for every
        // trap.
        const AnsiString plain = Path(m, kPlain, 0);
        // The traps get runs 1 to 17, so no trap run reuses the names of run 0 or of another trap.
        int run = 1;
        // The expected value replaces each plain character in run 0's result with the trap. Any
        // result that still holds the run tag or the run number would therefore differ between
        // runs.
        for (const char* trap : kTraps)
            EXPECT_EQ(Path(m, trap, run++), AnsiReplace(plain, kPlain, trap)) << Name << " with " << trap;
    }
    AnsiString Text(TMain* M) { return M->Memo->Lines()->GetTextStr(); }
    void SetText(TMain* M, const AnsiString& S)
    {
        // Setting the text and then putting the caret at 0 with an empty selection means later
        // inserts and pastes always land at the start.
        M->Memo->Lines()->SetTextStr(S);
        M->Memo->SetSelStart(0);
        M->Memo->SetSelLength(0);
    }
    // Writes a file of the program folder under its name as the system spells it.
    AnsiString Put(const AnsiString& Name, const std::string& Bytes)
    {
        const AnsiString path = Folder + "/" + Name;
        // Binary mode keeps the bytes exactly as given, including the "\r\n" line ends.
        std::ofstream(SysPath(path), std::ios::binary) << Bytes;
        return path;
    }
    // A new document named Name with Text, active.
    void Open(TMain* M, const AnsiString& Name, const std::string& Text) { M->AppInfo->Activate(Put(Name, Text)); }
    // Shows the sensor Mode for the active document, freshly checked.
    static void ShowSensor(TMain* M, const char* Item, int Mode)
    {
        // The item is clicked only while the panel is hidden, so the click only ever opens it.
        if (!M->SensorPanel->Visible()) M->Item(Item)->Click();
        M->Sensor->SetMode(Mode, true);
    }
    // A name part of its own for each run ("r3q" is in no other run's names).
    static AnsiString Tag(int Run) { return "r" + IntToStr(Run) + "q"; }
    // Each row is ended with "\n", so an empty view gives "" and rows with different boundaries
    // give different strings.
    AnsiString Rows(TMain* M)
    {
        AnsiString out;
        for (const AnsiString& r : SensorRowTexts(M->SensorView)) out += r + "\n";
        return out;
    }
};

TEST_F(TrailBytePathsTest, FileSearchFindsEveryFileWhateverItsName)
{
    ExpectSameForEveryCharacter("file search", [this](TMain* m, const AnsiString& X, int Run) {
        const AnsiString folder = "fs" + Tag(Run);
        MakeDirs(folder);
        Put(folder + "/レ" + X + "ート.txt", "key " + X);
        Put(folder + "/plain.txt", "key");
        // The handler fills the search form for a folder search rather than a tab search. Any
        // other modal form gets mrCancel.
        ShowModalHandler = [&](TForm* Form) -> int {
            auto* f = dynamic_cast<TFileSearchForm*>(Form);
            if (!f) return mrCancel;
            f->WithinTabs->SetChecked(false);
            f->SearchWord->SetText("key");
            f->SearchDir->SetText(Folder + "/" + folder);
            f->Next->Click();
            f->Next->Click();
            return mrNone;
        };
        m->Item("FileSearch")->Click();
        ShowModalHandler = nullptr;
        return AnsiReplace(Rows(m), folder, "fs");
    });
}

TEST_F(TrailBytePathsTest, FileSearchOverTheOpenDocumentsReadsEachOfThem)
{
    ExpectSameForEveryCharacter("tab search", [this](TMain* m, const AnsiString& X, int Run) {
        const AnsiString folder = "tabs" + Tag(Run);
        MakeDirs(folder);
        // Two documents contain "key" and the third does not, so the form should count 2 found and
        // 0 skipped.
        Open(m, folder + "/" + X + "1.htm", "key 1");
        Open(m, folder + "/" + X + "2.htm", "key 2");
        Open(m, folder + "/plain.htm", "none");
        ShowModalHandler = [&](TForm* Form) -> int {
            auto* f = dynamic_cast<TFileSearchForm*>(Form);
            if (!f) return mrCancel;
            f->WithinTabs->SetChecked(true);
            f->SearchWord->SetText("key");
            f->Next->Click();
            const AnsiString counts = f->FoundCount->Caption() + "/" + f->SkipCount->Caption();
            f->Next->Click();
            // The counts, read after the first Next, choose the return value: mrNone only for
            // "2/0".
            return counts == "2/0" ? mrNone : mrCancel;
        };
        m->Item("FileSearch")->Click();
        ShowModalHandler = nullptr;
        const AnsiString rows = AnsiReplace(Rows(m), folder, "tabs");
        // All documents are closed so the next run's tab search sees only its own three.
        m->Item("CloseAllFiles2")->Click();
        return rows;
    });
}

TEST_F(TrailBytePathsTest, SensorsListAndSelectWhatTheRowHolds)
{
    // These settings are written once, before the runs. ConfirmToolBar=1 stands for the search
    // sensor's toolbar question already being answered.
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("SEARCHSENSOR", "AutoRecheck", 0);
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("SEARCHSENSOR", "ConfirmToolBar", 1);
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("LINKSENSOR", "CssBackGroundImage", 1);
    ExpectSameForEveryCharacter("search sensor", [this](TMain* m, const AnsiString& X, int Run) {
        // A real "A" and "a" follow X. A search for "a" that matched inside a trap character would
        // give rows that the plain run lacks.
        Open(m, "ss" + Tag(Run) + ".htm", std::string(X) + "A " + X + "a\r\n");
        ShowSensor(m, "ShowSearchSensor", 3);
        m->SearchBox->SetText("a");
        m->ExecuteSearchSensor->Click();
        AnsiString out = AnsiReplace(Rows(m), "ss" + Tag(Run), "ss");
        // Each row is selected and its select command run. The caret position and selected text
        // are recorded, so a wrong offset shows up even when the row texts agree.
        for (int i = 0; i < m->SensorView->ItemCount(); ++i) {
            m->SensorView->SetSelected(m->SensorView->Items(i));
            m->Item("SelectItem4")->Click();
            out += IntToStr(m->Memo->SelStart()) + ":" + m->Memo->SelText() + "\n";
        }
        return out;
    });
    ExpectSameForEveryCharacter("colour sensor", [this](TMain* m, const AnsiString& X, int Run) {
        // The colour appears in a span style, in a style attribute ending with ';' and in a style
        // block, each with X next to it.
        Open(m, "cs" + Tag(Run) + ".htm",
             "<span style=\"color:#FF0000\">" + std::string(X) + "ウス</span>\r\n"
             "<p style=\"color:#00FF00;\">" + std::string(X) + "</p><style>p{color:#0000FF}" + std::string(X) + "</style>\r\n");
        ShowSensor(m, "ShowColorSensor", 1);
        return Rows(m);
    });
    // The pictures are there before the window looks at the folder.
    MakeDirs("img");
    // Pictures for every trap and for the plain character exist before any run, so each run's
    // links point at files that are there.
    for (const char* x : kTraps) Put(AnsiString("img/") + x + "ップ.gif", "GIF89a");
    Put(AnsiString("img/") + kPlain + "ップ.gif", "GIF89a");
    ExpectSameForEveryCharacter("link sensor", [this](TMain* m, const AnsiString& X, int Run) {
        Open(m, "ls" + Tag(Run) + ".htm",
             "<img src=\"img/" + std::string(X) + "ップ.gif\">\r\n"
             "<style>\r\np { background-image:url(img/" + std::string(X) + "ップ.gif) }\r\n</style>\r\n");
        ShowSensor(m, "ShowLinkSensor", 0);
        return Rows(m);
    });
}

TEST_F(TrailBytePathsTest, TemplatesScriptsAndTheTagLogTakeTheirNamesAsWritten)
{
    MakeDirs("Template");
    MakeDirs("kvs/user");
    ExpectSameForEveryCharacter("template", [this](TMain* m, const AnsiString& X, int) {
        // The Template folder is emptied each run, so the menu lists only this run's template.
        for (const TDirEntry& e : ListDirectory(Folder + "/Template")) DeleteFile(Folder + "/Template/" + e.Name);
        Put("Template/" + X + ".tpl", "T" + X);
        SetText(m, "");
        m->TemplateDropdownMenu->OnPopup(m->TemplateDropdownMenu);
        AnsiString out;
        for (int i = 0; i < m->TemplateDropdownMenu->Items()->Count(); ++i) {
            TMenuItem* item = m->TemplateDropdownMenu->Items()->Items(i);
            out += item->Caption() + "|" + item->Hint() + "\n";
            item->Click();
        }
        // Boxes is not cleared here, so the count accumulates across runs. A message box shown in
        // any trap run makes its count differ from run 0's.
        out += Text(m) + "|" + IntToStr(static_cast<int>(Boxes.Boxes.size()));
        return out;
    });
    ExpectSameForEveryCharacter("script button", [this](TMain* m, const AnsiString& X, int) {
        // The user folder is emptied each run, order file included, so BuildScriptToolBar finds
        // only this run's script.
        for (const TDirEntry& e : ListDirectory(Folder + "/kvs/user")) DeleteFile(Folder + "/kvs/user/" + e.Name);
        Put("kvs/user/" + X + ".kvs", "event Main.ScriptToolBar.onClick()\r\n{\r\nShowMessage($file.name)\r\n};\r\n");
        m->BuildScriptToolBar();
        // Clearing Boxes means only the messages from this run's button clicks are counted.
        Boxes.Boxes.clear();
        AnsiString out;
        for (int i = 0; i < m->ScriptToolBar->ButtonCount(); ++i) {
            TToolButton* b = m->ScriptToolBar->Buttons(i);
            out += b->Caption() + "|" + b->Hint() + "\n";
            b->Click();
        }
        for (const auto& box : Boxes.Boxes) out += box.Text + "\n";
        return out;
    });
    ExpectSameForEveryCharacter("script dialog", [this](TMain* m, const AnsiString& X, int) {
        for (const TDirEntry& e : ListDirectory(Folder + "/kvs/user")) DeleteFile(Folder + "/kvs/user/" + e.Name);
        Put("kvs/user/" + X + ".kvs", "//" + X + "\r\n");
        AnsiString out;
        ShowModalHandler = [&](TForm* Form) -> int {
            auto* f = dynamic_cast<TScriptToolBarOptionForm*>(Form);
            // A list holding anything other than exactly one script cancels the dialog without
            // reading or deleting anything.
            if (!f || f->ScriptList->ItemCount() != 1) return mrCancel;
            out = f->ScriptList->Items(0)->SubItems()->Strings(1) + "|";
            f->ScriptList->SetSelected(f->ScriptList->Items(0));
            // Queuing IDYES answers the confirmation that deleting a script asks for.
            Boxes.Answers.push_back(IDYES);
            f->DeleteScript->Click();
            return mrCancel;
        };
        m->OptionScriptToolBarClick(m);
        ShowModalHandler = nullptr;
        out += FileExists(Folder + "/kvs/user/" + X + ".kvs") ? "kept" : "deleted";
        // This is checked inside the run as well. Comparing with run 0 alone would also pass if
        // every run kept its file.
        EXPECT_EQ(out, X + ".kvs|deleted");
        return out;
    });
    ExpectSameForEveryCharacter("tag log", [this](TMain* m, const AnsiString& X, int) {
        THtmlMethod* h = m->HtmlMethod;
        // Clearing the log first means Items(2) comes only from this run's insert.
        h->InsertTagLog()->Clear();
        SetText(m, "w");
        m->Memo->SetSelLength(1);
        // X stands in both the attribute value and the closing comment, so both the front and the
        // rear of the logged pair contain the trap.
        h->InsertTagPair(m->Memo, "<b title=\"" + X + "\">", "</b><!--" + X + "-->", "w", true);
        SetText(m, "v");
        m->Memo->SetSelLength(1);
        m->MakeMenu->Click();
        TMenuItem* item = m->Item("InsertTagLogMenu")->Items(2);
        const AnsiString caption = item->Caption();
        item->Click();
        return caption + "|" + Text(m);
    });
}

TEST_F(TrailBytePathsTest, TextServicesSplitWhereTheProgramJoined)
{
    ExpectSameForEveryCharacter("preview links", [this](TMain* m, const AnsiString& X, int Run) {
        Open(m, "pv" + Tag(Run) + ".htm", "");
        TStringList lines;
        // X is placed just before a '|' inside the picture path, as well as in the link target and
        // the link text.
        lines.Add("<a href=\"" + X + ".htm\">" + X + "</a><img src=\"p/" + X + "|.gif\">");
        m->HtmlMethod->AbsolutizeLinks(&lines);
        return lines.Text();
    });
    ExpectSameForEveryCharacter("information fields", [](TMain*, const AnsiString& X, int) {
        TStringList fields;
        // X is placed before each comma, both inside and outside the parentheses, so a split at a
        // trap's second byte would change the fields.
        TInformationStoreForm::SplitFields("a" + X + ",b(" + X + ",c)" + X + ",d", ',', &fields);
        return fields.Text();
    });
    ExpectSameForEveryCharacter("style marks", [](TMain*, const AnsiString& X, int) {
        TStringList list;
        list.Add(X + "p." + X + "note");
        TStyleApplyForm::CutAfter(&list, '.');
        return list.Text();
    });
    ExpectSameForEveryCharacter("plain file names", [](TMain*, const AnsiString& X, int) {
        AnsiString out;
        // One '0' or '1' is added per name: a bare name, X in the middle, a path with '/', a
        // leading backslash, and the wrong extension.
        for (const AnsiString& name : {X + ".tpl", "a" + X + "b.tpl", X + "/x.tpl", "\\" + X + ".tpl", X + ".kvs"})
            out += stores::IsPlainFileName(name, ".tpl") ? "1" : "0";
        return out;
    });
}

}  // namespace

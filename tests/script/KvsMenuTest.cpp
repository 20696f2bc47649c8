// Script menus: menu-definition files built into menus, their faults, the runners of built items, the built-in lists and the engine's pop-up menu.
#include "script/KvsTesting.h"

#include "html/Thtmlmethod.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "win/SendInput.h"

namespace {

// Each test gets a menu item named Target, owned by Main, to build into. It also gets script
// functions that record what menu commands pass them in $note variables. TagAttr has a
// one-argument and a two-argument form, so a one-argument call leaves $note.b as "none".
class KvsMenuTest : public KvsTest {
protected:
    void SetUp() override
    {
        KvsTest::SetUp();
        Target = new TMenuItem(Main);
        Target->SetName("Target");
        // The functions menu items call: they note their arguments as they arrive.
        WriteScript(
            "event Main.onShow()\n{\nInclude(\"basic.kvs\")\n};\n"
            "function Note($var0)\n{\n$note.a = $var0\n$note.calls = \"$note.calls|$var0\"\n};\n"
            "function TagAttr($var0)\n{\n$note.a = $var0\n$note.b = none\n};\n"
            "function TagAttr($var0,$var1)\n{\n$note.a = $var0\n$note.b = $var1\n};\n"
            "function CssAttr($var0,$var1)\n{\n$note.css = $var0\n$note.b = $var1\n};\n");
        // Fires Main's event so the script above has run before any test builds menus or clicks
        // items that call its functions.
        Fire(Main, 0);
    }

    void TearDown() override
    {
        // Kvs may already be null here. The pop-up is closed while the engine still exists, before
        // the base teardown.
        if (Kvs) Kvs->PopupMenu()->CloseMenu();
        KvsTest::TearDown();
    }

    // Writes a definition file of the kvs folder (lines end with CR LF).
    void Define(const AnsiString& Text, const AnsiString& Name = "test.kvm")
    {
        // Each '\n' gets a '\r' before it: "a\nb" becomes "a\r\nb". A text that already holds
        // "\r\n" would become "\r\r\n".
        AnsiString crlf;
        for (char c : Text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        // CreateMenu is given only the bare name, such as "test.kvm", and finds it in this kvs
        // folder.
        Dir.Write("kvs/" + Name, crlf);
    }

    // Defines section M with one block of these lines and builds it into Target.
    AnsiString Build(const AnsiString& Lines)
    {
        Define("[M]\n#!START\n" + Lines + "\n#!END\n");
        // CreateMenu appends to what is already there (see the double build further down), so
        // Target is emptied first.
        Target->Clear();
        Kvs->CreateMenu(Target, "test.kvm", "M");
        return Dump(Target);
    }

    const TKvsScript::TMenuCommand* CommandOf(TMenuItem* Item) const
    {
        // Items with a command have an OnClick and a Tag of zero or less, and -Tag is the index
        // into MenuCommands: Tag -3 reads MenuCommands[3]. A positive Tag or an index past the end
        // gives null, so Dump prints no command for that item.
        if (!Item->OnClick || Item->Tag > 0 || static_cast<size_t>(-Item->Tag) >= Kvs->MenuCommands.size()) return nullptr;
        return &Kvs->MenuCommands[static_cast<size_t>(-Item->Tag)];
    }

    // One line per item: caption, ?picture, [off], => command or {file,section,index,depth} for a
    // submenu filled as it opens; sub-items indented.
    AnsiString Dump(TMenuItem* Parent, int Indent = 0) const
    {
        AnsiString out;
        for (int i = 0; i < Parent->Count(); ++i) {
            TMenuItem* m = Parent->Items(i);
            out += AnsiString(static_cast<size_t>(Indent) * 2, ' ');
            // An invisible item with no caption is the placeholder a submenu holds before it is
            // filled.
            if (m->Caption().empty() && !m->Visible()) out += "(placeholder)";
            else out += m->Caption();
            // An ImageIndex below zero means the item has no picture.
            if (m->ImageIndex() >= 0) out += "?" + IntToText(m->ImageIndex());
            if (!m->Enabled()) out += " [off]";
            if (const TKvsScript::TMenuCommand* c = CommandOf(m))
                out += c->File.empty() ? " => " + c->Text : " {" + c->Text + "}";
            out += "\n" + Dump(m, Indent + 1);
        }
        return out;
    }

    static AnsiString ErrorCaption(int Code)
    {
        return "メニュー構築エラー(" + IntToText(Code) + ")\r\nスクリプトアシストにログ追加";
    }

    void Click(TMenuItem* Item) { Item->Click(); }

    TMenuItem* Target = nullptr;
};

TEST_F(KvsMenuTest, ItemLinesGiveCaptionsPicturesAndCommands)
{
    // Emptied so the "|a|b" the click appends can be compared exactly.
    Kvs->SetVariable("$note.calls", "");
    // "?1234" keeps three digits, giving 123, and "?x" drops the picture entirely. In "#a#b#Last"
    // only the part after the last '#' is the caption. Blanks around fields are trimmed but not
    // inside parentheses, so "Note( b )" stays as written. MenuDisabled turns the item off, and
    // "#-" is a separator.
    EXPECT_EQ(Build("#Open?12,Note(open)\n"
                    "#Four?1234\n"
                    "#Letter?x\n"
                    "#a#b#Last\n"
                    "#Plain\n"
                    "#Off,Note(off),MenuDisabled\n"
                    "#Two , Note(a) , Note( b ) \n"
                    "#&Access(&A)\n"
                    "#-"),
              "Open?12 => Note(open)\n"
              "Four?123\n"
              "Letter\n"
              "Last\n"
              "Plain\n"
              "Off [off] => Note(off)\n"
              "Two => Note(a),Note( b )\n"
              "&Access(&A)\n"
              "-\n");
    // Each statement of a command runs in turn, through the call dispatcher.
    Click(Target->Items(6));
    // Item 6 is "Two". Both statements ran in their order, and the blanks inside "Note( b )" did
    // not reach the argument.
    EXPECT_EQ(Var("$note.calls"), "|a|b");
    EXPECT_EQ(Log(), "");
}

TEST_F(KvsMenuTest, FieldsSplitAtSeparatorsOutsideTheFirstParentheses)
{
    // Only the first parenthesis counts. In "F(a(b,c),d)" the inner '(' does not deepen, the ')'
    // after c closes, and the comma before d splits. A ')' with no '(' before it changes nothing.
    // A trailing separator makes no empty last field, and an empty text gives no fields.
    const std::pair<const char*, std::vector<AnsiString>> cases[] = {
        {"a,b , c", {"a", "b", "c"}},
        {"F(x,y),G()", {"F(x,y)", "G()"}},
        {"F(a(b,c),d)", {"F(a(b,c)", "d)"}},   // parentheses do not nest
        {"x),y(z,w)", {"x)", "y(z,w)"}},
        {"\"a,b\",c", {"\"a", "b\"", "c"}},    // quotes play no part
        {"a,,b,", {"a", "", "b"}},
        {"", {}},
    };
    std::vector<AnsiString> out;
    for (const auto& [text, fields] : cases) {
        // The same vector is passed each time, and each expectation holds only its own fields, so
        // it is replaced rather than added to.
        TKvsScript::SplitMenuFields(text, ',', out);
        EXPECT_EQ(out, fields) << text;
    }
    // With '|' as separator, as AddMenuIf uses, "->" is ordinary text, and the '|' inside
    // parentheses does not split.
    TKvsScript::SplitMenuFields("C|A->B|x(1|2)", '|', out);
    EXPECT_EQ(out, (std::vector<AnsiString>{"C", "A->B", "x(1|2)"}));
    // With quoting on, a field holding the separator is wrapped in quotes and an empty last field
    // leaves a trailing comma. Without quoting, "b,c" joins plainly and would split in two again.
    EXPECT_EQ(TKvsScript::JoinMenuFields({"a", "b,c", ""}, ',', true), "a,\"b,c\",");
    EXPECT_EQ(TKvsScript::JoinMenuFields({"a", "b,c"}, ',', false), "a,b,c");
}

TEST_F(KvsMenuTest, TheFirstBlockWhoseConditionHoldsIsTheMenu)
{
    Kvs->SetVariable("$t.mode", "css");
    // Lines outside blocks are ignored. The first block wants TAG, the second CSS (its markers in
    // lower case), and the third has no condition.
    Define("[Other]\n#!START\n#Wrong\n#!END\n"
           "[m]\n"
           "#Before the first block\n"
           "#!START\n#&$t.mode == TAG\n#Tag\n#!END\n"
           "#Between blocks\n"
           "#!start\n#&$t.mode == CSS\n#Css $t.mode\n#!end\n"
           "#!START\n#Text\n#!END\n"
           "[After]\n#!START\n#Later\n#!END\n");
    Kvs->CreateMenu(Target, "test.kvm", "M");
    // $t.mode is substituted into the caption as it stands, "css".
    EXPECT_EQ(Dump(Target), "Css css\n");  // conditions ignore letter case; the section name too

    Target->Clear();
    // Neither condition holds now, so the plain third block is the menu.
    Kvs->SetVariable("$t.mode", "none");
    Kvs->CreateMenu(Target, "test.kvm", "m");
    EXPECT_EQ(Dump(Target), "Text\n");

    // Blanks around the name are part of it; all conditions false with no plain block: -11.
    Target->Clear();
    // "[ M ]" does not match "M", so M gives warning -10 and no item. N's only block has a false
    // condition, so it gives the error item -11.
    Define("[ M ]\n#!START\n#A\n#!END\n[N]\n#!START\n#&1 == 2\n#B\n#!END\n");
    Kvs->CreateMenu(Target, "test.kvm", "M");
    Kvs->CreateMenu(Target, "test.kvm", "N");
    EXPECT_EQ(Dump(Target), ErrorCaption(-11) + "?12 [off]\n");
    // The later entry is listed first: N's -11 comes above M's -10, though M was built first.
    EXPECT_EQ(Log(), Entry("Menu(-11)", "N", "NULL", TKvsScript::ErrorMessage(TKvsScript::ekMenu11, "")) +
                         Entry("Menu(-10)［警告］", "M", "NULL", TKvsScript::ErrorMessage(TKvsScript::ekMenu10, "")));
}

TEST_F(KvsMenuTest, SectionFaultsAreLoggedWithTheirCodesAndShownAsErrorItems)
{
    // A null file means no test.kvm at all (-14). A file without START in section M gives -11, and
    // an unended block gives -13. A missing section or an empty file gives only the warning -10
    // and no item.
    struct Case {
        const char* File;  // null: no file
        int Code;
        bool Item;
    } cases[] = {
        {nullptr, -14, true},
        {"[M]\n#A\n#!END\n[N]\n#!START\n#B\n#!END\n", -11, true},  // a later section's start does not count
        {"[M]\n#!START\n#A\n", -13, true},
        {"[N]\n#!START\n#A\n#!END\n", -10, false},
        {"", -10, false},
    };
    for (const Case& c : cases) {
        // The definition and error log are removed each round, so Log() holds only this case's
        // entries and the null case really has no file.
        std::filesystem::remove(Dir.Path() + "kvs/test.kvm");
        if (c.File) Define(c.File);
        std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
        Target->Clear();
        Kvs->CreateMenu(Target, "test.kvm", "M");
        EXPECT_EQ(Dump(Target), c.Item ? ErrorCaption(c.Code) + "?12 [off]\n" : AnsiString()) << c.Code;
        EXPECT_NE(Log().find("Menu(" + IntToText(c.Code) + ")"), AnsiString::npos) << c.Code;
    }
    // The error item's own look: red on button face, 150 by 28.
    Kvs->CreateMenu(Target, "none.kvm", "M");
    // Target is not cleared first, but the last case left it empty, so item 0 is the -14 item just
    // made.
    TMenuItem* error = Target->Items(0);
    EXPECT_EQ(error->Hint(), "height=28,width=150,ftcolor=clRed,SelectedFTcolor=clRed,bkcolor=clBtnFace,SelectedBKcolor=clBtnFace,fontsize=8");
    int w = 0, h = 0;
    TBitmap b;
    b.SetSize(150, 28);
    error->OnMeasureItem(error, b.Canvas(), w, h);
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 28);
    for (bool selected : {false, true}) {
        error->OnDrawItem(error, b.Canvas(), Rect(0, 0, 150, 28), selected);
        // The right-edge pixel is button face in both states, since bkcolor and SelectedBKcolor
        // are both clBtnFace. ColorToRGB turns the system colour into the value the bitmap holds.
        EXPECT_EQ(b.Canvas()->Pixels(149, 14), ColorToRGB(clBtnFace));
        bool red = false;
        for (int y = 0; y < 28 && !red; ++y)
            for (int x = 0; x < 150 && !red; ++x) {
                const TColor c = b.Canvas()->Pixels(x, y);
                // A TColor keeps red in the low byte, then green, then blue. A pixel of the
                // caption counts as red when red is above 150 and the others are below 100.
                red = (c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 100 && ((c >> 16) & 0xFF) < 100;
            }
        EXPECT_TRUE(red) << selected;
    }
}

TEST_F(KvsMenuTest, LinesEndTheLevelOrAreSkippedByTheirDepth)
{
    // A comment line ends the menu; an empty line is a warning and no item; a deeper line under
    // an item without "*" is skipped while submenus are built as they open.
    EXPECT_EQ(Build("#A\n##Skipped\n\n#B\n// the end\n#Never"), "A\nB\n");
    EXPECT_NE(Log().find("Menu(-20)［警告］"), AnsiString::npos);

    // "Sub" carries file, section, the index 1 of its first inner line and the depth 2 of that
    // line. Until it opens it holds only the placeholder.
    EXPECT_EQ(Build("#Sub,*\n##One,Note(1)\n##!\n##Deep,*\n###Two,Note(2)\n#After"),
              "Sub {test.kvm,M,1,2}\n  (placeholder)\nAfter\n");
    TMenuItem* sub = Target->Items(0);
    Click(sub);
    // The placeholder stays first after filling, and "##!" becomes a separator. Deep's inner line
    // is at index 4 with depth 3.
    Click(sub);  // built once
    EXPECT_EQ(Dump(sub), "(placeholder)\nOne => Note(1)\n-\nDeep {test.kvm,M,4,3}\n  (placeholder)\n");
    Click(sub->Items(3));
    EXPECT_EQ(Dump(sub->Items(3)), "(placeholder)\nTwo => Note(2)\n");
    // A separator other than "#!" at its level is error -40.
    EXPECT_EQ(Build("#A\n#!x\n#B"), "A\n" + ErrorCaption(-40) + "?12 [off]\nB\n");

    Kvs->WriteSetting("KVS", "MenuInitFull", "1");
    // With MenuInitFull every level is built at once. "##Flat", under an item without "*", lands
    // at the top level, and submenu items carry no command.
    EXPECT_EQ(Build("#A\n##Flat\n#Sub,*\n##One\n##Inner,*\n###Two\n#After"),
              "A\nFlat\nSub\n  One\n  Inner\n    Two\nAfter\n");
}

TEST_F(KvsMenuTest, ControlFunctionsAddSectionsListsOrReportTheirFaults)
{
    Define("[Extra]\n#!START\n#From the other file\n#!END\n", "other.kvm");
    // AddMenu adds a section of this file, and "file->section" adds one from another file.
    // AddMenuIf takes "condition|section|else", so a false condition with no else adds nothing.
    // AddMenu(Missing) adds only a -10 warning. The last four lines give -32, -33, -31 and -30 in
    // order.
    Define("[M]\n#!START\n"
           "#Top\n"
           "#=AddMenu(Part)\n"
           "#=AddMenu(other.kvm->Extra)\n"
           "#=AddMenuIf(1 == 1|Part)\n"
           "#=AddMenuIf(a == b|Part|Else)\n"
           "#=AddMenuIf(a == b|Part)\n"
           "#=AddMenuIf(1 == 1)\n"
           "#=AddMenu(#Part)\n"
           "#=AddMenu(Missing)\n"
           "#=DefaultMenu(NOT_A_LIST)\n"
           "#=DefaultMenu()\n"
           "#=Unknown(x)\n"
           "#=AddMenu\n"
           "#!END\n"
           "[Part]\n#!START\n#Part item\n#!END\n"
           "[Else]\n#!START\n#Else item\n#!END\n");
    Kvs->CreateMenu(Target, "test.kvm", "M");
    EXPECT_EQ(Dump(Target), "Top\nPart item\nFrom the other file\nPart item\nElse item\n" + ErrorCaption(-33) +
                                "?12 [off]\n" + ErrorCaption(-32) + "?12 [off]\n" + ErrorCaption(-33) + "?12 [off]\n" +
                                ErrorCaption(-31) + "?12 [off]\n" + ErrorCaption(-30) + "?12 [off]\n");
    const AnsiString log = Log();
    EXPECT_NE(log.find(Entry("Menu(-10)［警告］", "Missing", "NULL", TKvsScript::ErrorMessage(TKvsScript::ekMenu10, ""))),
              AnsiString::npos);
    // The -32 entry names the whole line as its place.
    EXPECT_NE(log.find(Entry("Menu(-32)", "#=DefaultMenu(NOT_A_LIST)", "NULL", TKvsScript::ErrorMessage(TKvsScript::ekMenu32, ""))),
              AnsiString::npos);
}

TEST_F(KvsMenuTest, NestingOfSectionsAndLevelsIsBounded)
{
    // A section that adds itself, and a chain of a thousand sections.
    Define("[M]\n#!START\n#Again\n#=AddMenu(M)\n#!END\n");
    Kvs->CreateMenu(Target, "test.kvm", "M");
    AnsiString expected;
    // The self-adding section stops after MaxMenuNesting levels, that many "Again" items, and ends
    // with one -33 item.
    for (int i = 0; i < TKvsScript::MaxMenuNesting; ++i) expected += "Again\n";
    EXPECT_EQ(Dump(Target), expected + ErrorCaption(-33) + "?12 [off]\n");

    AnsiString chain;
    // Each section only adds the next, and S1000 is never defined. The nesting limit cuts the
    // chain first, so the only item is the -33 one.
    for (int i = 0; i < 1000; ++i) chain += "[S" + IntToText(i) + "]\n#!START\n#=AddMenu(S" + IntToText(i + 1) + ")\n#!END\n";
    Define(chain);
    Target->Clear();
    Kvs->CreateMenu(Target, "test.kvm", "S0");
    EXPECT_EQ(Dump(Target), ErrorCaption(-33) + "?12 [off]\n");

    // Submenu levels built at once, a thousand deep.
    Kvs->WriteSetting("KVS", "MenuInitFull", "1");
    AnsiString deep;
    // Line d has d hashes and a "*", so each line is a submenu of the one before.
    for (int d = 1; d <= 1000; ++d) deep += AnsiString(static_cast<size_t>(d), '#') + "L" + IntToText(d) + ",*\n";
    Build(deep + "#After");
    int depth = 0;
    // The count follows first children down from Target itself. "After" still being last at the
    // top shows the build went on after the cut.
    for (TMenuItem* m = Target; m->Count() > 0; m = m->Items(0)) ++depth;
    EXPECT_LE(depth, TKvsScript::MaxMenuNesting + 1);
    EXPECT_EQ(Target->Items(Target->Count() - 1)->Caption(), "After");
}

TEST_F(KvsMenuTest, OwnerDrawStructuresGiveTheItemItsStyle)
{
    // In LOOK, blanks around key and value go and the quotes go, and the empty line is skipped.
    // "nokey", having no '=', becomes "=nokey", and each entry ends with a comma. OPEN has no
    // END_OWNERDRAW.
    Define("[M]\n#!START\n"
           "#Styled,MenuOwnerDraw(LOOK)\n"
           "#Elsewhere,MenuOwnerDraw(look.kvm->LOOK)\n"
           "#Missing,MenuOwnerDraw(NOPE)\n"
           "#Open,MenuOwnerDraw(OPEN)\n"
           "#No file,MenuOwnerDraw(none.kvm->LOOK)\n"
           "#!END\n"
           "#!START_OWNERDRAW:LOOK\n bkcolor = \"clNavy\" \n\nnokey\nwidth=180\n#!END_OWNERDRAW\n"
           "#!START_OWNERDRAW:OPEN\nheight=40\n");
    // look.kvm holds a LOOK structure of its own, read through "look.kvm->LOOK".
    Define("#!START_OWNERDRAW:LOOK\nheight=30\n#!END_OWNERDRAW\n", "look.kvm");
    Kvs->CreateMenu(Target, "test.kvm", "M");
    EXPECT_EQ(Target->Items(0)->Hint(), "bkcolor=clNavy,=nokey,width=180,");
    EXPECT_EQ(Target->Items(1)->Hint(), "height=30,");
    int w = 0, h = 0;
    TBitmap b;
    Target->Items(1)->OnMeasureItem(Target->Items(1), b.Canvas(), w, h);
    EXPECT_EQ(h, 30);
    // A fault leaves the item drawn with the defaults and gives it the error item.
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(Target->Items(i)->Hint(), "");
        EXPECT_TRUE(Target->Items(i)->OnDrawItem);
    }
    // The error item goes inside the faulty item: -50 for a missing structure, -51 for an unended
    // one, -52 for a missing file.
    EXPECT_EQ(Dump(Target->Items(2)), ErrorCaption(-50) + "?12 [off]\n");
    EXPECT_EQ(Dump(Target->Items(3)), ErrorCaption(-51) + "?12 [off]\n");
    EXPECT_EQ(Dump(Target->Items(4)), ErrorCaption(-52) + "?12 [off]\n");
}

TEST_F(KvsMenuTest, OptionsBreakColumnsAndDisableItems)
{
    // The options come after the command and do not become part of its text.
    Build("#A\n#B,MenuBreak\n#C,Note(c),MenuBarBreak,MenuDisabled\n");
    EXPECT_EQ(Target->Items(0)->Break(), mbNone);
    EXPECT_EQ(Target->Items(1)->Break(), mbBreak);
    EXPECT_EQ(Target->Items(2)->Break(), mbBarBreak);
    EXPECT_FALSE(Target->Items(2)->Enabled());
    EXPECT_EQ(CommandOf(Target->Items(2))->Text, "Note(c)");
}

TEST_F(KvsMenuTest, TextOfTheDocumentNeverRunsAsACall)
{
    // A value substituted into a menu line stays in its field, and a command's statements are
    // never split again: whatever the document holds arrives as one argument.
    const AnsiString nasty = "x\"),ShowMessage(boom),Note(\"y, z)";
    Kvs->SetVariable("$doc.text", nasty);
    Build("#Item $doc.text,Note($doc.text)\n#Other,Note(1)");
    ASSERT_EQ(Target->Count(), 2);
    EXPECT_EQ(Target->Items(0)->Caption(), "Item " + nasty);
    Kvs->SetVariable("$note.calls", "");
    // The click made one Note call with the whole value and showed no box.
    Click(Target->Items(0));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Var("$note.calls"), "|" + nasty);
    EXPECT_EQ(Log(), "");

    // Lists built from stores and documents pass their texts as values.
    THtmlMethod html;
    Kvs->HtmlMethod = &html;
    // An entry is "NAME=,value", where everything after the first comma is the value. "NOWRAP,"
    // has no '=' and no value, so its command calls the one-argument TagAttr.
    html.AttributeLog()->Add("ALT=,a\"b),ShowMessage(c),(d$e");
    html.AttributeLog()->Add("NOWRAP,");
    Build("#=DefaultMenu(EDIT_TAG)");
    // Item 3 of EDIT_TAG is the reinsert-attribute submenu (see the full list in
    // EditTagListsTheEditingCommands).
    TMenuItem* log = Target->Items(3);
    ASSERT_EQ(log->Caption(), "属性の再挿入(&R)");
    EXPECT_EQ(Dump(log), "ALT=a\"b),ShowMessage(c),(d$e => TagAttr(ALT,a\"b),ShowMessage(c),(d$e)\nNOWRAP => TagAttr(NOWRAP)\n");
    Click(log->Items(0));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Var("$note.a"), "ALT");
    EXPECT_EQ(Var("$note.b"), "a\"b),ShowMessage(c),(d$e");
    Click(log->Items(1));
    EXPECT_EQ(Var("$note.a"), "NOWRAP");
    EXPECT_EQ(Var("$note.b"), "none");
    // The items of this list are owner-drawn with a fixed font and a left of 20.
    EXPECT_EQ(log->Items(0)->Hint(), "fontname=ＭＳ ゴシック,left=20");
    EXPECT_TRUE(log->Items(0)->OnDrawItem);
    Kvs->HtmlMethod = nullptr;
}

TEST_F(KvsMenuTest, BadDefinitionFilesGiveErrorsAndNeverStopTheProgram)
{
    // Binary bytes, a huge file, unknown functions, runs of faulty lines: entries and red items,
    // and a build that stops once it has made too many of either.
    AnsiString binary;
    // Every byte value occurs in the block. The build only has to return.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
    Define("[M]\n#!START\n" + binary + "\n#!END\n");
    Kvs->CreateMenu(Target, "test.kvm", "M");

    AnsiString huge = "[M]\n#!START\n";
    const AnsiString line = "#=Unknown(" + AnsiString(90, 'x') + ")\n";
    while (huge.size() < (10u << 20)) huge += line;
    Define(huge + "#!END\n");
    Target->Clear();
    Kvs->CreateMenu(Target, "test.kvm", "M");
    // The build stops at MaxMenuReports items, and the log holds a Menu_Err entry.
    EXPECT_EQ(Target->Count(), Kvs->MaxMenuReports);
    EXPECT_NE(Log().find("Menu_Err"), AnsiString::npos);

    // MaxMenuItems caps plain items too: 200 lines give 50.
    Kvs->MaxMenuItems = 50;
    AnsiString many;
    for (int i = 0; i < 200; ++i) many += "#Item" + IntToText(i) + "\n";
    Build(many);
    EXPECT_EQ(Target->Count(), 50);
}

TEST_F(KvsMenuTest, EditTagListsTheEditingCommands)
{
    // Editing commands act on $this. The reinsert submenu, empty here, holds one disabled item,
    // and tag commands call script functions.
    EXPECT_EQ(Build("#=DefaultMenu(EDIT_TAG)"),
              "元に戻す(&U)?20 => $this.Undo()\n"
              "やり直し(&R)?19 => $this.Redo()\n"
              "-\n"
              "属性の再挿入(&R)\n"
              "  （なし） [off]\n"
              "-\n"
              "切り取り(&T)?69 => $this.CutToClipboard()\n"
              "コピー(&C)?70 => $this.CopyToClipboard()\n"
              "貼り付け(&P)?32 => $this.PasteFromClipboard()\n"
              "クリップボード交換(&E) => $this.ClipExchange()\n"
              "削除(&E) => $this.ClearSelection()\n"
              "-\n"
              "タグの編集(&E)\n"
              "  切り取り(&V) => CutTag()\n"
              "  コピー(&B) => CopyTag()\n"
              "  貼り付け(&D) => PasteTag()\n"
              "  クリップボード交換(&N) => ClipExchangeTag()\n"
              "  -\n"
              "  削除(&D) => DeleteTag()\n"
              "  選択(&E) => SelectTag()\n"
              "-\n"
              "最近挿入したタグに追加(&G) => NewInsertedTag()\n"
              "書式の更新(&F) => ReformatTag()\n");
    // "$this" is the sender of the last event.
    std::vector<AnsiString> calls;
    Kvs->RegisterHostObject("Memo", [&](TComponent*, const AnsiString& Method, const std::vector<AnsiString>&, AnsiString&) {
        calls.push_back(Method);
        return TKvsScript::hrDone;
    });
    // Firing Memo's event makes Memo the last sender, so "$this.Undo()" reaches Memo's host object
    // as "Undo".
    Fire(Memo, 3);
    Click(Target->Items(0));
    EXPECT_EQ(calls, std::vector<AnsiString>{"Undo"});
}

TEST_F(KvsMenuTest, ColourListsOfferTheDialogsAndTheFavouriteColours)
{
    TImageList swatches(16, 16);
    int asked = -1;
    // The service fills the favourite entries and returns the image list of their swatches. Max
    // arrives from the HTML ColorCodeLogMax setting.
    Kvs->Services.FavoriteColors = [&](std::vector<AnsiString>& Entries, int Max) {
        asked = Max;
        Entries = {"#ff0000,赤", "#00FF00,", "Blue"};
        return &swatches;
    };
    int style = 0;
    Kvs->Services.ColorDrawStyle = [&] { return style; };
    Kvs->WriteSetting("HTML", "ColorCodeLogMax", "3");
    // Codes are upper-cased, an entry without a comma gets one, and the picture index is the
    // entry's position. The list item has an empty command. With CSS the calls go to CssAttr, with
    // the property from the second argument.
    EXPECT_EQ(Build("#Colour,MenuColorList(\"BGCOLOR\")\n#Css,MenuColorList(CSS, color)"),
              "Colour => \n"
              "  カラーダイアログ(&C) => TagAttr(BGCOLOR,%color)\n"
              "  直接入力(&C) => TagAttr(BGCOLOR,%inputcolor)\n"
              "  -\n"
              "  #FF0000,赤?0 => TagAttr(BGCOLOR,#FF0000)\n"
              "  #00FF00,?1 => TagAttr(BGCOLOR,#00FF00)\n"
              "  BLUE,?2 => TagAttr(BGCOLOR,BLUE)\n"
              "Css => \n"
              "  カラーダイアログ(&C) => CssAttr(color,%color)\n"
              "  直接入力(&C) => CssAttr(color,%inputcolor)\n"
              "  -\n"
              "  #FF0000,赤?0 => CssAttr(color,#FF0000)\n"
              "  #00FF00,?1 => CssAttr(color,#00FF00)\n"
              "  BLUE,?2 => CssAttr(color,BLUE)\n");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Target->Items(0)->SubMenuImages(), &swatches);
    // Item 3 of the Css list is its first favourite, "#FF0000".
    Click(Target->Items(1)->Items(3));
    EXPECT_EQ(Var("$note.css"), "color");
    EXPECT_EQ(Var("$note.b"), "#FF0000");

    const std::pair<int, const char*> views[] = {{1, "#ff0000,"}, {2, "赤,"}, {0, "#ff0000,赤"}};
    // With ColorCodeStyle 1 the codes keep their letter case. FColorViewStyle picks the caption: 1
    // code only, 2 name only, 0 both.
    Kvs->WriteSetting("HTML", "ColorCodeStyle", "1");
    for (const auto& [view, caption] : views) {
        Kvs->WriteSetting("HTML", "FColorViewStyle", IntToText(view));
        Build("#C,MenuColorList(X)");
        EXPECT_EQ(Target->Items(0)->Items(3)->Caption(), caption) << view;
    }
    // Style 3 moves the favourites into a submenu at index 3, with empty captions and pictures
    // only.
    Kvs->WriteSetting("HTML", "FColorViewStyle", "3");
    Build("#C,MenuColorList(X)");
    EXPECT_EQ(Dump(Target->Items(0)->Items(3)), "?0 => TagAttr(X,#ff0000)\n?1 => TagAttr(X,#00ff00)\n?2 => TagAttr(X,blue)\n");
    EXPECT_EQ(Target->Items(0)->Items(3)->Caption(), "お気に入りの色(&C)");

    // Their drawing: the swatch at left + 10, the layout by the display style.
    TMenuItem* item = Target->Items(0)->Items(3)->Items(0);
    int w = 0, h = 0;
    // Measuring takes a null canvas. Style 0 gives 200 by 20, and style 1 makes the height 36.
    item->OnMeasureItem(item, nullptr, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 20);
    style = 1;
    item->OnMeasureItem(item, nullptr, w, h);
    EXPECT_EQ(h, 36);
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 16, 16));
    // The red swatch becomes picture 0. x = 12 falls inside the swatch, which starts at left + 10.
    swatches.Add(&red, nullptr);
    TBitmap b;
    b.SetSize(200, 36);
    item->OnDrawItem(item, b.Canvas(), Rect(0, 0, 200, 36), false);
    EXPECT_EQ(b.Canvas()->Pixels(12, 18), clRed);
    // The far corner shows the background: clMenu normally, clHighlight when selected.
    EXPECT_EQ(b.Canvas()->Pixels(199, 35), ColorToRGB(clMenu));
    item->OnDrawItem(item, b.Canvas(), Rect(0, 0, 200, 36), true);
    EXPECT_EQ(b.Canvas()->Pixels(199, 35), ColorToRGB(clHighlight));
}

TEST_F(KvsMenuTest, LinkTargetListsNameTheIndexFilesAnchors)
{
    // A path without a folder gives a disabled item in place of the frame names.
    AnsiString active = "NewFile <0>";
    Kvs->Services.ActivePath = [&] { return active; };
    THtmlMethod html;
    Kvs->HtmlMethod = &html;
    EXPECT_EQ(Build("#TARGET,MenuTargetList(TARGET)"),
              "TARGET => \n"
              "  直接入力 => TagAttr(TARGET,%str)\n"
              "  -\n"
              "  （未検査） [off] => \n"
              "  -\n"
              "  新しいフレーム - _blank => TagAttr(TARGET,_blank)\n"
              "  親フレーム - _parent => TagAttr(TARGET,_parent)\n"
              "  フレーム無視 - _top => TagAttr(TARGET,_top)\n"
              "  リンク元と同じフレーム - _self => TagAttr(TARGET,_self)\n");
    const AnsiString site = Dir.Path() + "site";
    std::filesystem::create_directories(site);
    active = site + "/page.html";
    Build("#T,MenuTargetList(TARGET)");
    EXPECT_EQ(Target->Items(0)->Items(2)->Caption(), "（インデックスファイルが指定されていません）");
    // Settings of a site are kept under the site's folder path as section.
    Kvs->WriteSetting(site, "IndexFile", "frames.html");
    Build("#T,MenuTargetList(TARGET)");
    EXPECT_EQ(Target->Items(0)->Items(2)->Caption(), "（指定されたインデックスファイルが見つかりません）");
    // Each FRAME NAME becomes an item. The second name holds ")" and a comma and stays whole.
    Dir.Write("site/frames.html", "<FRAME NAME=\"menu\" SRC=\"m.html\">\r\n<FRAME NAME=\"x),Note(y\" SRC=\"b.html\">\r\n");
    Build("#T,MenuTargetList(TARGET)");
    // The frame items have no sub-items of their own.
    EXPECT_EQ(Dump(Target->Items(0)->Items(2)), "");
    EXPECT_EQ(Target->Items(0)->Items(2)->Caption(), "menu");
    EXPECT_EQ(Target->Items(0)->Items(3)->Caption(), "x),Note(y");
    EXPECT_EQ(Target->Items(0)->Items(5)->Caption(), "新しいウインドウ - _blank");
    // The click passes the frame name as one argument.
    Click(Target->Items(0)->Items(3));
    EXPECT_EQ(Var("$note.b"), "x),Note(y");
    Kvs->HtmlMethod = nullptr;
}

TEST_F(KvsMenuTest, UserTagsAndTheWindowsOwnListsAreAppended)
{
    std::filesystem::create_directories(Dir.Path() + "UserTag/Empty group");
    Dir.Write("UserTag/200101010000.tag", "[TAG]\r\nName=Bold\r\nFront=<B>\r\nRear=</B>\r\n");
    // The empty group folder gives a group item with picture 2 and one disabled item. The .tag
    // file gives an item named by its Name line, with picture 61 and the file path as hint.
    EXPECT_EQ(Build("#=DefaultMenu(LIST_USERTAG)"), "Empty group?2\n  （なし） [off]\nBold?61\n");
    EXPECT_EQ(Target->Items(1)->Hint(), Dir.Path() + "UserTag/200101010000.tag");

    std::vector<AnsiString> asked;
    // Other lists come from the window through this service. Returning false means the window has
    // no such list.
    Kvs->Services.AppendList = [&](const AnsiString& Name, TMenuItem* Parent) {
        asked.push_back(Name);
        if (Name == "LIST_BROWSER") return false;
        auto* m = new TMenuItem(Parent);
        m->SetCaption(Name);
        Parent->Add(m);
        return true;
    };
    EXPECT_EQ(Build("#=DefaultMenu(LIST_TAGLOG)\n#=DefaultMenu(LIST_TEMPLATE)\n#=DefaultMenu(LIST_RELATIVES)\n"
                    "#=DefaultMenu(LIST_FILELOG)\n#=DefaultMenu(HP_SPECIALWORD)\n#=DefaultMenu(LIST_BROWSER)\n"
                    "#=DefaultMenu(list_filelog)"),
              "LIST_TAGLOG\nLIST_TEMPLATE\nLIST_RELATIVES\nLIST_FILELOG\nHP_SPECIALWORD\n" + ErrorCaption(-32) + "?12 [off]\n");
    // Seven lines but six requests: the lower-case name never reaches the service.
    EXPECT_EQ(asked.size(), 6u);
    EXPECT_NE(Log().find("Mthd_NotFound"), AnsiString::npos);  // a list the window does not have
}

TEST_F(KvsMenuTest, TheEnginesMenuPopsUpForOtherComponentsAndIsEmptiedByEveryBuild)
{
    Memo->SetParent(Main);
    Main->SetBounds(100, 100, 400, 300);
    Memo->SetBounds(0, 0, 400, 300);
    // The forms are shown so the pop-up menu really opens on screen.
    Main->Show();
    Define("[M]\n#!START\n#!\n#A,Note(a)\n#!\n#!\n#B,Note(b)\n#!\n#!END\n");
    // Memo is no menu item, so the engine fills its own pop-up menu and makes it Memo's.
    Kvs->CreateMenu(Memo, "test.kvm", "M");
    TPopupMenu* menu = Kvs->PopupMenu();
    EXPECT_EQ(Memo->PopupMenu(), menu);
    ASSERT_EQ(menu->Items()->Count(), 6);
    TRect r;
    // The menu is open: item 1 has a place on screen.
    ASSERT_TRUE(MenuItemScreenRect(menu->Items()->Items(1), r));
    // Separators at the ends go, and of two in a row one shows.
    AnsiString shown;
    for (int i = 0; i < menu->Items()->Count(); ++i) shown += menu->Items()->Items(i)->Shown() ? "1" : "0";
    // Of each doubled pair the first is hidden and the second shows.
    EXPECT_EQ(shown, "010110");
    // The choice runs after the menu has closed, in the state the last event left.
    SimulateMenuChoice(menu->Items()->Items(4));
    EXPECT_EQ(Var("$note.a"), "b");
    EXPECT_FALSE(MenuItemScreenRect(menu->Items()->Items(1), r));

    // Appending to a menu item twice appends twice, and nothing pops up; the engine's menu is
    // emptied by every build.
    Kvs->CreateMenu(Target, "test.kvm", "M");
    Kvs->CreateMenu(Target, "test.kvm", "M");
    const AnsiString once = "-\nA => Note(a)\n-\n-\nB => Note(b)\n-\n";
    // Each build emptied the pop-up and appended its six items to Target.
    EXPECT_EQ(Dump(Target), once + once);
    EXPECT_EQ(menu->Items()->Count(), 0);
    Main->Hide();
}

TEST_F(KvsMenuTest, TheCreateMenuBuiltInFindsItsTarget)
{
    Define("[M]\n#!START\n#Via the built-in\n#!END\n");
    // "Main.Target" finds the component named Target owned by Main. "Main.Nothing" gives a
    // NoObject entry naming the line and the object.
    Run("CreateMenu(Main.Target, test.kvm, M)\nCreateMenu(Main.Nothing, test.kvm, M)");
    EXPECT_EQ(Dump(Target), "Via the built-in\n");
    EXPECT_NE(Log().find(Entry("NoObject", "CreateMenu(Main.Nothing, test.kvm, M)", "Main.Nothing",
                               TKvsScript::ErrorMessage(TKvsScript::ekNoObject, "Main.Nothing"))),
              AnsiString::npos);
}

TEST_F(KvsMenuTest, TheMessageBuiltInsAnswerWithTheButtonPressed)
{
    // For each case: the call, the button the shown box answers with, the flags the box must get,
    // and the result as a number, which is the button's ID. MB_ERROR gives the warning icon.
    // Lower-case "mb_error" is not recognised and gives information, and an unknown button set
    // gives MB_OK.
    struct Case {
        const char* Call;
        int Answer;
        int Flags;
        const char* Result;
    } cases[] = {
        {"MessageBox(\" a \\r\\nb\\r\\n c \", T, MB_ERROR, MB_YESNO)", IDNO, MB_ICONWARNING | MB_YESNO, "7"},
        // Escape or the close box of a yes/no box: a script knows only yes and no there.
        {"MessageBox(x, T, MB_INFO, MB_YESNO)", IDCANCEL, MB_ICONINFORMATION | MB_YESNO, "7"},
        {"MessageBox(x, T, MB_INFO, MB_YESNOCANCEL)", IDCANCEL, MB_ICONINFORMATION | MB_YESNOCANCEL, "2"},
        {"MessageBox(x, T, mb_error, MB_ABORTRETRYIGNORE)", IDIGNORE, MB_ICONINFORMATION | MB_ABORTRETRYIGNORE, "5"},
        {"MessageBox(x, T, MB_ERROR, SOMETHING)", IDOK, MB_ICONWARNING | MB_OK, "1"},
        {"MessageBox(x, T, MB_INFO, MB_RETRYCANCEL)", IDRETRY, MB_ICONINFORMATION | MB_RETRYCANCEL, "4"},
        {"MessageBox(x, T, MB_INFO, MB_OKCANCEL)", IDOK, MB_ICONINFORMATION | MB_OKCANCEL, "1"},
    };
    for (const Case& c : cases) {
        // Boxes collects every box shown during the run, and BoxAnswer is the button each of them
        // returns.
        Boxes.clear();
        BoxAnswer = c.Answer;
        Run(AnsiString("$r = ") + c.Call);
        ASSERT_EQ(Boxes.size(), 1u) << c.Call;
        EXPECT_EQ(Boxes[0].Flags, c.Flags) << c.Call;
        EXPECT_EQ(Var("$r"), c.Result) << c.Call;
    }
    BoxAnswer = IDOK;
    Boxes.clear();
    Run("$r = MessageBox(\" a \\r\\nb\\r\\n c \", Title, MB_INFO, MB_OK)\nShowMessage(plain \\r\\n text)");
    ASSERT_EQ(Boxes.size(), 2u);
    // Blanks at each line's ends are trimmed, and "\r\n" written in the script becomes a line
    // break. ShowMessage keeps it as literal text.
    EXPECT_EQ(Boxes[0].Text, "a\r\nb\r\nc\r\n");  // three lines
    EXPECT_EQ(Boxes[0].Caption, "Title");
    // The run's second box also offers to stop the script.
    EXPECT_EQ(Boxes[1].Text, "plain \\r\\n text\r\n\r\n（キャンセルでスクリプトを中止します）");
    EXPECT_EQ(Boxes[1].Flags, MB_OKCANCEL);
}

}  // namespace

// A menu built again and again (the right-click menu is, at every click) keeps no commands of the
// builds before it, and the commands of the menus still there stay theirs.
TEST_F(KvsMenuTest, MenusBuiltAgainReuseThePlacesOfTheirOldCommands)
{
    Kvs->SetVariable("$note.calls", "");
    AnsiString lines;
    // Thirty items, each calling Note with its own number.
    for (int i = 0; i < 30; ++i) lines += "#Item" + IntToText(i) + ",Note(" + IntToText(i) + ")\n";
    Build(lines);
    // Another menu that stays while the first is built again.
    auto* other = new TMenuItem(Main);
    // A second menu from the same section holds thirty commands of its own and is never rebuilt.
    Kvs->CreateMenu(other, "test.kvm", "M");
    const AnsiString kept = Dump(other);
    for (int round = 0; round < 100; ++round) Build(lines);
    // After the first hundred rebuilds the store's size is taken, and two hundred more must leave
    // it unchanged.
    const size_t places = Kvs->MenuCommands.size();
    for (int round = 0; round < 200; ++round) Build(lines);
    // Before, each build added its thirty; now the store stops growing at a few times the sixty
    // commands of the two menus.
    EXPECT_EQ(Kvs->MenuCommands.size(), places);
    EXPECT_LE(places, 60u * 3);
    EXPECT_EQ(Dump(other), kept);
    // Item 7 of the kept menu and item 12 of the rebuilt one still run their own commands, so
    // reused places did not overwrite the kept menu's.
    Click(other->Items(7));
    Click(Target->Items(12));
    EXPECT_EQ(Var("$note.calls"), "|7|12");
}

// The form-control dialogs and the SELECT and OPTION dialogs driven through their Make-menu commands.
#include "tags/TagDialogTesting.h"
#include "tags/Utagform.h"
#include "tags/Utagselect.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"

namespace {

using namespace tagtesting;

// Fixture for the form-control and SELECT/OPTION commands. Before each test it opens a saved
// page.htm in the test folder and makes that folder current, so paths chosen by browse buttons
// come out relative to it.
class TagFormSelectTest : public TagCommandTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, because the lines below use M and Dir.
        TagCommandTest::SetUp();
        // Activating a file written to disk gives the editor a saved document inside Folder.
        M->AppInfo->Activate(Dir.Write("page.htm", "x"));
        M->AppInfo->CurrentFolder = Folder;
    }
    // Answers the style-apply dialog with a class.
    static TDrive ChooseClass(const AnsiString& Name, AnsiString* Element = nullptr)
    {
        // Element is captured as a pointer by value, so the string it points to must outlive the
        // run that uses this drive; with nullptr the element name is not recorded.
        return [=](TForm* F) {
            // F must be the style-apply dialog here. Its ElementName is read before anything is
            // typed and tells which tag asked for the style.
            if (Element) *Element = dynamic_cast<TStyleApplyForm*>(F)->ElementName;
            Type(F, "Class", Name);
            Ok(F);
            return static_cast<int>(mrNone);
        };
    }
};

TEST_F(TagFormSelectTest, EachFormCommandWritesItsTagWithItsModeAndCaption)
{
    // Lists each command's dialog caption and the text written when OK is pressed with every field
    // left empty.
    const struct {
        const char* item;
        const char* caption;
        const char* bare;  // OK with nothing entered
    } commands[] = {
        {"TagForm", "フォーム領域の宣言 <FORM>", "<FORM>[sel]</FORM>"},
        {"TagInputText", "単行入力フィールド <INPUT>", "<INPUT TYPE=\"text\">"},
        {"TagInputPassword", "パスワード入力フィールド <INPUT>", "<INPUT TYPE=\"password\">"},
        {"TagTextarea", "複数行入力フィールド <TEXTAREA>", "<TEXTAREA>[sel]</TEXTAREA>"},
        {"TagInputCheckbox", "チェックボックス <INPUT TYPE=\"checkbox\">", "<INPUT TYPE=\"checkbox\">"},
        {"TagInputRadio", "ラジオボタン <INPUT TYPE=\"radio\">", "<INPUT TYPE=\"radio\">"},
        {"TagInputSubmit", "送信ボタン <INPUT TYPE=\"submit\">", "<INPUT TYPE=\"submit\">"},
        {"TagInputReset", "リセットボタン <INPUT TYPE=\"reset\">", "<INPUT TYPE=\"reset\">"},
        {"TagInputButton", "汎用ボタン <INPUT TYPE=\"button\">", "<INPUT TYPE=\"button\">"},
        {"TagInputHidden", "隠しフィールド <INPUT TYPE=\"hidden\">", "<INPUT TYPE=\"hidden\">"},
        {"TagButton", "カスタムボタン <BUTTON>", "<BUTTON TYPE=\"submit\">[sel]</BUTTON>"},
        {"TagInputImage", "画像ボタン <INPUT TYPE=\"image\">", "<INPUT TYPE=\"image\">"},
    };
    // Fill with an empty step list just confirms the dialog. Container tags wrap the "[sel]"
    // selection while INPUT tags replace it, e.g. "<FORM>[sel]</FORM>" against "<INPUT
    // TYPE=\"text\">".
    for (const auto& c : commands) {
        EXPECT_EQ(Run(c.item, Fill([](TForm*) {})), c.bare) << c.item;
        // Caption is compared after every run, so it holds the caption of the dialog shown by that
        // run.
        EXPECT_EQ(Caption, c.caption) << c.item;
    }
    // ChooseClass sets this whenever a style-apply dialog opens; only its last value is checked
    // after the loop.
    AnsiString element;
    // Every case below gets ChooseClass("box") as the answer for a nested style dialog. Only the
    // cases that press GetStyle open that dialog, so only those carry CLASS="box".
    const struct {
        const char* item;
        TDrive drive;
        const char* text;
    } cases[] = {
        // The example: name, width and a class from the style-apply dialog.
        {"TagInputText", Fill([](TForm* F) {
             Type(F, "Name", "q");
             Type(F, "Size", "20");
             // GetStyle opens the style-apply dialog, and the class it returns comes out as CLASS
             // after SIZE.
             Press(F, "GetStyle");
         }),
         "<INPUT TYPE=\"text\" NAME=\"q\" SIZE=\"20\" CLASS=\"box\">"},
        {"TagInputPassword", Fill([](TForm* F) {
             Type(F, "Name", "pw");
             // A value of two blanks is written as typed, not trimmed away.
             Type(F, "Value", "  ");
             Type(F, "Maxlength", "8");
         }),
         "<INPUT TYPE=\"password\" NAME=\"pw\" VALUE=\"  \" MAXLENGTH=\"8\">"},
        // "get" chosen and taken back; the MIME type is the ENCTYPE.
        {"TagForm", Fill([](TForm* F) {
             Type(F, "Action", "cgi/post.cgi");
             Pick(F, "Method", 1);
             // Going back to index 0 after another pick leaves no METHOD attribute at all; index 2
             // gives METHOD="post" in the next case.
             Pick(F, "Method", 0);
             // The Mime field is written as ENCTYPE, placed after ACTION and before STYLE.
             Type(F, "Mime", "multipart/form-data");
             Type(F, "Style", "m");
         }),
         "<FORM ACTION=\"cgi/post.cgi\" ENCTYPE=\"multipart/form-data\" STYLE=\"m\">[sel]</FORM>"},
        {"TagForm", Fill([](TForm* F) { Pick(F, "Method", 2); }), "<FORM METHOD=\"post\">[sel]</FORM>"},
        {"TagTextarea", Fill([](TForm* F) {
             Type(F, "Name", "t");
             Type(F, "Rows", "10");
             Type(F, "Cols", "40");
         }),
         "<TEXTAREA NAME=\"t\" ROWS=\"10\" COLS=\"40\">[sel]</TEXTAREA>"},
        // CHECKED, then the style last.
        {"TagInputRadio", Fill([](TForm* F) {
             Type(F, "Name", "r");
             // The double quote is written as &quot; so the attribute value stays closed.
             Type(F, "Value", "a\"b");
             // CHECKED is a bare attribute with no value, written before STYLE.
             Check(F, "Checked");
             Type(F, "Style", "s");
         }),
         "<INPUT TYPE=\"radio\" NAME=\"r\" VALUE=\"a&quot;b\" CHECKED STYLE=\"s\">"},
        {"TagInputSubmit", Fill([](TForm* F) {
             Type(F, "Name", "go");
             // Non-ASCII text passes through unchanged.
             Type(F, "Value", "送信");
         }),
         "<INPUT TYPE=\"submit\" NAME=\"go\" VALUE=\"送信\">"},
        {"TagButton", Fill([](TForm* F) {
             Type(F, "Name", "b");
             Type(F, "Value", "v");
             // Picking index 2 writes TYPE="button". Unlike the default TYPE="submit" of the bare
             // case, the attribute then follows NAME and VALUE.
             Pick(F, "Type", 2);
         }),
         "<BUTTON NAME=\"b\" VALUE=\"v\" TYPE=\"button\">[sel]</BUTTON>"},
        {"TagInputImage", Fill([](TForm* F) {
             Type(F, "Name", "i");
             Type(F, "Src", "go.png");
             Type(F, "Alt", "Go");
             // Align index 5 is written as ALIGN="right".
             Pick(F, "Align", 5);
             Type(F, "Style", "z");
         }),
         "<INPUT TYPE=\"image\" NAME=\"i\" SRC=\"go.png\" ALT=\"Go\" ALIGN=\"right\" STYLE=\"z\">"},
    };
    // After this loop element is "INPUT". It was set by the only case that opened the style
    // dialog, the first TagInputText one.
    for (const auto& c : cases) EXPECT_EQ(Run(c.item, c.drive, ChooseClass("box", &element)), c.text) << c.item;
    EXPECT_EQ(element, "INPUT");
    // TEXTAREA takes the same style path, wraps the selection and passes its own element name.
    EXPECT_EQ(Run("TagTextarea", Fill([](TForm* F) { Press(F, "GetStyle"); }), ChooseClass("c", &element)),
              "<TEXTAREA CLASS=\"c\">[sel]</TEXTAREA>");
    EXPECT_EQ(element, "TEXTAREA");
    // The BUTTON dialog's style button is Button3 rather than GetStyle, and the bare TYPE="submit"
    // stays ahead of CLASS.
    EXPECT_EQ(Run("TagButton", Fill([](TForm* F) { Press(F, "Button3"); }), ChooseClass("c", &element)),
              "<BUTTON TYPE=\"submit\" CLASS=\"c\">[sel]</BUTTON>");
    EXPECT_EQ(element, "BUTTON");
    // Shown records the last dialog placed on screen, which sits 50 pixels right of the main
    // window's left edge.
    EXPECT_EQ(Shown.Left, M->Left() + 50);
    // No message box was raised by any of the runs above.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TagFormSelectTest, ResetHasNoNameAndHiddenNoStyle)
{
    EXPECT_EQ(Run("TagInputReset", Fill([](TForm* F) {
                      // In reset mode the Name edit is disabled and greyed, and its label is grey
                      // too.
                      auto* name = Named<TEdit>(F, "Name");
                      EXPECT_FALSE(name->Enabled());
                      EXPECT_EQ(name->Color(), clBtnFace);
                      EXPECT_EQ(Named<TLabel>(F, "NameLabel")->Font()->Color(), clGrayText);
                      // Text forced into the disabled edit is still left out of the tag.
                      name->SetText("ignored");
                      Type(F, "Value", "Clear");
                  })),
              "<INPUT TYPE=\"reset\" VALUE=\"Clear\">");
    EXPECT_EQ(Run("TagInputHidden", Fill([](TForm* F) {
                      // Hidden mode changes the value caption and disables the style edit and its
                      // GetStyle button.
                      EXPECT_EQ(Named<TLabel>(F, "ValueCaption")->Caption(), "送信値(&V)");
                      EXPECT_FALSE(Named<TEdit>(F, "Style")->Enabled());
                      EXPECT_FALSE(Named<TButton>(F, "GetStyle")->Enabled());
                      EXPECT_EQ(Named<TLabel>(F, "StyleLabel")->Font()->Color(), clGrayText);
                      Type(F, "Name", "id");
                      Type(F, "Value", "7");
                      // Typed into the disabled style edit, this never reaches the tag.
                      Type(F, "Style", "ignored");
                  })),
              "<INPUT TYPE=\"hidden\" NAME=\"id\" VALUE=\"7\">");
    // The other modes keep both.
    EXPECT_EQ(Run("TagInputButton", Fill([](TForm* F) {
                      // Button mode has its own caption for the value field and keeps both Name
                      // and Style.
                      EXPECT_EQ(Named<TLabel>(F, "ValueCaption")->Caption(), "ラベル(&L):");
                      Type(F, "Name", "n");
                      Type(F, "Style", "s");
                  })),
              "<INPUT TYPE=\"button\" NAME=\"n\" STYLE=\"s\">");
    // Width fields take four characters.
    TTagInputTextForm text(M);
    EXPECT_EQ(text.Size->MaxLength(), 4);
    EXPECT_EQ(text.Maxlength->MaxLength(), 4);
    TTagTextareaForm area(M);
    EXPECT_EQ(area.Cols->MaxLength(), 4);
    // A MaxLength of 0 puts no limit on Rows, unlike Cols.
    EXPECT_EQ(area.Rows->MaxLength(), 0);
}

// A number pasted into a width field is cut to the four characters the field takes, as typed
// ones are, rather than lost.
TEST_F(TagFormSelectTest, APasteIntoALimitedFieldKeepsWhatFits)
{
    // Nine digits, more than the four the Maxlength edit accepts.
    Clipboard()->SetAsText("987654321");
    EXPECT_EQ(Run("TagInputText", Fill([](TForm* F) {
                      auto* field = Named<TEdit>(F, "Maxlength");
                      // The paste goes to the focused edit, so focus is set before Ctrl+V.
                      field->SetFocus();
                      // Only the first four characters, "9876", are kept in MAXLENGTH.
                      SimulateKeyStroke(field, 'V', ssCtrl);
                  })),
              "<INPUT TYPE=\"text\" MAXLENGTH=\"9876\">");
}

TEST_F(TagFormSelectTest, FormAndImageBrowseButtons)
{
    // A picture under img/ and a script at the folder root give the open dialog files to return.
    ForceDirectory(Folder + "/img");
    Dir.Write("img/go.png", "");
    Dir.Write("act.cgi", "");
    // From here the open-file dialog is answered by OpenAnswer. It returns File and records the
    // InitialDir, Filter and FilterIndex it was given.
    OpenAnswer.Install();
    OpenAnswer.File = Dir.File("act.cgi");
    EXPECT_EQ(Run("TagForm", Fill([](TForm* F) {
                      Type(F, "Action", "img/x.cgi");  // does not move the starting folder
                      // SpeedButton1 browses for the action; the chosen file replaces the typed
                      // text as a path relative to Folder.
                      Press(F, "SpeedButton1");
                  })),
              "<FORM ACTION=\"act.cgi\">[sel]</FORM>");
    EXPECT_EQ(OpenAnswer.InitialDir, Folder);
    // The first filter entry is preselected.
    EXPECT_EQ(OpenAnswer.FilterIndex, 1);
    OpenAnswer.File = Dir.File("img/go.png");
    // The image dialog's browse button fills SRC with "img/go.png", relative to Folder.
    EXPECT_EQ(Run("TagInputImage", Fill([](TForm* F) { Press(F, "SpeedButton1"); })),
              "<INPUT TYPE=\"image\" SRC=\"img/go.png\">");
    EXPECT_EQ(OpenAnswer.InitialDir, Folder);
    // The image browse offers a picture filter followed by one for every file.
    EXPECT_EQ(OpenAnswer.Filter,
              "画像ファイル(*.jpg;*.jpeg;*.bmp;*.gif;*.png;)|*.jpg;*.jpeg;*.bmp;*.gif;*.png;|全て(*.*)|*.*");
    // A picture already named: its folder.
    Run("TagInputImage", [](TForm* F) {
        Type(F, "Src", "img/go.png");
        Press(F, "SpeedButton1");
        return static_cast<int>(mrCancel);
    });
    // With SRC naming an existing picture, the dialog starts in that picture's folder, written
    // with a trailing slash. The typed FORM action above left the start at Folder.
    EXPECT_EQ(OpenAnswer.InitialDir, Folder + "/img/");
}

TEST_F(TagFormSelectTest, DismissingFormAndSelectDialogsChangesNothing)
{
    // Baseline of the insert-tag log, compared once every dialog has been dismissed.
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    for (const char* item : {"TagForm", "TagInputText", "TagTextarea", "TagInputPassword", "TagInputCheckbox",
                             "TagInputRadio", "TagInputHidden", "TagButton", "TagInputImage", "TagInputButton",
                             "TagInputSubmit", "TagInputReset", "TagSelect", "TagSelectMultiple", "TagOption"}) {
        // Escape closes each dialog without writing, and the selection comes back unchanged.
        EXPECT_EQ(Run(item, PressEscape), "[sel]")
            << item;
        EXPECT_EQ(Run(item, [](TForm* F) {
                      // Pressing Button2 likewise closes the dialog without writing anything.
                      Press(F, "Button2");
                      return static_cast<int>(mrNone);
                  }),
                  "[sel]")
            << item;
        // The selection itself, not only the text, is still "[sel]".
        EXPECT_EQ(Memo->SelText(), "[sel]");
    }
    // No dismissed dialog added an entry to the log.
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged);
}

// The SELECT dialog -----------------------------------------------------------------------------------

// Answers the row editor (an OPTION dialog) with these values.
TDrive Option(const AnsiString& Value, const AnsiString& Text, bool Selected)
{
    // Drive for the OPTION dialog, used both for the row editor opened from the SELECT dialog and
    // for the TagOption command. It fills the value, the text and the Selected box, then confirms.
    return [=](TForm* F) {
        Type(F, "Value", Value);
        Type(F, "Caption", Text);
        Check(F, "Selected", Selected);
        Ok(F);
        return static_cast<int>(mrNone);
    };
}

// Reads each list row as "value,text,flag". The caption holds the value and the two subitems hold
// the text and the stored selected flag, e.g. AddRow("b","bb",false) reads "b,bb,0".
std::vector<AnsiString> Rows(TTagSelectForm* F)
{
    std::vector<AnsiString> rows;
    for (int i = 0; i < F->OptionList->ItemCount(); ++i) {
        TListItem* r = F->OptionList->Items(i);
        // Every row must have at least two subitems, as the rows added by the dialog do.
        rows.push_back(r->Caption() + "," + r->SubItems()->Strings(0) + "," + r->SubItems()->Strings(1));
    }
    return rows;
}

// Runs the tool button while the row editor is answered by Editor.
void WithEditor(TTagSelectForm* F, const char* Button, const TDrive& Editor)
{
    // The handler answering the SELECT dialog is kept so it can be put back once the tool button's
    // nested dialog has been answered.
    auto outer = ShowModalHandler;
    // Editor is captured by reference, which is enough because Press runs the nested dialog before
    // returning.
    ShowModalHandler = [&](TForm* G) { return Editor(G); };
    Press(F, Button);
    // Later dialogs in the same run again reach the outer handler.
    ShowModalHandler = outer;
}

TEST_F(TagFormSelectTest, SelectDialogBuildsItsLinesFromTheOptionList)
{
    // The example: a list box with two rows, the first selected.
    EXPECT_EQ(Run("TagSelectMultiple", Fill([](TForm* G) {
                      // G is the SELECT dialog itself; the cast reaches its Size, Multiple and
                      // OptionList members.
                      auto* F = dynamic_cast<TTagSelectForm*>(G);
                      // In list-box mode SIZE is available.
                      EXPECT_TRUE(F->Size->Enabled());
                      Type(F, "Name", "c");
                      Type(F, "Size", "3");
                      // Each NewOption press opens the row editor and appends one row; a ticked
                      // Selected box becomes SELECTED on that line.
                      WithEditor(F, "NewOption", Option("a", "Apple", true));
                      // The unselected row gets no SELECTED. Every line ends in CRLF, the closing
                      // tag included, and OPTION lines are indented by one blank.
                      WithEditor(F, "NewOption", Option("b", "Banana", false));
                      EXPECT_EQ(F->OptionList->Items(1)->ImageIndex(), 6);
                  })),
              "<SELECT NAME=\"c\" SIZE=\"3\">\r\n <OPTION VALUE=\"a\" SELECTED>Apple\r\n"
              " <OPTION VALUE=\"b\">Banana\r\n</SELECT>\r\n");
    EXPECT_EQ(Caption, "リストボックス <SELECT><OPTION>");
    // A combo box: no SIZE, no MULTIPLE; empty values and texts.
    EXPECT_EQ(Run("TagSelect", Fill([](TForm* G) {
                      auto* F = dynamic_cast<TTagSelectForm*>(G);
                      // Combo-box mode disables Size and Multiple.
                      EXPECT_FALSE(F->Size->Enabled());
                      EXPECT_FALSE(F->Multiple->Enabled());
                      // Values forced into the disabled controls are not written.
                      F->Size->SetText("9");
                      F->Multiple->SetChecked(true);
                      // A row with an empty value and text gives a bare "<OPTION>" line.
                      WithEditor(F, "NewOption", Option("", "", false));
                      // A cancelled editor appends nothing.
                      WithEditor(F, "NewOption", [](TForm*) { return static_cast<int>(mrCancel); });
                      Type(F, "Style", "w");
                  })),
              "<SELECT STYLE=\"w\">\r\n <OPTION>\r\n</SELECT>\r\n");
    EXPECT_EQ(Caption, "コンボボックス <SELECT><OPTION>");
    // MULTIPLE is a bare attribute; with no rows, only the opening and closing lines remain.
    EXPECT_EQ(Run("TagSelectMultiple", Fill([](TForm* F) { Check(F, "Multiple"); })),
              "<SELECT MULTIPLE>\r\n</SELECT>\r\n");

    // Re-cased line by line, values and texts untouched, and nothing logged.
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("HTML", "TagFormat", 1);
    // Once TagFormat 1 is saved in the folder's ini file, tag and attribute names come out lower
    // case. Values and the option text, "<B>" included, are left as given.
    const int logged = M->HtmlMethod->InsertTagLog()->Count();
    EXPECT_EQ(Run("TagSelect", Fill([](TForm* G) {
                      auto* F = dynamic_cast<TTagSelectForm*>(G);
                      Type(F, "Name", "Pick");
                      // AddRow puts a row straight into the list without the editor.
                      F->AddRow("Val", "Text <B>", true);
                  })),
              "<select name=\"Pick\">\r\n <option value=\"Val\" selected>Text <B>\r\n</select>\r\n");
    // Inserting the SELECT text adds nothing to the insert-tag log.
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), logged);
}

TEST_F(TagFormSelectTest, OptionRowsAreEditedDeletedAndMovedByButtons)
{
    Run("TagSelect", Fill([](TForm* G) {
            auto* F = dynamic_cast<TTagSelectForm*>(G);
            // Gives the enabled state of New, Edit, Delete, Up and Down as five digits, e.g.
            // "11101" when the first row is selected.
            auto enabled = [F] {
                AnsiString s;
                for (TToolButton* b : {F->NewOption, F->EditOption, F->DeleteOption, F->Up, F->Down})
                    s += b->Enabled() ? "1" : "0";
                return s;
            };
            // With no rows, only New is on.
            EXPECT_EQ(enabled(), "10000");
            for (const char* v : {"a", "b", "c"}) F->AddRow(v, AnsiString(v) + v, false);
            F->OptionList->SetSelected(F->OptionList->Items(0));
            // With the first row selected, Up is off.
            EXPECT_EQ(enabled(), "11101");
            F->OptionList->SetSelected(F->OptionList->Items(2));
            // With the last row selected, Down is off.
            EXPECT_EQ(enabled(), "11110");
            F->OptionList->SetSelected(F->OptionList->Items(1));
            // With a middle row selected, all five are on.
            EXPECT_EQ(enabled(), "11111");

            // Edit: the editor shows the row; Cancel keeps it, OK rewrites it.
            WithEditor(F, "EditOption", [](TForm* E) {
                // The editor opens filled from the selected row.
                EXPECT_EQ(Named<TEdit>(E, "Value")->Text(), "b");
                EXPECT_EQ(Named<TEdit>(E, "Caption")->Text(), "bb");
                EXPECT_FALSE(Named<TCheckBox>(E, "Selected")->Checked());
                return static_cast<int>(mrCancel);
            });
            // Cancel leaves the row as it was.
            EXPECT_EQ(Rows(F)[1], "b,bb,0");
            WithEditor(F, "EditOption", Option("B", "Bee", true));
            EXPECT_EQ(Rows(F)[1], "B,Bee,1");
            // Any number but 0 counts as selected when editing; unticking stores "0".
            F->OptionList->Items(1)->SubItems()->Put(1, "2");
            WithEditor(F, "EditOption", [](TForm* E) {
                EXPECT_TRUE(Named<TCheckBox>(E, "Selected")->Checked());
                Check(E, "Selected", false);
                Ok(E);
                return static_cast<int>(mrNone);
            });
            // Unticking stores "0" in place of the "2".
            EXPECT_EQ(Rows(F)[1], "B,Bee,0");

            // Moves leave no row selected and the buttons off.
            Press(F, "Up");
            EXPECT_EQ(Rows(F), (std::vector<AnsiString>{"B,Bee,0", "a,aa,0", "c,cc,0"}));
            EXPECT_EQ(F->OptionList->Selected(), nullptr);
            EXPECT_EQ(enabled(), "10000");
            F->OptionList->SetSelected(F->OptionList->Items(0));
            // Down on the top row swaps it with the row below.
            Press(F, "Down");
            EXPECT_EQ(Rows(F), (std::vector<AnsiString>{"a,aa,0", "B,Bee,0", "c,cc,0"}));
            EXPECT_EQ(enabled(), "10000");
            F->OptionList->SetSelected(F->OptionList->Items(1));
            // Deleting the middle row leaves the other two in order.
            Press(F, "DeleteOption");
            EXPECT_EQ(Rows(F), (std::vector<AnsiString>{"a,aa,0", "c,cc,0"}));
            EXPECT_EQ(enabled(), "10000");
            // Only "1" writes SELECTED.
            F->OptionList->Items(1)->SubItems()->Put(1, "01");
        }));
    // This is written when Fill confirms the dialog. Row c, whose flag is "01", gets no SELECTED.
    EXPECT_EQ(Memo->Lines()->GetTextStr(), "<SELECT>\r\n <OPTION VALUE=\"a\">aa\r\n <OPTION VALUE=\"c\">cc\r\n</SELECT>\r\n");
}

TEST_F(TagFormSelectTest, OptionRowsAreDraggedAndDoubleClicked)
{
    // The handler returns mrCancel at the end, so nothing is inserted; the test only works the
    // list.
    Run("TagSelectMultiple", [](TForm* G) {
        auto* F = dynamic_cast<TTagSelectForm*>(G);
        // Shows the page holding the option list, so its rows can be found by position.
        F->PageControl1->SetActivePageIndex(1);
        TListView* list = F->OptionList;
        // Fixed bounds keep the four rows within the 300 pixels rowY scans.
        list->SetBounds(0, 30, 400, 300);
        for (const char* v : {"a", "b", "c", "d"}) F->AddRow(v, v, false);
        auto rowY = [list](int Index) {
            // Scans down the column x=20 for the first pixel row of the item and adds 3 to land
            // inside it. If the row is never found, the test fails and 0 is returned.
            for (int y = 0; y < 300; ++y)
                if (list->GetItemAt(20, y) == list->Items(Index)) return y + 3;
            ADD_FAILURE() << "row " << Index << " not shown";
            return 0;
        };
        // The list's own events, as the item view raises them: the press starts a pending drag,
        // the view under the pointer is asked, then gets the drop.
        auto drag = [&](int From, int To) {
            // The source row is the selected one when the drop arrives.
            list->SetSelected(list->Items(From));
            const int y0 = rowY(From), y1 = rowY(To);
            list->OnMouseDown(list, mbLeft, ssLeft, 20, y0);
            bool accept = false;
            // OnDragOver must accept a drag whose source is the list itself before the drop is
            // sent.
            list->OnDragOver(list, list, 20, y1, dsDragMove, accept);
            EXPECT_TRUE(accept);
            list->OnDragDrop(list, list, 20, y1);
        };
        auto order = [F] {
            AnsiString s;
            // Takes the first character of each row, its value, e.g. "abcd".
            for (const AnsiString& r : Rows(F)) s += r.substr(0, 1);
            return s;
        };
        // The moved row is put just above the target row. Dropping a on b changes nothing, a on c
        // gives "bacd", and d on the top row gives "dbac".
        drag(0, 1);  // onto the row below: unchanged
        EXPECT_EQ(order(), "abcd");
        drag(0, 2);  // two below: down by one
        EXPECT_EQ(order(), "bacd");
        drag(3, 0);  // up to the top
        EXPECT_EQ(order(), "dbac");
        drag(2, 2);  // onto itself
        EXPECT_EQ(order(), "dbac");
        EXPECT_EQ(list->Items(0)->ImageIndex(), 6);
        // After a drop, no row is selected.
        EXPECT_EQ(list->Selected(), nullptr);
        // Only a drag from the list itself is taken.
        bool accept = true;
        // A drag whose source is the Name edit is refused.
        list->OnDragOver(list, F->Name, 20, rowY(0), dsDragMove, accept);
        EXPECT_FALSE(accept);
        // A drop below the last row does nothing.
        list->SetSelected(list->Items(0));
        // y=299 lies below the last of the four rows, so the drop finds no target row.
        list->OnDragDrop(list, list, 20, 299);
        EXPECT_EQ(order(), "dbac");

        // A double click edits the selected row.
        list->SetSelected(list->Items(1));
        // A double click opens the row editor, answered here; the handler is cleared afterwards.
        ShowModalHandler = Option("x", "X", true);
        SimulateMouse(list, WM_LBUTTONDBLCLK, ssLeft | ssDouble, 20, rowY(1));
        ShowModalHandler = nullptr;
        // The double-clicked row 1 is rewritten.
        EXPECT_EQ(Rows(F)[1], "x,X,1");
        return static_cast<int>(mrCancel);
    });
}

TEST_F(TagFormSelectTest, OptionCommandPutsItsTextAfterTheTag)
{
    // OPTION has no closing tag; the text follows the tag as given, with "<i>" left unescaped.
    EXPECT_EQ(Run("TagOption", Option("v", "Shown <i>", true)), "<OPTION VALUE=\"v\" SELECTED>Shown <i>");
    EXPECT_EQ(Caption, "メニュー項目 <OPTION>");
    EXPECT_EQ(Run("TagOption", Option("", "", false)), "<OPTION>");
    // 8 is the length of "<OPTION>", so the caret ends just after the inserted text.
    EXPECT_EQ(Memo->SelStart(), 8);
}

TEST_F(TagFormSelectTest, AThousandRowsGoInWhole)
{
    Run("TagSelectMultiple", Fill([](TForm* G) {
            auto* F = dynamic_cast<TTagSelectForm*>(G);
            // Only the last row is selected.
            for (int i = 0; i < 1000; ++i) F->AddRow(IntToStr(i), "t" + IntToStr(i), i == 999);
            F->OptionList->SetSelected(F->OptionList->Items(999));
            // Moves the selected last row up by one, above the row with value 998.
            Press(F, "Up");
        }));
    TStrings* lines = Memo->Lines();
    // One <SELECT> line, 1000 option lines and the closing line; the trailing CRLF adds no further
    // line.
    ASSERT_EQ(lines->Count(), 1002);
    EXPECT_EQ(lines->Strings(1), " <OPTION VALUE=\"0\">t0");
    // Index 999 holds the 999th option, which after the move is the selected row with value 999.
    EXPECT_EQ(lines->Strings(999), " <OPTION VALUE=\"999\" SELECTED>t999");
    EXPECT_EQ(lines->Strings(1000), " <OPTION VALUE=\"998\">t998");
    EXPECT_EQ(lines->Strings(1001), "</SELECT>");
}

}  // namespace

// The editor settings dialog: what it reads, its dependent controls, Apply on the file and the live editor, the colour profile and the reserved words.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "editor/RowTesting.h"
#include "settings/OptionDialogTesting.h"
#include "settings/Ueditoroption.h"
#include "support/TestSupport.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

namespace {

class EditorOptionTest : public OptionDialogTest<TEditorOptionForm> {
protected:
    // Opens the dialog registered as "OptionEditor" and hands the live form to Drive; the value
    // Drive returns is the modal result the run ends with, so returning mrCancel leaves without
    // accepting anything.
    void OpenEditor(const std::function<int(TEditorOptionForm*)>& Drive) { Open("OptionEditor", Drive); }
    // Accepts the dialog the way the tests treat OK: Drive sets the controls first, then Button1
    // is clicked, because the values must be in the controls before the click reads them.
    void ApplyWith(const std::function<void(TEditorOptionForm*)>& Drive)
    {
        OpenEditor([&](TEditorOptionForm* F) -> int {
            Drive(F);
            F->Button1->Click();
            // Returns whatever modal result the Button1 click left on the form, so the run ends
            // with the dialog's own outcome rather than one the test assumes.
            return F->ModalResult();
        });
    }
    // Selects the first colour entry whose caption starts with Prefix and calls ColorListClick, so
    // the dependent controls are refreshed as they would be after a user's click. Returns the
    // index, or -1 after recording a failure.
    static int Select(TEditorOptionForm* F, const AnsiString& Prefix)
    {
        for (int i = 0; i < F->ColorList->Items()->Count(); ++i)
            if (F->ColorList->Items()->Get(i).rfind(Prefix, 0) == 0) {
                F->ColorList->SetItemIndex(i);
                F->ColorListClick(F->ColorList);
                return i;
            }
        // A non-fatal failure that names the missing prefix; the test goes on, and its later
        // checks fail against the unchanged controls.
        ADD_FAILURE() << Prefix;
        return -1;
    }
};

// No settings are written beforehand, so every control shows the dialog's own defaults.
TEST_F(EditorOptionTest, AFreshSettingsFileShowsTheDefaultsAndTheirDependentControls)
{
    OpenEditor([](TEditorOptionForm* F) -> int {
        EXPECT_EQ(F->Caption(), "エディタの設定");
        EXPECT_EQ(F->FontList->Text(), "ＭＳ ゴシック");
        EXPECT_EQ(F->SizeList->Text(), "10");
        EXPECT_EQ(F->TabSize->ItemIndex(), 1);
        EXPECT_TRUE(F->ShowLeftbar->Checked());
        EXPECT_TRUE(F->LineFlatView->Checked());
        EXPECT_TRUE(F->ShowEof->Checked());
        EXPECT_FALSE(F->ShowReturn->Checked());
        EXPECT_TRUE(F->KeepCaret->Checked());
        EXPECT_TRUE(F->SmartTagSelect->Checked());
        EXPECT_TRUE(F->JumpTag->Checked());
        EXPECT_TRUE(F->ClickableLink->Checked());
        EXPECT_EQ(F->UndoListMax->Text(), "64");
        EXPECT_EQ(F->WrapWordCount->Text(), "80");
        EXPECT_EQ(F->FollowStr->Text(), "、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ");
        EXPECT_EQ(F->LeadStr->Text(), "（［｛「『([{｢");
        EXPECT_EQ(F->PunctuationStr->Text(), "、。，．,.｡､");
        EXPECT_EQ(F->ProfileName->Caption(), "標準");
        EXPECT_FALSE(F->ProfileModified);
        EXPECT_EQ(F->PageControl->ActivePageIndex(), 0);
        // Word wrap off: everything under it is disabled; the ruler's edge follows the ruler.
        for (TControl* c : std::initializer_list<TControl*>{F->LimitedWrap, F->WrapWordCount, F->FollowStr, F->LeadStr,
                                                            F->PunctuationStr, F->Leading, F->RulerFlatView,
                                                            F->PrevSpaceIndent})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        // A disabled edit field is also painted clBtnFace; the next test expects clWindow once
        // wrapping enables it.
        EXPECT_EQ(F->WrapWordCount->Color(), clBtnFace);
        // Enabled because the left bar is shown by default; the next test turns LEFTBAR Visible
        // off and expects this control to be disabled.
        EXPECT_TRUE(F->LineNumberMode->Enabled());
        return mrCancel;
    });
    // After the modal run the global form pointer is back to nullptr, so no dialog outlives its
    // run.
    EXPECT_EQ(EditorOptionForm, nullptr);
}

TEST_F(EditorOptionTest, StoredValuesSetTheControlsAndTheirRulesWhileTheDialogFills)
{
    // Several of these values are not numbers ("big", "many", "x", "junk"), to check what each
    // numeric field falls back to.
    struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } stored[] = {{"CARET", "FreeRow", "1"},        {"CARET", "TabSpaceCount", "3"}, {"EDITOR", "FontSize", "big"},
                  {"WRAP", "AutoWrap", "1"},        {"WRAP", "LimitedWrap", "1"},   {"WRAP", "Leading", "1"},
                  {"WRAP", "WordCount", "many"},    {"MARGIN", "Line", "x"},        {"MARGIN", "Character", "7"},
                  {"LEFTBAR", "Visible", "0"},      {"EDITOR", "UndoListMax", "junk"}, {"CARET", "CursorStyle", "1"}};
    for (const auto& s : stored) SetIni(s.Section, s.Key, s.Value);
    OpenEditor([](TEditorOptionForm* F) -> int {
        EXPECT_TRUE(F->FreeRow->Checked());
        // A checked FreeRow disables KeepCaret while the dialog fills.
        EXPECT_FALSE(F->KeepCaret->Enabled());
        // The items are 2, 4 and 8, so a stored 3 matches none of them and nothing is selected.
        EXPECT_EQ(F->TabSize->ItemIndex(), -1);
        EXPECT_EQ(F->SizeList->Text(), "10");
        EXPECT_EQ(F->WrapWordCount->Text(), "80");
        // An unreadable line margin shows 0, while the unreadable font size, wrap width and undo
        // count show their defaults of 10, 80 and 64.
        EXPECT_EQ(F->LineMargin->Text(), "0");
        EXPECT_EQ(F->CharMargin->Text(), "7");
        EXPECT_EQ(F->UndoListMax->Text(), "64");
        EXPECT_EQ(F->CursorStyle->ItemIndex(), 1);
        EXPECT_TRUE(F->WrapWordCount->Enabled());
        EXPECT_EQ(F->WrapWordCount->Color(), clWindow);
        EXPECT_TRUE(F->FollowStr->Enabled());
        EXPECT_FALSE(F->PunctuationStr->Enabled());
        // Follows from LEFTBAR Visible being 0.
        EXPECT_FALSE(F->LineNumberMode->Enabled());
        // The rules follow the user's clicks too.
        F->FreeCaret->SetChecked(true);
        EXPECT_FALSE(F->FreeRow->Enabled());
        F->AutoWrap->SetChecked(false);
        EXPECT_FALSE(F->FollowStr->Enabled());
        EXPECT_FALSE(F->WrapWordCount->Enabled());
        F->ShowRuler->SetChecked(true);
        EXPECT_TRUE(F->RulerFlatView->Enabled());
        return mrCancel;
    });
}

TEST_F(EditorOptionTest, UndoCountIsANumberAtOnceAndAtLeast64OnApply)
{
    OpenEditor([this](TEditorOptionForm* F) -> int {
        // Text that is not a number is replaced at once by 64.
        F->UndoListMax->SetText("abc");
        EXPECT_EQ(F->UndoListMax->Text(), "64");
        // A number below 64 is kept while typing and only raised to 64 by Apply, which also writes
        // 64 to the file.
        F->UndoListMax->SetText("10");
        EXPECT_EQ(F->UndoListMax->Text(), "10");
        F->Apply->Click();
        EXPECT_EQ(F->UndoListMax->Text(), "64");
        EXPECT_EQ(IniValue("EDITOR", "UndoListMax"), "64");
        // There is no upper cap here: 500 reaches the live editor unchanged.
        F->UndoListMax->SetText("500");
        F->Apply->Click();
        EXPECT_EQ(M->Memo->UndoListMax(), 500);
        return mrCancel;
    });
}

TEST_F(EditorOptionTest, OkWritesEveryKeyAndSetsTheLiveEditor)
{
    // 6 is not one of the items 2, 4 or 8, so TabSize stays at -1. Apply then keeps 6 in the file
    // and in the editor, and the next opening still shows no item.
    SetIni("CARET", "TabSpaceCount", "6");
    // 100 KB of double-byte text: the settings file keeps 2,047 bytes of a value, so Apply cuts
    // the field there at a whole character and the file, the editor and the field agree.
    std::string hugeText;
    while (hugeText.size() < 100 * 1024) hugeText += "。";
    // 2,047 is not a whole number of these characters, so the last whole character ends at byte
    // 2,046.
    const std::string longText = hugeText.substr(0, 2046);
    ApplyWith([&](TEditorOptionForm* F) {
        F->SizeList->SetText("14");
        F->ShowRuler->SetChecked(true);
        F->ShowTab->SetChecked(true);
        F->LineZeroLead->SetChecked(true);
        F->ClickableLink->SetChecked(false);
        F->SelectionMode->SetItemIndex(1);
        F->AutoWrap->SetChecked(true);
        F->LimitedWrap->SetChecked(true);
        F->WrapWordCount->SetText("60");
        F->Leading->SetChecked(true);
        F->PunctuationStr->SetText(hugeText);
        F->LineMargin->SetText("3");
        // Apply inside the dialog already writes the cut text back into the field, before OK is
        // pressed.
        F->Apply->Click();
        // Uses == and streams the byte length, so a failure prints a size instead of 2 KB of text.
        EXPECT_TRUE(F->PunctuationStr->Text() == longText) << AnsiString(F->PunctuationStr->Text()).size();
    });
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } written[] = {{"EDITOR", "FontSize", "14"},       {"RULER", "Visible", "1"},     {"MARKS", "Tab", "1"},
                   {"LEFTBAR", "ZeroLead", "1"},       {"EDITOR", "ClickableLink", "0"}, {"CARET", "SelectionMode", "1"},
                   {"WRAP", "AutoWrap", "1"},          {"WRAP", "LimitedWrap", "1"},  {"WRAP", "WordCount", "60"},
                   {"WRAP", "Leading", "1"},           {"MARGIN", "Line", "3"},       {"CARET", "TabSpaceCount", "6"},
                   {"CARET", "KeepCaret", "1"},        {"EDITOR", "FontName", "ＭＳ ゴシック"},
                   {"EDITOR", "ActiveFile", "標準.editor"}};
    for (const auto& w : written) EXPECT_EQ(IniValue(w.Section, w.Key), w.Value) << w.Section << " " << w.Key;
    EXPECT_TRUE(IniValue("WRAP", "PunctuationStr") == longText) << AnsiString(IniValue("WRAP", "PunctuationStr")).size();
    // ClickableLink is expected only under EDITOR; the CARET section gives "(none)".
    EXPECT_EQ(IniValue("CARET", "ClickableLink"), "(none)");
    TEditorEx* memo = M->Memo;
    EXPECT_EQ(memo->Font()->Size(), 14);
    EXPECT_TRUE(memo->Ruler()->Visible());
    EXPECT_TRUE(memo->ExMarks()->TabMark()->Visible());
    EXPECT_TRUE(memo->Leftbar()->ZeroLead());
    // SelectionMode item 1 maps to box selection.
    EXPECT_EQ(memo->SelectionMode(), smBox);
    EXPECT_TRUE(memo->WordWrap());
    // With LimitedWrap on, the typed width of 60 becomes the wrap width.
    EXPECT_EQ(memo->WrapOption()->WrapByte(), 60);
    EXPECT_TRUE(memo->WrapOption()->Leading());
    EXPECT_TRUE(memo->WrapOption()->PunctuationStr() == longText) << AnsiString(memo->WrapOption()->PunctuationStr()).size();
    EXPECT_EQ(memo->Margin()->Line(), 3);
    EXPECT_EQ(memo->Caret()->TabSpaceCount(), 6);

    // The next opening reads the long text back.
    OpenEditor([&](TEditorOptionForm* F) -> int {
        EXPECT_TRUE(F->PunctuationStr->Text() == longText) << AnsiString(F->PunctuationStr->Text()).size();
        EXPECT_EQ(F->TabSize->ItemIndex(), -1);
        return mrCancel;
    });
}

TEST_F(EditorOptionTest, TheLiveEditorTakesTheWrapSettingsAsOneChange)
{
    // A 3,000-byte row and a 500-byte row make sure any wrap change has to cut the rows again.
    M->Memo->Lines()->SetTextStr(std::string(3000, 'a') + "\r\n" + std::string(500, 'b'));
    for (bool limited : {false, true}) {
        int changes = 0;
        TEditorWrapOption* wrap = M->Memo->WrapOption();
        // Chains the editor's own handler so the editor still reacts while the changes are
        // counted; the handler is restored after the run.
        const TNotifyEvent previous = wrap->OnChange;
        wrap->OnChange = [&](TObject* S) {
            ++changes;
            if (previous) previous(S);
        };
        ApplyWith([&](TEditorOptionForm* F) {
            F->AutoWrap->SetChecked(true);
            F->LimitedWrap->SetChecked(limited);
            F->WrapWordCount->SetText(limited ? "40" : "90");
            F->Leading->SetChecked(!limited);
            F->WordBreak->SetChecked(true);
            F->FollowPunctuation->SetChecked(true);
            F->LeadStr->SetText(limited ? "(" : "[");
        });
        wrap->OnChange = previous;
        // Seven wrap controls change in one Apply, yet the wrap option may fire OnChange at most
        // once.
        EXPECT_LE(changes, 1) << limited;
        EXPECT_TRUE(M->Memo->WordWrap());
        // Unlimited wrapping follows the editor's column count clamped to 20..250, so 300 columns
        // give 250 and 12 give 20; limited wrapping takes the typed 40.
        EXPECT_EQ(wrap->WrapByte(), limited ? 40 : std::clamp(M->Memo->ColCount(), 20, 250)) << limited;
        // Even at the widest wrap of 250, the 3,000-byte row gives more than 12 rows, which shows
        // the wrap was applied.
        EXPECT_GT(M->Memo->ListCount(), 3000 / 250);
    }
}

// A tab size applied keeps a selection on its bytes, alone or with the wrap width and the font in
// the same apply, and the rows are cut as a fresh editor with that tab size cuts them.
TEST_F(EditorOptionTest, ATabSizeAppliedKeepsTheSelectionOnItsBytes)
{
    // Byte count: "<p>\r\n" is 5 bytes, the eight x's bring it to 13 and the six tabs to 19, so A
    // is at 19, B at 20 and C at 21.
    const std::string page = "<p>\r\nxxxxxxxx\t\t\t\t\t\tABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij\r\n</p>\r\n";
    const int at = 21;  // C
    TEditorEx* memo = M->Memo;
    // Starting point for every step: limited wrap at 40 with item 1 (a tab size of 4).
    ApplyWith([](TEditorOptionForm* F) {
        F->AutoWrap->SetChecked(true);
        F->LimitedWrap->SetChecked(true);
        F->WrapWordCount->SetText("40");
        F->TabSize->SetItemIndex(1);
    });
    const struct {
        const char* Name;
        int TabSize;  // the item: 2, 4 or 8
        const char *Width, *FontSize;
    } steps[] = {{"8 alone", 2, "40", "10"}, {"2 with the width and the font", 0, "50", "14"}, {"4 with the width", 1, "30", "14"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        memo->Lines()->SetTextStr(page);
        // Selects the 3 bytes from 21, which is "CDE".
        memo->SetSelection(at, 3);
        ASSERT_EQ(memo->SelText(), "CDE");
        ApplyWith([&](TEditorOptionForm* F) {
            F->TabSize->SetItemIndex(step.TabSize);
            F->WrapWordCount->SetText(step.Width);
            F->SizeList->SetText(step.FontSize);
        });
        // The item index maps to tab sizes 2, 4 and 8 as 2 << index.
        EXPECT_EQ(memo->Caret()->TabSpaceCount(), 2 << step.TabSize);
        EXPECT_EQ(RowStrings(*memo->ListStore()), FreshRows(*memo));
        EXPECT_EQ(memo->SelStart(), at);
        EXPECT_EQ(memo->SelText(), "CDE");
        // Typing over the selection must replace exactly bytes 21..23 of the text, which shows
        // that the selection still addresses the same bytes.
        memo->SetSelText("Z");
        std::string expected = page;
        expected.replace(at, 3, "Z");
        EXPECT_EQ(memo->Lines()->GetTextStr(), expected);
    }
}

TEST_F(EditorOptionTest, CancelAndEscapeWriteNothing)
{
    // An absent file counts as empty text, so "no file before and no file after" also passes.
    const AnsiString before = FileExists(Folder + "/Kelvadore.ini") ? Dir.Read("Kelvadore.ini") : "";
    for (bool escape : {false, true}) {
        OpenEditor([escape](TEditorOptionForm* F) -> int {
            F->SizeList->SetText("20");
            F->ShowRuler->SetChecked(true);
            if (escape) {
                // FormKeyDown takes the key by reference, so it needs a WORD variable rather than
                // a constant.
                WORD key = VK_ESCAPE;
                F->FormKeyDown(F, key, 0);
            } else F->Button4->Click();
            return F->ModalResult();
        });
    }
    // Neither Button4 nor Escape may write the file, and the editor keeps its ruler hidden.
    EXPECT_EQ(FileExists(Folder + "/Kelvadore.ini") ? Dir.Read("Kelvadore.ini") : "", before);
    EXPECT_FALSE(M->Memo->Ruler()->Visible());
}

TEST_F(EditorOptionTest, ColourEntriesByPrefixAndTheControlsEachEnables)
{
    OpenEditor([this](TEditorOptionForm* F) -> int {
        EXPECT_EQ(F->ColorList->Items()->Count(), 21);
        // The reader's defaults, reached through the captions.
        EXPECT_EQ(F->GetEntryFontColor("タグ <...>"), TColor(0x800000));
        EXPECT_EQ(F->GetEntryStyle("タグ <...>"), fsBold);
        EXPECT_EQ(F->GetEntryFontColor("タグ名 <ELEMENT ...>"), TColor(0x800000));
        EXPECT_EQ(F->GetEntryStyle("タグ名 <ELEMENT ...>"), 0);
        EXPECT_EQ(F->GetEntryBackColor("タブ文字 "), TColor(0xFFFFFF));
        EXPECT_EQ(F->GetEntryFontColor("タブ文字 "), TColor(0x808080));
        // clNone stands for a transparent colour; for line numbers it shows as a checked
        // BackTransparent once that entry is selected.
        EXPECT_EQ(F->GetEntryBackColor("行番号 "), clNone);

        Select(F, "基本色 ");
        // The base colour cannot have a transparent text colour, but it allows bold and the swap
        // button.
        EXPECT_FALSE(F->FontTransparent->Enabled());
        EXPECT_TRUE(F->IsBold->Enabled());
        EXPECT_TRUE(F->Exchange->Visible());
        EXPECT_EQ(F->TitlePanel->Caption(), "基本色");
        Select(F, "タブ文字 ");
        EXPECT_TRUE(F->FontTransparent->Enabled());
        EXPECT_FALSE(F->BackColor->Enabled());
        EXPECT_FALSE(F->BackTransparent->Enabled());
        EXPECT_FALSE(F->Exchange->Visible());
        EXPECT_FALSE(F->IsBold->Enabled());
        // A disabled background shows the red cross on the button face.
        EXPECT_EQ(F->BackColorPrev->Picture()->Canvas()->Pixels(0, 0), TColor(0x0000FF));
        Select(F, "行番号 ");
        EXPECT_TRUE(F->BackColor->Enabled());
        EXPECT_TRUE(F->BackTransparent->Checked());
        EXPECT_FALSE(F->IsBold->Enabled());
        // Transparent: the silver hatch on white.
        TCanvas* c = F->BackColorPrev->Picture()->Canvas();
        bool silver = false, white = false;
        // Scans 36 pixels along row 10 and needs both colours, which tells a hatch apart from a
        // solid fill.
        for (int x = 0; x < 36; ++x) {
            silver |= c->Pixels(x, 10) == TColor(0xC0C0C0);
            white |= c->Pixels(x, 10) == TColor(0xFFFFFF);
        }
        EXPECT_TRUE(silver && white);
        // With no entry selected, every entry control is disabled and both previews show the
        // cross.
        F->ColorList->SetItemIndex(-1);
        F->ColorListClick(F->ColorList);
        EXPECT_FALSE(F->IsBold->Enabled());
        EXPECT_FALSE(F->BackColor->Enabled());
        EXPECT_FALSE(F->Exchange->Visible());
        EXPECT_EQ(F->FontColorPrev->Picture()->Canvas()->Pixels(0, 0), TColor(0x0000FF));
        // Selecting entries alone does not mark the profile as modified.
        EXPECT_FALSE(F->ProfileModified);

        // Changing an entry stores it and underlines the profile's name.
        Select(F, "URL ");
        F->IsItalic->SetChecked(true);
        // The URL entry starts underlined, so italic is added to the underline rather than
        // replacing it.
        EXPECT_EQ(F->GetEntryStyle("URL "), fsUnderline | fsItalic);
        EXPECT_TRUE(F->ProfileModified);
        EXPECT_TRUE(F->ProfileName->Font()->Style() & fsUnderline);
        // Sets the colour that the following FontColorClick stores, as the next check shows.
        Inner = Pick(0x123456);
        F->FontColorClick(F->FontColor);
        EXPECT_EQ(F->GetEntryFontColor("URL "), TColor(0x123456));
        // Exchange with a transparent background gives a white text colour.
        F->ExchangeClick(F->Exchange);
        EXPECT_EQ(F->GetEntryFontColor("URL "), TColor(0xFFFFFF));
        EXPECT_EQ(F->GetEntryBackColor("URL "), TColor(0x123456));
        F->BackTransparent->SetChecked(true);
        EXPECT_EQ(F->GetEntryBackColor("URL "), clNone);
        F->FontTransparent->SetChecked(true);
        EXPECT_EQ(F->GetEntryFontColor("URL "), clNone);
        // Unchecking FontTransparent gives 0, not the colour the entry had before.
        F->FontTransparent->SetChecked(false);
        EXPECT_EQ(F->GetEntryFontColor("URL "), TColor(0));

        return mrCancel;
    });
}

TEST_F(EditorOptionTest, ANewProfileAppliedWithTheSaveDialogCancelledKeepsTheActiveFile)
{
    int saves = 0;
    // Counts the save dialogs and returns false, as if the user cancelled.
    SaveDialogHandler = [&](TSaveDialog* D) {
        ++saves;
        EXPECT_EQ(D->Filter, "エディタプロファイル(*.editor)|*.editor");
        EXPECT_EQ(D->InitialDir, Folder);
        return false;
    };
    ApplyWith([](TEditorOptionForm* F) {
        F->CreateNewProfileBtn->Click();
        EXPECT_EQ(F->ProfileName->Caption(), "まだ保存されていません");
        // A new profile starts from clWindowText for the base colour and has no reserved words.
        EXPECT_EQ(F->GetEntryFontColor("基本色 "), clWindowText);
        EXPECT_EQ(F->ReserveWordList->ItemCount(), 0);
        F->ShowRuler->SetChecked(true);
    });
    // Apply asks for a file name exactly once; cancelling it still writes the other settings but
    // keeps the standard profile active.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(IniValue("RULER", "Visible"), "1");
    EXPECT_EQ(IniValue("EDITOR", "ActiveFile"), "標準.editor");

    // Saved under a name: the file lands in the program folder, whatever folder was browsed,
    // and becomes the active profile.
    TempDir elsewhere;
    SaveDialogHandler = [&](TSaveDialog* D) {
        // Points the save to another folder, to check that only the file name is kept.
        D->FileName = elsewhere.File("dark.editor");
        return true;
    };
    ApplyWith([](TEditorOptionForm* F) {
        F->CreateNewProfileBtn->Click();
        Select(F, "タグ ");
        F->IsBold->SetChecked(false);
    });
    EXPECT_TRUE(FileExists(Folder + "/dark.editor"));
    EXPECT_FALSE(FileExists(elsewhere.File("dark.editor")));
    EXPECT_EQ(IniValue("EDITOR", "ActiveFile"), "dark.editor");
    TIniFile profile(Folder + "/dark.editor");
    // Bold 0 comes from unchecking IsBold on the "タグ " entry of the new profile.
    EXPECT_EQ(profile.ReadString("TAG", "Bold", ""), "0");
}

TEST_F(EditorOptionTest, SwitchingProfilesAsksAboutUnsavedChanges)
{
    TempDir elsewhere;
    // The profile sets the tag text colour to 255 and holds one reserved word.
    elsewhere.Write("other.editor", "[TAG]\r\nfColor=255\r\n[RESERVEWORD]\r\ntotal=1\r\n0=alpha\r\n");
    OpenDialogHandler = [&](TOpenDialog* D) {
        EXPECT_EQ(D->Title(), "プロファイルを開く");
        D->SetFileName(elsewhere.File("other.editor"));
        return true;
    };
    OpenEditor([&](TEditorOptionForm* F) -> int {
        Select(F, "URL ");
        F->IsBold->SetChecked(true);
        EXPECT_TRUE(F->ProfileModified);
        // Cancel keeps the profile.
        Boxes.Answers = {IDCANCEL};
        F->OpenProfileBtn->Click();
        EXPECT_EQ(Boxes.Boxes.size(), 1u);
        // Guards the Boxes[0] checks below against an empty list.
        if (Boxes.Boxes.empty()) return mrCancel;
        EXPECT_EQ(Boxes.Boxes[0].Text, "標準.editor は更新されています。保存しますか？");
        EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
        EXPECT_EQ(Boxes.Boxes[0].Flags, MB_YESNOCANCEL | MB_ICONINFORMATION);
        EXPECT_EQ(F->ProfileName->Caption(), "標準");
        // No, then the question once more after the file is chosen: No again loads it.
        Boxes.Answers = {IDNO, IDNO};
        F->OpenProfileBtn->Click();
        // The first No comes before the file dialog and the second after it, which with the
        // earlier box makes three.
        EXPECT_EQ(Boxes.Boxes.size(), 3u);
        EXPECT_EQ(F->ProfileName->Caption(), "other");
        EXPECT_FALSE(F->ProfileModified);
        EXPECT_EQ(F->GetEntryFontColor("タグ <...>"), TColor(255));
        EXPECT_EQ(F->ReserveWordList->ItemCount(), 1);
        // An unchanged profile is not asked about.
        F->CreateNewProfileBtn->Click();
        EXPECT_EQ(Boxes.Boxes.size(), 3u);
        return mrCancel;
    });
    // Nothing was saved over the standard profile.
    TIniFile standard(Folder + "/標準.editor");
    // The default "0" lets an absent key pass as well, so this only fails if "1" was saved.
    EXPECT_EQ(standard.ReadString("URL", "Bold", "0"), "0");

    // Yes saves before switching; the opened profile is saved into the program folder on Apply.
    ApplyWith([&](TEditorOptionForm* F) {
        Select(F, "URL ");
        F->IsBold->SetChecked(true);
        // Yes saves the modified standard profile before the other one is opened.
        Boxes.Answers = {IDYES};
        F->OpenProfileBtn->Click();
        EXPECT_EQ(F->ProfileName->Caption(), "other");
    });
    EXPECT_EQ(TIniFile(Folder + "/標準.editor").ReadString("URL", "Bold", ""), "1");
    EXPECT_TRUE(FileExists(Folder + "/other.editor"));
    EXPECT_EQ(IniValue("EDITOR", "ActiveFile"), "other.editor");
}

TEST_F(EditorOptionTest, ReservedWordsAddDeleteAndLoadFromText)
{
    // Four lines, including an empty one and a repeated "div"; all four are loaded as they stand.
    Dir.Write("words.txt", "div\r\n\r\nspan\r\ndiv\r\n");
    OpenDialogHandler = [&](TOpenDialog* D) {
        EXPECT_EQ(D->FilterIndex(), 2);
        D->SetFileName(Folder + "/words.txt");
        return true;
    };
    ApplyWith([](TEditorOptionForm* F) {
        F->LoadTextFile->Click();
        EXPECT_EQ(F->ReserveWordList->ItemCount(), 4);
        EXPECT_EQ(F->ReserveWordList->Items(1)->Caption(), "");
        // Loading from a text file does not mark the profile as modified.
        EXPECT_FALSE(F->ProfileModified);
        // The popup handler enables Delete only while an item is selected, so it is called again
        // after selecting.
        F->ReserveWordMenuPopup(F->ReserveWordMenu);
        EXPECT_FALSE(F->DeleteReserveWord->Enabled());
        F->ReserveWordList->Items(1)->SetSelected(true);
        F->ReserveWordList->Items(3)->SetSelected(true);
        F->ReserveWordMenuPopup(F->ReserveWordMenu);
        EXPECT_TRUE(F->DeleteReserveWord->Enabled());
        // Removes the empty item and the repeated "div", leaving "div" and "span".
        F->DeleteReserveWord->Click();
        EXPECT_EQ(F->ReserveWordList->ItemCount(), 2);
        EXPECT_TRUE(F->ProfileModified);
        // N1 appends an item captioned "NewWord" with image 6.
        F->N1->Click();
        EXPECT_EQ(F->ReserveWordList->ItemCount(), 3);
        EXPECT_EQ(F->ReserveWordList->Items(2)->Caption(), "NewWord");
        EXPECT_EQ(F->ReserveWordList->Items(2)->ImageIndex(), 6);
    });
    TIniFile profile(Folder + "/標準.editor");
    // Reserved words are saved as a total followed by 0-based keys.
    EXPECT_EQ(profile.ReadString("RESERVEWORD", "total", ""), "3");
    EXPECT_EQ(profile.ReadString("RESERVEWORD", "0", ""), "div");
    EXPECT_EQ(profile.ReadString("RESERVEWORD", "1", ""), "span");
    EXPECT_EQ(profile.ReadString("RESERVEWORD", "2", ""), "NewWord");
}

TEST_F(EditorOptionTest, AJunkProfileOpensWithTheDefaults)
{
    std::string junk;
    // 4,096 bytes of varied values follow a total that claims nine words.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) & 0xFF);
    Dir.Write("junk.editor", "[TAG]\r\nfColor=zz\r\n[RESERVEWORD]\r\ntotal=9\r\n" + junk);
    SetIni("EDITOR", "ActiveFile", "junk.editor");
    OpenEditor([](TEditorOptionForm* F) -> int {
        // The caption is the file name without its extension, even for a broken file.
        EXPECT_EQ(F->ProfileName->Caption(), "junk");
        // The unreadable fColor falls back to the default tag colour.
        EXPECT_EQ(F->GetEntryFontColor("タグ <...>"), TColor(0x800000));
        return mrCancel;
    });
}

}  // namespace

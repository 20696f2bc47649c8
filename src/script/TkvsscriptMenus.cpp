// Script menus: menu-definition files, their sections, blocks, items, separators and control functions, the command store and the runners of built items.
#include "script/Tkvsscript.h"

#include <algorithm>

#include "editor/VEditor.h"
#include "script/KvsText.h"
#include "vcl/Menus.h"
#include "vcl/Mouse.h"
#include "win/Windows.h"

using kvs::StartsWith;
using kvs::TNestingGuard;
using kvs::Trim;

namespace {

// Style hint for error items. Its width and height keys are lower case because MenuMeasureItem
// matches keys case-sensitively; MenuDrawItem lower-cases the keys it reads, so it also accepts
// the mixed-case ones.
const char* const ErrorItemStyle =
    "height=28,width=150,ftcolor=clRed,SelectedFTcolor=clRed,bkcolor=clBtnFace,SelectedBKcolor=clBtnFace,fontsize=8";
// Image index shown on error items.
constexpr int ErrorItemImage = 12;

// The lines of a text: CR LF, LF or a lone CR end one.
std::vector<AnsiString> TextLines(const AnsiString& Text)
{
    // Example: "a\r\nb\rc\n\nd" gives "a", "b", "c", "", "d". A break at the very end adds no
    // empty line, and empty text gives no lines at all.
    std::vector<AnsiString> lines;
    size_t from = 0;
    while (from < Text.size()) {
        const size_t e = Text.find_first_of("\r\n", from);
        if (e == AnsiString::npos) {
            lines.push_back(Text.substr(from));
            break;
        }
        lines.push_back(Text.substr(from, e - from));
        from = e + 1;
        // A CR directly followed by LF counts as one break.
        if (Text[e] == '\r' && from < Text.size() && Text[from] == '\n') ++from;
    }
    return lines;
}

bool SameLine(const AnsiString& Line, const char* Word) { return kvs::SameTextDbcs(Line, Word); }

// The number of "#" the text begins with, counted up to Limit.
int LeadingHashes(const AnsiString& Text, int Limit)
{
    // For example, "###x" with Limit 2 gives 2 and "#x" with Limit 3 gives 1, so BeginsWithHashes
    // tests for at least Count hashes.
    int n = 0;
    while (n < Limit && static_cast<size_t>(n) < Text.size() && Text[static_cast<size_t>(n)] == '#') ++n;
    return n;
}

bool BeginsWithHashes(const AnsiString& Text, int Count) { return LeadingHashes(Text, Count) == Count; }

// Maps a menu build result code to the error kind reported for it; any code not listed, such as
// -40, maps to ekMenuErr.
int ErrorKindOf(int Code)
{
    switch (Code) {
    case -10: return TKvsScript::ekMenu10;
    case -11: return TKvsScript::ekMenu11;
    case -12: return TKvsScript::ekMenu12;
    case -13: return TKvsScript::ekMenu13;
    case -14: return TKvsScript::ekMenu14;
    case -20: return TKvsScript::ekMenu20;
    case -21: return TKvsScript::ekMenu21;
    case -30: return TKvsScript::ekMenu30;
    case -31: return TKvsScript::ekMenu31;
    case -32: return TKvsScript::ekMenu32;
    case -33: return TKvsScript::ekMenu33;
    case -40: return TKvsScript::ekMenu40;
    case -50: return TKvsScript::ekMenu50;
    case -51: return TKvsScript::ekMenu51;
    case -52: return TKvsScript::ekMenu52;
    default: return TKvsScript::ekMenuErr;
    }
}

}  // namespace

// Fields and targets -------------------------------------------------------------------------------

void TKvsScript::SplitMenuFields(const AnsiString& Text, char Separator, std::vector<AnsiString>& Out)
{
    // The separator ("," or "|") is looked for by character: "|" can be the second byte of a
    // character (ポ, －). The brackets are below 0x40 and never such a byte.
    Out.clear();
    const std::string_view sep(&Separator, 1);
    std::string_view rest = Text;
    // Each pass cuts one field off the front of rest; the loop ends when no separator remains.
    for (;;) {
        const size_t p = AnsiFind(rest, sep);
        if (p == std::string_view::npos) break;
        // Only the first "(" and the first ")" of what is left are considered.
        const size_t l = rest.find('('), r = rest.find(')');
        size_t end = p, next = p + 1;
        // A separator inside the first pair of parentheses (or behind a ")" that comes before
        // any "(") does not end the field: it runs through that ")" to the next separator.
        if (l != std::string_view::npos && r != std::string_view::npos && ((l < p && p < r) || r < l)) {
            // Example: in "a(b,c),d" the first ',' at 3 lies between "(" at 1 and ")" at 5, so the
            // field runs to the ',' at 6 and is "a(b,c)", leaving "d".
            end = AnsiFind(rest, sep, r + 1);
            next = end == std::string_view::npos ? rest.size() : end + 1;
        }
        // An empty field between two separators is kept: "a,,b" gives "a", "", "b".
        Out.push_back(Trim(rest.substr(0, end)));
        rest = rest.substr(std::min(next, rest.size()));
        // With no separator after the ")", the whole rest was taken as the last field.
        if (end == std::string_view::npos) return;
    }
    AnsiString last = Trim(rest);
    // A trailing empty field is dropped: "a," gives only "a".
    if (!last.empty()) Out.push_back(std::move(last));
}

// Joins the fields with Separator. With Quote set, a field that contains the separator is wrapped
// in quotes: {"a", "b,c"} gives a,"b,c".
AnsiString TKvsScript::JoinMenuFields(const std::vector<AnsiString>& Fields, char Separator, bool Quote)
{
    AnsiString out;
    for (size_t i = 0; i < Fields.size(); ++i) {
        if (i) out += Separator;
        const AnsiString& f = Fields[i];
        if (Quote && !f.empty() && AnsiFind(f, std::string_view(&Separator, 1)) != AnsiString::npos) out += "\"" + f + "\"";
        else out += f;
    }
    return out;
}

// "x->Y" names file x and section Y; a text without "->" is a section of CurrentFile.
void TKvsScript::ParseMenuTarget(const AnsiString& Text, const AnsiString& CurrentFile, AnsiString& File, AnsiString& Section)
{
    const size_t arrow = Text.find("->");
    if (arrow == AnsiString::npos) {
        File = CurrentFile;
        Section = Text;
    } else {
        File = Text.substr(0, arrow);
        Section = Text.substr(arrow + 2);
    }
}

// Loading ------------------------------------------------------------------------------------------

int TKvsScript::LoadMenuSection(std::vector<AnsiString>& Lines, const AnsiString& File, const AnsiString& Section)
{
    // Returns 1 with Lines holding the chosen block's body. Otherwise it returns -14 when the file
    // is unnamed, missing or unreadable, -10 when there is no section heading, -11 when there is
    // no usable #!START and -13 when there is no #!END; Lines is left empty on failure.
    Lines.clear();
    const AnsiString path = FScriptFolder + "/" + File;
    if (File.empty() || !FileExists(path)) return -14;
    AnsiString text;
    try {
        text = ReadWholeFile(path);
    } catch (const Exception&) {
        return -14;  // a file that cannot be read is no definition file
    }
    std::vector<AnsiString> lines = TextLines(text);
    text.clear();
    // The heading is compared with the section name in upper case, and SameTextDbcs decides the
    // match.
    const AnsiString head = "[" + AnsiUpperCase(Section) + "]";
    auto at = std::find_if(lines.begin(), lines.end(), [&](const AnsiString& l) { return kvs::SameTextDbcs(l, head); });
    if (at == lines.end()) return -10;
    lines.erase(lines.begin(), at + 1);
    // The section runs up to the next line starting with "["; everything before the heading, and
    // everything from that line on, is dropped.
    at = std::find_if(lines.begin(), lines.end(), [](const AnsiString& l) { return StartsWith(l, "["); });
    lines.erase(at, lines.end());
    auto start = [&lines](std::vector<AnsiString>::iterator From) {
        return std::find_if(From, lines.end(), [](const AnsiString& l) { return SameLine(l, "#!START"); });
    };
    // A block whose first line starts with "#&" carries a condition. If the condition holds, that
    // line is dropped and the block is used; if not, the search moves on to the next #!START. A
    // block with no "#&" line is taken as it stands.
    at = start(lines.begin());
    if (at == lines.end()) return -11;
    lines.erase(lines.begin(), at + 1);
    // The first block whose condition holds, or that has none.
    while (!lines.empty() && StartsWith(lines.front(), "#&")) {
        if (EvaluateCondition(lines.front().substr(2), false)) {
            lines.erase(lines.begin());
            break;
        }
        at = start(lines.begin());
        if (at == lines.end()) return -11;
        lines.erase(lines.begin(), at + 1);
    }
    // The block ends at the line that the check accepts as its end, in any letter case, so that
    // a block closed by "#!end" does not run on into the next one.
    at = std::find_if(lines.begin(), lines.end(), [](const AnsiString& l) { return SameLine(l, "#!END"); });
    if (at == lines.end()) return -13;
    // Lines from the end line on are dropped, so only the block's body remains.
    lines.erase(at, lines.end());
    Lines.swap(lines);
    return 1;
}

// Reads a "#!START_Kind:Name" … "#!END_Kind" block as "key=value" texts. Returns 1, or -52 when
// the file is unnamed, missing or unreadable, -50 when there is no start line and -51 when no end
// line follows it.
int TKvsScript::ReadMenuStructure(const AnsiString& File, const AnsiString& Kind, const AnsiString& Name,
                                  std::vector<AnsiString>& Out)
{
    Out.clear();
    const AnsiString path = FScriptFolder + "/" + File;
    if (File.empty() || !FileExists(path)) return -52;
    std::vector<AnsiString> lines;
    try {
        lines = TextLines(ReadWholeFile(path));
    } catch (const Exception&) {
        return -52;
    }
    const AnsiString head = "#!START_" + Kind + ":" + Name;
    auto at = std::find_if(lines.begin(), lines.end(), [&](const AnsiString& l) { return kvs::SameTextDbcs(l, head); });
    if (at == lines.end()) return -50;
    const AnsiString end = "#!END_" + Kind;
    // The end line must match exactly, letter case included, unlike the start line.
    auto stop = std::find_if(at + 1, lines.end(), [&](const AnsiString& l) { return l == end; });
    if (stop == lines.end()) return -51;
    for (auto l = at + 1; l != stop; ++l) {
        // Blank lines are skipped; a line without '=' becomes "=" followed by its untrimmed text.
        if (Trim(*l).empty()) continue;
        AnsiString key, value;
        const size_t eq = l->find('=');
        if (eq == AnsiString::npos) {
            value = *l;
        } else {
            key = Trim(std::string_view(*l).substr(0, eq));
            value = Trim(std::string_view(*l).substr(eq + 1));
        }
        // Every double quote is removed: ftcolor = "clRed" gives "ftcolor=clRed".
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        Out.push_back(key + "=" + value);
    }
    return 1;
}

// Building -----------------------------------------------------------------------------------------

void TKvsScript::StartMenuBuild()
{
    // Resets the counters MenuBuildStopped checks; this runs before each top-level build and
    // before each lazy submenu build.
    FMenuItems = 0;
    FMenuReports = 0;
    FMenuStopped = false;
}

bool TKvsScript::MenuBuildStopped(TMenuItem*, const AnsiString& Line)
{
    if (FMenuStopped) return true;
    // Once either the item count or the error-report count reaches its limit, one error is
    // reported, and the flag stops every later line of the same build.
    if (FMenuItems < MaxMenuItems && FMenuReports < MaxMenuReports) return false;
    FMenuStopped = true;
    ReportError("NULL", ekMenuErr, Line);
    return true;
}

TMenuItem* TKvsScript::NewMenuItem(TMenuItem* Parent, const AnsiString& Caption, int ImageIndex)
{
    auto* item = new TMenuItem(Parent);
    item->SetCaption(Caption);
    item->SetImageIndex(ImageIndex);
    Parent->Add(item);
    // Every item counts toward MaxMenuItems, separators and error items included.
    ++FMenuItems;
    return item;
}

AnsiString TKvsScript::CommandText(const std::vector<TScriptText>& Statements)
{
    AnsiString out;
    // For example, statements "A()" and "B()" give "A(),B()".
    for (size_t i = 0; i < Statements.size(); ++i) out += (i ? "," : "") + Statements[i].Text();
    return out;
}

// Returns the command's place in MenuCommands. Callers store its negation in the item's Tag, so a
// Tag of 0 or below names a command.
int TKvsScript::StoreMenuCommand(TMenuItem* Item, TMenuCommand Command)
{
    // Menus built again for every right click would otherwise keep every command they ever held.
    // A place is taken again only once its item is gone, so a live item's Tag keeps its command.
    // The places are looked through once a quarter as many commands as there are places have
    // been stored since the last look: a build of thousands of items does not look through all
    // the others for each one.
    FMenuCommandItems.resize(MenuCommands.size());
    ++FMenuCommandsStored;
    // Free places are looked for only when none is left over. For example, with 100 commands a
    // scan happens after 25 stores; with fewer than 64 commands, after 16.
    if (FFreeMenuCommands.empty() && FMenuCommandsStored >= std::max<size_t>(16, MenuCommands.size() / 4)) {
        FMenuCommandsStored = 0;
        // The scan runs from the end, so pop_back hands out the lowest free place first.
        for (size_t i = MenuCommands.size(); i-- > 0;)
            if (FMenuCommandItems[i] && !*FMenuCommandItems[i]) FFreeMenuCommands.push_back(i);
    }
    size_t place = MenuCommands.size();
    if (!FFreeMenuCommands.empty()) {
        place = FFreeMenuCommands.back();
        FFreeMenuCommands.pop_back();
    } else {
        // With no free place, the store grows by one at the end.
        MenuCommands.emplace_back();
        FMenuCommandItems.emplace_back();
    }
    MenuCommands[place] = std::move(Command);
    // The record follows Item, so a later scan can tell when the item is gone.
    FMenuCommandItems[place] = std::make_unique<TAlive>(Item);
    return static_cast<int>(place);
}

TMenuItem* TKvsScript::AddMenuSeparator(TMenuItem* Parent) { return NewMenuItem(Parent, "-", -1); }

TMenuItem* TKvsScript::AddCommandItem(TMenuItem* Parent, const AnsiString& Caption, const AnsiString& Command,
                                      int ImageIndex, bool Enabled)
{
    TMenuItem* item = NewMenuItem(Parent, Caption, ImageIndex);
    item->SetEnabled(Enabled);
    TMenuCommand c;
    c.Text = Command;
    // Splitting at ',' turns "A(),B()" into two lines that RunCommand runs in turn.
    SplitMenuFields(Command, ',', c.Lines);
    item->Tag = -StoreMenuCommand(item, std::move(c));
    item->OnClick = [this](TObject* Sender) { MenuCommandClick(Sender); };
    return item;
}

TMenuItem* TKvsScript::AddCallItem(TMenuItem* Parent, const AnsiString& Caption, const AnsiString& Function,
                                   std::vector<AnsiString> Args, int ImageIndex, bool Enabled)
{
    TMenuItem* item = NewMenuItem(Parent, Caption, ImageIndex);
    item->SetEnabled(Enabled);
    TMenuCommand c;
    // Text shows the call as written; Function and Args are what MenuCommandClick passes to
    // RunCall, so the arguments are never split again.
    c.Text = Function + "(" + JoinMenuFields(Args, ',', false) + ")";
    c.Function = Function;
    c.Args = std::move(Args);
    item->Tag = -StoreMenuCommand(item, std::move(c));
    item->OnClick = [this](TObject* Sender) { MenuCommandClick(Sender); };
    return item;
}

void TKvsScript::ClearMenu(TMenuItem* Item)
{
    if (Item) Item->Clear();
}

int TKvsScript::ReportMenuError(TMenuItem* Parent, int Code, const AnsiString&, const AnsiString& Text)
{
    // Results of 1 or more mean success and pass through unreported.
    if (Code >= 1) return Code;
    ++FMenuReports;
    ReportError("NULL", ErrorKindOf(Code), Text);
    // Codes -10 and -20, and calls with no parent, are reported but add no item to the menu.
    if (Code == -10 || Code == -20 || !Parent) return Code;
    // The error item is disabled and drawn from ErrorItemStyle through the owner-draw handlers.
    TMenuItem* item = NewMenuItem(Parent, "メニュー構築エラー(" + IntToText(Code) + ")\r\nスクリプトアシストにログ追加",
                                  ErrorItemImage);
    item->SetHint(ErrorItemStyle);
    item->SetEnabled(false);
    item->OnMeasureItem = [this](TObject* S, TCanvas* C, int& W, int& H) { MenuMeasureItem(S, C, W, H); };
    item->OnDrawItem = [this](TObject* S, TCanvas* C, const TRect& R, bool Sel) { MenuDrawItem(S, C, R, Sel); };
    return Code;
}

TPopupMenu* TKvsScript::PopupMenu()
{
    // The popup is created once and reused; its images are set to SmallImages on every call.
    if (!FPopupMenu) {
        // Access keys are the captions' own "&" marks, none made up.
        FPopupMenu = std::make_unique<TPopupMenu>(nullptr);
        FPopupMenu->SetAutoHotkeys(maManual);
    }
    FPopupMenu->SetImages(SmallImages);
    return FPopupMenu.get();
}

void TKvsScript::CreateMenu(TComponent* Component, const AnsiString& File, const AnsiString& Section)
{
    // The popup's items are cleared on every build, whichever component is the target.
    ClearMenu(PopupMenu()->Items());
    // MenuInitFull chooses between building every submenu now and building each one when it is
    // clicked.
    MenuInfo.MenuInitFull = ReadSettingInt("KVS", "MenuInitFull", 0) != 0;
    StartMenuBuild();
    // The component's type picks the menu to fill; any other component gets the shared popup,
    // which is shown at once.
    if (auto* main = dynamic_cast<TMainMenu*>(Component)) {
        BuildMenuSection(main->Items(), File, Section, 0, 1);
    } else if (auto* item = dynamic_cast<TMenuItem*>(Component)) {
        BuildMenuSection(item, File, Section, 0, 1);
    } else if (auto* popup = dynamic_cast<TPopupMenu*>(Component)) {
        BuildMenuSection(popup->Items(), File, Section, 0, 1);
    } else {
        BuildMenuSection(FPopupMenu->Items(), File, Section, 0, 1);
        ShowMenuAt(Component);
    }
}

void TKvsScript::ShowMenuAt(TComponent* Component)
{
    // Without a mouse object, the menu opens at 0,0.
    TPoint at = Mouse ? Mouse->CursorPos() : TPoint{0, 0};
    if (auto* editor = dynamic_cast<TEditor*>(Component)) {
        editor->SetPopupMenu(FPopupMenu.get());
        CaretInfo caret;
        ReadCaretContext(editor, caret);
        TPoint pos{0, 0};
        // Inside a tag or style block the menu opens 20 pixels left of the caret and the font size
        // plus 5 pixels below it; otherwise it opens 12 pixels above the mouse.
        if ((caret.InTag || caret.InCss) && GetCaretPos(pos)) {
            // Under the caret, as the main window places its dialogs.
            const TPoint p = editor->ClientToScreen(pos);
            at = {p.x - 20, p.y + editor->Font()->Size() + 5};
        } else {
            at.y -= 12;
        }
    }
    FPopupMenu->Popup(at.x, at.y);
}

void TKvsScript::BuildMenuSection(TMenuItem* Parent, const AnsiString& File, const AnsiString& Section, int Index, int Depth)
{
    // The guard covers the whole load and build, so sections added from inside this one count as
    // deeper nesting.
    TNestingGuard guard(FMenuNesting);
    std::vector<AnsiString> lines;
    const int code = LoadMenuSection(lines, File, Section);
    // A failed load is reported and leaves Parent unchanged, apart from any error item.
    ReportMenuError(Parent, code, File, Section);
    if (code == 1) BuildMenuLevel(File, Section, Parent, lines, Index, Depth);
}

// Builds the items of one level from Lines[Index] on, where Depth is the number of leading '#' the
// level's lines carry. Returns the index of the last line it consumed, so the caller's loop
// resumes after that line.
int TKvsScript::BuildMenuLevel(const AnsiString& File, const AnsiString& Section, TMenuItem* Parent,
                               const std::vector<AnsiString>& Lines, int Index, int Depth)
{
    const int count = static_cast<int>(Lines.size());
    std::vector<AnsiString> fields, shown;
    for (int i = std::max(Index, 0); i < count; ++i) {
        const AnsiString& raw = Lines[static_cast<size_t>(i)];
        // Returning count - 1 ends every enclosing level as well.
        if (MenuBuildStopped(Parent, raw)) return count - 1;
        if (Trim(raw).empty()) {
            ReportMenuError(Parent, -20, File, raw);
            continue;
        }
        // The line is cut into fields, and its structure (levels, separators, control functions,
        // options, the caption's picture) read, from the text as written. Values go in after
        // that, as data: a caption's text, an option's argument, a command's arguments.
        SplitMenuFields(raw, ',', fields);
        shown.clear();
        for (const AnsiString& f : fields) shown.push_back(Expand(f, true).Text());
        const AnsiString line = JoinMenuFields(shown, ',', false);
        // A line whose fields all expand to nothing is reported and skipped.
        if (std::all_of(shown.begin(), shown.end(), [](const AnsiString& f) { return f.empty(); })) {
            ReportMenuError(Parent, -21, File, line);
            continue;
        }
        const AnsiString& head = fields.front();
        // Without MenuInitFull, deeper lines are skipped here; SubMenuClick reads them again when
        // their parent item is opened.
        if (!MenuInfo.MenuInitFull && BeginsWithHashes(head, Depth + 1)) continue;  // a submenu's line
        // For example, at Depth 2 a line "#Next" has only one '#', so this level returns i - 1 and
        // the level above reads that line next.
        if (!BeginsWithHashes(head, Depth)) return i - 1;                          // the level ends
        const size_t at = static_cast<size_t>(Depth - 1);
        // The marker must follow exactly Depth - 1 hashes: at Depth 2, "##!" is a reserved word
        // and "##=AddMenu(...)" is a function.
        if (head.find("#!") == at) {
            ReportMenuError(Parent, RunReservedWord(Parent, fields, Depth), File, line);
            continue;
        }
        if (head.find("#=") == at) {
            ReportMenuError(Parent, RunMenuFunction(File, Parent, fields, Depth), File, line);
            continue;
        }
        // An item: caption after the head's last "#" up to its "?", the picture after the last "?".
        const TScriptText headText = Expand(head, true);
        // Example: "#Save?12" gives caption "Save" and image 12. The caption stops at the first
        // '?', while the picture is read from at most three characters after the last '?'; a
        // picture that is no number gives -1.
        TScriptText caption = headText.Sub(headText.RFind('#') + 1);
        int image = -1;
        if (const size_t q = caption.Find('?'); q != AnsiString::npos) {
            image = StrToIntDef(caption.Sub(caption.RFind('?') + 1, 3).Text(), -1);
            caption = caption.Sub(0, q);
        }
        TMenuItem* item = NewMenuItem(Parent, caption.Text(), image);
        std::vector<AnsiString> rest(fields.begin() + 1, fields.end());
        // An item with no fields after its caption gets no command.
        if (rest.empty()) continue;
        // A second field of "*" makes the item a submenu, and the fields after it are options
        // only.
        if (rest.front() == "*") {
            rest.erase(rest.begin());
            ApplyMenuOptions(item, File, rest);
            if (MenuInfo.MenuInitFull) {
                // When nesting is too deep, the error item goes into the item itself, and every
                // following line with Depth + 1 or more hashes is skipped.
                if (FMenuNesting >= MaxMenuNesting) {
                    ReportMenuError(item, -33, File, line);
                    while (i + 1 < count && StartsWith(Lines[static_cast<size_t>(i) + 1], AnsiString(static_cast<size_t>(Depth) + 1, '#'))) ++i;
                    continue;
                }
                TNestingGuard guard(FMenuNesting);
                // The child level starts on the next line, and its return value moves i past the
                // lines it consumed.
                i = BuildMenuLevel(File, Section, item, Lines, i + 1, Depth + 1);
            } else {
                TMenuCommand c;
                c.File = File;
                c.Section = Section;
                // Index and Depth tell SubMenuClick where in the section the children start and at
                // which level.
                c.Index = i + 1;
                c.Depth = Depth + 1;
                c.Text = JoinMenuFields({File, Section, IntToText(c.Index), IntToText(c.Depth)}, ',', false);
                item->Tag = -StoreMenuCommand(item, std::move(c));
                item->OnClick = [this](TObject* Sender) { SubMenuClick(Sender); };
                // A hidden child makes the item a submenu until it opens and is filled.
                NewMenuItem(item, AnsiString(), -1)->SetVisible(false);
            }
            continue;
        }
        // Options are removed from rest; what remains are the command's statements.
        ApplyMenuOptions(item, File, rest);
        TMenuCommand c;
        // Each statement is expanded here as a script text, and RunSubstituted receives these at
        // click time.
        for (const AnsiString& f : rest) c.Statements.push_back(Expand(f));
        c.Text = CommandText(c.Statements);
        item->Tag = -StoreMenuCommand(item, std::move(c));
        item->OnClick = [this](TObject* Sender) { MenuCommandClick(Sender); };
    }
    return count - 1;
}

int TKvsScript::RunReservedWord(TMenuItem* Parent, const std::vector<AnsiString>& Fields, int Depth)
{
    const AnsiString& head = Fields.front();
    // Only a head that is exactly "#!" after its Depth - 1 hashes is accepted, and it adds a
    // separator; anything else, such as "#!X", gives -40.
    if (head.size() < static_cast<size_t>(Depth - 1) || head.substr(static_cast<size_t>(Depth - 1)) != "#!") return -40;
    AddMenuSeparator(Parent);
    return 1;
}

int TKvsScript::RunMenuFunction(const AnsiString& File, TMenuItem* Parent, const std::vector<AnsiString>& Fields, int Depth)
{
    const AnsiString& head = Fields.front();
    // Gives -30 when the head has no "(" or no ")".
    const size_t open = head.find('('), close = head.rfind(')');
    if (open == AnsiString::npos || close == AnsiString::npos) return -30;
    // The function and its arguments are read as written; a target or list name goes in as a
    // value, a condition is substituted as it is evaluated.
    std::vector<AnsiString> args;
    // Arguments are split at '|' between the first "(" and the last ")"; "()" gives none.
    if (close > open) SplitMenuFields(head.substr(open + 1, close - open - 1), '|', args);
    const size_t at = static_cast<size_t>(Depth - 1);
    // Function names are matched as a prefix, starting from the head's first character after the
    // Depth - 1 hashes.
    auto named = [&](const char* Name) { return head.compare(at, std::char_traits<char>::length(Name), Name) == 0; };
    auto build = [&](const AnsiString& Written) {
        const AnsiString target = Expand(Written, true).Text();
        // What such a target should add is not said; it adds nothing.
        if (StartsWith(target, "#")) return 1;
        // Adding a section beyond MaxMenuNesting gives -33 and adds nothing.
        if (FMenuNesting >= MaxMenuNesting) return -33;
        AnsiString file, section;
        ParseMenuTarget(target, File, file, section);
        // The target section is built into the same Parent from its first line at level 1, so its
        // items join this level.
        BuildMenuSection(Parent, file, section, 0, 1);
        return 1;
    };
    if (named("#=DefaultMenu")) {
        // -33 when no list name is given.
        if (args.empty()) return -33;
        int code = 1;
        AppendDefaultList(Parent, Expand(args.front(), true).Text(), code);
        return code;
    }
    // Checked before "#=AddMenu", which is a prefix of this name and would otherwise take its
    // lines.
    if (named("#=AddMenuIf")) {
        if (args.empty()) return -33;
        // When the condition holds, the second argument is built, or -33 is returned if it is
        // missing. When it fails, a third argument is built if present; otherwise nothing is added
        // and the line succeeds.
        if (EvaluateCondition(args.front(), false)) return args.size() < 2 ? -33 : build(args[1]);
        return args.size() == 3 ? build(args[2]) : 1;
    }
    if (named("#=AddMenu")) return args.empty() ? -33 : build(args.front());
    return -31;
}

// Code keeps its value on success and becomes -32 for a name no branch knows. The main window's
// lists go through Services.AppendList; a missing service or a false result is reported as a
// method not found, but Code stays as it was.
void TKvsScript::AppendDefaultList(TMenuItem* Parent, const AnsiString& Name, int& Code)
{
    if (Name == "EDIT_TAG") {
        BuildEditTagMenu(Parent);
    } else if (Name == "LIST_USERTAG") {
        BuildUserTagMenu(Parent, FProgramFolder + "/UserTag");
    } else if (BuildPalette(Parent, Name)) {
    } else if (Name == "LIST_TAGLOG" || Name == "LIST_TEMPLATE" || Name == "LIST_RELATIVES" || Name == "LIST_BROWSER" ||
               Name == "LIST_FILELOG" || Name == "HP_SPECIALWORD") {
        // The main window's own lists.
        if (!Services.AppendList || !Services.AppendList(Name, Parent)) ReportError(Name, ekMthdNotFound, "DefaultMenu(" + Name + ")");
    } else {
        Code = -32;
    }
}

// Takes the recognised option fields out of Fields and applies them to Item; the fields it does
// not know stay behind, in order, as the command.
void TKvsScript::ApplyMenuOptions(TMenuItem* Item, const AnsiString& File, std::vector<AnsiString>& Fields)
{
    // Option names and the shape of their arguments are read as written; the arguments' values
    // go in afterwards, as they stand.
    auto written = [](const AnsiString& Field, bool Unquote) {
        // Takes the text between the field's brackets; with Unquote set, every '"' is removed.
        AnsiString a = TextInBrackets(Field, "(", ")");
        if (Unquote) a.erase(std::remove(a.begin(), a.end(), '"'), a.end());  // '"' is below 0x40
        return a;
    };
    auto argument = [&](const AnsiString& Field, bool Unquote) { return Expand(written(Field, Unquote), true).Text(); };
    std::vector<AnsiString> rest;
    for (const AnsiString& f : Fields) {
        // Options are matched by the prefix of the field as written.
        if (StartsWith(f, "MenuOwnerDraw")) {
            Item->OnMeasureItem = [this](TObject* S, TCanvas* C, int& W, int& H) { MenuMeasureItem(S, C, W, H); };
            Item->OnDrawItem = [this](TObject* S, TCanvas* C, const TRect& R, bool Sel) { MenuDrawItem(S, C, R, Sel); };
            AnsiString file, name;
            // The argument names the structure as "file->name" or as a name in File. Its pairs are
            // appended to the hint as "key=value," for the owner-draw handlers to read.
            ParseMenuTarget(argument(f, false), File, file, name);
            std::vector<AnsiString> pairs;
            const int code = ReadMenuStructure(file, "OWNERDRAW", name, pairs);
            // A failure is reported as an item inside Item, and the hint is still extended with
            // whatever pairs were read.
            if (code != 1) ReportMenuError(Item, code, file, f);
            AnsiString style = Item->Hint();
            for (const AnsiString& p : pairs) style += p + ",";
            Item->SetHint(style);
        } else if (StartsWith(f, "MenuDisabled")) {
            Item->SetEnabled(false);
        } else if (StartsWith(f, "MenuBreak")) {
            Item->SetBreak(mbBreak);
        } else if (StartsWith(f, "MenuBarBreak")) {
            Item->SetBreak(mbBarBreak);
        } else if (StartsWith(f, "MenuColorList")) {
            // "CSS,name" builds a CssAttr list for name. A value without a comma builds a TagAttr
            // list for the whole value, and one with another word before the comma builds a
            // TagAttr list for the part after it.
            const AnsiString a = written(f, true);
            const size_t comma = a.find(',');  // ',' is below 0x40
            const bool css = comma != AnsiString::npos && a.substr(0, comma) == "CSS";
            BuildColorList(Item, css, Expand(Trim(comma == AnsiString::npos ? a : a.substr(comma + 1)), true).Text());
        } else if (StartsWith(f, "MenuTargetList")) {
            BuildTargetList(Item, Expand(Trim(written(f, true)), true).Text());
        } else {
            rest.push_back(f);
        }
    }
    Fields.swap(rest);
}

// Runners ------------------------------------------------------------------------------------------

void TKvsScript::MenuCommandClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    // Tags above 0, and places past the end of the store, name no command.
    if (!item || item->Tag > 0 || static_cast<size_t>(-item->Tag) >= MenuCommands.size()) return;
    const TMenuCommand command = MenuCommands[static_cast<size_t>(-item->Tag)];  // running may add more
    // A function call comes first, then expanded statements, then plain command lines; a command
    // with none of these does nothing.
    if (!command.Function.empty()) RunCall(command.Function, command.Args);
    else if (!command.Statements.empty()) RunSubstituted(command.Statements);
    else if (!command.Lines.empty()) RunCommand(command.Lines);
}

void TKvsScript::SubMenuClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    item->OnClick = nullptr;  // built once
    // Hides the placeholder child added by BuildMenuLevel.
    if (item->Count() > 0) item->Items(0)->SetVisible(false);
    if (item->Tag > 0 || static_cast<size_t>(-item->Tag) >= MenuCommands.size()) return;
    const TMenuCommand entry = MenuCommands[static_cast<size_t>(-item->Tag)];
    // Each lazy build gets fresh item and error counters.
    StartMenuBuild();
    // The whole section is loaded again, and the level is read from the stored line index and
    // depth.
    BuildMenuSection(item, entry.File, entry.Section, entry.Index, entry.Depth);
}

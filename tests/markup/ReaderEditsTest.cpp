// The markup reader on an editor's text after the edits the program makes: a reading with the editor's key against a fresh reading of the same text and its reading from the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "files/Tsearch.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "markup/PageWriter.h"
#include "markup/PlaceReadings.h"
#include "support/TestSupport.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/SendInput.h"

namespace htmltext {
// Failures name what a reading found.
inline void PrintTo(TMarkup M, std::ostream* Out)
{
    *Out << (M == TMarkup::None ? "None" : M == TMarkup::Tag ? "Tag" : M == TMarkup::Comment ? "Comment" : "Written");
}
}  // namespace htmltext

using namespace markupcheck;

namespace {

// The bytes each way of the caret that the commands at the caret and the style tools read.
constexpr int kReach = 1000;

std::string Repeated(const std::string& S, int N)
{
    std::string r;
    for (int i = 0; i < N; ++i) r += S;
    return r;
}

// At moved into Text and back to the start of the character it falls in.
int CharStart(const std::string& Text, int At)
{
    At = std::clamp(At, 0, static_cast<int>(Text.size()));
    if (At == 0) return 0;
    int start = 0;
    for (size_t i = 0; i < static_cast<size_t>(At); i += htmltext::CharLen(Text, i)) start = static_cast<int>(i);
    size_t i = static_cast<size_t>(start);
    return i + htmltext::CharLen(Text, i) <= static_cast<size_t>(At) ? At : start;
}

// The main window's kind of editor, shown and focused, driven as the user drives it: keys, the
// mouse, and the calls its menu commands make.
class TEditorHost {
public:
    TEditorHost()
    {
        EnsureApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 480, 380);
        Editor = NewObject<TEditorEx>(form.get());
        Editor->SetBounds(0, 0, 420, 320);
        Editor->Font()->SetName("ＭＳ ゴシック");
        Editor->Font()->SetHeight(-16);
        Editor->SetParent(form.get());
        form->Show();
        Editor->SetFocus();
        Editor->Update();
    }
    ~TEditorHost() { DragLoopHandler = nullptr; }
    TEditorHost(const TEditorHost&) = delete;
    TEditorHost& operator=(const TEditorHost&) = delete;

    std::string Text() const { return editsel::RangeOf(Editor)(0, Editor->ListStore()->TextLength()); }

    // Each character as the key that types it: "\r" Return, "\b" Backspace, "\x7F" Delete, a
    // double-byte character one key of the input method.
    void Type(const std::string& Keys)
    {
        for (size_t i = 0; i < Keys.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(Keys[i]);
            if (IsLeadByte(c) && i + 1 < Keys.size()) {
                SimulateKeyStroke(Editor, 0xE5, 0, Keys.substr(i, 2));
                ++i;
            } else if (c == '\r') {
                SimulateKeyStroke(Editor, VK_RETURN, 0, "\r");
            } else if (c == '\b') {
                SimulateKeyStroke(Editor, VK_BACK, 0, "\b");
            } else if (c == 0x7F) {
                SimulateKeyStroke(Editor, VK_DELETE, 0);
            } else if (c == ' ') {
                SimulateKeyStroke(Editor, VK_SPACE, 0, " ");
            } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                SimulateKeyStroke(Editor, c >= 'a' ? c - 'a' + 'A' : c, 0, std::string(1, static_cast<char>(c)));
            } else if (c >= 'A' && c <= 'Z') {
                SimulateKeyStroke(Editor, c, ssShift, std::string(1, static_cast<char>(c)));
            } else {
                SimulateKeyStroke(Editor, 0xBA, 0, std::string(1, static_cast<char>(c)));  // a punctuation key
            }
        }
    }

    // Moves the selection of Length bytes from At to the place To as the user drags it with the
    // mouse: pressed on its first character, dropped on To, both on the screen. Where the two do
    // not show together, the editor's drop is made without the pointer.
    void Drag(int At, int Length, int To)
    {
        Editor->SetSelection(At, Length);
        int row = 0, col = 0, dropRow = 0, dropCol = 0;
        RowCol(At, row, col);
        RowCol(To, dropRow, dropCol);
        const int rows = std::max(Editor->RowCount() - 1, 1), cols = std::max(Editor->ColCount() - 1, 1);
        const int left = std::max(std::min(col, dropCol) - 2, 0);
        if (std::abs(dropRow - row) >= rows || std::max(col, dropCol) - left >= cols || !Editor->Selected()) {
            if (Editor->Selected()) Editor->MoveSelection(dropRow, dropCol);
            return;
        }
        Editor->SetTopCol(left);
        Editor->SetTopRow(std::min(row, dropRow));
        bool dragged = false;
        const TSimulatedDragData own = [] {
            TSimulatedDragData d;
            d.ThisDrag = true;
            return d;
        }();
        DragLoopHandler = [&](TWinControl*, int) {
            dragged = true;
            SimulateDragEnter(Editor, own, ssLeft, X(col), Y(row));
            SimulateDragMove(Editor, own, ssLeft, X(dropCol), Y(dropRow));
            return SimulateDrop(Editor, own, ssLeft, X(dropCol), Y(dropRow));
        };
        SimulateMouse(Editor, WM_LBUTTONDOWN, ssLeft, X(col), Y(row));
        DragLoopHandler = nullptr;
        if (!dragged) SimulateMouse(Editor, WM_LBUTTONUP, 0, X(col), Y(row));
    }

    TEditorEx* Editor = nullptr;  // owned by the form

private:
    std::unique_ptr<TForm> form;

    void RowCol(int Offset, int& Row, int& Col) const
    {
        int byte = 0;
        Editor->OffsetToRowByte(Offset, Row, byte);
        Row = std::clamp(Row, 0, std::max(Editor->ListCount() - 1, 0));
        const AnsiString s = Editor->ListString(Row);
        Col = Editor->ExpandTabLength(std::string_view(s).substr(0, std::min(static_cast<size_t>(byte), s.size())));
    }
    int X(int Col) const { return Editor->LeftMargin() + (Col - Editor->TopCol()) * Editor->ColWidth() + 1; }
    int Y(int Row) const { return Editor->TopMargin() + (Row - Editor->TopRow()) * Editor->GetRowHeight() + 2; }
};

// One step of a session: an edit the program makes, or the readings at a place.
enum class TStepKind { Read, Type, Paste, Undo, Redo, ReplaceAll, Indent, Drag, Load };
struct TStep {
    TStepKind Kind = TStepKind::Read;
    int At = 0, Length = 0, To = 0;  // the caret or the selection, and a place after it (read to, dropped on)
    std::string Text, With;          // keys typed, text pasted or loaded, text found; its replacement, or the one reading made
    int How = 0;                     // the key or loop that does it, how many times
};

std::string Describe(const TStep& S, bool Whole = false)
{
    const auto text = [&](const std::string& T) {
        return Whole || T.size() <= 2000 ? Escaped(T) : Bytes(T, 0, static_cast<int>(T.size()) - 1) + " (" + std::to_string(T.size()) + " bytes)";
    };
    const std::string at = std::to_string(S.At);
    switch (S.Kind) {
    case TStepKind::Read:
        return S.With.empty() ? "read at " + at + " (the tags of a selection to " + std::to_string(S.To) + ")"
                              : "read " + S.With + " at " + at + (S.With == "ForEachMarkup" ? " to " + std::to_string(S.To) : "");
    case TStepKind::Type: return "type " + text(S.Text) + " at " + at;
    case TStepKind::Paste: return "paste " + text(S.Text) + " over " + std::to_string(S.Length) + " bytes at " + at;
    case TStepKind::Undo: return "undo " + std::to_string(S.How) + " times";
    case TStepKind::Redo: return "redo " + std::to_string(S.How) + " times";
    case TStepKind::ReplaceAll:
        return "replace all " + Escaped(S.Text) + " by " + Escaped(S.With) + (S.How == 0 ? " at once" : " hit by hit");
    case TStepKind::Indent: return std::string(S.How ? "unindent" : "indent") + " the lines of " + std::to_string(S.Length) + " bytes at " + at;
    case TStepKind::Drag: return "drag " + std::to_string(S.Length) + " bytes at " + at + " to " + std::to_string(S.To);
    case TStepKind::Load: return std::string(S.How ? "load the file " : "set the text ") + text(S.Text);
    }
    return "";
}

// A reading that differed at a place: which reading, and what it gave with the editor's key and on
// a fresh copy of the editor's text (empty where it gave what the reading from the top gives).
struct TReadingDifference {
    std::string Reading, Keyed, Fresh;
    std::vector<std::string> All;  // the kinds of every reading that differed at the place
    explicit operator bool() const { return !Reading.empty(); }
    // Which readings differ: with the key only, or on a fresh copy too.
    std::string Kind() const
    {
        return Reading + (Fresh.empty()   ? " with the editor's key only"
                          : Keyed.empty() ? " on a fresh copy only"
                                          : " with the key and on a fresh copy");
    }
    std::string Detail() const
    {
        return Kind() + ": " + (Keyed.empty() ? "" : "with the key " + Keyed) + (Keyed.empty() || Fresh.empty() ? "" : "; ") +
               (Fresh.empty() ? "" : "fresh " + Fresh);
    }
};

// An editor through a list of steps: each edit as the program makes it, and at each reading the
// readings with the editor's key and on a fresh copy of its text, each against the reading of
// that text from its top.
class TSession {
public:
    TSession() : search(nullptr, host.Editor) {}

    std::string Text() const { return host.Text(); }
    TEditorEx* Editor() const { return host.Editor; }

    // What the readings of a reading step give otherwise than the reading from the top; nothing for an edit.
    TReadingDifference Do(const TStep& S)
    {
        TEditorEx* e = host.Editor;
        const std::string text = Text();
        const int at = CharStart(text, S.At);
        const int length = CharStart(text, at + std::max(S.Length, 0)) - at;
        switch (S.Kind) {
        case TStepKind::Read: return Read(at, std::max(at, CharStart(text, S.To)), S.With);
        case TStepKind::Type:
            e->SetSelStart(at);
            host.Type(S.Text);
            break;
        case TStepKind::Paste:
            Clipboard()->SetAsText(S.Text);
            e->SetSelection(at, length);
            e->PasteFromClipboard();
            break;
        case TStepKind::Undo:
            for (int i = 0; i < S.How && e->CanUndo(); ++i) e->Undo();
            break;
        case TStepKind::Redo:
            for (int i = 0; i < S.How && e->CanRedo(); ++i) e->Redo();
            break;
        case TStepKind::ReplaceAll:
            // As the replace dialog starts a run it chose: from the top, without asking.
            e->SetSelStart(0);
            search.Option = TSearch::TOption();
            search.Option.FindText = S.Text;
            search.Option.ReplaceText = S.With;
            search.Option.MatchCase = true;
            search.Option.Replace = true;
            search.Option.ReplaceAll = true;
            search.Option.Confirm = false;
            search.Option.Busy = true;
            search.RunReplace(true, S.How == 0);
            search.Option.Busy = false;
            break;
        case TStepKind::Indent:
            // Tab and Shift+Tab with a selection, as the main window takes them.
            e->SetSelection(at, length);
            if (!e->Selected()) break;
            if (S.How) e->SelTabUnIndent();
            else e->SelTabIndent();
            break;
        case TStepKind::Drag:
            if (length > 0) host.Drag(at, length, CharStart(text, S.To));
            break;
        case TStepKind::Load:
            if (S.How) {
                dir.Write("page.htm", S.Text);
                e->Lines()->LoadFromFile(dir.File("page.htm"));
            } else {
                e->Lines()->SetTextStr(S.Text);
            }
            break;
        }
        return {};
    }

private:
    TEditorHost host;
    TSearch search;
    TempDir dir;
    TMessageBoxRecorder boxes;  // a replace run that finds nothing may say so

    TReadingDifference Read(int At, int To, const std::string& Only)
    {
        const std::string text = Text();
        const TWholeReading whole(text);
        std::map<std::string, std::pair<std::string, std::string>> found;  // by reading: with the key, fresh
        const auto all = [&](const char* Reading) { return Only.empty() || Only == Reading; };
        for (const bool keyed : {true, false}) {
            const htmltext::TTextRange range = keyed ? editsel::RangeOf(host.Editor) : htmltext::StringRange(text);
            const htmltext::TTextKey key = keyed ? editsel::KeyOf(host.Editor) : htmltext::TTextKey();
            CompareReadingsAt(text, whole, range, key, At, To, kReach, all, [&](const std::string& Reading, const std::string& Detail) {
                (keyed ? found[Reading].first : found[Reading].second) = Detail;
            });
        }
        if (found.empty()) return {};
        TReadingDifference d{found.begin()->first, found.begin()->second.first, found.begin()->second.second, {}};
        // A reading that differs with the key alone tells most: what was kept was not dropped.
        for (const auto& [reading, details] : found)
            if (details.second.empty() && !d.Fresh.empty()) d = {reading, details.first, "", {}};
        for (const auto& [reading, details] : found)
            d.All.push_back(TReadingDifference{reading, details.first, details.second, {}}.Kind());
        return d;
    }
};

// The first reading of Steps that differs, and the number of its step.
struct TRun {
    TReadingDifference First;
    size_t Step = 0;
};
TRun Replay(const std::vector<TStep>& Steps)
{
    TSession s;
    for (size_t i = 0; i < Steps.size(); ++i)
        if (TReadingDifference d = s.Do(Steps[i])) return {d, i};
    return {};
}

// Pieces with raw-text elements whose start tags the reader must read whole before it knows where
// their text begins: an open quote, a value longer than the reach, a tag over several lines, a
// value that holds the element's end tag.
std::string RawTextPiece(std::mt19937& Random)
{
    const char* const elements[] = {"script", "style", "textarea", "title"};
    const std::string e = elements[Random() % 4];
    const std::string text = "x<b>y</b>z";
    switch (Random() % 7) {
    case 0: return "<" + e + " a=\">" + text + "</" + e + ">";
    case 1: return "<" + e + " a='>" + text + "</" + e + ">";
    case 2: return "<" + e + " title=\"a>b</" + e + ">c" + std::string(1100, 'y') + "\">" + text + "</" + e + ">";
    case 3: return "<" + e + " a=1\r\nb=2\r\n  c=\"3\"\r\nd=4>" + text + "\r\n</" + e + ">";
    case 4: return "<" + e + " title=\"</" + e + ">\"\r\n class=x>" + text + "</" + e + ">";
    case 5: return "<" + e + " a=" + std::string(1100, 'y') + ">" + text + "</" + e + ">";
    default: return "<" + e + " a=\"" + std::string(4100, 'a') + "</" + e + "/" + std::string(1100, 'a') + "\">" + text + "</" + e + ">";
    }
}

// Lines of plain markup without a quote or a raw-text element: one typed or pasted among them may
// be the partner that an open quote above them waited for.
std::string QuietLines(std::mt19937& Random)
{
    const char* const lines[] = {"<p>z</p>", "<i>it</i>", "<b>x</b> and <em>y</em>", "text without markup", "<div>", "</div>",
                                 "<br>", "<!-- note -->", "<h2>a &amp; b</h2>", "a > b", ""};
    std::string page;
    for (int n = 40 + static_cast<int>(Random() % 100); n-- > 0;)
        page += std::string(lines[Random() % std::size(lines)]) + "\r\n";
    return page;
}

// The page of a seed: a generated page, or plain lines below the start tag of a raw-text element
// with an open quote, with a few raw-text pieces put where its text runs begin.
std::string PageOf(uint32_t Seed)
{
    std::mt19937 random(Seed * 7919u);
    const char* const elements[] = {"script", "style", "textarea", "title"};
    const std::string e = elements[random() % 4];
    std::string page = Seed % 2 ? TPageWriter(Seed, Seed % 5 == 0).Page()
                                : "<" + e + " a=\">x</" + e + ">\r\n\r\n" + QuietLines(random);
    for (int n = Seed % 2 ? 1 + static_cast<int>(random() % 3) : static_cast<int>(random() % 2); n-- > 0;) {
        std::vector<int> runs;
        for (const TPiece& p : ReadWithReader(page))
            if (p.Kind == TMarkup::None) runs.push_back(p.Open);
        const std::string piece = RawTextPiece(random);
        const size_t at = runs.empty() ? page.size() : static_cast<size_t>(runs[random() % runs.size()]);
        page.insert(at, piece + (random() % 2 ? "\r\n" : ""));
    }
    return page;
}

// Writes the steps of a session as they are made, each on the text as it stands.
class TStepWriter {
public:
    TStepWriter(uint32_t Seed, TSession& Session) : random(Seed), session(Session) { burst = 10 + static_cast<int>(random() % 40); }

    TStep Next()
    {
        const TStep s = Write();
        if (s.Kind == TStepKind::Read) Noted(s.At);
        return s;
    }
    // A place read: it may be read again after the edits.
    void Noted(int At) { read.push_back(At); }

private:
    TStep Write()
    {
        if (!pending.empty()) {
            TStep s = pending.front();
            pending.erase(pending.begin());
            return s;
        }
        const std::string text = session.Text();
        const int size = static_cast<int>(text.size());
        const auto place = [&] { return CharStart(text, static_cast<int>(random() % static_cast<unsigned>(size + 1))); };
        if (++steps == burst) {
            // More edits between two readings than the editor tells apart, then a reading at the last.
            for (int n = 33 + static_cast<int>(random() % 12); n-- > 0;) {
                TStep k;
                k.Kind = TStepKind::Type;
                k.At = place();
                k.Text = std::string(1, "\"'<>-!x\r"[random() % 8]);
                pending.push_back(k);
            }
            TStep read;
            read.At = pending.back().At + 1;
            read.To = read.At + static_cast<int>(random() % 2000);
            pending.push_back(read);
            return Write();
        }
        TStep s;
        const unsigned r = random() % 100;
        if (r < 30) {
            // The caret, the last edit, where an earlier reading was (what it kept is asked again) or
            // any place; the tags of a selection to a place up to 3000 bytes on.
            const unsigned where = random() % 4;
            s.At = where == 0 ? session.Editor()->SelStart()
                   : where == 1 ? lastEdit
                   : where == 2 ? read[random() % read.size()] + static_cast<int>(random() % 3)
                                : place();
            s.To = s.At + 1 + static_cast<int>(random() % 3000);
            return s;
        }
        if (r < 55) {
            const char* const keys[] = {"\"", "'", "<", ">", "-", "!", "<!--", "-->", "\r", "</script>", "<script>", "<style>",
                                        "</title>", "<textarea>", "=\"", "x", " ", "\b", "\x7F", "<b>", "a='", "ソ", "--!>", "\"\r"};
            s.Kind = TStepKind::Type;
            s.At = place();
            s.Text = keys[random() % std::size(keys)];
        } else if (r < 62) {
            // Many lines: a piece of another page, or raw-text pieces.
            s.Kind = TStepKind::Paste;
            s.At = place();
            s.Length = random() % 3 ? 0 : static_cast<int>(random() % 200);
            if (random() % 2) {
                const std::string other = PageOf(random() % 100000 + 1000);
                const size_t from = random() % other.size();
                s.Text = other.substr(from, 200 + random() % 1500);
            } else {
                for (int n = 2 + static_cast<int>(random() % 4); n-- > 0;) s.Text += RawTextPiece(random) + "\r\n";
            }
        } else if (r < 69) {
            s.Kind = TStepKind::Undo;
            s.How = 1 + static_cast<int>(random() % 3);
        } else if (r < 73) {
            s.Kind = TStepKind::Redo;
            s.How = 1 + static_cast<int>(random() % 2);
        } else if (r < 78) {
            const std::pair<const char*, const char*> pairs[] = {
                {"\"", "'"}, {"'", "\""}, {"<b>", "<b title=\">\">"}, {"-->", "- ->"}, {"</script>", "</scrip>"},
                {"<script", "<script a=\""}, {"<p", "<!--p"}, {"</textarea>", "</textarea"}, {">", ">\r\n"}, {"=", "=\""}};
            const auto& p = pairs[random() % std::size(pairs)];
            s.Kind = TStepKind::ReplaceAll;
            s.Text = p.first;
            s.With = p.second;
            // Hit by hit only where the hits are few: each lets the messages through.
            size_t hits = 0;
            for (size_t i = text.find(s.Text); i != std::string::npos && hits <= 60; i = text.find(s.Text, i + 1)) ++hits;
            s.How = hits <= 60 ? static_cast<int>(random() % 2) : 0;
        } else if (r < 83) {
            s.Kind = TStepKind::Indent;
            s.At = place();
            s.Length = 1 + static_cast<int>(random() % 400);
            s.How = static_cast<int>(random() % 2);
        } else if (r < 96) {
            // A piece moved a few lines up or down.
            s.Kind = TStepKind::Drag;
            s.At = place();
            s.Length = 1 + static_cast<int>(random() % 120);
            s.To = CharStart(text, s.At + static_cast<int>(random() % 500) - 250);
        } else {
            s.Kind = TStepKind::Load;
            s.How = static_cast<int>(random() % 2);
            const unsigned which = random() % 3;
            s.Text = which == 0 ? "<!--" + text : which == 1 ? PageOf(random() % 100000 + 1000) : RawTextPiece(random) + text;
        }
        lastEdit = s.At;
        // Right at the edit, now and then.
        if (random() % 2) {
            TStep read;
            read.At = s.At + static_cast<int>(random() % 3);
            read.To = read.At + static_cast<int>(random() % 2000);
            pending.push_back(read);
        }
        // One reading each, of a kind at random and in random order: at any place, at the edit, and
        // next to where the reader keeps its states (about every 4 KiB from the top, and the first
        // after the edit, where the gap between the states it keeps before and after an edit lies).
        std::vector<int> places = {place(), s.At + static_cast<int>(random() % 3) - 1};
        const int offsets[] = {-17, -1, 0, 1, 17};
        const int every = 4096;
        places.push_back((place() / every + 1) * every + offsets[random() % std::size(offsets)]);
        places.push_back((s.At / every + 1 + static_cast<int>(random() % 2)) * every + offsets[random() % std::size(offsets)]);
        std::shuffle(places.begin(), places.end(), random);
        for (const int at : places) {
            TStep read;
            read.At = std::max(at, 0);
            read.To = read.At + 1 + static_cast<int>(random() % 2000);
            read.With = ReadingNames()[random() % ReadingNames().size()];
            pending.push_back(read);
        }
        return s;
    }

    std::mt19937 random;
    TSession& session;
    std::vector<TStep> pending;
    int lastEdit = 0;
    int steps = 0, burst = 0;  // the steps written, and the one that is a burst of keys
    std::vector<int> read;  // the places read
};

// The smallest list of steps found, by taking steps out and bytes out of the page first loaded, on
// which a reading still differs as D does; at most Budget replays.
std::vector<TStep> Shrunk(std::vector<TStep> Steps, const TReadingDifference& D, int Budget)
{
    const auto fails = [&](std::vector<TStep>& Candidate) {
        if (Budget-- <= 0) return false;
        const TRun run = Replay(Candidate);
        if (run.First.Kind() != D.Kind()) return false;
        Candidate.resize(run.Step + 1);
        return true;
    };
    // Steps out, the first (the page loaded) kept.
    for (size_t chunk = Steps.size() / 2; chunk > 0 && Budget > 0; chunk /= 2) {
        for (size_t from = 1; from + 1 < Steps.size() && Budget > 0;) {
            std::vector<TStep> c(Steps.begin(), Steps.begin() + static_cast<long>(from));
            c.insert(c.end(), Steps.begin() + static_cast<long>(std::min(from + chunk, Steps.size() - 1)), Steps.end());
            if (c.size() < Steps.size() && fails(c)) Steps.swap(c);
            else from += chunk;
        }
    }
    // Bytes out of the page, at character starts.
    for (size_t chunk = Steps[0].Text.size() / 2; chunk > 0 && Budget > 0; chunk /= 2) {
        for (size_t from = 0; from < Steps[0].Text.size() && Budget > 0;) {
            const std::string page = Steps[0].Text;
            size_t to = from;
            while (to < page.size() && to - from < chunk) to += htmltext::CharLen(page, to);
            std::vector<TStep> c = Steps;
            c[0].Text = page.substr(0, from) + page.substr(to);
            if (fails(c)) Steps.swap(c);
            else from = to;
        }
    }
    return Steps;
}

// The sessions, by the shape of their pages: seeds First to Last, each page edited and read Steps
// steps after the first readings. The page of a seed is its generated page, or with Dense one of
// generated pages of that many bytes, long comments, scripts and styles among them: the reader
// keeps many states in it, and an edit falls between two of them.
struct TShape {
    const char* What;
    uint32_t First, Last;
    size_t Dense;
    int Steps;
};
constexpr TShape kShapes[] = {
    {"generated pages", 1, 16, 0, 80},
    {"long pages of generated pages", 101, 110, 96 << 10, 60},
};
const TShape& ShapeOf(uint32_t Seed)
{
    for (const TShape& s : kShapes)
        if (Seed >= s.First && Seed <= s.Last) return s;
    return kShapes[0];
}

// A session on the page of a seed: the page loaded, read at a few places, then the seed's steps.
// Every reading that differs is counted by its kind; the steps up to the first are kept.
struct TSessionRun {
    std::vector<TStep> Steps;  // up to the first reading that differs, or all
    TReadingDifference First;
    std::map<std::string, int> Readings;  // that differ, by kind
};
TSessionRun RunSession(uint32_t Seed)
{
    const TShape& shape = ShapeOf(Seed);
    TSessionRun r;
    TSession session;
    std::vector<TStep> steps;
    TStep load;
    load.Kind = TStepKind::Load;
    load.Text = shape.Dense ? DensePage(Seed, shape.Dense, true) : PageOf(Seed);
    steps.push_back(load);
    // Readings first, so that there is something kept for the edits to change.
    TStepWriter writer(Seed, session);
    for (int i = 0; i < 3; ++i) {
        TStep read;
        read.At = static_cast<int>(load.Text.size()) * (i + 1) / 4;
        read.To = read.At + 1500;
        steps.push_back(read);
        writer.Noted(read.At);
    }
    const size_t count = steps.size() + static_cast<size_t>(shape.Steps);
    for (size_t i = 0; i < count; ++i) {
        if (i >= steps.size()) steps.push_back(writer.Next());
        const TReadingDifference d = session.Do(steps[i]);
        if (!d) continue;
        for (const std::string& kind : d.All) ++r.Readings[kind];
        if (r.First) continue;
        r.First = d;
        r.Steps.assign(steps.begin(), steps.begin() + static_cast<long>(i) + 1);
    }
    if (!r.First) r.Steps = steps;
    return r;
}

// The steps one a line; texts longer than 2000 bytes cut in the middle unless Whole.
std::string Shown(const std::vector<TStep>& Steps, bool Whole = false)
{
    std::string s;
    for (const TStep& step : Steps) s += "  " + Describe(step, Whole) + "\n";
    return s;
}

// Replays spent on showing the first failing session smaller: one replay costs about as much as the
// steps it makes.
constexpr int kShrinkReplays = 20;

}  // namespace

// Generated pages, with raw-text elements whose start tags hold an open quote, a value longer than
// the reach or line breaks, and long pages of them, loaded into an editor and edited as the program
// edits (keys, pastes of many lines, undo and redo, replace all, block indent, a selection dragged,
// a text loaded into the same editor, more edits between two readings than the editor tells
// apart), read at places between the edits, and after each edit at any place, at the edit and next
// to where the reader keeps its states: the readings with the editor's key give what a fresh copy
// of its text gives, and what the reading from the top gives.
TEST(ReaderEditsTest, ReadingsAfterTheProgramsEditsAreTheFreshOnes)
{
    std::map<std::string, int> readings;
    std::string names;
    TSessionRun first;
    uint32_t firstSeed = 0;
    int failing = 0, sessions = 0;
    for (const TShape& shape : kShapes) {
        for (uint32_t seed = shape.First; seed <= shape.Last; ++seed) {
            ++sessions;
            TSessionRun run = RunSession(seed);
            if (!run.First) continue;
            for (const auto& [kind, n] : run.Readings) readings[kind] += n;
            names += (names.empty() ? "" : ", ") + std::to_string(seed);
            // The first session that a kept reading fails is shown, else the first that fails.
            const bool keyedOnly = run.First.Fresh.empty();
            if (failing++ == 0 || (keyedOnly && !first.First.Fresh.empty())) {
                first = std::move(run);
                firstSeed = seed;
            }
        }
    }
    if (failing == 0) return;
    std::string summary;
    for (const auto& [kind, n] : readings) summary += "  " + kind + ": " + std::to_string(n) + " readings\n";
    const std::vector<TStep> small = Shrunk(first.Steps, first.First, kShrinkReplays);
    const TRun run = Replay(small);
    ADD_FAILURE() << failing << " of " << sessions << " sessions read otherwise than a fresh copy or the top:\n"
                  << summary << "  in the sessions of seeds " << names << "\n\nseed " << firstSeed << " (" << ShapeOf(firstSeed).What << "), at step "
                  << first.Steps.size() - 1 << " (" << Bytes(Describe(first.Steps[first.Steps.size() - 2]), 0, 300) << " before it): "
                  << first.First.Detail() << "\n\nits steps, shrunk to " << small.size() << " ("
                  << (run.First ? run.First.Detail() : std::string("no longer failing")) << "):\n"
                  << Shown(small) << "\nKV_EDITS_SEED=" << firstSeed
                  << " test_markup --gtest_also_run_disabled_tests --gtest_filter='*ShrinkASession*' shrinks it further.";
}

// By hand, to show a failing session as a fixture: KV_EDITS_SEED=3 shrinks the session of that seed
// as far as it goes.
TEST(ReaderEditsTest, DISABLED_ShrinkASession)
{
    const char* seed = std::getenv("KV_EDITS_SEED");
    if (!seed) GTEST_SKIP() << "KV_EDITS_SEED names no session";
    const TSessionRun run = RunSession(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)));
    if (!run.First) GTEST_SKIP() << "the session reads as a fresh copy";
    const std::vector<TStep> small = Shrunk(run.Steps, run.First, 5000);
    std::printf("%s\nshrunk to:\n%s%s\n", run.First.Detail().c_str(), Shown(small, true).c_str(), Replay(small).First.Detail().c_str());
}

namespace {

// An editor of the main window's kind for the fixtures, shown, with its text read in pieces.
class ReaderEditsFixture : public ::testing::Test {
protected:
    TEditorHost host;
    TEditorEx* E = host.Editor;

    void Load(const std::string& Text) { E->Lines()->SetTextStr(Text); }
    std::string Text() const { return host.Text(); }
    // MarkupAt with the editor's key, and on a fresh copy of its text, Reach bytes each way.
    TMarkup Keyed(int At, int Reach = kReach) const
    {
        int open = -1, close = -1;
        return htmltext::MarkupAt(editsel::RangeOf(E), At, Reach, open, close, editsel::KeyOf(E));
    }
    TMarkup Fresh(int At, int Reach = kReach) const
    {
        const std::string text = Text();
        int open = -1, close = -1;
        return htmltext::MarkupAt(htmltext::StringRange(text), At, Reach, open, close);
    }
    TMarkup FromTheTop(int At, int Reach = kReach) const { return TWholeReading(Text()).Around(At, Reach).Kind; }

    // What a reading at a place gives, with its span: "tag 5..8200", "none".
    static std::string Span(TMarkup M, int Open, int Close)
    {
        return M == TMarkup::None ? "none" : std::string(NameOf(M)) + " " + std::to_string(Open) + ".." + std::to_string(Close);
    }
    // MarkupAt as Keyed, Fresh and FromTheTop read it, told with its span.
    std::string KeyedSpan(int At, int Reach) const
    {
        int open = -1, close = -1;
        const TMarkup m = htmltext::MarkupAt(editsel::RangeOf(E), At, Reach, open, close, editsel::KeyOf(E));
        return Span(m, open, close);
    }
    std::string FreshSpan(int At, int Reach) const
    {
        const std::string text = Text();
        int open = -1, close = -1;
        const TMarkup m = htmltext::MarkupAt(htmltext::StringRange(text), At, Reach, open, close);
        return Span(m, open, close);
    }
    std::string SpanFromTheTop(int At, int Reach) const
    {
        const TPiece p = TWholeReading(Text()).Around(At, Reach);
        return Span(p.Kind, p.Open, p.Close);
    }
};

}  // namespace

// Values that run past the reach: the start tag of a script, a style, a textarea or a title is
// read whole, and the tag-like text after it is the element's text.
TEST_F(ReaderEditsFixture, AValuePastTheReachKeepsTheElementsTextOutOfMarkup)
{
    for (const char* element : {"script", "style", "textarea", "title"}) {
        SCOPED_TRACE(element);
        const std::string e = element;
        const std::string page =
            "<" + e + " title=\"a>b</" + e + ">c" + std::string(1100, 'y') + "\">x<b>y</b>z</" + e + "><p>q</p>";
        Load(page);
        const int b = static_cast<int>(page.find("<b>")) + 1;
        EXPECT_EQ(Fresh(b), TMarkup::None);
        EXPECT_EQ(Keyed(b), TMarkup::None);
        EXPECT_EQ(FromTheTop(b), TMarkup::None);
    }
}

// A value that holds a near miss of the end tag far into it: without and with the key the "<b>"
// after the tag is the script's text.
TEST_F(ReaderEditsFixture, AnEndTagLikeTextDeepInAValueEndsNothing)
{
    const std::string page = "<script title=\"" + std::string(4100, 'a') + "</script/" + std::string(1100, 'a') +
                             "\">x<b>y</b>z</script><p>q</p>";
    Load(page);
    const int b = static_cast<int>(page.find("<b>")) + 1;
    EXPECT_EQ(Fresh(b), TMarkup::None);
    EXPECT_EQ(Keyed(b), TMarkup::None);
    EXPECT_EQ(FromTheTop(b), TMarkup::None);
}

// A reading before an edit, and one after it: the one after gives what a fresh copy of the text
// gives, whatever the one before kept.
TEST_F(ReaderEditsFixture, AReadingAfterAnEditIsTheFreshOne)
{
    const std::string textarea = "<p>intro</p>\r\n<textarea title=\"\r\nNote: 1 > 0\r\n</textarea>\r\n" +
                                 Repeated("<p>para</p>\r\n", 100) + "<p class=\"x\">text <b>bold</b></p>";
    const std::string lines = Repeated("<p>a</p>\r\n", 50) + "<b>x</b>";
    const std::string script = "<p>top</p>\r\n<script a=1\r\nb=2\r\nd=4\r\ne=5\r\nc=3>" + std::string(1200, 'y') +
                               "\r\nx<b>y</b>\r\n</script>\r\n<p>end</p>";
    const int scriptClose = static_cast<int>(script.find("c=3>")) + 3;
    TempDir dir;
    const struct {
        const char* What;
        std::string Page;
        const char* Before;          // read just after the "<" of its first occurrence before the edit, and After too
        std::function<void()> Edit;  // none: the reading after the load alone
        const char* After;           // read just after the "<" of its last occurrence after the edit
        bool Known;                  // the fresh answer is None
    } cases[] = {
        {"a textarea's value open over lines, read far below", textarea, "<b>", nullptr, "<b>", false},
        {"a comment's start set in front of the page, read further down", lines, "<p>", [&] { Load("<!--" + lines); }, "<b>", true},
        {"a comment's start loaded from a file in front of the page, read further down", lines, "<p>",
         [&] { E->Lines()->LoadFromFile(dir.Write("page.htm", "<!--" + lines)); }, "<b>", true},
        {"a value that holds the end tag typed into a script's start tag over lines", script, "<b>",
         [&] {
             E->SetSelStart(scriptClose);
             host.Type(" t=\"</script>\"");
         },
         "<b>", true},
        {"a comment's start typed at the top of a page of many kilobytes, read at its end", Repeated(lines, 40), "<b>",
         [&] {
             E->SetSelStart(0);
             host.Type("<!--");
         },
         "<b>", true},
        {"the same value pasted", script, "<b>",
         [&] {
             E->SetSelStart(scriptClose);
             Clipboard()->SetAsText(" t=\"</script>\"");
             E->PasteFromClipboard();
         },
         "<b>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Load(c.Page);
        for (const int before : {static_cast<int>(Text().find(c.Before)) + 1, static_cast<int>(Text().rfind(c.After)) + 1})
            EXPECT_EQ(Keyed(before), Fresh(before)) << "before the edit, at " << before;
        if (c.Edit) c.Edit();
        const int at = static_cast<int>(Text().rfind(c.After)) + 1;
        EXPECT_EQ(Keyed(at), Fresh(at)) << "after the edit, at " << Bytes(Text(), at - 40, at + 20);
        EXPECT_EQ(Fresh(at), FromTheTop(at));
        if (c.Known) {
            EXPECT_EQ(Fresh(at), TMarkup::None);
        }
    }
}

// The typing aid reads the editor's text up to the caret with what it is about to type there,
// through the editor's key: a quote whose partner stood only after the caret has none in that
// text, so the value it opened is unquoted there, and the states the editor's text keeps inside
// that value say nothing of it.
TEST_F(ReaderEditsFixture, TheTypedTextIsReadAgainFromAQuoteThatLostItsPartnerPastTheCaret)
{
    Load("<p title=\"x" + std::string(5000, 'y') + ">\r\n<b \r\n\">z</p>\r\n");
    const std::string text = Text();
    const int caret = static_cast<int>(text.find("<b ")) + 3;
    // The states inside the value, kept as a reading of the whole text passes them.
    EXPECT_EQ(Keyed(static_cast<int>(text.size()) - 1), Fresh(static_cast<int>(text.size()) - 1));
    const std::string typed = text.substr(0, static_cast<size_t>(caret)) + ">";
    htmltext::TTextKey key = editsel::KeyOf(E);
    key.Agrees = caret;
    int open = -1, close = -1;
    const TMarkup fresh = htmltext::CaretMarkupAt(htmltext::StringRange(typed), caret, kReach, open, close);
    const std::string want = Span(fresh, open, close);
    EXPECT_EQ(want, Span(TMarkup::Tag, caret - 3, caret));
    const TPiece top = TWholeReading(typed).CaretAround(caret, kReach);
    EXPECT_EQ(Span(top.Kind, top.Open, top.Close), want);
    open = close = -1;
    const TMarkup keyed = htmltext::CaretMarkupAt(htmltext::StringRange(typed), caret, kReach, open, close, key);
    EXPECT_EQ(Span(keyed, open, close), want);
}

// What was read past an edit serves after it only where the text as it is now is read the same:
// a tag that now begins elsewhere, a script's text now inside its "<!--", a value whose quote lost
// its partner (the quote a reading stopped right before too) are read again. The readings reach
// over the whole page, so that where a tag began tells; a reading behind the last one (at 5000
// after 7000) goes on from what was kept past the edit, not from where the last reading stood.
TEST_F(ReaderEditsFixture, StatesKeptPastAnEditServeOnlyWhereTheyStillHold)
{
    const std::string lines = Repeated(std::string(100, 'y') + "\r\n", 80);
    const std::string tag = "<p>\r\n<b title=\"a\r\nb\r\nccc\r\n" + lines + "\">z</b>";
    const size_t ccc = tag.find("ccc") + 3;
    const std::string retagged = tag.substr(0, ccc) + "\"><i title=\"" + tag.substr(ccc);
    const std::string value = "<p>\r\n<b title=\"" + Repeated(std::string(100, 'y') + "\r\n", 100) + "\">z</b>";
    const int quote = static_cast<int>(value.find('"'));
    const size_t partner = value.rfind('"');
    const std::string unpartnered = value.substr(0, partner) + value.substr(partner + 1);
    // Long rows: the string that holds the end tag stands more than 8 KB into the script's text,
    // past more than one of the places where a reading keeps its state.
    const std::string row =
        "  total = total + count; shown = shown + 1; last = row.next; // every row of the table is counted once, the hidden rows too\r\n";
    const std::string script = "<script>\r\n" + Repeated(row, 70) + "document.write(\"<script>x</script>\");\r\n</script>";
    const size_t row3 = script.find(row) + 2 * row.size();
    const std::string escaped = script.substr(0, row3) + "<!--" + script.substr(row3);
    const int inner = static_cast<int>(escaped.find("</script>\")")) + 1;
    const struct {
        const char* What;
        std::string Page;
        std::vector<int> Before;  // read with the key, in order, before the edit
        std::function<void()> Edit;
        std::string Edited;      // the text after the edit
        std::vector<int> After;  // read after the edit, in order
        std::string Want;        // what a fresh copy gives at the first of them
    } cases[] = {
        {"a value's quote typed with a tag after it: the value read past it is the new tag's", tag, {7000},
         [&] {
             E->SetSelStart(static_cast<int>(ccc));
             host.Type("\"><i title=\"");
         },
         retagged, {7000, 5000}, "tag " + std::to_string(retagged.find("<i")) + ".." + std::to_string(retagged.rfind(">z"))},
        {"a value's partner deleted, the value's quote read right before it opened the value", value, {quote, 7005, 9005},
         [&] {
             E->SetSelStart(static_cast<int>(partner));
             host.Type("\x7F");
         },
         unpartnered, {7005, 9005}, "tag 5.." + std::to_string(unpartnered.rfind(">z"))},
        {"a script's comment typed above its text: the script's end tag in a string ends nothing", script,
         {static_cast<int>(script.size()) - 3},
         [&] {
             E->SetSelStart(static_cast<int>(row3));
             host.Type("<!--");
         },
         escaped, {inner}, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Load(c.Page);
        const int pageReach = static_cast<int>(c.Page.size());
        for (const int at : c.Before) EXPECT_EQ(KeyedSpan(at, pageReach), FreshSpan(at, pageReach)) << "before the edit, at " << at;
        c.Edit();
        ASSERT_EQ(Text(), c.Edited);
        const int reach = static_cast<int>(c.Edited.size());
        EXPECT_EQ(FreshSpan(c.After.front(), reach), c.Want);
        for (const int at : c.After) {
            EXPECT_EQ(KeyedSpan(at, reach), FreshSpan(at, reach))
                << "after the edit, at " << at << ": " << Bytes(c.Edited, at - 40, at + 20);
            EXPECT_EQ(FreshSpan(at, reach), SpanFromTheTop(at, reach)) << "at " << at;
        }
    }
}

// A text whose owner tells the reader of each change: a state kept before the change that the bytes
// after it decided, and the states after a quote whose partner the change gave or took, are read
// again.
TEST(ReaderEditsTest, WhatAChangeDecidesIsReadAgain)
{
    const std::string tail(40, 'w');
    const std::string quoted = "<p a=\"x>y<b>z</b>" + tail;
    const struct {
        const char* What;
        std::string Before;
        int ReadBefore;
        std::string After;
        int ReadAfter;
    } cases[] = {
        {"a \"<\" that a letter after it makes a tag", "x< b>y" + tail, 2, "x<ab>y" + tail, 3},
        {"a declaration that a letter makes a DOCTYPE", "<!DOCTYPX html>" + tail, 2, "<!DOCTYPE html>" + tail, 5},
        {"a quote that a quote added at the end gives its partner", quoted, 10, quoted + "\"", 10},
        {"a quote whose partner at the end is taken", quoted + "\"", 10, quoted, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::string text = c.Before;
        const htmltext::TTextRange range = htmltext::StringRange(text);
        htmltext::TTextMemo memo(static_cast<int>(text.size()));
        int open = -1, close = -1;
        htmltext::MarkupAt(range, c.ReadBefore, kReach, open, close, memo.Key());
        // The bytes the two texts share at their top and at their end.
        size_t top = 0, bottom = 0;
        while (top < text.size() && top < c.After.size() && text[top] == c.After[top]) ++top;
        while (bottom < text.size() - top && bottom < c.After.size() - top &&
               text[text.size() - 1 - bottom] == c.After[c.After.size() - 1 - bottom])
            ++bottom;
        text = c.After;
        memo.Changed(static_cast<int>(top), static_cast<int>(bottom), static_cast<int>(text.size()));
        int freshOpen = -1, freshClose = -1;
        const TMarkup fresh = htmltext::MarkupAt(range, c.ReadAfter, kReach, freshOpen, freshClose);
        EXPECT_EQ(htmltext::MarkupAt(range, c.ReadAfter, kReach, open, close, memo.Key()), fresh);
        if (fresh != TMarkup::None) {
            EXPECT_EQ(open, freshOpen);
            EXPECT_EQ(close, freshClose);
        }
    }
}

namespace {

// The main window, for a command run as its menu runs it.
class ReaderEditsWindowTest : public EditorWindowTest {};

}  // namespace

// A quote typed below a script's start tag gives the quote in it its partner: the tag then runs
// over the lines to the next ">", and the lines after it are the script's text. What was read
// before the quote came does not count: the markup at the caret and the tags the selection's
// command deletes are those of a fresh copy of the text.
TEST_F(ReaderEditsWindowTest, AQuoteTypedBelowAScriptTagMakesTheRestItsText)
{
    std::string page = "<script a=\">x</script>\r\n\r\n<p>z</p>";
    for (int i = 0; i < 110; ++i) page += "\r\n<i>it</i>";
    const int quoteAt = static_cast<int>(page.find("<p>z"));
    const struct {
        const char* What;
        bool Command;
    } cases[] = {{"the markup at the last <i>", false}, {"the tags of the last three lines deleted", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TEditor* memo = M->Memo;
        memo->Lines()->SetTextStr(page);
        const int lastI = static_cast<int>(page.rfind("<i>")) + 1;
        memo->SetSelStart(lastI);
        int open = -1, close = -1;
        EXPECT_EQ(htmltext::MarkupAt(editsel::RangeOf(memo), lastI, kReach, open, close, editsel::KeyOf(memo)), TMarkup::Tag);
        memo->SetSelStart(quoteAt);
        PressKey(memo, 0xBA, 0, "\"");
        const std::string text = editsel::RangeOf(memo)(0, memo->ListStore()->TextLength());
        ASSERT_EQ(text, page.substr(0, static_cast<size_t>(quoteAt)) + "\"" + page.substr(static_cast<size_t>(quoteAt)));
        if (!c.Command) {
            const int at = lastI + 1;
            int o = -1, cl = -1;
            EXPECT_EQ(htmltext::MarkupAt(htmltext::StringRange(text), at, kReach, o, cl), TMarkup::None);
            EXPECT_EQ(htmltext::MarkupAt(editsel::RangeOf(memo), at, kReach, open, close, editsel::KeyOf(memo)), TMarkup::None);
            continue;
        }
        // The last three lines, as the same command makes of them on a fresh editor.
        const int from = static_cast<int>(text.size()) - 3 * static_cast<int>(std::string("<i>it</i>").size()) - 2 * 2;
        auto fresh = MakeObject<TEditorEx>(nullptr);
        fresh->Lines()->SetTextStr(text);
        fresh->SetSelection(from, static_cast<int>(text.size()) - from);
        THtmlMethod::ReplaceTagsInSelection(fresh.get(), [](const AnsiString&) { return AnsiString(); });
        const std::string want = editsel::RangeOf(fresh.get())(0, fresh->ListStore()->TextLength());
        // The lines are the script's text: the command only ends each selected line with a line end.
        EXPECT_EQ(want, text + "\r\n");
        memo->SetSelection(from, static_cast<int>(text.size()) - from);
        M->Item("DeleteAllTagsInSelection")->Click();
        const std::string got = editsel::RangeOf(memo)(0, memo->ListStore()->TextLength());
        const int size = static_cast<int>(got.size());
        EXPECT_EQ(got, want) << "the end of the text: " << Bytes(got, size - 60, size);
    }
}


// The typing aid reads the text as typed: the editor's up to the caret, then the closing mark. With
// the editor's key it must read it as a fresh reading of that text does, whatever the editor's text
// holds after the caret (a quote whose partner lies only there) and whatever was read and typed
// before: pages with long values, edits of quotes above and below the caret, readings of the
// editor's text between them.
TEST_F(ReaderEditsFixture, TheTextAsTypedIsReadAsAFreshCopyOfIt)
{
    const char* const kPieces[] = {"\"", "'", "<b ", ">", "<!--", "-->", "<p title=\"", "\">", "x ", "\r\n", "<script>", "</script>"};
    int compared = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        std::string page;
        while (page.size() < 20000) {
            page += kPieces[random() % std::size(kPieces)];
            if (random() % 4 == 0) page += std::string(random() % 3000, 'y');
        }
        // Typing goes on at a place in the page's second half, above a quote that may partner one
        // above it; now and then the edit is elsewhere.
        Load(page + "\r\n\"\r\n" + page);
        int caret = static_cast<int>(page.size() / 2);
        for (int step = 0; step < 60; ++step) {
            std::string text = Text();
            const int size = static_cast<int>(text.size());
            // An edit through the editor, then a reading of its text somewhere, as the caret's are.
            const bool typing = random() % 4 != 0;
            const int at = typing ? caret : static_cast<int>(random() % static_cast<uint32_t>(size + 1));
            const char* piece = kPieces[random() % std::size(kPieces)];
            editsel::SetSelStart(E, at);
            editsel::SetSelLength(E, !typing && random() % 3 == 0 ? std::min(size - at, static_cast<int>(random() % 5)) : 0);
            editsel::SetSelText(E, piece);
            text = Text();
            if (typing) caret += static_cast<int>(std::char_traits<char>::length(piece));
            else if (at < caret) caret = std::min(caret, static_cast<int>(text.size()));
            if (random() % 2) Keyed(static_cast<int>(random() % (text.size() + 1)));
            const std::string close = random() % 2 ? ">" : "-->";
            const std::string typed = text.substr(0, static_cast<size_t>(caret)) + close;
            htmltext::TTextKey key = editsel::KeyOf(E);
            key.Agrees = caret;
            for (const int reach : {kReach, 1 << 20}) {
                int open = -1, closeAt = -1;
                const TMarkup fresh = htmltext::CaretMarkupAt(htmltext::StringRange(typed), caret, reach, open, closeAt);
                const std::string want = Span(fresh, open, closeAt);
                open = closeAt = -1;
                const TMarkup keyed = htmltext::CaretMarkupAt(htmltext::StringRange(typed), caret, reach, open, closeAt, key);
                ASSERT_EQ(Span(keyed, open, closeAt), want) << "seed " << seed << ", step " << step << ", caret " << caret;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// A quote typed at the end of a page gives a quote at its top its partner, so that the page between
// is one value, and deleting it takes the partner again, in turn: the states kept inside the value
// by the reading before wait there and serve again. Read after each key at the end and at places
// all through the page, the keyed readings are the fresh ones.
TEST_F(ReaderEditsFixture, AQuoteTypedAndDeletedAtTheEndAgainAndAgain)
{
    const std::string body = Repeated("<p>text <b>b</b></p>\r\n", 3000);
    for (const std::string top : {"<p title=\"lone>x</p>\r\n", "<script a=\">x</script>\r\n", "<p title='lone>x</p>\r\n"}) {
        SCOPED_TRACE(top);
        Load(top + body);
        const char quote = top.find('"') != std::string::npos ? '"' : '\'';
        const int end = static_cast<int>(Text().size());
        Keyed(end);
        for (int key = 0; key < 6; ++key) {
            editsel::SetSelStart(E, end);
            if (key % 2 == 1) editsel::SetSelLength(E, 1);
            editsel::SetSelText(E, key % 2 == 0 ? std::string(1, quote) : std::string());
            const int size = static_cast<int>(Text().size());
            for (const int at : {size, size - 3, size / 2, 5000, 9000, 30, size - 4100}) {
                EXPECT_EQ(KeyedSpan(at, 1 << 20), FreshSpan(at, 1 << 20)) << "key " << key << ", at " << at;
            }
        }
    }
}

// An open quote's partner deleted, so that its value runs on to a quote in a script's text, or a
// partner typed in that text for an open quote above it: either way the value now runs over the
// script's start tag and ends in what was its text, and the rows after it are markup. The states
// kept in the script's text, inside the value and after it, were read otherwise: the reading passes
// over those inside, takes back one after it only where it stands in the same state, and reads the
// text far below the edit as a fresh copy reads it.
TEST_F(ReaderEditsFixture, AValueThatNowEndsElsewhereIsReadAgainPastIt)
{
    // The ">" on a row ends the tag the value is in soon after the value; its "<b>" is a tag once
    // the rows are no script's text.
    const std::string row = "  if (count > 0) total = total + count; // each <b>row</b> is counted once\r\n";
    const std::string rows = Repeated(row, 90), tail = Repeated(row, 250);
    const auto page = [&](const std::string& Partner, const std::string& Row) {
        // Rows between the quote and the script's start tag: the editor tells an edit of a row with
        // the rows next to it, and the states that name a place among them go.
        return "<p title=\"x" + Partner + ">\r\n<p>a</p>\r\n<p>b</p>\r\n<script>\r\n" + rows + Row + tail +
               "<i>it</i>\r\n</script>\r\n<p>end</p>\r\n";
    };
    const struct {
        const char* What;
        std::string Page;
        std::function<void()> Edit;
    } cases[] = {
        {"the value's partner deleted: it runs on to a quote in the script's text", page("\"", "  document.title = \"x\";\r\n"),
         [&] {
             E->SetSelStart(static_cast<int>(Text().find("x\">")) + 1);
             host.Type("\x7F");
         }},
        {"a partner typed in the script's text for an open quote above it", page("", "  document.title = x;\r\n"),
         [&] {
             E->SetSelStart(static_cast<int>(Text().find("document")));
             host.Type("\"");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Load(c.Page);
        const int end = static_cast<int>(c.Page.size());
        const int it = static_cast<int>(c.Page.find("<i>")) + 1;
        // States kept all through the page: in the script's text, before and after the quote.
        EXPECT_EQ(KeyedSpan(end, kReach), FreshSpan(end, kReach));
        EXPECT_EQ(KeyedSpan(it, kReach), "none");
        c.Edit();
        const std::string text = Text();
        const int at = static_cast<int>(text.find("<i>")) + 1;
        EXPECT_EQ(FreshSpan(at, kReach), "tag " + std::to_string(at - 1) + ".." + std::to_string(at + 1));
        EXPECT_EQ(KeyedSpan(at, kReach), FreshSpan(at, kReach)) << Bytes(text, at - 40, at + 20);
        EXPECT_EQ(KeyedSpan(static_cast<int>(text.size()), kReach), FreshSpan(static_cast<int>(text.size()), kReach));
    }
}

// The typing aid's text read through the key of a text whose owner keeps no quote places (the
// reader then keeps states inside values too), after a selection that holds the last quote before
// the caret is deleted or typed over: the value's first quote then has no partner in the typed text
// (the quote after the caret is the text's alone), and the states kept inside the value say nothing
// of the text now. Each change takes out as many bytes as lie from the first quote to the last, so
// that the last, had it moved with the bytes after the selection, would stand on the first.
TEST(ReaderEditsTest, TheTypedTextIsReadAgainWhenASelectionTakesItsLastQuote)
{
    const std::string rows = Repeated("<i>it</i> and <b>b</b>\r\n", 500);
    // The caret after "<b ", with a quote after it that only the text, not the typed text, holds.
    const std::string page = "<p title=\"\r\n" + rows + "\">\r\n" + rows + "<b \"\r\n" + rows;
    const int first = static_cast<int>(page.find('"')), last = static_cast<int>(page.find("\">"));
    const struct {
        const char* What;
        std::string With;
    } cases[] = {{"deleted", ""}, {"typed over", "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::string text = page;
        int caret = static_cast<int>(text.find("<b \"")) + 3;
        htmltext::TTextMemo memo(static_cast<int>(text.size()));
        // The markup at the caret, in the text as typed there, with the key and fresh.
        const auto check = [&] {
            const std::string typed = text.substr(0, static_cast<size_t>(caret)) + ">";
            htmltext::TTextKey key = memo.Key();
            key.Text = htmltext::StringRange(text);
            key.Agrees = caret;
            int open = -1, close = -1, freshOpen = -1, freshClose = -1;
            const TMarkup fresh = htmltext::CaretMarkupAt(htmltext::StringRange(typed), caret, kReach, freshOpen, freshClose);
            EXPECT_EQ(fresh, TMarkup::Tag);
            EXPECT_EQ(freshOpen, caret - 3);
            EXPECT_EQ(htmltext::CaretMarkupAt(htmltext::StringRange(typed), caret, kReach, open, close, key), fresh);
            EXPECT_EQ(open, freshOpen);
            EXPECT_EQ(close, freshClose);
        };
        check();
        const int top = last - 100, length = last - first + static_cast<int>(c.With.size());
        const int size = static_cast<int>(text.size());
        text.replace(static_cast<size_t>(top), static_cast<size_t>(length), c.With);
        memo.Changed(top, size - top - length, static_cast<int>(text.size()));
        caret += static_cast<int>(c.With.size()) - length;
        check();
    }
}

// The typing aid's text read at three carets in turn, through the key of a text whose last "'"
// opens a value and whose '"' at the end gives the one at its top a partner that the texts as typed
// lack: below that value's quote (without a partner there, so the value is unquoted and a ">" in
// it ends the tag), then above it (the "'" at the top without a partner), then below it again with
// a "'" typed (the value then runs on to it, over the ">"). The states read for the first text
// past the second's caret say nothing of the third: each reading gives what a fresh copy of its
// text gives. Far below the value, or a few kilobytes into it, where the first reading kept its last
// state just past the second's caret.
TEST_F(ReaderEditsFixture, TheTextAsTypedAtACaretAboveTheLastOneKeepsNothingPastIt)
{
    const std::string top = "<p>a'b\"c</p>\r\n", line = "<p>text</p>\r\n";
    const std::string filler = Repeated(line, 800);
    // The value's quote 2000 bytes past a place where states are kept (some 4 KB apart from the
    // top), its ">" 2500 bytes past the next one.
    const std::string near = top + Repeated(line, (5 * 4096 + 2000 - 9 - static_cast<int>(top.size())) / static_cast<int>(line.size()));
    const auto page = [](const std::string& Above, const std::string& Below) {
        return Above + "<i class='" + std::string(4600, 'y') + ">" + std::string(4400, 'y') + "\r\n" + Below + "<p>x\"</p>\r\n";
    };
    const struct {
        const char* What;
        std::string Text;
        int First, Last;  // the carets of the first and the last reading, from the value's quote
    } cases[] = {
        {"far below the value", page(top + filler, filler + filler), 9000 + 20000, 9000 + 20000},
        {"in the value, the first reading's last state past the second's caret", page(near, filler), 3100, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string& text = c.Text;
        const int quote = static_cast<int>(text.find("<i class")) + 9;
        htmltext::TTextMemo memo(static_cast<int>(text.size()));
        const struct {
            int Caret;
            const char* Typed;
        } readings[] = {{quote + c.First, ">"}, {quote - 100, ">"}, {quote + c.Last, "'>"}};
        for (const auto& r : readings) {
            SCOPED_TRACE("the caret at " + std::to_string(r.Caret) + ", then " + r.Typed);
            const std::string typed = text.substr(0, static_cast<size_t>(r.Caret)) + r.Typed;
            htmltext::TTextKey key = memo.Key();
            key.Text = htmltext::StringRange(text);
            key.Agrees = r.Caret;
            int open = -1, close = -1, freshOpen = -1, freshClose = -1;
            const TMarkup fresh = htmltext::MarkupAt(htmltext::StringRange(typed), r.Caret, 1 << 20, freshOpen, freshClose);
            EXPECT_EQ(htmltext::MarkupAt(htmltext::StringRange(typed), r.Caret, 1 << 20, open, close, key), fresh);
            EXPECT_EQ(Span(fresh, open, close), Span(fresh, freshOpen, freshClose));
        }
    }
}

// The typing aid's text read through a key whose own text's states run on past the caret: up to
// the first quote whose partner the two texts find otherwise (the last of its kind before the
// caret, where the one the key's text has after it lies past the caret, or where the text as typed
// ends with a quote), they serve the text as typed too; from it on, that text is read with its own
// quotes. Pages with values, comments and scripts longer than the places where states are kept,
// read far and near between edits anywhere (pieces typed, bytes typed over or deleted), through the editor's key and through that of a text
// whose owner keeps no quote places (the reader then keeps states inside values too); the text as
// typed ends with a closing mark, a quote or nothing, most often a little below a quote, and is
// read at the caret and above it as a fresh copy of it is read.
TEST_F(ReaderEditsFixture, TheTextAsTypedTakesTheOwnStatesUpToAQuoteReadOtherwise)
{
    const char* const kPieces[] = {"\"", "'", "<b ", ">", "<p title=\"", "<i class='", "\">", "'>", "x ", "\r\n",
                                   "<!--", "-->", "<script>", "</script>", "<textarea>", "</textarea>", "<a title=\"it's "};
    const char* const kTails[] = {">", "-->", "\">", "'>", "\"", ""};
    int compared = 0;
    for (const bool editor : {true, false}) {
        for (uint32_t seed = 1; seed <= 16; ++seed) {
            SCOPED_TRACE(std::string(editor ? "the editor's key" : "a key without quote places") + ", seed " + std::to_string(seed));
            std::mt19937 random(seed * 104729u);
            std::string text;
            while (text.size() < 60000) {
                text += kPieces[random() % std::size(kPieces)];
                if (random() % 3 == 0) text += std::string(random() % 6000, 'y');
            }
            htmltext::TTextMemo memo(static_cast<int>(text.size()));
            const auto keyOf = [&] {
                if (editor) return editsel::KeyOf(E);
                htmltext::TTextKey key = memo.Key();
                key.Text = htmltext::StringRange(text);
                return key;
            };
            const auto read = [&](int At) {
                int open = -1, close = -1;
                htmltext::MarkupAt(editor ? editsel::RangeOf(E) : htmltext::StringRange(text), At, kReach, open, close, keyOf());
            };
            if (editor) Load(text);
            read(static_cast<int>(text.size()));
            int lastCaret = 0;
            for (int step = 0; step < 60; ++step) {
                const int size = static_cast<int>(text.size());
                if (random() % 3 == 0) {
                    // A piece typed, or typed over a few bytes or a few hundred.
                    const int at = static_cast<int>(random() % static_cast<uint32_t>(size + 1));
                    const int over = random() % 2 ? 0 : std::min(size - at, static_cast<int>(random() % (random() % 2 ? 6 : 400)));
                    const std::string piece = random() % 4 ? kPieces[random() % std::size(kPieces)] : "";
                    if (editor) {
                        editsel::SetSelStart(E, at);
                        editsel::SetSelLength(E, over);
                        editsel::SetSelText(E, piece);
                        text = Text();
                    } else {
                        text.replace(static_cast<size_t>(at), static_cast<size_t>(over), piece);
                        memo.Changed(at, size - at - over, static_cast<int>(text.size()));
                    }
                }
                if (random() % 2) read(static_cast<int>(random() % (text.size() + 1)));
                int caret = static_cast<int>(random() % (text.size() + 1));
                if (random() % 4 == 0) {
                    // A little above the last caret, so that this text ends among the states kept
                    // for the last one.
                    caret = std::clamp(lastCaret - static_cast<int>(random() % 5000), 0, static_cast<int>(text.size()));
                } else if (random() % 3 != 0) {
                    // A little below a quote, or below the last of a kind.
                    const char quote = random() % 2 ? '"' : '\'';
                    const size_t q = random() % 2 ? text.rfind(quote) : text.find(quote, static_cast<size_t>(caret));
                    if (q != std::string::npos)
                        caret = std::min(static_cast<int>(text.size()), static_cast<int>(q) + 1 + static_cast<int>(random() % 9000));
                }
                lastCaret = caret;
                const std::string typed = text.substr(0, static_cast<size_t>(caret)) + kTails[random() % std::size(kTails)];
                htmltext::TTextKey key = keyOf();
                key.Agrees = caret;
                for (const int at : {caret, std::max(0, caret - static_cast<int>(random() % 9000))}) {
                    int open = -1, close = -1;
                    const TMarkup fresh = htmltext::CaretMarkupAt(htmltext::StringRange(typed), at, 1 << 20, open, close);
                    const std::string want = Span(fresh, open, close);
                    open = close = -1;
                    const TMarkup keyed = htmltext::CaretMarkupAt(htmltext::StringRange(typed), at, 1 << 20, open, close, key);
                    ASSERT_EQ(Span(keyed, open, close), want) << "step " << step << ", caret " << caret << ", at " << at;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// What a reading after a key pays for: the bytes the key decides, not those between it and an
// earlier change that a reading took in. Lines that each hold a '"' and a "'", 4 MB, read whole
// once; then the typing aid's text read below a '<i title="' typed in the middle, after
// '<a href="' typed at the end (its quote gives the title's its partner in the text, not in the
// text as typed), or the caret read after a '"' typed in the middle, after one typed at the top and
// taken back, with the caret read after each key (at the top after the second). Each reading gives
// what a fresh copy gives, and the last reads less than a tenth of the text.
TEST(ReaderEditsTest, AReadingAfterAKeyReadsWhatTheKeyDecides)
{
    std::string text = Repeated("<a href=\"x.htm\" title='t'>a</a>\r\n", 4 << 20 >> 5);
    const int middle = static_cast<int>(text.rfind("\r\n", text.size() / 2)) + 2;
    size_t bytes = 0;
    const auto counted = [&bytes](const std::string& Text) {
        return htmltext::TTextRange([&bytes, &Text](int Offset, int Count) {
            const size_t from = std::min(Text.size(), static_cast<size_t>(std::max(Offset, 0)));
            const std::string piece = Text.substr(from, static_cast<size_t>(std::max(Count, 0)));
            bytes += piece.size();
            return AnsiString(piece);
        });
    };
    const htmltext::TTextRange range = counted(text);
    std::unique_ptr<htmltext::TTextMemo> memo;
    // The bytes replaced from At, and the readings at the caret after the key, with the key and fresh.
    const auto key = [&](int At, int Replaced, const std::string& With) {
        const int size = static_cast<int>(text.size());
        text.replace(static_cast<size_t>(At), static_cast<size_t>(Replaced), With);
        memo->Changed(At, size - At - Replaced, static_cast<int>(text.size()));
    };
    const auto caret = [&](int At) {
        int open = -1, close = -1, from = -1, to = -1, freshOpen = -1, freshClose = -1;
        const htmltext::TTextRange fresh = htmltext::StringRange(text);
        EXPECT_EQ(htmltext::CaretMarkupAt(range, At, kReach, open, close, memo->Key()),
                  htmltext::CaretMarkupAt(fresh, At, kReach, freshOpen, freshClose)) << "at " << At;
        EXPECT_EQ(htmltext::MarkupAt(range, At, kReach, open, close, memo->Key()),
                  htmltext::MarkupAt(fresh, At, kReach, freshOpen, freshClose)) << "at " << At;
        EXPECT_EQ(htmltext::StyleContentAt(range, At, kReach, from, to, memo->Key()),
                  htmltext::StyleContentAt(fresh, At, kReach, from, to)) << "at " << At;
    };
    const struct {
        const char* What;
        std::function<void()> Before;  // the keys and readings before the last
        std::function<void()> Last;    // the last reading, its bytes counted
    } cases[] = {
        {"the typing aid's text below a quote that only the text gives a partner",
         [&] {
             key(static_cast<int>(text.size()), 0, "<a href=\"");
             caret(static_cast<int>(text.size()));
             key(middle, 0, "<i title=\"\r\n<b");
         },
         [&] {
             const int at = middle + 14;
             const std::string typed = text.substr(0, static_cast<size_t>(at)) + ">";
             htmltext::TTextKey typedKey = memo->Key();
             typedKey.Text = range;
             typedKey.Agrees = at;
             int open = -1, close = -1;
             EXPECT_EQ(htmltext::CaretMarkupAt(counted(typed), at, kReach, open, close, typedKey), TMarkup::Tag);
             EXPECT_EQ(open, at - 2);
             EXPECT_EQ(close, at);
         }},
        {"the caret after a quote in the middle, after one typed and taken back at the top",
         [&] {
             key(0, 0, "\"");
             caret(1);
             key(0, 1, "");
             caret(0);
             key(middle, 0, "\"");
         },
         [&] { caret(middle + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        text = Repeated("<a href=\"x.htm\" title='t'>a</a>\r\n", 4 << 20 >> 5);
        memo = std::make_unique<htmltext::TTextMemo>(static_cast<int>(text.size()));
        caret(static_cast<int>(text.size()));
        c.Before();
        bytes = 0;
        c.Last();
        EXPECT_LT(bytes, text.size() / 10);
    }
}

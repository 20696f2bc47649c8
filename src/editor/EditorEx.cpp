// TEditorEx: whitespace marks drawn over the painted rows, the names of dropped files, and the logical line of a row.
#include "editor/EditorEx.h"

#include <algorithm>

#include "editor/VEditorLocks.h"
#include "win/cp932.h"

// Marks --------------------------------------------------------------------------------------

TEditorExMarks::TEditorExMarks()
{
    // All three marks forward their OnChange through ChangedLink, so a change to any of them
    // notifies the marks' own listeners.
    for (auto* mark : {&FDBSpaceMark, &FSpaceMark, &FTabMark}) {
        *mark = std::make_unique<TEditorMark>();
        (*mark)->OnChange = ChangedLink();
    }
}

// Any other source type goes to the base class. The update lock turns the three assignments into a
// single notification.
void TEditorExMarks::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TEditorExMarks*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    TUpdateLock lock(this);  // the editor hears of the three marks once
    FDBSpaceMark->Assign(src->FDBSpaceMark.get());
    FSpaceMark->Assign(src->FSpaceMark.get());
    FTabMark->Assign(src->FTabMark.get());
}

// The list is built once on first call. It extends the base class's properties with the three
// marks, each read and written through its own getter and setter.
const TPropList& TEditorExMarks::Props()
{
    using T = TEditorExMarks;
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Object<TEditorMark>("DBSpaceMark", "TEditorMark", &T::DBSpaceMark, &T::SetDBSpaceMark)
        .Object<TEditorMark>("SpaceMark", "TEditorMark", &T::SpaceMark, &T::SetSpaceMark)
        .Object<TEditorMark>("TabMark", "TEditorMark", &T::TabMark, &T::SetTabMark)
        .Build();
    return list;
}

// Editor -------------------------------------------------------------------------------------

TEditorEx::TEditorEx(TComponent* AOwner) : TOleddEditor(AOwner) {}

TEditorEx::~TEditorEx() = default;

// The marks and the dropped-file list are made only after the base class has finished
// constructing.
void TEditorEx::AfterConstruction()
{
    TOleddEditor::AfterConstruction();
    FExMarks = CreateEditorExMarks();
    FDroppedFiles = std::make_unique<TStringList>();
    Caret()->SetSelDragMode(dmManual);
}

// Any change to a mark reaches ViewChanged on this editor.
std::unique_ptr<TEditorExMarks> TEditorEx::CreateEditorExMarks()
{
    auto marks = std::make_unique<TEditorExMarks>();
    marks->OnChange = [this](TObject* Sender) { ViewChanged(Sender); };
    return marks;
}

// The names are read from the drop handle before the base class handles the drop.
void TEditorEx::DoDropFiles(HDROP Drop, int KeyState, TPoint Point)
{
    HandleToFileNames(Drop, FDroppedFiles.get());
    TOleddEditor::DoDropFiles(Drop, KeyState, Point);
}

// An index out of range gives an empty string. With word wrap on, the line's rows are joined: for
// rows 4 to 6, index 5 returns rows 4 + 5 + 6.
AnsiString TEditorEx::LineString(int Index) const
{
    const TEditorScreenStrings* list = ListStore();
    if (Index < 0 || Index >= list->GetCount()) return AnsiString();
    if (!WordWrap()) return AnsiString(list->GetView(Index));
    AnsiString s;
    const int last = list->RowEnd(Index);
    for (int r = list->RowStart(Index); r <= last; ++r) s += list->GetView(r);
    return s;
}

// The row's own bytes are walked character by character, so a trail byte is never read as
// the start of a full-width space; each mark goes where its character's first column is drawn.
void TEditorEx::DoDrawLine(const TRect& ARect, int X, int Y, const AnsiString& LineStr, int Index, bool Selected)
{
    // The base class draws the row first, and the marks are drawn over it.
    TOleddEditor::DoDrawLine(ARect, X, Y, LineStr, Index, Selected);
    if (!FExMarks) return;
    const bool dbSpace = FExMarks->DBSpaceMark()->Visible();
    const bool space = FExMarks->SpaceMark()->Visible();
    const bool tab = FExMarks->TabMark()->Visible();
    if (!dbSpace && !space && !tab) return;
    const TEditorScreenStrings* list = ListStore();
    if (Index < 0 || Index >= list->GetCount()) return;
    const std::string_view s = list->GetView(Index);
    const int w = ColWidth();
    // x0 is the screen x of column 0. With a left margin of 40, TopCol 3 and width 8, x0 is 16,
    // and column 5 lands at 56.
    const int x0 = LeftMargin() - TopCol() * w;
    // Marks stop at the repaint rectangle's right edge or after MaxCol columns, whichever comes
    // first.
    const int right = std::min(ARect.Right, x0 + MaxCol * w);
    auto inSpan = [&](int x) { return x >= ARect.Left && x < right; };
    int col = 0;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const int x = x0 + col * w;
        if (x >= right) break;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (cp932::IsLeadByte(c) && i + 1 < n) {
            // For this two-byte pair, the full mark is drawn when its first column is inside the
            // span. If only its second column is inside, as at the rectangle's left edge, the half
            // mark is drawn.
            if (dbSpace && c == 0x81 && s[i + 1] == '\x40') {
                if (inSpan(x)) DrawDBSpaceMark(x, Y, true);
                else if (inSpan(x + w)) DrawDBSpaceMark(x, Y, false);
            }
            // A lead byte in the last position is treated as a one-column byte, since no trail
            // byte follows it.
            col += 2;
            ++i;
        } else if (c == '\t') {
            if (tab && inSpan(x)) DrawTabMark(x, Y);
            col += TabDistance(col);
        } else {
            if (space && c == ' ' && inSpan(x)) DrawSpaceMark(x, Y);
            ++col;
        }
    }
}

void TEditorEx::DrawDBSpaceMark(int X, int Y, bool Full)
{
    // Nothing is drawn while the editor is not showing, and the caret is locked while the lines
    // are drawn.
    if (!Showing()) return;
    TCaretLock caret(this);
    const int w = ColWidth();
    const int h = FontHeight();
    const TColor color = FExMarks->DBSpaceMark()->Color();
    if (Full) {
        // The frame is two columns wide, from Y + 1 down to Y + h - 3, and closes by returning to
        // its start.
        const TPoint frame[] = {{X, Y + 1}, {X + 2 * w - 2, Y + 1}, {X + 2 * w - 2, Y + h - 3}, {X, Y + h - 3}, {X, Y + 1}};
        DrawMarkLines(frame, 5, color);
    } else {
        // Only the right column is framed, and the shape is left open on its left side.
        const TPoint half[] = {{X + w, Y + 1}, {X + 2 * w - 2, Y + 1}, {X + 2 * w - 2, Y + h - 3}, {X + w - 1, Y + h - 3}};
        DrawMarkLines(half, 4, color);
    }
}

void TEditorEx::DrawSpaceMark(int X, int Y)
{
    if (!Showing()) return;
    TCaretLock caret(this);
    const int w = ColWidth();
    const int h = FontHeight();
    const TPoint box[] = {{X, Y + 1}, {X + w - 2, Y + 1}, {X + w - 2, Y + h - 3}, {X, Y + h - 3}, {X, Y + 1}};
    DrawMarkLines(box, 5, FExMarks->SpaceMark()->Color());
}

void TEditorEx::DrawTabMark(int X, int Y)
{
    if (!Showing()) return;
    TCaretLock caret(this);
    const int w = ColWidth();
    const int h = FontHeight();
    // This works out to max(h / 8, 3): h = 16 gives 3 and h = 40 gives 5.
    const int d = std::max(std::max(1, h / 8), 3);
    const int cy = Y + h / 2;
    const TColor color = FExMarks->TabMark()->Color();
    // The shaft runs across the column at mid height and ends in the upper barb; the lower barb is
    // drawn as a separate line from the same tip.
    const TPoint shaft[] = {{X + 1, cy}, {X + w - 1, cy}, {X + w - 1 - d, cy - d}};
    const TPoint lower[] = {{X + w - 1, cy}, {X + w - 1 - d, cy + d}};
    DrawMarkLines(shaft, 3, color);
    DrawMarkLines(lower, 2, color);
}

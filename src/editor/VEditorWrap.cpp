// Word wrap: the wrap options, the column cursor and the row store's wrapping operations.
#include <algorithm>

#include <emmintrin.h>

#include "editor/VEditor.h"
#include "editor/VEditorText.h"
#include "editor/veUtils.h"
#include "win/cp932.h"

// TEditorWrapOption ----------------------------------------------------------------------------

const char* const TEditorWrapOption::DefaultFollowStr =
    "、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ";
const char* const TEditorWrapOption::DefaultLeadStr = "（［｛「『([{｢";
const char* const TEditorWrapOption::DefaultPunctuationStr = "、。，．,.｡､";

TEditorWrapOption::TEditorWrapOption()
    : FFollowStr(DefaultFollowStr), FLeadStr(DefaultLeadStr), FPunctuationStr(DefaultPunctuationStr)
{
}

void TEditorWrapOption::SetFollowRetMark(bool Value) { Store(FFollowRetMark, Value); }
void TEditorWrapOption::SetFollowPunctuation(bool Value) { Store(FFollowPunctuation, Value); }
void TEditorWrapOption::SetFollowStr(const AnsiString& Value) { Store(FFollowStr, Value); }
void TEditorWrapOption::SetLeading(bool Value) { Store(FLeading, Value); }
void TEditorWrapOption::SetLeadStr(const AnsiString& Value) { Store(FLeadStr, Value); }
void TEditorWrapOption::SetPunctuationStr(const AnsiString& Value) { Store(FPunctuationStr, Value); }
void TEditorWrapOption::SetWordBreak(bool Value) { Store(FWordBreak, Value); }
void TEditorWrapOption::SetWrapByte(int Value) { Store(FWrapByte, std::clamp(Value, 20, 250)); }

void TEditorWrapOption::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TEditorWrapOption*>(Source)) {
        FFollowRetMark = src->FFollowRetMark;
        FFollowPunctuation = src->FFollowPunctuation;
        FFollowStr = src->FFollowStr;
        FLeading = src->FLeading;
        FLeadStr = src->FLeadStr;
        FPunctuationStr = src->FPunctuationStr;
        FWordBreak = src->FWordBreak;
        FWrapByte = src->FWrapByte;
        Changed();
        return;
    }
    TNotifyPersistent::Assign(Source);
}

const TPropList& TEditorWrapOption::Props()
{
    using T = TEditorWrapOption;
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Boolean("FollowRetMark", &T::FollowRetMark, &T::SetFollowRetMark)
        .Boolean("FollowPunctuation", &T::FollowPunctuation, &T::SetFollowPunctuation)
        .String("FollowStr", &T::FollowStr, &T::SetFollowStr)
        .Boolean("Leading", &T::Leading, &T::SetLeading)
        .String("LeadStr", &T::LeadStr, &T::SetLeadStr)
        .String("PunctuationStr", &T::PunctuationStr, &T::SetPunctuationStr)
        .Boolean("WordBreak", &T::WordBreak, &T::SetWordBreak)
        .Integer("WrapByte", &T::WrapByte, &T::SetWrapByte)
        .Build();
    return list;
}

// TEditorAttributeArray ------------------------------------------------------------------------

void TEditorAttributeArray::NewData(std::string_view Text, std::string_view Attr)
{
    FText = Text;
    FAttr.assign(Attr);
    FAttr.push_back('0');
    FPosition = 0;
    FByteIndex = 0;
    FCurrent = '\0';
    Next();
}

void TEditorAttributeArray::Next()
{
    if (FCurrent == '0') return;
    ++FPosition;
    FCurrent = FAttr[static_cast<size_t>(FPosition - 1)];
    if (FCurrent != '3') ++FByteIndex;
}

// The byte count drops when the column left holds a byte of its own; a tab's filler columns
// share the tab's byte, so leaving a filler (for another filler or for the tab) keeps it.
void TEditorAttributeArray::Prior()
{
    if (FPosition <= 1) return;
    const char left = FAttr[static_cast<size_t>(FPosition - 1)];
    --FPosition;
    FCurrent = FAttr[static_cast<size_t>(FPosition - 1)];
    if (left != '3') --FByteIndex;
}

void TEditorAttributeArray::SetPosition(int P)
{
    while (FPosition < P && FCurrent != '0') Next();
    while (FPosition > P && FPosition > 1) Prior();
}

std::string_view TEditorAttributeArray::PositionString() const
{
    const int n = static_cast<int>(FText.size());
    auto piece = [&](int from, int len) -> std::string_view {
        if (from < 0 || from >= n) return {};
        return FText.substr(static_cast<size_t>(from), static_cast<size_t>(std::min(len, n - from)));
    };
    switch (FCurrent) {
    case '0': return {};
    case '4': return piece(FByteIndex - 1, 2);
    case '5': return piece(FByteIndex - 2, 2);
    default: return piece(FByteIndex - 1, 1);
    }
}

std::string_view TEditorAttributeArray::NextPositionString()
{
    if (FCurrent == '0') return {};
    Next();
    const std::string_view s = PositionString();
    Prior();
    return s;
}

void TEditorAttributeArray::StepBack()
{
    Prior();
    if (FCurrent == '4') Prior();
}

void TEditorAttributeArray::StepForward()
{
    Next();
    if (FCurrent == '4') Next();
}

// Row store wrapping ---------------------------------------------------------------------------

std::unique_ptr<TEditorWrapOption> TEditorScreenStrings::CreateWrapOption()
{
    auto w = std::make_unique<TEditorWrapOption>();
    w->OnChange = [this](TObject* Sender) { WrapOptionChanged(Sender); };
    return w;
}

void TEditorScreenStrings::Attributes(std::string_view S, AnsiString& Out) const
{
    if (TEditor* e = GetClient()) e->StrToAttributes(S, Out);
    else Out.clear();
}

bool TEditorScreenStrings::OwnerLoading() const
{
    TEditor* e = GetClient();
    return e && (e->ComponentState() & csLoading);
}

namespace {

// The column cursor over a row piece whose first WrapByte + 3 bytes are single-byte characters
// other than a tab: every byte is one column, so it walks the bytes without an attribute string
// and answers exactly as TEditorAttributeArray would over that piece's attributes.
class TPlainCursor {
public:
    TPlainCursor(std::string_view Text, int Size, const TCharSet& Delimiters)
        : FText(Text), FSize(Size), FDelimiters(Delimiters)
    {
    }
    int GetSize() const { return FSize; }
    void Prior()
    {
        if (FPosition > 1) --FPosition;
    }
    void SetPosition(int P) { FPosition = std::clamp(P, 1, FSize + 1); }
    int Position() const { return FPosition; }
    int ByteIndex() const { return FPosition; }
    char Current() const
    {
        if (AtEnd()) return '0';
        return FDelimiters.Contains(static_cast<unsigned char>(FText[static_cast<size_t>(FPosition - 1)])) ? '2' : '1';
    }
    bool AtEnd() const { return FPosition > FSize; }
    std::string_view PositionString() const
    {
        return AtEnd() ? std::string_view() : FText.substr(static_cast<size_t>(FPosition - 1), 1);
    }
    std::string_view NextPositionString() const
    {
        return FPosition < FSize ? FText.substr(static_cast<size_t>(FPosition), 1) : std::string_view();
    }
    void StepBack() { Prior(); }
    void StepForward()
    {
        if (!AtEnd()) ++FPosition;
    }

private:
    std::string_view FText;
    int FSize;
    const TCharSet& FDelimiters;
    int FPosition = 1;
};

// Whether the first Size bytes of S need no attribute string: no lead byte and no tab.
bool PlainPiece(std::string_view S, size_t Size)
{
    // ASCII without tabs 16 bytes at a time; the bytes from the first block holding a byte of
    // 0x80 or above or a tab one by one, as half-width katakana are plain too.
    size_t i = 0;
    const __m128i tab = _mm_set1_epi8('\t');
    for (; i + 16 <= Size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S.data() + i));
        if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, tab))) != 0) break;
    }
    for (; i < Size; ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == '\t' || cp932::IsLeadByte(c)) return false;
    }
    return true;
}

// Membership in the option strings: whole characters of the string for the attribute cursor,
// a set of its single-byte characters for the plain cursor (the same answer for the
// single-byte characters it meets).
struct TStrMatch {
    const TEditorWrapOption& O;
    bool Punctuation(std::string_view S) const { return IsInclude(S, O.PunctuationStr()); }
    bool Lead(std::string_view S) const { return IsInclude(S, O.LeadStr()); }
    bool Follow(std::string_view S) const { return IsInclude(S, O.FollowStr()); }
};

struct TSetMatch {
    const TCharSet &PunctuationSet, &LeadSet, &FollowSet;
    static bool In(std::string_view S, const TCharSet& Set)
    {
        return !S.empty() && Set.Contains(static_cast<unsigned char>(S[0]));
    }
    bool Punctuation(std::string_view S) const { return In(S, PunctuationSet); }
    bool Lead(std::string_view S) const { return In(S, LeadSet); }
    bool Follow(std::string_view S) const { return In(S, FollowSet); }
};

// Where the next row ends, in bytes of the cursor's piece (not yet bounded); -1 when the piece
// fits in one row.
template <class Cursor, class Match>
int NextCut(Cursor& c, const TEditorWrapOption& o, const Match& m)
{
    const int wrap = o.WrapByte();
    const int lower = (wrap / 5) * 4;
    c.SetPosition(wrap);
    if (c.AtEnd()) return -1;
    // 1. never split a double-byte character; with WordBreak go back to a delimiter
    if (c.Current() == '4') {
        c.Prior();
    } else if (o.WordBreak() && c.GetSize() > wrap) {
        while (c.Current() != '2' && c.Current() != '3' && c.Current() != '5' && c.Position() > wrap / 3)
            c.StepBack();
    }
    // 2. punctuation may hang past the edge
    if (o.FollowPunctuation()) {
        while (c.Position() < wrap + 2 && m.Punctuation(c.NextPositionString())) c.StepForward();
    }
    // 3. characters that may not end or begin a row
    if (o.Leading() && c.Position() < c.GetSize()) {
        while (c.Position() > lower && m.Lead(c.PositionString())) c.StepBack();
        if (c.GetSize() > c.Position() + 1) {
            std::string_view next = c.NextPositionString();
            std::string_view cur = c.PositionString();
            if (m.Follow(next)) {
                while (c.Position() > lower && (m.Lead(cur) || m.Follow(next))) {
                    c.StepBack();
                    next = cur;
                    cur = c.PositionString();
                }
            }
        }
    }
    return c.ByteIndex();
}

}  // namespace

void TEditorScreenStrings::WrapCuts(std::string_view Line, std::vector<int>& Cuts, bool& EmptyRest)
{
    Cuts.clear();
    EmptyRest = false;
    const TEditorWrapOption& o = *FWrapOption;
    // The attributes look WrapByte + 3 columns ahead (see TEditor::StrToAttributes).
    const size_t window = static_cast<size_t>(o.WrapByte()) + 3;
    TEditor* const client = GetClient();
    TPlainSets& sets = FPlainSets;
    if (client && (sets.Punctuation != o.PunctuationStr() || sets.Lead != o.LeadStr() || sets.Follow != o.FollowStr())) {
        sets.Punctuation = o.PunctuationStr();
        sets.Lead = o.LeadStr();
        sets.Follow = o.FollowStr();
        sets.PunctuationSet = StrToCharSet(sets.Punctuation);
        sets.LeadSet = StrToCharSet(sets.Lead);
        sets.FollowSet = StrToCharSet(sets.Follow);
    }
    std::string_view rest = Line;
    AnsiString& attr = FAttrBuffer;
    for (;;) {
        int cut;
        const size_t size = std::min(rest.size(), window);
        if (client && PlainCuts && PlainPiece(rest, size)) {
            TPlainCursor c(rest, static_cast<int>(size), client->Delimiters());
            cut = NextCut(c, o, TSetMatch{sets.PunctuationSet, sets.LeadSet, sets.FollowSet});
        } else {
            Attributes(rest, attr);
            TEditorAttributeArray c(rest, attr);
            cut = NextCut(c, o, TStrMatch{o});
        }
        if (cut < 0) {
            EmptyRest = rest.empty();
            return;
        }
        // 4. cut; a cut always takes at least one character so that wrapping ends
        const int bytes = std::clamp(cut, 1, static_cast<int>(rest.size()));
        Cuts.push_back(bytes);
        rest.remove_prefix(static_cast<size_t>(bytes));
    }
}

namespace {
// From this length on, a text made into rows is kept as one block.
constexpr size_t kBlockText = 64 << 10;
}  // namespace

void TEditorScreenStrings::StrToWrapList(std::string_view S, TEditorStringList* List)
{
    TUpdateLock lock(List);
    List->Clear();
    List->SetOneChange();  // its rows are taken and it goes
    if (S.empty()) {
        List->Add(AnsiString());
    } else if (!FWordWrap && S.size() >= kBlockText) {
        // A long text (a replace-all, its undo) is kept as one block, as a text read whole is:
        // one allocation instead of one a row, and a reading takes its bytes where they lie.
        AddRowsInBlock(*List, S);
    } else if (!FWordWrap) {
        SplitLines(S, [&](std::string_view line) { List->AddView(line); });
    } else {
        const int wrap = FWrapOption->WrapByte();
        const bool followRet = FWrapOption->FollowRetMark();
        std::vector<int> cuts;
        AnsiString attr;
        SplitLines(S, [&](std::string_view line) {
            Attributes(line, attr);
            if (static_cast<int>(attr.size()) < wrap) {
                List->AddView(line);
                return;
            }
            bool emptyRest;
            WrapCuts(line, cuts, emptyRest);
            size_t pos = 0;
            for (int n : cuts) {
                const int r = List->AddView(line.substr(pos, static_cast<size_t>(n)));
                List->SetRows(r, raWrapped);
                pos += static_cast<size_t>(n);
            }
            if (!emptyRest || !followRet || cuts.empty()) List->AddView(line.substr(pos));
            else List->SetRows(List->GetCount() - 1, raCrlf);
        });
    }
}

int TEditorScreenStrings::WrapCount(std::string_view S)
{
    if (!FWordWrap) return 1;
    AnsiString attr;
    Attributes(S, attr);
    if (static_cast<int>(attr.size()) < FWrapOption->WrapByte()) return 1;
    std::vector<int> cuts;
    bool emptyRest;
    WrapCuts(S, cuts, emptyRest);
    return static_cast<int>(cuts.size()) + ((!emptyRest || !FWrapOption->FollowRetMark()) ? 1 : 0);
}

void TEditorScreenStrings::WrapLines()
{
    if (OwnerLoading()) return;
    const int wrap = FWrapOption->WrapByte();
    if (GetCount() == 0) {
        FRowWrapByte = wrap;
        FRowTabSize = OwnerTabSize();
        return;
    }
    TEditor* owner = GetClient();
    const bool followRet = FWrapOption->FollowRetMark();
    // The selection goes while the rows are still read at the width they were cut at.
    ClientsCleanSelection();
    const int cutBefore = FRowWrapByte, tabsBefore = FRowTabSize;
    // Re-wrapping tells nobody (the callers re-initialise the clients' views), and it closes
    // its update before the handler is back.
    TValueRestore<TNotifyEvent> quiet(OnChange, nullptr);
    TUpdateLock lock(this);
    TEditorStringList rows;
    // Where each row moved over unchanged came from, so that a failure can put it back.
    std::vector<std::pair<int, int>> moved;
    try {
        // The lines are measured and cut at the new width and the owner's tab size.
        FRowWrapByte = wrap;
        FRowTabSize = OwnerTabSize();
        const int n = GetCount();
        const TRowAttribute lastAttr = GetRows(n - 1);
        // Count first so that the new row list is allocated once; the cuts of long lines are
        // kept for the building pass.
        struct LineCuts {
            std::vector<int> Cuts;
            bool EmptyRest;
        };
        std::vector<LineCuts> longLines;
        int total = 0;
        AnsiString joined;
        auto lineText = [&](int first, int last) -> std::string_view {
            if (first == last) return GetView(first);
            joined.clear();
            for (int r = first; r <= last; ++r) joined += GetView(r);
            return joined;
        };
        auto isShort = [&](std::string_view line) {
            return static_cast<int>(line.size()) < wrap && (owner ? owner->ExpandTabLength(line) : 0) < wrap;
        };
        for (int r = 0; r < n;) {
            const int last = RowEnd(r);
            const std::string_view line = lineText(r, last);
            if (isShort(line)) {
                ++total;
            } else {
                LineCuts lc;
                WrapCuts(line, lc.Cuts, lc.EmptyRest);
                total += static_cast<int>(lc.Cuts.size()) + ((!lc.EmptyRest || !followRet) ? 1 : 0);
                longLines.push_back(std::move(lc));
            }
            r = last + 1;
        }

        rows.SetCapacity(total);
        moved.reserve(static_cast<size_t>(n));
        size_t longIndex = 0;
        for (int r = 0; r < n;) {
            const int last = RowEnd(r);
            const std::string_view line = lineText(r, last);
            if (isShort(line) && r == last) {
                // The row stays as it is: its entry moves over without copying its text.
                const TRowMarks marks = GetRowMarks(r);
                rows.AppendEntryOf(*this, r);
                const int i = rows.GetCount() - 1;
                moved.emplace_back(i, r);
                rows.PutItem(i, 0);
                rows.PutItem2(i, 0);
                rows.PutDataStr(i, AnsiString());
                rows.SetRowMarks(i, marks);
            } else if (isShort(line)) {
                TRowMarks marks;
                for (int k = r; k <= last; ++k) marks += GetRowMarks(k);
                const int i = rows.AddView(line);
                rows.SetRowMarks(i, marks);
            } else {
                const LineCuts& lc = longLines[longIndex++];
                const int firstNew = rows.GetCount();
                size_t pos = 0;
                for (int cut : lc.Cuts) {
                    const int i = rows.AddView(line.substr(pos, static_cast<size_t>(cut)));
                    rows.SetRows(i, raWrapped);
                    pos += static_cast<size_t>(cut);
                }
                if (!lc.EmptyRest || !followRet || lc.Cuts.empty()) rows.AddView(line.substr(pos));
                else rows.SetRows(rows.GetCount() - 1, raCrlf);
                const int newCount = rows.GetCount() - firstNew;
                const int oldCount = last - r + 1;
                for (int k = 0; k < oldCount; ++k) {
                    const int target = firstNew + std::min(k, newCount - 1);
                    rows.SetRowMarks(target, rows.GetRowMarks(target) + GetRowMarks(r + k));
                }
            }
            r = last + 1;
        }
        rows.SetRows(rows.GetCount() - 1, lastAttr);
        // The rows left behind are freed while they are still counted in this list's blocks;
        // then the new rows take their place.
        RemoveRange(0, GetCount());
        SwapEntries(rows);
        FScannedEnd = 0;
    } catch (...) {
        for (const auto& [to, from] : moved) rows.ReturnEntryTo(to, *this, from);
        FRowWrapByte = cutBefore;
        FRowTabSize = tabsBefore;
        throw;
    }
}

void TEditorScreenStrings::StretchLines()
{
    const int n = GetCount();
    if (n == 0) {
        FRowWrapByte = 0;
        FRowTabSize = OwnerTabSize();
        return;
    }
    ClientsCleanSelection();
    const TRowAttribute lastAttr = GetRows(n - 1) == raWrapped ? raEof : GetRows(n - 1);
    TValueRestore<TNotifyEvent> quiet(OnChange, nullptr);  // as in WrapLines
    TUpdateLock lock(this);
    TEditorStringList rows;
    int total = 0;
    for (int r = 0; r < n; r = RowEnd(r) + 1) ++total;
    rows.SetCapacity(total);
    AnsiString joined;
    for (int r = 0; r < n;) {
        const int last = RowEnd(r);
        TRowMarks marks;
        joined.clear();
        for (int k = r; k <= last; ++k) {
            joined += GetView(k);
            marks += GetRowMarks(k);
        }
        const int i = rows.AddView(joined);
        rows.SetRowMarks(i, marks);
        r = last + 1;
    }
    rows.SetRows(rows.GetCount() - 1, lastAttr);
    SwapContents(rows);
    FRowWrapByte = 0;
    FRowTabSize = OwnerTabSize();
    FScannedEnd = 0;
}

namespace {

// Every client's place in the text, taken before the rows are rebuilt: the rows' numbers and
// columns change with the wrapping, the text does not.
class TClientPlaces {
public:
    explicit TClientPlaces(TEditorScreenStrings& Store)
    {
        Store.ForEachClient([this](TEditor* e) { FPlaces.emplace_back(e, e->TextPlace()); });
    }
    const TEditor::TTextPlace* Of(TEditor* Editor) const
    {
        for (const auto& [e, place] : FPlaces)
            if (e == Editor) return &place;
        return nullptr;
    }

private:
    std::vector<std::pair<TEditor*, TEditor::TTextPlace>> FPlaces;
};

// The clients' views take the rows' new measure, and their places come back onto their text.
void ReturnClients(TEditorScreenStrings& Store, const TClientPlaces& Places)
{
    // The views take the new row count first, so that the places are scrolled to within it.
    Store.ClientsInitView();
    Store.ForEachClient([&Places](TEditor* e) {
        if (const TEditor::TTextPlace* place = Places.Of(e)) e->ReturnToTextPlace(*place);
    });
    Store.ClientsAdjustRow();
}

void Rewrapped(TEditorScreenStrings& Store, const TClientPlaces& Places)
{
    Store.InitBrackets();
    ReturnClients(Store, Places);
}

}  // namespace

void TEditorScreenStrings::SetWordWrap(bool Value)
{
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    if (OwnerLoading()) return;
    // Row numbers in the history would no longer fit the rows.
    FUndoObj->Clear();
    const TClientPlaces places(*this);
    if (Value) WrapLines();
    else StretchLines();
    Rewrapped(*this, places);
}

void TEditorScreenStrings::WrapOptionChanged(TObject*)
{
    if (OwnerLoading() || !FWordWrap) return;
    FUndoObj->Clear();
    const TClientPlaces places(*this);
    WrapLines();
    Rewrapped(*this, places);
}

void TEditorScreenStrings::TabSizeChanged()
{
    const int tabs = OwnerTabSize();
    if (tabs == FRowTabSize) return;
    // An empty text holds no place to keep; a loading owner places its caret, and cuts its rows
    // while wrapping, once it has loaded.
    if (OwnerLoading() || GetCount() == 0) {
        FRowTabSize = tabs;
        return;
    }
    // Row numbers and columns in the history would no longer fit the rows.
    FUndoObj->Clear();
    const TClientPlaces places(*this);
    if (FWordWrap) {
        WrapLines();
        Rewrapped(*this, places);
        return;
    }
    // The lines stay whole; only their columns change. The selection goes while they are still
    // read at the old size.
    ClientsCleanSelection();
    FRowTabSize = tabs;
    ReturnClients(*this, places);
}

int TEditorScreenStrings::OwnerTabSize() const
{
    const TEditor* owner = GetClient();
    return owner ? owner->TabSpaceCount() : FRowTabSize;
}

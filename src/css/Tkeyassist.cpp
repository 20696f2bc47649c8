// Key assist: the words of assist.dat, the prefix before the caret, starting and narrowing the list, its keys, accepting a word and drawing the rows.
#include "css/Tkeyassist.h"

#include <algorithm>
#include <numeric>

#include "app/UMain.h"
#include "css/TypingPopup.h"
#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "vcl/ExtCtrls.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kHint = "下選択：↓、Ctrl+Space\r\n上選択：↑\r\n決定：Space、Enter\r\n閉じる：Esc";
// Rows show at most this many bytes of a word (a whole character): a word of a megabyte is
// still inserted whole, but neither measured nor drawn whole.
constexpr size_t kShownBytes = 256;

AnsiString Shown(const AnsiString& Word)
{
    if (Word.size() <= kShownBytes) return Word;
    size_t i = 0;
    while (i < kShownBytes) i += htmltext::CharLen(Word, i);
    return Word.substr(0, i) + "...";
}

}  // namespace

TKeyAssist::TKeyAssist(TWinControl* AOwner, TEditor* AEditor) : FOwner(AOwner), FEditor(AEditor)
{
    FMatchCount = 2;
    LoadSettings();
}

TKeyAssist::~TKeyAssist()
{
    delete FList;
    delete FPopup;
}

TPanel* TKeyAssist::Popup()
{
    // Made at its first use: most starts never show it.
    if (!FPopup) {
        typingpopup::Make(FOwner, "KeyAssist", kHint, FPopup, FList);
        FList->OnDrawItem = [this](TListBox* l, int i, const TRect& r, TOwnerDrawState s) { DrawItem(l, i, r, s); };
        FList->OnClick = [this](TObject*) { Accept(); };
    }
    return FPopup;
}

TListBox* TKeyAssist::List()
{
    Popup();
    return FList;
}

// Words and settings ------------------------------------------------------------------------------

std::vector<AnsiString> TKeyAssist::SortWords(TStrings* Lines)
{
    std::vector<AnsiString> words;
    words.reserve(static_cast<size_t>(Lines->Count()));
    for (int i = 0; i < Lines->Count(); ++i) {
        AnsiString w = Lines->Get(i);
        if (!w.empty()) words.push_back(std::move(w));
    }
    std::vector<AnsiString> upper(words.size());
    std::transform(words.begin(), words.end(), upper.begin(), [](const AnsiString& w) { return AnsiUpperCase(w); });
    std::vector<size_t> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that of the words equal without regard to letter case the first one stays.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return upper[a] < upper[b]; });
    std::vector<AnsiString> sorted;
    sorted.reserve(words.size());
    for (size_t k = 0; k < order.size(); ++k)
        if (k == 0 || upper[order[k]] != upper[order[k - 1]]) sorted.push_back(std::move(words[order[k]]));
    return sorted;
}

void TKeyAssist::LoadSettings()
{
    const AnsiString file = ProgramFolder() + PathDelim + "assist.dat";
    if (FileExists(file)) {
        try {
            TStringList lines;
            lines.LoadFromFile(file);
            FWords = SortWords(&lines);
            FUpperWords.resize(FWords.size());
            FLongest = 0;
            for (size_t i = 0; i < FWords.size(); ++i) {
                FUpperWords[i] = AnsiUpperCase(FWords[i]);
                FLongest = std::max(FLongest, FWords[i].size());
            }
        } catch (const EStreamError&) {
            // An unreadable list leaves the words as they were, as a missing one does.
        }
    }
    FMatchCount = TMain::ReadIniInteger(kIni, "KEYASSIST", "MatchCount", 2);
    FEnabled = TMain::ReadIniInteger(kIni, "KEYASSIST", "UseKeyAssist", 1) != 0;
    Hide();
}

// The list ----------------------------------------------------------------------------------------

bool TKeyAssist::Showing() const { return FPopup && FPopup->Visible(); }

void TKeyAssist::Hide(TObject*)
{
    if (FPopup) FPopup->Hide();
}

AnsiString TKeyAssist::StartingPrefix(int Caret, int& Start) const
{
    Start = 1;
    // No word is as long as the prefix would be: nothing can match, and nothing is read.
    if (FMatchCount <= 0 || static_cast<size_t>(FMatchCount) > FLongest || Caret < FMatchCount) return AnsiString();
    int from = Caret - FMatchCount;
    // The prefix never begins on the second byte of a character: walk from a byte that starts
    // one (the one after a byte below 0x40, or the top of the text), fetching more text before
    // the prefix until such a byte is in it.
    for (long long margin = 64;; margin *= 4) {
        const int base = static_cast<int>(std::max(0LL, from - margin));
        const AnsiString w = editsel::TextAt(FEditor, base, from - base + 1);
        const size_t at = static_cast<size_t>(from - base);
        size_t i = at;
        while (i > 0 && static_cast<unsigned char>(w[i - 1]) >= 0x40) --i;
        if (i == 0 && base > 0) continue;
        while (i < at) i += htmltext::CharLen(w, i);
        if (i > at) --from;
        break;
    }
    Start = from + 1;
    return editsel::TextAt(FEditor, from, Caret - from);
}

void TKeyAssist::Update()
{
    const int caret = FEditor->SelStart();
    if (!Showing()) {
        std::vector<AnsiString> found;
        int start = 1;
        const AnsiString prefix = AnsiUpperCase(StartingPrefix(caret, start));
        FPrefixStart = start;
        if (!prefix.empty()) {
            auto it = std::lower_bound(FUpperWords.begin(), FUpperWords.end(), prefix);
            for (; it != FUpperWords.end() && htmltext::StartsWith(*it, prefix); ++it)
                found.push_back(FWords[static_cast<size_t>(it - FUpperWords.begin())]);
        }
        // The list is made for the first word found, not for every key typed before.
        if (found.empty() && !FList) return;
        TStrings* items = List()->Items();
        {
            TUpdateLock<TStrings> lock(items);
            items->Clear();
            for (const AnsiString& w : found) items->Add(w);
        }
        if (found.empty()) return;
        List()->SetItemIndex(-1);
        Place();
        Popup()->Show();
        return;
    }
    TStrings* items = List()->Items();
    // The caret went back before the characters being completed: there is nothing to narrow.
    if (caret < FPrefixStart - 1) {
        Hide();
        return;
    }
    const AnsiString prefix = AnsiUpperCase(editsel::TextAt(FEditor, FPrefixStart - 1, caret - (FPrefixStart - 1)));
    const AnsiString selected = List()->ItemIndex() >= 0 ? items->Get(List()->ItemIndex()) : AnsiString();
    std::vector<AnsiString> kept;
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString item = items->Get(i);
        const AnsiString upper = AnsiUpperCase(item);
        if (upper != prefix && htmltext::Contains(upper, prefix)) kept.push_back(item);
    }
    if (kept.empty()) {
        Hide();
        return;
    }
    if (static_cast<int>(kept.size()) != items->Count()) {
        TUpdateLock<TStrings> lock(items);
        items->Clear();
        for (const AnsiString& w : kept) items->Add(w);
    }
    List()->SetItemIndex(selected.empty() ? -1 : items->IndexOf(selected));
    Place();
}

void TKeyAssist::Place()
{
    // The font has fixed pitch, a double-byte character twice as wide as a single one: the
    // widest item is the longest in bytes.
    TStrings* items = List()->Items();
    AnsiString widest;
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString w = items->Get(i);
        if (w.size() > widest.size()) widest = w;
    }
    TCanvas* c = List()->Canvas();
    c->Font()->Assign(List()->Font());
    const int limit = std::max(typingpopup::kWidth, FOwner->ClientWidth() - 40);
    const int width = std::clamp(c->TextWidth(Shown(widest)) + 15, typingpopup::kWidth, limit);
    typingpopup::Place(Popup(), FOwner, FEditor, items->Count(), width);
}

// Keys --------------------------------------------------------------------------------------------

void TKeyAssist::KeyDown(WORD& Key, TShiftState Shift)
{
    FShift = Shift;
    if (!Showing()) return;
    const int index = List()->ItemIndex();
    const int last = List()->Items()->Count() - 1;
    auto select = [&](int i) {
        List()->SetItemIndex(std::clamp(i, 0, last));
        Key = 0;
    };
    switch (Key) {
    case VK_SPACE:
        if (index < 0) Hide();
        break;
    case VK_LEFT:
    case VK_RIGHT: Hide(); break;
    case VK_UP:
        if (index < 0) Hide();
        else select(index - 1);
        break;
    case VK_DOWN: select(index + 1); break;
    case VK_PRIOR: select(index - 4); break;
    case VK_NEXT: select(index + 4); break;
    case VK_HOME:
    case VK_END:
        if (index < 0) Hide();
        else select(Key == VK_HOME ? 0 : last);
        break;
    default: break;
    }
}

void TKeyAssist::KeyPress(char& Key)
{
    if (!FEnabled || !Showing() || (FShift & ssCtrl)) return;
    if ((Key == '\r' || Key == ' ') && List()->ItemIndex() >= 0) {
        Key = 0;
        Accept();
    }
}

void TKeyAssist::KeyUp(WORD Key)
{
    if (!FEnabled) return;
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_BACK:
    case VK_DELETE:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU: return;
    default: Update();
    }
}

void TKeyAssist::ImeResult()
{
    if (FEnabled) Update();
}

void TKeyAssist::Accept()
{
    const int index = List()->ItemIndex();
    if (index < 0) return;
    const int caret = FEditor->SelStart();
    if (caret >= FPrefixStart - 1) {
        editsel::SetSelStart(FEditor, FPrefixStart - 1);
        editsel::SetSelLength(FEditor, caret - (FPrefixStart - 1));
        editsel::SetSelText(FEditor, List()->Items()->Get(index));
    }
    if (FEditor->CanFocus()) FEditor->SetFocus();
}

void TKeyAssist::DrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)
{
    typingpopup::PaintRowGround(Control, Rect, State);
    Control->Canvas()->TextOut(Rect.Left + 5, Rect.Top + 3, Shown(Control->Items()->Get(Index)));
}

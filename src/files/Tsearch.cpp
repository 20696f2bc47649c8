// The search engine: one search step with its replacement, the replace loops, find next and previous, the super-fast replace and the result message.
#include "files/Tsearch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "files/Uconfirmreplace.h"
#include "files/Usearch.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace {

const char* const kTitle = "KELVA DORE";

}  // namespace

// The text is built up front to back as a stack: out holds the text as it stands up to the
// point reached, with a flag for each character start, and every byte taken is checked as the
// possible end of an occurrence. A hit that ends first also starts first, since all hits have
// the key's length, so this finds the occurrence that a search from the top finds. After a
// replacement shorter than the key the key's bytes are taken off the stack and the replacement
// is read again as input, so that what it forms with the bytes before it and after it is
// found; a longer or equal one is put on the stack behind a barrier that no later hit may start
// before. Between possible ends (bytes that equal the key's last one, upper-cased) the input is
// copied in one piece.
AnsiString ReplaceEveryOccurrence(std::string_view Text, std::string_view Find, std::string_view Replacement,
                                  bool MatchCase, int& Count)
{
    Count = 0;
    const size_t m = Find.size();
    if (m == 0 || Text.size() < m) return AnsiString(Text);
    const AnsiString key = MatchCase ? AnsiString(Find) : AnsiUpperCase(AnsiString(Find));
    const bool again = Replacement.size() < m;
    const unsigned char last = static_cast<unsigned char>(key.back());
    // The other byte that reads as the last one: its lower case letter, when case is ignored.
    const unsigned char lastLower = !MatchCase && last >= 'A' && last <= 'Z' ? last + 32 : last;

    AnsiString out;
    std::vector<unsigned char> head;  // 1 where a character starts in out
    const size_t room = again ? Text.size() : Text.size() + Text.size() / m * (Replacement.size() - m);
    out.reserve(room);
    head.reserve(room);
    size_t barrier = 0;  // no hit starts before this byte of out
    bool trail = false;  // the next byte taken is the second byte of a character
    AnsiString pending;  // replacements to read again, last byte first

    // Appends bytes to out and their character starts to head.
    auto take = [&](const char* Bytes, size_t Length) {
        const size_t n = out.size();
        out.append(Bytes, Length);
        head.resize(n + Length);
        unsigned char* h = head.data() + n;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(out.data() + n);
        for (size_t k = 0; k < Length; ++k) {
            h[k] = !trail;
            trail = !trail && cp932::IsLeadByte(b[k]);
        }
    };
    // Whether out ends with an occurrence that starts on a character.
    auto ends = [&]() {
        const size_t n = out.size();
        if (n < barrier + m) return false;
        const size_t at = n - m;
        if (!head[at]) return false;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(out.data() + at);
        const unsigned char* h = head.data() + at;
        for (size_t k = 0; k < m; ++k) {
            unsigned char c = b[k];
            if (!MatchCase && h[k] && c >= 'a' && c <= 'z') c -= 32;
            if (c != static_cast<unsigned char>(key[k])) return false;
        }
        return true;
    };
    auto replace = [&]() {
        ++Count;
        const size_t at = out.size() - m;
        out.resize(at);
        head.resize(at);
        trail = !out.empty() && head.back() && cp932::IsLeadByte(static_cast<unsigned char>(out.back()));
        if (again) {
            pending.append(Replacement.rbegin(), Replacement.rend());
        } else {
            take(Replacement.data(), Replacement.size());
            barrier = out.size();
        }
    };

    const char* const text = Text.data();
    const size_t size = Text.size();
    size_t i = 0;
    // Where each of the two bytes occurs next at or after i (size: nowhere), found again only
    // once i has passed it.
    auto find = [&](unsigned char Byte) {
        const void* p = std::memchr(text + i, Byte, size - i);  // bytes: a candidate end, checked by ends()
        return p ? static_cast<size_t>(static_cast<const char*>(p) - text) : size;
    };
    size_t nextLast = find(last), nextLower = find(lastLower);
    auto seek = [&](size_t& Next, unsigned char Byte) {
        if (Next < i) Next = find(Byte);
    };
    while (i < size || !pending.empty()) {
        if (!pending.empty()) {
            const char c = pending.back();
            pending.pop_back();
            take(&c, 1);
            if (ends()) replace();
            continue;
        }
        // The next byte that may end an occurrence, and everything before it in one piece.
        seek(nextLast, last);
        seek(nextLower, lastLower);
        const size_t next = std::min(nextLast, nextLower);
        if (next >= size) {
            take(text + i, size - i);
            break;
        }
        const size_t through = next + 1;
        take(text + i, through - i);
        i = through;
        if (ends()) replace();
    }
    return out;
}

TSearch::TSearch(TMain* AMainForm, TEditorEx* AEditor) : Editor(AEditor), MainForm(AMainForm) {}

TSearchOptions TSearch::Flags() const
{
    TSearchOptions flags;
    if (Option.Direction == 0) flags << sfrDown;
    if (Option.MatchCase) flags << sfrMatchCase;
    if (!Option.ZenkakuHankaku) flags << sfrNoMatchZenkaku;
    if (Option.WholeWord) flags << sfrWholeWord;
    if (Option.IgnoreRet) flags << sfrIncludeCRLF;
    return flags;
}

// The editor takes the keys again once its dialog has gone, and shows its caret, under which
// the replace question stands.
void TSearch::FocusEditor()
{
    if (Editor->CanFocus()) Editor->SetFocus();
}

void TSearch::SetCaret(int Offset) { Editor->SetSelStart(std::max(0, Offset)); }

void TSearch::LetMessagesThrough()
{
    TInputRefusal refuse([](WORD Key) { return Key == VK_ESCAPE; });
    Application->ProcessMessages();
}

bool TSearch::SearchStep()
{
    const bool up = Option.Direction != 0;
    const int replaced = static_cast<int>(Option.ReplaceText.size());
    // Upward from a hit: the editor searches for hits that end before the caret, so the caret
    // goes to the hit's start and the hit right before it is found too.
    if (up && Editor->SelLength() > 0) SetCaret(Editor->SelStart());
    if (!Editor->Search(Option.FindText, Flags())) return false;
    if (!Option.Replace) return true;
    if (!Option.Confirm) {
        Editor->SetSelText(Option.ReplaceText);
        ++Option.Count;
        if (up) SetCaret(Editor->SelStart() - replaced);
        return true;
    }
    const int answer = AskReplace();
    bool result = true;
    switch (answer) {
    case 0:
        Editor->SetSelText(Option.ReplaceText);
        ++Option.Count;
        break;
    case 2:
        Editor->SetSelText(Option.ReplaceText);
        Option.ReplaceAll = true;
        ++Option.Count;
        break;
    case 3: result = false; break;
    default: break;
    }
    // A hit left as it was keeps the caret at its start, so no hit before it is passed over.
    if (up) SetCaret(Editor->SelStart() - (answer == 0 || answer == 2 ? replaced : 0));
    return result;
}

void TSearch::SuperFastReplace()
{
    TEditorStrings* lines = Editor->Lines();
    AnsiString text, result;
    int count = 0;
    {
        TUpdateLock<TStrings> lock(lines);
        text = lines->Text();
        if (Option.Stop) return;
        result = ReplaceEveryOccurrence(text, Option.FindText, Option.ReplaceText, Option.MatchCase, count);
    }
    // Nothing found: the document stays as it was, without an edit or an undo step.
    if (count == 0) return;
    Option.Count += count;
    Editor->SetSelStart(0);
    Editor->SetSelLength(static_cast<int>(text.size()));
    Editor->SetSelText(result);
}

void TSearch::RunReplace(bool FastReplace, bool SuperFast)
{
    // However many hits a run replaces, one undo takes them all back, and the steps before the
    // run stay in the history.
    TUndoGroupLock group(Editor->GetUndoObj());
    bool result = true;
    if (Option.ReplaceAll && FastReplace && SuperFast) {
        Option.Confirm = false;
        TUpdateLock<TStrings> lock(Editor->Lines());
        SuperFastReplace();
    } else if (Option.ReplaceAll && FastReplace) {
        Option.Confirm = false;
        ReplaceWithoutAsking();
    } else {
        // Hit by hit while the user is asked; replacing all without asking goes as the fast
        // loop does, so a long run neither freezes the window nor ignores Escape.
        do {
            if (Option.ReplaceAll && !Option.Confirm) {
                ReplaceWithoutAsking();
                break;
            }
            result = Option.Stop ? false : SearchStep();
        } while (Option.ReplaceAll && result);
    }
}

void TSearch::ReplaceWithoutAsking()
{
    {
        // The per-hit work of the screen and of the caret's listeners waits for the end.
        Option.Fast = true;
        TScopeExit notFast([this] { Option.Fast = false; });
        TUpdateLock<TStrings> lock(Editor->Lines());
        bool result;
        do {
            LetMessagesThrough();
            result = Option.Stop ? false : SearchStep();
        } while (Option.ReplaceAll && result);
    }
    // The listeners passed over every hit: they learn once where the run left the caret.
    Editor->DoSelectionChange(Editor->SelLength() > 0);
    Editor->DoCaretMoved();
}

void TSearch::FindNext() { Repeat(0); }

void TSearch::FindPrevious() { Repeat(1); }

void TSearch::Repeat(int32_t Direction)
{
    if (Option.FindText.empty()) return;
    Option.Busy = true;
    TScopeExit idle([this] { Option.Busy = false; });
    Option.Stop = false;
    Option.Direction = Direction;
    Option.ReplaceAll = false;
    if (!Option.Replace) {
        SearchStep();
        return;
    }
    bool result;
    {
        TUndoGroupLock group(Editor->GetUndoObj());
        do {
            LetMessagesThrough();
            result = Option.Stop ? false : SearchStep();
        } while (Option.ReplaceAll && result);
    }
    ShowReplaceResult();
}

AnsiString TSearch::Preset(const AnsiString& Text) const
{
    if (Text != "0") return Text;
    return Editor->SelLength() > 0 ? Editor->SelText() : MainForm->TokenAtCaret(Editor);
}

void TSearch::FindDialog(const AnsiString& Text)
{
    std::unique_ptr<TSearchForm> form(new TSearchForm(MainForm));
    form->Mode = 0;
    form->PresetFrom = Preset(Text);
    Editor->SetSelLength(0);
    form->ShowModal();
    FocusEditor();
    if (form->Direction == -1) return;
    Option = TOption();
    Option.FindText = form->sSearchWordList->Text();
    Option.StartPos = form->sStartPos->ItemIndex();
    Option.Direction = form->Direction;
    Option.MatchCase = form->sMatchCase->Checked();
    Option.ZenkakuHankaku = form->sZenkakuHankaku->Checked();
    Option.WholeWord = form->sSearchPerWord->Checked();
    Option.IgnoreRet = form->sIgnoreRet->Checked();
    Option.Replace = false;
    if (Option.StartPos == 1) Editor->SetSelStart(0);
    Option.Busy = true;
    TScopeExit idle([this] { Option.Busy = false; });
    SearchStep();
}

void TSearch::ReplaceDialog(const AnsiString& From, const AnsiString& To)
{
    std::unique_ptr<TSearchForm> form(new TSearchForm(MainForm));
    form->PresetFrom = Preset(From);
    if (To != "0") form->PresetTo = To;
    form->Mode = 1;
    form->ShowModal();
    FocusEditor();
    Editor->SetSelLength(0);
    if (form->Direction == -1) return;
    Option = TOption();
    Option.FindText = form->rFromWordList->Text();
    Option.ReplaceText = form->rToWordList->Text();
    Option.StartPos = form->rStartPos->ItemIndex();
    Option.Direction = form->Direction;
    Option.MatchCase = form->rMatchCase->Checked();
    Option.ZenkakuHankaku = form->rZenkakuHankaku->Checked();
    Option.WholeWord = form->rSearchPerWord->Checked();
    Option.IgnoreRet = form->rIgnoreRet->Checked();
    Option.Replace = true;
    Option.ReplaceAll = form->rReplaceAll->Checked();
    Option.Confirm = form->rConfirmReplace->Checked();
    Option.ShowResult = form->rShowResult->Checked();
    if (Option.StartPos == 1) Editor->SetSelStart(0);
    Option.Busy = true;
    TScopeExit idle([this] { Option.Busy = false; });
    RunReplace(form->rFastReplace->Checked(), form->rSuperFastReplace->Checked());
    ShowReplaceResult();
}

int TSearch::AskReplace()
{
    std::unique_ptr<TConfirmReplaceForm> form(new TConfirmReplaceForm(MainForm));
    form->AllReplaceButton->SetEnabled(!Option.ReplaceAll);
    form->ShowModal();
    FocusEditor();
    Option.Confirm = !form->HideDialog->Checked();
    return form->Answer;
}

void TSearch::ShowReplaceResult()
{
    if (!Option.ShowResult || !Option.ReplaceAll || Option.Confirm) return;
    Application->MessageBox(IntToStr(Option.Count) + " 個の置換を行いました。", kTitle, MB_ICONINFORMATION | MB_OK);
    FocusEditor();
}

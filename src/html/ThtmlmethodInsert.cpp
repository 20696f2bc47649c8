// Tag insertion at an editor's selection, the inserted-tag log and its storage, and the search for the first tag of a kind.
#include <algorithm>

#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

const char* const kLogSection = "InsertTagLog";

// A log entry as one settings value. The settings file holds one value per line, trims blanks
// at both ends and drops one pair of enclosing quotes; so a line break becomes \r or \n, a
// backslash \\, and a value that begins or ends with a blank, a tab or a quote is written in
// double quotes. Backslashes are looked at only at character starts: the second byte of a
// double-byte character can be one.
AnsiString EncodeLogEntry(const AnsiString& Entry)
{
    AnsiString out;
    out.reserve(Entry.size() + 2);
    for (size_t i = 0; i < Entry.size();) {
        const size_t len = CharLen(Entry, i);
        const char c = Entry[i];
        if (len == 2) out.append(Entry, i, 2);
        else if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
        i += len;
    }
    auto loose = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    if (!out.empty() && (loose(out.front()) || loose(out.back()))) out = "\"" + out + "\"";
    return out;
}

// The entry back from its value. A backslash before anything but r, n or another backslash is
// kept as it stands, so entries written by hand with plain backslashes read as they are.
AnsiString DecodeLogEntry(const AnsiString& Value)
{
    AnsiString out;
    out.reserve(Value.size());
    for (size_t i = 0; i < Value.size();) {
        const size_t len = CharLen(Value, i);
        if (len == 1 && Value[i] == '\\' && i + 1 < Value.size()) {
            const char n = Value[i + 1];
            if (n == 'r' || n == 'n' || n == '\\') {
                out += n == 'r' ? '\r' : (n == 'n' ? '\n' : '\\');
                i += 2;
                continue;
            }
        }
        out.append(Value, i, len);
        i += len;
    }
    return out;
}

}  // namespace

// The log -----------------------------------------------------------------------------------------

void THtmlMethod::LoadInsertTagLog()
{
    TStringList stored;
    ReadSettingList(kLogSection, &stored);
    TUpdateLock lock(FInsertTagLog.get());
    for (int i = 0; i < stored.Count(); ++i) FInsertTagLog->Add(DecodeLogEntry(stored[i]));
}

void THtmlMethod::SaveInsertTagLog()
{
    // An entry longer than a settings value can hold would come back cut: it is left out.
    TIniFile::TKeyValues pairs;
    for (int i = 0; i < FInsertTagLog->Count(); ++i) {
        AnsiString value = EncodeLogEntry(FInsertTagLog->Get(i));
        if (value.size() > TIniFile::MaxValueLength) continue;
        pairs.emplace_back(IntToStr(static_cast<int>(pairs.size())), std::move(value));
    }
    pairs.insert(pairs.begin(), {"total", IntToStr(static_cast<int>(pairs.size()))});
    TIniFile(SettingsFile()).WriteStrings(kLogSection, pairs);
}

void THtmlMethod::SplitTagLogEntry(const AnsiString& Entry, AnsiString& StartTag, AnsiString& EndTag)
{
    const size_t bar = AnsiRFindChar(Entry, '|');
    StartTag = bar == npos ? Entry : Entry.substr(0, bar);
    EndTag = bar == npos ? AnsiString() : Entry.substr(bar + 1);
}

// Insertion ---------------------------------------------------------------------------------------

void THtmlMethod::InsertTagPair(TEditor* Editor, const AnsiString& StartTag, const AnsiString& EndTag,
                                const AnsiString& InnerText, bool KeepCase)
{
    // A start tag that ends in a lone lead byte would take the "|" for its second byte, and the
    // entry could no longer be split back into the pair: such a pair is inserted, not logged.
    const AnsiString entry = StartTag + "|" + EndTag;
    if (AnsiEndsWith(entry, std::string_view(entry).substr(StartTag.size())))
        PushRecent(FInsertTagLog.get(), entry, LogMax());
    AnsiString start = StartTag, end = EndTag;
    if (!KeepCase) {
        const TTagFormat format = ReadTagFormat();
        start = ApplyTagFormat(StartTag, false, format);
        end = ApplyTagFormat(EndTag, false, format);
    }
    if (!Editor || Editor->ReadOnly()) return;
    // The inner text is found from where the selection began rather than back from the caret:
    // a tag that ends in a lone lead byte puts the caret after the character it forms with the
    // byte that follows.
    const int at = Editor->SelStart();
    Editor->SetSelText(start + InnerText + end);
    Editor->SetSelStart(at + static_cast<int>(start.size()));
    Editor->SetSelLength(static_cast<int>(InnerText.size()));
    Editor->Perform(EM_SCROLLCARET, 0, 0);
}

void THtmlMethod::InsertTag(TEditor* Editor, const AnsiString& Tag, bool KeepCase)
{
    PushRecent(FInsertTagLog.get(), Tag + "|", LogMax());
    const AnsiString tag = KeepCase ? Tag : ApplyTagFormat(Tag, false);
    if (!Editor || Editor->ReadOnly()) return;
    Editor->SetSelText(tag);
    Editor->Perform(EM_SCROLLCARET, 0, 0);
}

// The first tag of a kind -------------------------------------------------------------------------

bool THtmlMethod::FindFirstTag(TEditor* Editor, const AnsiString& Name, int& Position, int& Length)
{
    // The tags as the markup reader reads the text from its top (none in a comment, a script, a
    // style or a value), in growing pieces so that a tag near the top is found without a copy of
    // the whole text. A tag is of the kind when its element's whole name, with the "/" or "!"
    // that may lead it, is Name in any letter case: "<BODYX>" is no BODY.
    const TTextRange range = editsel::RangeOf(Editor);
    const int total = Editor->ListStore()->TextLength();
    const AnsiString name = AnsiLowerCase(Name);
    // A declaration ("!DOCTYPE") is no element: the reader may read it as a comment of its own
    // kind, so it is looked for among those too.
    const bool declaration = StartsWith(Name, "!");
    // Only the bytes that can hold the name and what ends it are read: a tag may be long.
    const int nameReach = static_cast<int>(std::min<size_t>(Name.size() + 3, 1 << 20));
    bool found = false;
    for (int n = 1 << 16;; n = n > total / 4 ? total : n * 4) {
        const int to = std::min(n, total);
        ForEachMarkup(
            range, 0, to,
            [&](TMarkup Kind, int Open, int Close) {
                if (Kind == TMarkup::None || Kind == TMarkup::Written) return true;
                const AnsiString head = range(Open, std::min(Close - Open + 1, nameReach));
                if (Kind == TMarkup::Comment && (!declaration || StartsWith(head, "<!--"))) return true;
                if (!name.empty() && !ElementNameAt(head, 1, name)) return true;  // no name: any tag
                Position = Open;
                Length = Close - Open + 1;
                found = true;
                return false;
            },
            editsel::KeyOf(Editor));
        if (found || to >= total) return found;
    }
}

void THtmlMethod::SelectFirstTag(TEditor* Editor, const AnsiString& Name)
{
    int position = 0, length = 0;
    if (!FindFirstTag(Editor, Name, position, length)) return;
    Editor->SetSelStart(position);
    Editor->SetSelLength(length);
}

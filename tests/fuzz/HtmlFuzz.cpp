// Fuzz target: the HTML text services on any text, settings and arguments: conversions, tag
// letter case, attributes, declarations, paths, colours, and the edits and searches on an
// editor; what they find lies inside the text, and what they change leaves the caret in it.
#include <memory>

#include "editor/VEditor.h"
#include "fuzz/Fuzz.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/Forms.h"

// Every parameter comes from the front of the input in a fixed order, and whatever remains is the
// text; once the input runs out, numbers read as zero and strings as empty.
void FuzzOne(const uint8_t* Data, size_t Size)
{
    // The editor is made once and reused by every run, so each run must reset its text. The
    // message box handler answers 1 at once, so no question waits.
    static TEditor* editor = [] {
        EnsureFuzzApplication();
        Application->MessageBoxHandler = [](const AnsiString&, const AnsiString&, int) { return 1; };
        return MakeObject<TEditor>(nullptr).release();
    }();
    TFuzzInput in(Data, Size);
    THtmlMethod::THost host;
    // The settings file's bytes come from the input and overwrite the same scratch file on every
    // run.
    host.SettingsFile = FuzzScratchFile(in.Bytes(in.Below(512)));
    host.ActivePath = [] { return AnsiString("/nonexistent/folder/page.htm"); };
    host.CurrentDir = [] { return AnsiString("/nonexistent/folder"); };
    host.MainEditor = [] { return editor; };
    THtmlMethod html(host);
    const AnsiString a = in.Bytes(in.Below(48));
    const AnsiString b = in.Bytes(in.Below(48));
    // Position ranges up to 4095 and length up to 511, so either may lie past the end of the text.
    const int position = in.Below(4096);
    const int length = in.Below(512);
    const int conversion = in.Below(8);
    const bool join = in.Byte() & 1;
    const AnsiString text = in.Rest();

    // Text in, text out.
    THtmlMethod::ToHalfWidth(THtmlMethod::ToFullWidth(text));
    THtmlMethod::ToKatakana(THtmlMethod::ToHiragana(text));
    html.DecodeSpecialWords(html.EncodeSpecialWords(text));
    html.ApplyTagFormat(text, join);
    TStringList tokens;
    THtmlMethod::SplitTagTokens(text, &tokens);
    for (int i = 0; i < tokens.Count(); ++i) THtmlMethod::ClassifyTagToken(tokens[i]);
    THtmlMethod::GetAttributeValue(text, a);
    int end = 0;
    bool quoted = false;
    // The same end variable is reused by all three finds. Each bound is checked only when its find
    // succeeds, and end may equal the text's size.
    if (THtmlMethod::FindAttributeValueEnd(text, a, end, quoted)) FUZZ_CHECK(end >= 0 && end <= static_cast<int>(text.size()));
    if (THtmlMethod::FindPropertyValueEnd(text, a, end)) FUZZ_CHECK(end >= 0 && end <= static_cast<int>(text.size()));
    if (THtmlMethod::FindTagEnd(text, a, end)) FUZZ_CHECK(end >= 0 && end <= static_cast<int>(text.size()));
    THtmlMethod::SetDeclaration(text, a, b);
    THtmlMethod::NormalizeDeclarations(text);
    html.FormatDeclarationBlock(text);
    TStringList declarations;
    THtmlMethod::SplitDeclarations(text, &declarations);
    THtmlMethod::FindDeclaration(&declarations, a);
    html.MakeRelativePath(a, b, true);
    THtmlMethod::MakeAbsolutePath(a, b);
    THtmlMethod::MakeLinkTarget(b, a, text.substr(0, 64));
    AnsiString label;
    THtmlMethod::ClassifyColorNotation(a, label);
    THtmlMethod::HexToColor(a);
    THtmlMethod::ColorNameToHex(a);
    htmltext::ReplaceAll(text, a, b);

    // On an editor.
    editor->Lines()->SetTextStr(text);
    const int total = editor->GetTextLen();
    // This allows two characters of slack past the text: with total 10, start 9 and length 3 pass,
    // while length 4 fails.
    auto inside = [total](int Start, int Length) { return Start >= 0 && Length >= 0 && Start + Length <= total + 2; };
    int start = 0, len = 0;
    if (THtmlMethod::FindTagAroundPosition(editor, position, start, len)) FUZZ_CHECK(inside(start, len));
    THtmlMethod::IsCaretBetween(editor, "<", ">");
    // The text read as a page and as a style sheet.
    if (THtmlMethod::FindRuleAt(editor, position, start, len, false)) FUZZ_CHECK(inside(start - 1, len));
    // Only the first of these three finds that succeeds leads to an edit. Tag attributes are read
    // and set from one past the tag's start.
    if (THtmlMethod::FindRuleAt(editor, position, start, len, true)) {
        FUZZ_CHECK(inside(start - 1, len));
        html.SetRuleProperty(editor, a, b, start, len);
    } else if (THtmlMethod::FindEnclosingPairAt(editor, position, start, len, "{", "}")) {
        FUZZ_CHECK(inside(start - 1, len));
        html.SetRuleProperty(editor, a, b, start, len);
    } else if (THtmlMethod::FindTagAroundPosition(editor, position, start, len)) {
        html.GetAttributeValueInEditor(editor, a, start + 1, len);
        html.SetTagAttribute(editor, a, b, start + 1, len);
    }
    // Whatever the edit did, the caret must lie within the new text.
    FUZZ_CHECK(editor->SelStart() >= 0 && editor->SelStart() <= editor->GetTextLen());
    // The selection may begin or end out of range. After the conversion, it must fit within the
    // text.
    editor->SetSelection(position, length);
    html.ConvertSelection(editor, static_cast<THtmlMethod::TSelectionConversion>(conversion));
    FUZZ_CHECK(editor->SelStart() >= 0 && editor->SelStart() + editor->SelLength() <= editor->GetTextLen());
    TStringList values;
    html.CollectAttributeValues(editor, a, &values);
    TStringList lines;
    // Links are made absolute against the host's fixed active path.
    lines.SetText(text);
    html.AbsolutizeLinks(&lines);
}

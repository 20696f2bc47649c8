// The editor host object "Memo": caret, selection, insertion, line lists, clipboard, keys and the attribute and tag methods of the resolved editor.
#include <algorithm>
#include <climits>

#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/Thtmlmethod.h"
#include "script/KvsText.h"
#include "script/Tkvsscript.h"
#include "vcl/Classes.h"
#include "win/SendInput.h"

namespace {

constexpr int AnyCount = -1;

// The methods in the order their names are compared, with their argument counts.
enum TEditorMethodId {
    emInsert, emSetFocus, emLeft, emRight, emUp, emDown, emCloseTag, emRefreshTags, emDeleteTags, emDelete,
    emBackSpace, emReturn, emClear, emSelectWord, emSelectLine, emSelectAll, emClearSelection, emCleanSelection,
    emUndo, emRedo, emCopyToClipboard, emPasteFromClipboard, emCutToClipboard, emCutToClipLog, emList,
    emExpandSelection, emClipExchange, emSetTopRow, emSetRow, emGetTopRow, emGetRow, emSetTopCol, emSetCol,
    emGetTopCol, emGetCol, emSetSelLength, emSetTagAttribute, emSetStyleAttribute, emSetCssAttribute,
    emInsertTag, emRenewCaretInfo, emGetSelText, emGetSelStart, emGetTagAttribute, emGetCssAttribute,
    emSetSelStart, emCount
};

struct TMethodDef {
    const char* Name;
    int Args;
};

const TMethodDef EditorMethods[emCount] = {
    {"Insert", AnyCount}, {"SetFocus", AnyCount}, {"Left", 1}, {"Right", 1}, {"Up", 1}, {"Down", 1},
    {"CloseTag", AnyCount}, {"RefreshTags", AnyCount}, {"DeleteTags", AnyCount}, {"Delete", AnyCount},
    {"BackSpace", AnyCount}, {"Return", AnyCount}, {"Clear", AnyCount}, {"SelectWord", AnyCount},
    {"SelectLine", AnyCount}, {"SelectAll", AnyCount}, {"ClearSelection", AnyCount}, {"CleanSelection", AnyCount},
    {"Undo", AnyCount}, {"Redo", AnyCount}, {"CopyToClipboard", AnyCount}, {"PasteFromClipboard", AnyCount},
    {"CutToClipboard", AnyCount}, {"CutToClipLog", AnyCount}, {"List", 2}, {"ExpandSelection", AnyCount},
    {"ClipExchange", AnyCount}, {"SetTopRow", 1}, {"SetRow", 1}, {"GetTopRow", AnyCount}, {"GetRow", AnyCount},
    {"SetTopCol", 1}, {"SetCol", 1}, {"GetTopCol", AnyCount}, {"GetCol", AnyCount}, {"SetSelLength", 1},
    {"SetTagAttribute", 4}, {"SetStyleAttribute", 4}, {"SetCssAttribute", 4}, {"InsertTag", 2},
    {"RenewCaretInfo", AnyCount}, {"GetSelText", AnyCount}, {"GetSelStart", AnyCount}, {"GetTagAttribute", 3},
    {"GetCssAttribute", 3}, {"SetSelStart", 1},
};

// A number read from a script argument, Default when it is not a decimal integer; values move
// and clamp in 64 bits so that no sum of two of them overflows.
long long Number(const AnsiString& Text, long long Default) { return StrToIntDef(Text, static_cast<int>(std::clamp<long long>(Default, INT_MIN, INT_MAX))); }
int Clamp(long long Value) { return static_cast<int>(std::clamp<long long>(Value, INT_MIN, INT_MAX)); }

// The selection replaced by the lines of a list: each followed by CR LF, except a list of one
// line, which replaces the selection alone.
void ReplaceByLines(TEditor* Editor, TStrings* Lines, bool OneLineAlone)
{
    if (OneLineAlone && Lines->Count() == 1) Editor->SetSelText(Lines->Strings(0));
    else Editor->SetSelText(Lines->Text());
}

}  // namespace

TKvsScript::THostResult TKvsScript::EditorMethod(TComponent* Object, const AnsiString& Method,
                                                 const std::vector<AnsiString>& Args, AnsiString& Value)
{
    int id = 0;
    while (id < emCount && Method != EditorMethods[id].Name) ++id;
    if (id == emCount) return hrNoMethod;
    const int want = EditorMethods[id].Args;
    if (want != AnyCount && static_cast<int>(Args.size()) != want) return hrBadCount;
    // A component of that name that is no editor has none of these methods to run.
    auto* ed = dynamic_cast<TEditor*>(Object);
    if (!ed) return hrDone;
    static const AnsiString empty;
    const AnsiString& a0 = Args.empty() ? empty : Args[0];
    auto arg = [&](size_t i) -> const AnsiString& { return i < Args.size() ? Args[i] : empty; };
    auto value = [&](long long v) {
        Value = IntToText(v);
        return hrValue;
    };
    auto needHtml = [&] { return HtmlMethod != nullptr; };

    switch (id) {
    case emInsert: ed->SetSelText(a0); break;
    case emSetFocus:
        if (ed->CanFocus()) ed->SetFocus();
        break;
    case emLeft: ed->SetCol(Clamp(static_cast<long long>(ed->Col()) - Number(a0, 0))); break;
    case emRight: ed->SetCol(Clamp(static_cast<long long>(ed->Col()) + Number(a0, 0))); break;
    case emUp: ed->SetRow(Clamp(static_cast<long long>(ed->Row()) - Number(a0, 0))); break;
    case emDown: ed->SetRow(Clamp(static_cast<long long>(ed->Row()) + Number(a0, 0))); break;
    case emCloseTag: THtmlMethod::CloseNearestTag(ed); break;
    case emRefreshTags:
    case emDeleteTags: {
        if (id == emRefreshTags && !needHtml()) return hrNoMethod;
        if (ed->SelLength() <= 0) break;
        if (id == emDeleteTags) {
            THtmlMethod::ReplaceTagsInSelection(ed, [](const AnsiString&) { return AnsiString(); });
            break;
        }
        // The letter-case settings are read once for the whole selection.
        const THtmlMethod::TTagFormat format = HtmlMethod->ReadTagFormat();
        THtmlMethod::ReplaceTagsInSelection(ed, [&](const AnsiString& Tag) { return THtmlMethod::ApplyTagFormat(Tag, false, format); });
        break;
    }
    case emInsertTag:
        if (!needHtml()) return hrNoMethod;
        HtmlMethod->InsertTagPair(ed, a0, arg(1), ed->SelText(), false);
        break;
    case emDelete:
    case emBackSpace:
    case emReturn: {
        // Queued as keyboard input of this editor: the key arrives once the script has returned.
        if (ed->CanFocus()) ed->SetFocus();
        const int key = id == emDelete ? VK_DELETE : id == emBackSpace ? VK_BACK : VK_RETURN;
        PostKeyStroke(ed, key, id == emDelete ? AnsiString() : AnsiString(1, static_cast<char>(key)));
        break;
    }
    case emClear: ed->Clear(); break;
    case emSelectWord: ed->SelectWordFromCaret(); break;
    case emSelectLine: editsel::SelectRow(ed); break;
    case emSelectAll: ed->SelectAll(); break;
    case emClearSelection: ed->ClearSelection(); break;
    case emCleanSelection: ed->CleanSelection(); break;
    case emUndo: ed->Undo(); break;
    case emRedo: ed->Redo(); break;
    case emCopyToClipboard: ed->CopyToClipboard(); break;
    case emPasteFromClipboard: ed->PasteFromClipboard(); break;
    case emCutToClipboard: ed->CutToClipboard(); break;
    case emCutToClipLog:
        // The selection goes only where it is kept.
        if (!Services.AddClip) return hrNoMethod;
        Services.AddClip(ed->SelText());
        ed->ClearSelection();
        break;
    case emList: {
        if (ed->SelLength() <= 0) break;
        TStringList lines;
        lines.SetText(ed->SelText());
        const AnsiString& mode = a0;
        const AnsiString& text = arg(1);
        if (mode == "0" || mode == "1")
            for (int i = 0; i < lines.Count(); ++i)
                lines.Put(i, mode == "0" ? text + lines.Strings(i) : lines.Strings(i) + text);
        ReplaceByLines(ed, &lines, true);
        break;
    }
    case emExpandSelection: editsel::ExpandToRows(ed); break;
    case emClipExchange: editsel::SwapClipboard(ed); break;
    case emSetTopRow: ed->SetTopRow(Clamp(Number(a0, ed->TopRow()))); break;
    case emSetRow: ed->SetRow(Clamp(Number(a0, ed->Row()))); break;
    case emGetTopRow: return value(ed->TopRow());
    case emGetRow: return value(ed->Row());
    case emSetTopCol: ed->SetTopCol(Clamp(Number(a0, ed->TopCol()))); break;
    case emSetCol: ed->SetCol(Clamp(Number(a0, ed->Col()))); break;
    case emGetTopCol: return value(ed->TopCol());
    case emGetCol: return value(ed->Col());
    case emSetSelLength:
        // An argument that is no number adds nothing.
        ed->SetSelLength(Clamp(static_cast<long long>(ed->SelLength()) + Number(a0, 0)));
        break;
    case emSetTagAttribute:
    case emSetStyleAttribute:
    case emSetCssAttribute: {
        if (!needHtml()) return hrNoMethod;
        const int x1 = Clamp(Number(arg(2), -1)), x2 = Clamp(Number(arg(3), -1));
        // A range that is no bracketed text of this editor names nothing to change.
        if (x1 < 1 || x2 < 2 || static_cast<long long>(x1) - 1 + x2 > ed->ListStore()->TextLength()) break;
        if (id == emSetTagAttribute) HtmlMethod->SetTagAttribute(ed, a0, arg(1), x1, x2);
        else if (id == emSetStyleAttribute) HtmlMethod->SetInlineStyleProperty(ed, a0, arg(1), x1, x2);
        else HtmlMethod->SetRuleProperty(ed, a0, arg(1), x1, x2);
        break;
    }
    case emRenewCaretInfo: RenewCaretInfo(ed); break;
    case emGetSelText: Value = ed->SelText(); return hrValue;
    case emGetSelStart: return value(static_cast<long long>(ed->SelStart()) + 1);
    case emGetTagAttribute:
    case emGetCssAttribute: {
        if (!needHtml()) return hrNoMethod;
        // Not a number: the statement fails, as a conversion error does.
        const int x1 = StrToInt(arg(1)), x2 = StrToInt(arg(2));
        Value = id == emGetTagAttribute ? HtmlMethod->GetAttributeValueInEditor(ed, a0, x1, x2)
                                        : HtmlMethod->GetRulePropertyValue(ed, a0, x1, x2);
        return hrValue;
    }
    case emSetSelStart: ed->SetSelStart(std::max(0, Clamp(Number(a0, static_cast<long long>(ed->SelStart()) + 1) - 1))); break;
    default: break;
    }
    return hrDone;
}

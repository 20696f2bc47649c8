// The Make-menu commands that insert what a tag dialog, a builder or a value dialog makes. Their
// dialogs come with the tag dialogs, the builders and the value dialogs; until one exists, its
// command does nothing and its menu item is disabled.
#include <set>

#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/Thtmlmethod.h"
#include "tags/Utagfont.h"
#include "tags/Utagh.h"
#include "tags/Utaghr.h"
#include "tags/Utagimg.h"
#include "tags/Utagruby.h"
#include "vcl/SysUtils.h"

bool TMain::MakeDialogPending(const AnsiString& ItemName)
{
    // Every command of this file whose dialog is still missing.
    static const std::set<AnsiString> pending = {
        "BuildStyle",
        "TagFrameset",
        "TagFrame",
        "TagIframe",
        "BuildFrame",
        "TagDoctype",
        "TagMetaInfo",
        "TagMetaChar",
        "TagAutoReload",
        "TagBase",
        "TagLink",
        "TagA",
        "BuildMap",
        "TagArea",
        "TagApplet",
        "BuildTable",
        "TagTable",
        "TagTr",
        "TagTd",
        "TagTh",
        "TagForm",
        "TagInputText",
        "TagTextarea",
        "TagInputPassword",
        "TagInputCheckbox",
        "TagInputRadio",
        "TagSelect",
        "TagSelectMultiple",
        "TagOption",
        "TagInputHidden",
        "TagButton",
        "TagInputImage",
        "TagInputButton",
        "TagInputSubmit",
        "TagInputReset",
    };
    return pending.count(ItemName) != 0;
}

void TMain::BuildStyleClick(TObject*) {}
// A DIV or SPAN pair around the selection with the class, ID or style chosen in the style-apply
// dialog; its discard button gives the plain pair. The focus stays where it is.
void TMain::InsertStyledPair(const AnsiString& Element)
{
    AnsiString value, name;
    if (!ShowStyleApplyDialog(this, value, name, Element)) return;
    const AnsiString start = value.empty() ? "<" + Element + ">" : "<" + Element + " " + name + "=\"" + value + "\">";
    HtmlMethod->InsertTagPair(Memo, start, "</" + Element + ">", Memo->SelText(), false);
}

void TMain::TagDivCssClick(TObject*) { InsertStyledPair("DIV"); }
void TMain::TagSpanCssClick(TObject*) { InsertStyledPair("SPAN"); }
void TMain::TagFramesetClick(TObject*) {}
void TMain::TagFrameClick(TObject*) {}
void TMain::TagIframeClick(TObject*) {}
void TMain::BuildFrameClick(TObject*) {}
void TMain::TagDoctypeClick(TObject*) {}
void TMain::TagMetaInfoClick(TObject*) {}
void TMain::TagMetaCharClick(TObject*) {}
void TMain::TagAutoReloadClick(TObject*) {}
void TMain::TagBaseClick(TObject*) {}
void TMain::TagLinkClick(TObject*) {}
void TMain::TagAClick(TObject*) {}
void TMain::BuildMapClick(TObject*) {}
void TMain::TagAreaClick(TObject*) {}
void TMain::TagAppletClick(TObject*) {}
void TMain::BuildTableClick(TObject*) {}
void TMain::TagTableClick(TObject*) {}
void TMain::TagTrClick(TObject*) {}
void TMain::TagTdClick(TObject*) {}
void TMain::TagThClick(TObject*) {}
void TMain::TagFormClick(TObject*) {}
void TMain::TagInputTextClick(TObject*) {}
void TMain::TagTextareaClick(TObject*) {}
void TMain::TagInputPasswordClick(TObject*) {}
void TMain::TagInputCheckboxClick(TObject*) {}
void TMain::TagInputRadioClick(TObject*) {}
void TMain::TagSelectClick(TObject*) {}
void TMain::TagSelectMultipleClick(TObject*) {}
void TMain::TagOptionClick(TObject*) {}
void TMain::TagInputHiddenClick(TObject*) {}
void TMain::TagButtonClick(TObject*) {}
void TMain::TagInputImageClick(TObject*) {}
void TMain::TagInputButtonClick(TObject*) {}
void TMain::TagInputSubmitClick(TObject*) {}
void TMain::TagInputResetClick(TObject*) {}

AnsiString TMain::RecaseTagsOnly(const AnsiString& Text)
{
    AnsiString out;
    size_t at = 0;
    while (at < Text.size()) {
        const size_t open = Text.find('<', at);
        if (open == AnsiString::npos) break;
        // The tag ends at the first ">" outside double quotes.
        size_t close = open + 1;
        for (bool quoted = false; close < Text.size() && (quoted || Text[close] != '>'); ++close)
            if (Text[close] == '"') quoted = !quoted;
        if (close >= Text.size()) break;
        out += Text.substr(at, open - at) + HtmlMethod->ApplyTagFormat(Text.substr(open, close + 1 - open), false);
        at = close + 1;
    }
    return out + Text.substr(at);
}

// The tag dialogs ---------------------------------------------------------------------------------
// Each command makes its dialog with the main window as owner, shows it modally and inserts a
// non-empty result; a pair closes around the selection read after the dialog closed.

void TMain::SetFontClick(TObject*)
{
    TTagFontForm dialog(this);
    dialog.Mode = 0;
    dialog.ShowModal();
    if (!dialog.TagText.empty()) HtmlMethod->InsertTagPair(Memo, dialog.TagText, "</FONT>", Memo->SelText(), false);
    Memo->SetFocus();
}

void TMain::TagBasefontClick(TObject*)
{
    TTagFontForm dialog(this);
    dialog.Mode = 1;
    dialog.ShowModal();
    if (!dialog.TagText.empty()) HtmlMethod->InsertTag(Memo, dialog.TagText, false);
    Memo->SetFocus();
}

void TMain::SetHeadingClick(TObject*)
{
    TTagHForm dialog(this);
    dialog.ShowModal();
    if (!dialog.TagText.empty())
        HtmlMethod->InsertTagPair(Memo, dialog.TagText, dialog.EndTagText, Memo->SelText(), false);
    Memo->SetFocus();
}

void TMain::TagRubyClick(TObject*)
{
    TTagRubyForm dialog(this);
    dialog.Rb->SetText(Memo->SelText());
    dialog.ShowModal();
    // The element holds the user's texts: only its tags follow the letter-case rule.
    if (!dialog.TagText.empty()) HtmlMethod->InsertTag(Memo, RecaseTagsOnly(dialog.TagText), true);
    Memo->SetFocus();
}

void TMain::TagHrClick(TObject*)
{
    TTagHRForm dialog(this);
    dialog.ShowModal();
    if (!dialog.TagText.empty()) HtmlMethod->InsertTag(Memo, dialog.TagText, false);
}

void TMain::TagImgClick(TObject*)
{
    TTagImgForm dialog(this);
    dialog.ShowModal();
    if (!dialog.TagText.empty()) HtmlMethod->InsertTag(Memo, dialog.TagText, false);
    Memo->SetFocus();
}

void TMain::InsertImgTagClick(TObject*)
{
    const TFileItem* item = SelectedFileItem();
    if (!item || item->Kind != 1) return;  // pictures only
    TTagImgForm dialog(this);
    dialog.PicturePath = FileItemPath(item);
    dialog.ShowModal();
    if (!dialog.TagText.empty()) HtmlMethod->InsertTag(Memo, dialog.TagText, false);
}

// The first tag dialogs' Make-menu commands, the DIV and SPAN commands through the style-apply dialog,
// and the re-casing of the tags in a dialog's result.
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "tags/Utagfont.h"
#include "tags/Utagh.h"
#include "tags/Utaghr.h"
#include "tags/Utagimg.h"
#include "tags/Utagruby.h"
#include "vcl/SysUtils.h"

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
    // The element holds the user's texts: the letter-case rule changes only its tags' names.
    if (!dialog.TagText.empty()) HtmlMethod->InsertTag(Memo, dialog.TagText, false);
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

// The Make-menu commands of the link and AREA dialogs, the frame, head and embedding dialogs, the form-control dialogs and the SELECT and OPTION dialogs.
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "html/Thtmlmethod.h"
#include "tags/Utaga.h"
#include "tags/Utagarea.h"
#include "tags/Utagform.h"
#include "tags/Utagframe.h"
#include "tags/Utaghead.h"
#include "tags/Utagselect.h"

namespace {

// Shows the dialog made with the main window as owner, after Prepare; a non-empty result goes in
// as a single tag in place of the selection, or as a pair around it when End is given.
template <class TDialog>
void RunTagDialog(TMain* Main, const AnsiString& End, bool FocusEditor,
                  const std::function<void(TDialog&)>& Prepare = nullptr)
{
    TDialog dialog(Main);
    if (Prepare) Prepare(dialog);
    dialog.ShowModal();
    if (End.empty()) Main->InsertDialogTag(dialog.TagText);
    else Main->InsertDialogPair(dialog.TagText, End);
    if (FocusEditor) Main->Memo->SetFocus();
}

template <class TDialog>
std::function<void(TDialog&)> WithMode(int Mode)
{
    return [Mode](TDialog& d) { d.Mode = Mode; };
}

}  // namespace

void TMain::TagAClick(TObject*) { RunTagDialog<TTagAForm>(this, "</A>", true); }
void TMain::TagAreaClick(TObject*) { RunTagDialog<TTagAreaForm>(this, "", true, WithMode<TTagAreaForm>(0)); }

void TMain::TagFramesetClick(TObject*) { RunTagDialog<TTagFramesetForm>(this, "</FRAMESET>", false); }
void TMain::TagFrameClick(TObject*) { RunTagDialog<TTagFrameForm>(this, "", false); }
void TMain::TagIframeClick(TObject*) { RunTagDialog<TTagIframeForm>(this, "</IFRAME>", false); }
void TMain::TagMetaCharClick(TObject*) { RunTagDialog<TTagMetaCharsetForm>(this, "", true); }
void TMain::TagMetaInfoClick(TObject*) { RunTagDialog<TTagMetaForm>(this, "", true); }
void TMain::TagAutoReloadClick(TObject*) { RunTagDialog<TTagMetaReloadForm>(this, "", true); }
void TMain::TagBaseClick(TObject*) { RunTagDialog<TTagBaseForm>(this, "", true); }
void TMain::TagLinkClick(TObject*) { RunTagDialog<TTagLinkForm>(this, "", true); }
void TMain::TagAppletClick(TObject*) { RunTagDialog<TTagAppletForm>(this, "</APPLET>", false); }

void TMain::TagFormClick(TObject*) { RunTagDialog<TTagFormForm>(this, "</FORM>", false); }
void TMain::TagInputTextClick(TObject*)
{
    RunTagDialog<TTagInputTextForm>(this, "", false, WithMode<TTagInputTextForm>(0));
}
void TMain::TagInputPasswordClick(TObject*)
{
    RunTagDialog<TTagInputTextForm>(this, "", false, WithMode<TTagInputTextForm>(1));
}
void TMain::TagTextareaClick(TObject*) { RunTagDialog<TTagTextareaForm>(this, "</TEXTAREA>", false); }
void TMain::TagInputCheckboxClick(TObject*)
{
    RunTagDialog<TTagInputCheckboxForm>(this, "", false, WithMode<TTagInputCheckboxForm>(0));
}
void TMain::TagInputRadioClick(TObject*)
{
    RunTagDialog<TTagInputCheckboxForm>(this, "", false, WithMode<TTagInputCheckboxForm>(1));
}
void TMain::TagInputSubmitClick(TObject*)
{
    RunTagDialog<TTagInputButtonsForm>(this, "", false, WithMode<TTagInputButtonsForm>(0));
}
void TMain::TagInputResetClick(TObject*)
{
    RunTagDialog<TTagInputButtonsForm>(this, "", false, WithMode<TTagInputButtonsForm>(1));
}
void TMain::TagInputButtonClick(TObject*)
{
    RunTagDialog<TTagInputButtonsForm>(this, "", false, WithMode<TTagInputButtonsForm>(2));
}
void TMain::TagInputHiddenClick(TObject*)
{
    RunTagDialog<TTagInputButtonsForm>(this, "", false, WithMode<TTagInputButtonsForm>(3));
}
void TMain::TagButtonClick(TObject*) { RunTagDialog<TTagButtonForm>(this, "</BUTTON>", false); }
void TMain::TagInputImageClick(TObject*) { RunTagDialog<TTagInputImageForm>(this, "", false); }

// The SELECT lines are in their letter case already and go in as plain text, unlogged.
static void RunSelectDialog(TMain* Main, int Mode)
{
    TTagSelectForm dialog(Main);
    dialog.Mode = Mode;
    dialog.ShowModal();
    const AnsiString text = dialog.TagLinesText();
    if (!text.empty()) Main->Memo->SetSelText(text);
}

void TMain::TagSelectClick(TObject*) { RunSelectDialog(this, 0); }
void TMain::TagSelectMultipleClick(TObject*) { RunSelectDialog(this, 1); }

void TMain::TagOptionClick(TObject*)
{
    TTagOptionForm dialog(this);
    dialog.ShowModal();
    if (dialog.TagText.empty()) return;
    InsertDialogTag(dialog.TagText);
    // The display text follows the tag as typed.
    if (!dialog.OptionText.empty()) Memo->SetSelText(dialog.OptionText);
}

// What every builder shares: how it is placed and closed, and how its result goes into the editor.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Forms.h"

class TEditor;

// A builder is a modal dialog made per use by a command of the main window (the style-sheet
// builder by the dialog that runs it), with that window as owner. Its command shows it, reads its
// public result after ShowModal and deletes it. Cancel, Escape and the close box leave the result
// empty, and an empty result inserts nothing.
//
// Builders derive from TBuilderForm, or call the free functions below from a form of their own.
class TBuilderForm : public TForm {
public:
    // Centred: centred on the owner window when shown, else placed 50 pixels right of and below
    // the owner's top-left corner by PlaceAgainstOwner.
    TBuilderForm(TComponent* AOwner, bool Centred = false);
    // Every key goes through the Escape test first; KeyPreview is on, so this sees the keys of
    // every control. Builders with keys of their own call it first from their own handler.
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TBuilderForm"; }

protected:
    // Each builder's FormShow calls this first.
    void PlaceAgainstOwner();
};

// Places Builder against its owner window: 50 pixels right of and below the owner's top-left
// corner, or centred on it. Nothing happens for a builder without an owning control.
void PlaceBuilder(TForm* Builder, bool Centred = false);

// Escape closes Builder like Cancel.
void BuilderKeyDown(TForm* Builder, WORD Key);

// A list result as one text: every line followed by CR LF. No lines give an empty text.
AnsiString JoinBuilderLines(const TStrings* Lines);

// Puts a non-empty result in place of Editor's selection (at the caret when nothing is selected)
// as one undo step; the text goes in as it is (no letter-case rule, no tag log). An empty result
// changes nothing. True when something was inserted.
bool InsertBuilderResult(TEditor* Editor, const AnsiString& Text);
// The same for a list result, line by line with CR LF after each line.
bool InsertBuilderLines(TEditor* Editor, const TStrings* Lines);

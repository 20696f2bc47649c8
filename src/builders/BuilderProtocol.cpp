// The builders' shared placement, Escape handling and result insertion.
#include "builders/BuilderProtocol.h"

#include "app/UMain.h"
#include "editor/VEditor.h"

// KeyPreview sends every key of the child controls through FormKeyDown first. A builder that is
// not centred keeps the default position here and is moved later by PlaceAgainstOwner.
TBuilderForm::TBuilderForm(TComponent* AOwner, bool Centred) : TForm(AOwner)
{
    SetKeyPreview(true);
    if (Centred) SetPosition(poOwnerFormCenter);
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TBuilderForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { BuilderKeyDown(this, Key); }

// The centring choice is read back from Position, so it follows whatever the constructor set.
void TBuilderForm::PlaceAgainstOwner() { PlaceBuilder(this, Position() == poOwnerFormCenter); }

void PlaceBuilder(TForm* Builder, bool Centred)
{
    if (!Builder) return;
    // Only an owner that is a control has a position to place against. A builder owned by a
    // non-visual component stays where it is.
    auto* owner = dynamic_cast<TControl*>(Builder->Owner());
    if (!owner) return;
    if (Centred) {
        // Owner at (100, 100), 800 by 600, builder 400 by 300: left 100 + 200 = 300, top 100 + 150
        // = 250. A builder larger than its owner starts left of or above it.
        Builder->SetBounds(owner->Left() + (owner->Width() - Builder->Width()) / 2,
                           owner->Top() + (owner->Height() - Builder->Height()) / 2, Builder->Width(),
                           Builder->Height());
        return;
    }
    TMain::PlaceUnderCaret(Builder, owner);
}

void BuilderKeyDown(TForm* Builder, WORD Key) { TMain::CloseOnEscape(Builder, Key); }

AnsiString JoinBuilderLines(const TStrings* Lines)
{
    AnsiString text;
    if (!Lines) return text;
    // CR LF follows the last line too, so the lines "a" and "b" give "a\r\nb\r\n".
    for (int i = 0; i < Lines->Count(); ++i) text += Lines->Get(i) + "\r\n";
    return text;
}

bool InsertBuilderResult(TEditor* Editor, const AnsiString& Text)
{
    // A null editor answers false just as an empty text does.
    if (!Editor || Text.empty()) return false;
    Editor->SetSelText(Text);
    return true;
}

bool InsertBuilderLines(TEditor* Editor, const TStrings* Lines)
{
    return InsertBuilderResult(Editor, JoinBuilderLines(Lines));
}

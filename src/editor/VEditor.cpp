// TEditor: the editor control's state over its row store, and the per-editor repainter.
#include "editor/VEditor.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/SysUtils.h"

TEditor::TEditor(TComponent* AOwner) : TComponent(AOwner)
{
    FList = CreateScreenStrings();
    FList->Reference(this);
    FLines = CreateStrings();
    FEditorScreen = CreateScreen();
}

TEditor::~TEditor()
{
    SetComponentState(ComponentState() | csDestroying);
    FEditorScreen.reset();
    FList->Release(this);
    FList = nullptr;
    FLines.reset();
}

TEditorScreenStrings* TEditor::CreateScreenStrings() { return new TEditorScreenStrings(); }

std::unique_ptr<TEditorStrings> TEditor::CreateStrings() { return std::make_unique<TEditorStrings>(this); }

std::unique_ptr<TEditorScreen> TEditor::CreateScreen() { return std::make_unique<TEditorScreen>(this); }

void TEditor::ExchangeList(TEditor* Editor)
{
    if (!Editor || Editor->FList == FList) return;
    TEditorScreenStrings* other = Editor->FList;
    FList->Release(this);
    FList = other;
    FList->Reference(this);
    InitDrawInfo();
    InitScroll();
    InitOriginBase();
    Invalidate();
}

void TEditor::Loaded()
{
    TComponent::Loaded();
    if (FList->WordWrap()) FList->WrapLines();
    FList->InitBrackets();
    FModified = false;
}

void TEditor::DoChange(TObject*)
{
    if (FEditorScreen) FEditorScreen->Update();
    InitScroll();
    if (FList->DrawInfo().Valid) {
        FModified = true;
        if (OnChange) OnChange(this);
    }
}

void TEditor::SetRow(int Value)
{
    const int count = FList->GetCount();
    if (Value == FRow && FRow != count) return;
    UnderlineBeginUpdate();
    int row = std::clamp(Value, 0, count);
    // The row after the last one exists only when the text ends with a line end.
    if (row == count && row > 0 && FList->GetRows(count - 1) == raEof) --row;
    FRow = row;
    UnderlineEndUpdate();
}

void TEditor::SetCol(int Value) { FCol = std::clamp(Value, 0, 1001); }

void TEditor::SetTopRow(int Value) { FTopRow = std::clamp(Value, 0, FList->GetCount()); }

void TEditor::SetSelIndex(int BaseRow, int Index)
{
    const int count = FList->GetCount();
    for (int r = std::max(BaseRow, 0); r < count; ++r) {
        const std::string_view text = FList->GetView(r);
        const TRowAttribute attr = FList->GetRows(r);
        const int len = static_cast<int>(text.size()) + (attr == raCrlf ? 2 : 0);
        if (Index < len || attr == raEof) {
            SetRow(r);
            const int bytes = std::clamp(Index, 0, static_cast<int>(text.size()));
            SetCol(std::min(ExpandTabLength(text.substr(0, static_cast<size_t>(bytes))), ExpandTabLength(text)));
            return;
        }
        Index -= len;
    }
    SetRow(count);
    SetCol(0);
}

int TEditor::ExpandTabLength(std::string_view S) const
{
    int width = 0;
    for (size_t i = 0; i < S.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == '\t') {
            width += FTabSpaceCount - width % FTabSpaceCount;
        } else if (IsLeadByte(c) && i + 1 < S.size()) {
            width += 2;
            ++i;
        } else {
            ++width;
        }
    }
    return width;
}

int TEditor::UndoListMax() const { return FList->UndoObj()->UndoListMax(); }

void TEditor::SetUndoListMax(int Value) { FList->UndoObj()->SetUndoListMax(std::max(64, Value)); }

bool TEditor::CanUndo() const { return FList->UndoObj()->CanUndo(); }

bool TEditor::CanRedo() const { return FList->UndoObj()->CanRedo(); }

void TEditor::Undo()
{
    if (GetSelectedData()) CleanSelection();
    FList->Undo();
}

void TEditor::Redo()
{
    if (GetSelectedData()) CleanSelection();
    FList->Redo();
}

AnsiString TEditor::ListString(int Row) const
{
    if (Row < 0 || Row >= FList->GetCount()) return AnsiString();
    return FList->Get(Row);
}

TRowAttributeData TEditor::GetListData(int Row) const
{
    TRowAttributeData d;
    d.Row = FList->GetRows(Row);
    d.PrevRow = FList->GetPrevRows(Row);
    d.Bracket = FList->GetBrackets(Row);
    d.Element = FList->GetElements(Row);
    d.WrappedByte = FList->GetWrappedBytes(Row);
    d.Remain = FList->GetRemains(Row);
    d.Token = FList->GetTokens(Row);
    d.PrevToken = FList->GetPrevTokens(Row);
    d.DataStr = FList->GetDataStr(Row);
    return d;
}

void TEditor::CaretBeginUpdate() { ++FCaretLockCount; }

void TEditor::CaretEndUpdate()
{
    if (FCaretLockCount > 0) --FCaretLockCount;
}

// TEditorScreen --------------------------------------------------------------------------------

void TEditorScreen::Update()
{
    TEditorScreenStrings* list = FEditor->ListStore();
    const TEditorDrawInfo& d = list->DrawInfo();
    if (!d.Valid) return;
    if (std::abs(d.NewRows - d.OldRows) > FEditor->RowCount()) {
        FEditor->Invalidate();
        return;
    }
    const int below = d.First + d.NewRows + std::max(0, d.Rescanned - d.NewRows);
    const int last = list->GetCount() - 1;
    if (d.NewRows != d.OldRows) {
        FEditor->InvalidateRow(d.First, below - 1);
        FEditor->LineScroll(below, d.NewRows - d.OldRows);
        if (last < below) FEditor->InvalidateRow(below, below + 1);
    } else if (last < below) {
        FEditor->InvalidateRow(d.First, below + 1);
    } else {
        FEditor->InvalidateRow(d.First, below - 1);
    }
}

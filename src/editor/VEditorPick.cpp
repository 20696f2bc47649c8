// Token picking: the token, word or bracketed string under a client point or at the caret, read or selected.
#include "editor/VEditor.h"

TTokenParser::TTokenParser() : TLexerParser(TNoLexer{}) {}

namespace {

// The state a line starts in when plain words are cut: no tokenizer, no brackets.
TRowAttributeData WordState()
{
    TRowAttributeData d;
    d.Bracket = -2;
    return d;
}

}  // namespace

// The same tokens the painter colours: the whole logical line is cut from its stored starting
// state, so a token that a wrap divides is found whole.
bool TEditor::FindPosToken(TPoint Pos, TEditor* Editor, bool Bracket, TPosToken& Token)
{
    Token = TPosToken();
    TEditorStrInfo info;
    if (!ListInfoFromPos(Pos, info)) return false;
    const int row = info.Line;
    const int start = FList->RowStart(row);
    TRowAttributeData state = WordState();
    std::unique_ptr<TLexerParser> parser;
    if (Editor) {
        state = StartData(start);
        if (!Bracket) state.Bracket = -2;
        parser = GetActiveLexer()->CreateParser();
    } else {
        parser = std::make_unique<TTokenParser>();
    }
    int offset = info.Char;
    for (int r = start; r < row; ++r) offset += static_cast<int>(FList->GetView(r).size());
    AnsiString text;
    int rows = 0;
    TRowAttribute attr;
    FList->ListInfo(start, -1, text, rows, attr);
    parser->NewData(text, state);
    while (parser->NextToken() != toEof) {
        const int pos = parser->SourcePos();
        if (pos > offset) break;
        if (pos + parser->TokenLength() - 1 < offset) continue;
        Token.Row = start;
        Token.Pos = pos;
        Token.Kind = parser->Token();
        Token.Text = parser->TokenString();
        return true;
    }
    return false;
}

AnsiString TEditor::PosTokenString(TPoint Pos, TEditor* Editor, uint8_t& Kind, bool Bracket)
{
    TPosToken t;
    FindPosToken(Pos, Editor, Bracket, t);
    Kind = t.Kind;
    return t.Text;
}

void TEditor::SelectPosToken(TPoint Pos, TEditor* Editor, bool Bracket)
{
    TPosToken t;
    if (!FindPosToken(Pos, Editor, Bracket, t)) return;
    // A selection left standing would make the length count from its start.
    if (GetSelectedData()) CleanSelection();
    SetSelIndex(t.Row, t.Pos);
    SetSelLength(static_cast<int>(t.Text.size()));
}

uint8_t TEditor::TokenFromPos(TPoint Pos) { return PosTokenKind(Pos, true, false); }
uint8_t TEditor::TokenBracketFromPos(TPoint Pos) { return PosTokenKind(Pos, true, true); }

AnsiString TEditor::TokenStringFromPos(TPoint Pos)
{
    uint8_t kind;
    return PosTokenString(Pos, this, kind, false);
}

AnsiString TEditor::TokenStringBracketFromPos(TPoint Pos)
{
    uint8_t kind;
    return PosTokenString(Pos, this, kind, true);
}

AnsiString TEditor::WordFromPos(TPoint Pos)
{
    uint8_t kind;
    return PosTokenString(Pos, nullptr, kind, false);
}

void TEditor::SelectTokenFromPos(TPoint Pos) { SelectPosToken(Pos, this, false); }
void TEditor::SelectTokenBracketFromPos(TPoint Pos) { SelectPosToken(Pos, this, true); }
void TEditor::SelectWordFromPos(TPoint Pos) { SelectPosToken(Pos, nullptr, false); }

uint8_t TEditor::PosTokenKind(TPoint Pos, bool WithEditor, bool Bracket)
{
    uint8_t kind;
    PosTokenString(Pos, WithEditor ? this : nullptr, kind, Bracket);
    return kind;
}

// The top-left corner of the caret, which stands on the character right of it.
TPoint TEditor::CaretPoint() const
{
    return {LeftMargin() + (FCol - FTopCol) * FColWidth, TopMargin() + (FRow - FTopRow) * GetRowHeight()};
}

uint8_t TEditor::TokenFromCaret() { return TokenFromPos(CaretPoint()); }
uint8_t TEditor::TokenBracketFromCaret() { return TokenBracketFromPos(CaretPoint()); }
AnsiString TEditor::TokenStringFromCaret() { return TokenStringFromPos(CaretPoint()); }
AnsiString TEditor::TokenStringBracketFromCaret() { return TokenStringBracketFromPos(CaretPoint()); }
AnsiString TEditor::WordFromCaret() { return WordFromPos(CaretPoint()); }
void TEditor::SelectTokenFromCaret() { SelectTokenFromPos(CaretPoint()); }
void TEditor::SelectTokenBracketFromCaret() { SelectTokenBracketFromPos(CaretPoint()); }
void TEditor::SelectWordFromCaret() { SelectWordFromPos(CaretPoint()); }

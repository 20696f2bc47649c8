// Test helpers for tokenizers: rows as token lists, and row states scanned the way the row store does.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "editor/veLexer.h"

struct Tok {
    int Kind;
    std::string Text;
    bool operator==(const Tok&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    os << "{" << t.Kind << ", \"";
    for (unsigned char c : t.Text) {
        if (c >= 0x20 && c < 0x7F) os << c;
        else os << "\\x" << std::hex << static_cast<int>(c) << std::dec;
    }
    return os << "\"}";
}

// The state at the start of a text.
inline TRowAttributeData FirstRowState()
{
    TRowAttributeData d;
    d.Bracket = -1;
    return d;
}

// Every token of one row of text, from the given state.
inline std::vector<Tok> Tokens(TLexer& Lexer, std::string_view Row, const TRowAttributeData& State = FirstRowState())
{
    auto parser = Lexer.CreateParser();
    parser->NewData(Row, State);
    std::vector<Tok> out;
    while (parser->NextToken() != toEof) out.push_back({parser->Token(), parser->TokenString()});
    return out;
}

// Rows of a text; a row given with a trailing "\\" here ends raWrapped (the backslash is dropped).
class TestRows {
public:
    explicit TestRows(std::initializer_list<std::string> Rows)
    {
        for (std::string r : Rows) {
            const bool wrapped = !r.empty() && r.back() == '\\';
            if (wrapped) r.pop_back();
            const int i = FList.Add(r);
            FList.SetRows(i, wrapped ? raWrapped : raCrlf);
        }
    }
    TEditorStringList* List() { return &FList; }

    // The start state of every row, computed row after row from the first.
    std::vector<TRowAttributeData> Scan(TLexer& Lexer)
    {
        auto parser = Lexer.CreateParser();
        std::vector<TRowAttributeData> states;
        TRowAttributeData d = FirstRowState();
        for (int r = 0; r < FList.Count(); ++r) {
            d.Row = FList.GetRows(r);
            states.push_back(d);
            parser->LastTokenBracket(r, &FList, d);
            d.PrevRow = FList.GetRows(r);
        }
        return states;
    }

    // The tokens that colour row r, as the painter cuts them: a wrapped row is scanned with the
    // next row's text, and tokens that start past the row's own end belong to the next row.
    std::vector<Tok> RowTokens(TLexer& Lexer, int r)
    {
        const std::vector<TRowAttributeData> states = Scan(Lexer);
        std::string s = FList.Get(r);
        const int L = static_cast<int>(s.size());
        if (FList.GetRows(r) == raWrapped && r + 1 < FList.Count()) s += FList.Get(r + 1);
        auto parser = Lexer.CreateParser();
        parser->NewData(s, states[static_cast<size_t>(r)]);
        std::vector<Tok> out;
        while (parser->NextToken() != toEof && parser->SourcePos() < L)
            out.push_back({parser->Token(), parser->TokenString()});
        return out;
    }

private:
    TEditorStringList FList;
};

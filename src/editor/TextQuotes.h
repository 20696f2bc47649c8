// TTextQuotes: where the quotes of a text stand, asked of the store that holds the text.
#pragma once

// Where the quotes of a text stand, as the store that holds the text keeps them: offsets are
// 0-based byte offsets of the whole text (line ends counted as the store counts them).
class TTextQuotes {
public:
    virtual ~TTextQuotes() = default;
    // The offset of the last Quote ('"' or '\'') before At, -1 for none; At is clamped to the text.
    virtual int QuoteBefore(int At, char Quote) const = 0;
    // The offset of the first Quote at or after At, -1 for none.
    virtual int QuoteFrom(int At, char Quote) const = 0;
};

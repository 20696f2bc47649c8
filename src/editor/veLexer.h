// Tokenizer framework: token kinds, token colours, bracket regions, the tokenizer component and
// its table-driven row parser.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/veClasses.h"
#include "editor/veRaStrings.h"
#include "editor/veUtils.h"
#include "vcl/Graphics.h"

// Token kinds: one byte each, stored per row by the row store. Other parts of the program
// compare 21 and 22 directly; the numbers are fixed. 2, 5, 10, 13 and 29..49 are unused.
constexpr uint8_t toEof = 0;  // end of the row
constexpr uint8_t toSymbol = 1;
constexpr uint8_t toInteger = 3;
constexpr uint8_t toFloat = 4;
constexpr uint8_t toBracket = 6;  // a bracket region, or its part on one row
constexpr uint8_t toComment = 7;
constexpr uint8_t toReserve = 8;  // the rest of a reserved word cut by a wrap
constexpr uint8_t toTab = 9;
constexpr uint8_t toAnk = 11;
constexpr uint8_t toDBSymbol = 12;
constexpr uint8_t toDBInt = 14;
constexpr uint8_t toDBAlph = 15;
constexpr uint8_t toDBHira = 16;
constexpr uint8_t toDBKana = 17;
constexpr uint8_t toDBKanji = 18;
constexpr uint8_t toKanaSymbol = 19;
constexpr uint8_t toKana = 20;
constexpr uint8_t toUrl = 21;
constexpr uint8_t toMail = 22;
constexpr uint8_t toHex = 23;
constexpr uint8_t toSingleQuotation = 24;
constexpr uint8_t toDoubleQuotation = 25;
constexpr uint8_t toQuotation = 26;
constexpr uint8_t toControlCode = 27;
constexpr uint8_t toControlCodeHex = 28;
constexpr uint8_t toTagStart = 50;
constexpr uint8_t toTagEnd = 51;
constexpr uint8_t toTagElement = 52;
constexpr uint8_t toTagAttribute = 53;
constexpr uint8_t toTagAttributeDelimiter = 54;
constexpr uint8_t toTagAttributeValue = 55;
constexpr uint8_t toAmpersand = 56;

// The colour of one token class. clNone stands for the editor's own text or background colour.
class TLexerColor : public TNotifyPersistent {
public:
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TLexerColor"; }

private:
    TColor FBkColor = clNone;
    TColor FColor = clNone;
    TFontStyles FStyle = 0;
};

enum TLexerColorOperation : uint8_t { coBkColor, coColor, coStyle };

struct TLexerColorOperations {
    uint8_t Bits = 0;
    constexpr TLexerColorOperations() = default;
    constexpr TLexerColorOperations(std::initializer_list<TLexerColorOperation> Ops)
    {
        for (TLexerColorOperation o : Ops) Bits |= static_cast<uint8_t>(1u << o);
    }
    constexpr bool Contains(TLexerColorOperation o) const { return (Bits >> o) & 1u; }
};

// A collection item with a colour of its own. In a TNotifyCollection a change of the colour
// reaches the collection.
class TLexerColorItem : public TCollectionItem, public TPublished {
public:
    explicit TLexerColorItem(TCollection* Collection);

    TLexerColor* ItemColor() const { return FItemColor.get(); }
    void SetItemColor(TLexerColor* Value) { FItemColor->Assign(Value); }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TLexerColorItem"; }

private:
    std::unique_ptr<TLexerColor> FItemColor;
};

// A region from LeftBracket to RightBracket, possibly over several rows, coloured ItemColor.
// The two strings are plain fields: writing them notifies nobody.
class TLexerBracketItem : public TLexerColorItem {
public:
    using TLexerColorItem::TLexerColorItem;

    const AnsiString& LeftBracket() const { return FLeftBracket; }
    void SetLeftBracket(const AnsiString& Value) { FLeftBracket = Value; }
    const AnsiString& RightBracket() const { return FRightBracket; }
    void SetRightBracket(const AnsiString& Value) { FRightBracket = Value; }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TLexerBracketItem"; }

private:
    AnsiString FLeftBracket;
    AnsiString FRightBracket;
};

// At most MaxBrackets items: the row store keeps the open region's index in four bits beside
// the markers -1 (none open) and -2 (not scanned).
class TLexerBracketCollection : public TNotifyCollection {
public:
    static constexpr int MaxBrackets = 14;

    explicit TLexerBracketCollection(TPersistent* AOwner,
                                     TCollectionItemClass ItemClass = CollectionItemClass<TLexerBracketItem>)
        : TNotifyCollection(AOwner, ItemClass)
    {
    }

    TLexerBracketItem* Add() { return static_cast<TLexerBracketItem*>(TNotifyCollection::Add()); }
    // Raises when the collection is full.
    TCollectionItem* Insert(int Index) override;
    TLexerBracketItem* Brackets(int Index) const { return GetBracketItem(Index); }
    TLexerBracketItem* GetBracketItem(int Index) const { return static_cast<TLexerBracketItem*>(Items(Index)); }
    void SetBracketItem(int Index, TLexerBracketItem* Value) { SetItem(Index, Value); }

    AnsiString ClassName() const override { return "TLexerBracketCollection"; }
};

class TLexer;
class TLexerParser;

// What GetParserClass hands out: makes a parser of one class for a tokenizer.
using TLexerParserClass = std::unique_ptr<TLexerParser> (*)(TLexer* Lexer);

template <class T>
std::unique_ptr<TLexerParser> LexerParserClass(TLexer* Lexer)
{
    return std::make_unique<T>(Lexer);
}

// A tokenizer component: file extensions, bracket regions, reserved words and one colour per
// token class. Every editor that uses it registers with NotifyEventList(); a change of any of
// its colours, its brackets or an assignment to ReserveWordList calls them all with the
// tokenizer as sender. Changing the reserved-word list's strings directly calls nobody.
//
// Construction follows TFileExtComponent: the factories and Init steps run from
// AfterConstruction, where a subclass's overrides are reached; a subclass creates its own
// colours in its AfterConstruction after this class's.
class TLexer : public TFileExtComponent {
public:
    ~TLexer() override;
    void AfterConstruction() override;

    TLexerBracketCollection* Brackets() const { return FBrackets.get(); }
    void SetBrackets(TLexerBracketCollection* Value) { FBrackets->Assign(Value); }
    TLexerColor* Reserve() const { return FReserve.get(); }
    void SetReserve(TLexerColor* Value) { FReserve->Assign(Value); }
    TStringList* ReserveWordList() const { return FReserveWordList.get(); }
    void SetReserveWordList(TStrings* Value);
    TNotifyEventList* NotifyEventList() const { return FNotifyEventList.get(); }

    virtual TLexerParserClass GetParserClass() const = 0;
    std::unique_ptr<TLexerParser> CreateParser() { return GetParserClass()(this); }

    // True when a TLexerColor reachable from Instance's published properties (bracket items'
    // colours included) has fsItalic.
    virtual bool HasItalicFontStyle(TPersistent* Instance);
    // Copies the parts of Color named by Operations into every TLexerColor reachable from
    // Instance's published properties, through their setters (so each copy notifies).
    void SameLexerColor(TPersistent* Instance, TLexerColor* Color, TLexerColorOperations Operations);

    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TLexer"; }

protected:
    explicit TLexer(TComponent* AOwner);
    friend struct TCreation;
    // A new colour that reports its changes to the listeners.
    virtual std::unique_ptr<TLexerColor> CreateLexerColor();
    virtual std::unique_ptr<TLexerBracketCollection> CreateBrackets();
    virtual void InitBracketItems() {}
    virtual void InitReserveWordList() {}
    virtual void ItalicFontStyleProc(TPersistent* Instance, const TPropInfo& PropInfo);
    virtual void LexerColorProc(TPersistent* Instance, const TPropInfo& PropInfo);

private:
    // Declared first: colours and brackets of every subclass report to it while they live.
    std::unique_ptr<TNotifyEventList> FNotifyEventList;
    std::unique_ptr<TLexerBracketCollection> FBrackets;
    std::unique_ptr<TStringList> FReserveWordList;
    std::unique_ptr<TLexerColor> FReserve;
    bool FHasItalicFontStyle = false;
    TLexerColor* FSameLexerColor = nullptr;
    TLexerColorOperations FSameLexerColorOperations;
};

// Cuts one row of text into tokens and carries the tokenizer's state from row to row.
//
// Offsets: SourcePos and TokenLength count bytes from the start of the text given to NewData.
// The parser works on its own zero-terminated copy of that text; a zero byte in it ends the
// row. A double-byte character (a lead byte of code page 932 and the byte after it) is never
// split between two tokens, and nothing is read past the terminating zero.
//
// Dispatch: FMethodTable is indexed by the byte at the scan position, FTokenMethodTable by the
// kind of a token that continues from the row above. Subclasses replace single entries in
// their InitMethodTable (called by their own constructor after the inherited one).
class TLexerParser {
public:
    // Raises "TLexerParser.Create need instance of TLexer" for a null Lexer.
    explicit TLexerParser(TLexer* Lexer);
    virtual ~TLexerParser() = default;
    TLexerParser(const TLexerParser&) = delete;
    TLexerParser& operator=(const TLexerParser&) = delete;

    // Starts the row text S in the state Data; one parser serves any number of rows.
    virtual void NewData(std::string_view S, const TRowAttributeData& Data);
    // The kind of the next token; toEof (0) when the row has no more.
    virtual uint8_t NextToken();
    int SourcePos() const { return static_cast<int>(FTokenStart - FBuffer); }
    int TokenLength() const { return static_cast<int>(FTokenEnd - FTokenStart); }
    AnsiString TokenString() const { return AnsiString(TokenView()); }
    std::string_view TokenView() const
    {
        return std::string_view(reinterpret_cast<const char*>(FTokenStart), static_cast<size_t>(TokenLength()));
    }
    uint8_t Token() const { return FToken; }
    // The colour of the current token, or null for the editor's own colours.
    virtual TLexerColor* TokenToLexerColor() = 0;
    // Turns Data, the state at the start of row Index of List (with Data.Row set to how that
    // row ends), into the state at the start of row Index + 1.
    virtual void LastTokenBracket(int Index, TRowAttributeStringList* List, TRowAttributeData& Data);

    virtual bool IsReserveWord();
    virtual void WrappedTokenIsReserveWord(uint8_t& Kind);
    // Word (compared without ASCII letter case) stands at the scan position and ends at a
    // word-end byte; the scan then moves past it.
    bool IsKeyWord(std::string_view Word);
    // Kinds that the continuation procedure rescans after a wrap.
    virtual TCharSet IncludeTabToken() const;
    // Kinds that end only with the logical line.
    virtual TCharSet EolToken() const;

    TLexer* Lexer() const { return FLexer; }
    int BracketIndex() const { return FBracketIndex; }
    int LastBracketIndex() const { return FLastBracketIndex; }
    int ElementIndex() const { return FElementIndex; }
    uint8_t PrevToken() const { return FPrevToken; }

protected:
    using TProc = void (TLexerParser::*)();
    template <class P>
    static TProc Proc(void (P::*Method)())
    {
        return static_cast<TProc>(Method);
    }
    // For a parser that works without a tokenizer (no brackets, reserved words or colours).
    struct TNoLexer {};
    explicit TLexerParser(TNoLexer);

    virtual void InitMethodTable();
    // Blanks, CR, LF and other control bytes separate tokens; a tab is a token of its own.
    void SkipBlanks()
    {
        while (*FTokenEnd >= 1 && *FTokenEnd <= 32 && *FTokenEnd != 9) ++FTokenEnd;
    }
    virtual bool IsBracketProc();
    virtual void BracketProc();
    virtual bool IsMailProc();
    virtual void MailProc();
    virtual bool IsUrlProc();
    virtual void UrlProc();
    virtual void ReserveWordProc();
    virtual void EofProc();
    virtual void TabProc();
    virtual void LFProc();
    virtual void CrProc();
    virtual void CommenterProc();
    virtual void HexProc();
    virtual void IntegerProc();
    virtual void AnkProc();
    virtual void DBSymbolProc();
    virtual void DBProc();
    virtual void DBKanjiProc();
    virtual void KanaSymbolProc();
    virtual void KanaProc();
    virtual void SymbolProc();
    virtual void SingleQuotationProc();
    virtual void DoubleQuotationProc();
    virtual void StartTokenProc();
    virtual void NormalTokenProc();

    // Runs the character table's procedure for the byte at the scan position.
    void CharProc() { (this->*FMethodTable[*FP])(); }
    // Cheap first-byte tests that spare the full test where it cannot succeed: the parsers ask
    // IsBracketProc, IsUrlProc and IsMailProc only where these hold.
    bool MayOpenBracket() const { return FBracketIndex == -1 && FBracketFirstBytes.Contains(*FP); }
    bool MayStartUrl() const { return *FP == 'h' || *FP == 'w' || *FP == 'f'; }
    bool MayStartMail() const { return *FP != '@' && MailChars.Contains(*FP) && FP >= FMailFailEnd; }
    // The colour of bracket item FLastBracketIndex, or null.
    TLexerColor* BracketColor() const;
    // One character: two bytes at a lead byte, unless the second would be the terminator.
    void StepChar() { FP += (IsLead(*FP) && FP[1] != 0) ? 2 : 1; }
    static bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
    static bool IsRowEnd(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }
    // The characters of S stand at P: the same bytes (ASCII letters compared without case when
    // IgnoreCase), and S ends where a character of the row ends. A zero byte in the row ends it
    // and matches nothing, so nothing past the row is read.
    static bool Match(const unsigned char* P, std::string_view S, bool IgnoreCase = false);
    // The first character of S: a lead byte with the byte after it, else one byte.
    static std::string_view FirstChar(std::string_view S)
    {
        return S.substr(0, !S.empty() && IsLead(static_cast<unsigned char>(S[0])) && S.size() > 1 ? 2 : 1);
    }

    TLexer* FLexer = nullptr;
    const unsigned char* FBuffer = nullptr;
    const unsigned char* FP = nullptr;
    const unsigned char* FTokenStart = nullptr;
    const unsigned char* FTokenEnd = nullptr;
    uint8_t FToken = 0;
    int32_t FBracketIndex = -1;       // open region; -1 none; -2 recognition off
    int32_t FLastBracketIndex = -2;   // region of the last toBracket token
    int32_t FElementIndex = 0;
    uint8_t FWrappedToken = 0;        // kind continuing at the row start
    int32_t FWrappedBytes = 0;        // bytes completing it; 0: its continuation scans it
    uint8_t FPrevToken = 0;
    bool FStartToken = false;         // the current token continues one from the row above
    TRowAttribute FRow = raCrlf;
    TRowAttribute FPrevRow = raCrlf;
    int32_t FRemain = 0;
    AnsiString FDataStr;

    TProc FMethodTable[256] = {};
    TProc FTokenMethodTable[256] = {};

private:
    struct TBracketDelimiters {
        AnsiString Left, Right;
    };
    // The tokenizer's delimiters and reserved words as they were when the parser was made; the
    // words with ASCII letters in upper case (never a second byte), sorted, and a mask of their
    // lengths (bit 63 for every length from 63 on).
    std::vector<TBracketDelimiters> FBracketDelimiters;
    TCharSet FBracketFirstBytes;
    std::vector<AnsiString> FReserveWords;
    uint64_t FReserveLengths = 0;
    AnsiString FText;
    // The scan of a mail address that failed at this point: any start before it fails too.
    const unsigned char* FMailFailEnd = nullptr;
    int FEmptyTokens = 0;
};

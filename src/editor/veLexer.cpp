// Tokenizer framework and the table-driven row parser.
#include "editor/veLexer.h"

#include <algorithm>
#include <array>

#include "vcl/SysUtils.h"

namespace {

constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<size_t>(i)] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
    return t;
}
// Computed at compile time; Match uses it to compare single bytes without letter case.
constexpr std::array<unsigned char, 256> UpperTable = MakeUpperTable();

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsWordByte(unsigned char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsHexDigit(unsigned char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Double-byte character classes by lead and trail byte.
bool IsDBIntChar(const unsigned char* p) { return p[0] == 0x82 && p[1] >= 0x4F && p[1] <= 0x58; }
bool IsDBAlphChar(const unsigned char* p)
{
    // The trail byte is accepted in either of two ranges; the bytes between them do not count as
    // letters.
    return p[0] == 0x82 && ((p[1] >= 0x60 && p[1] <= 0x79) || (p[1] >= 0x81 && p[1] <= 0x9A));
}
bool IsDBHiraChar(const unsigned char* p) { return p[0] == 0x82 && p[1] >= 0x9F && p[1] <= 0xF1; }
bool IsDBKanaChar(const unsigned char* p) { return p[0] == 0x83 && p[1] >= 0x40 && p[1] <= 0x96; }
// The long-vowel mark and the full-width minus continue kana runs.
bool IsKanaExtender(const unsigned char* p) { return p[0] == 0x81 && (p[1] == 0x5B || p[1] == 0x7C); }
// Full-width comma and full stop continue a run of full-width digits.
bool IsDBIntSeparator(const unsigned char* p) { return p[0] == 0x81 && (p[1] == 0x43 || p[1] == 0x44); }

// Whether the double-byte character at p continues a run of the given kind.
bool ContinuesRun(uint8_t Kind, const unsigned char* p)
{
    switch (Kind) {
    case toDBInt: return IsDBIntChar(p) || IsDBIntSeparator(p);
    case toDBAlph: return IsDBAlphChar(p);
    case toDBHira: return IsDBHiraChar(p) || IsKanaExtender(p);
    case toDBKana: return IsDBKanaChar(p) || IsKanaExtender(p);
    // Any other kind has no run to continue, so it ends at once.
    default: return false;
    }
}

// Letter case folded the way the class library compares text: ASCII letters, never a second byte.
void FoldCase(std::string_view S, AnsiString& Out)
{
    // The text is copied first, then folded in place.
    Out.assign(S);
    bool trail = false;
    for (char& ch : Out) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (!trail && c >= 'a' && c <= 'z') ch = static_cast<char>(c - 32);
        // A byte following a lead byte is a trail byte and keeps its case; a lead-range byte in
        // trail position does not start a new pair, because trail is cleared after it.
        trail = !trail && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC));
    }
}

// Bit n marks length n (a length of 5 gives 0x20), and every length of 63 or more shares bit 63; a
// mask of these bits lets IsReserveWord reject lengths that no reserve word has.
uint64_t LengthBit(size_t n) { return uint64_t{1} << (n < 63 ? n : 63); }

// A double-byte character that is one symbol token of its own: every character of the symbol
// lead bytes, and those of 0x82 and 0x83 that belong to no run.
bool IsDBSymbolChar(const unsigned char* p)
{
    const unsigned char c = p[0];
    // A lead byte followed by the row's terminating zero is not a whole character.
    if (p[1] == 0) return false;
    if (c == 0x81 || (c >= 0x84 && c <= 0x87)) return true;
    if (c == 0x82 || c == 0x83) return !IsDBIntChar(p) && !IsDBAlphChar(p) && !IsDBHiraChar(p) && !IsDBKanaChar(p);
    return false;
}

// A bracket item opens regions only when both its delimiters can match a row: neither empty
// nor holding a zero byte, which ends every row.
bool UsableDelimiter(const AnsiString& S) { return !S.empty() && S.find('\0') == AnsiString::npos; }

}  // namespace

// TLexerColor ----------------------------------------------------------------------------------

void TLexerColor::SetBkColor(TColor Value)
{
    // Storing the same value sends nothing, as the notification rules require.
    if (FBkColor == Value) return;
    FBkColor = Value;
    Changed();
}

void TLexerColor::SetColor(TColor Value)
{
    if (FColor == Value) return;
    FColor = Value;
    Changed();
}

void TLexerColor::SetStyle(TFontStyles Value)
{
    if (FStyle == Value) return;
    FStyle = Value;
    Changed();
}

void TLexerColor::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TLexerColor*>(Source)) {
        // The fields are copied without their setters, so the whole copy reports one Changed, even
        // when the values were already equal.
        FBkColor = src->FBkColor;
        FColor = src->FColor;
        FStyle = src->FStyle;
        Changed();
        return;
    }
    // Sources of any other class go to the inherited Assign.
    TNotifyPersistent::Assign(Source);
}

const TPropList& TLexerColor::Props()
{
    using C = TLexerColor;
    static const TPropList list = TPropListBuilder<C>(TNotifyPersistent::Props())
                                      .Color("BkColor", &C::BkColor, &C::SetBkColor)
                                      .Color("Color", &C::Color, &C::SetColor)
                                      .Set<TFontStyles>("Style", "TFontStyles", &C::Style, &C::SetStyle)
                                      .Build();
    return list;
}

// Bracket items and their collection ------------------------------------------------------------

TLexerColorItem::TLexerColorItem(TCollection* Collection)
    : TCollectionItem(Collection), FItemColor(std::make_unique<TLexerColor>())
{
    // The colour reports to the collection only when the collection is a TNotifyCollection;
    // otherwise its OnChange stays empty.
    if (auto* notify = dynamic_cast<TNotifyCollection*>(Collection)) FItemColor->OnChange = notify->ChangedLink();
}

void TLexerColorItem::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TLexerColorItem*>(Source)) {
        // The colour's own Assign sends its Changed, which climbs through the link into the
        // collection.
        FItemColor->Assign(src->FItemColor.get());
        return;
    }
    TCollectionItem::Assign(Source);
}

const TPropList& TLexerColorItem::Props()
{
    using C = TLexerColorItem;
    static const TPropList list = TPropListBuilder<C>()
                                      .Object<TLexerColor>("ItemColor", "TLexerColor", &C::ItemColor, &C::SetItemColor)
                                      .Build();
    return list;
}

void TLexerBracketItem::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TLexerBracketItem*>(Source)) {
        FLeftBracket = src->FLeftBracket;
        FRightBracket = src->FRightBracket;
    }
    // Runs for every source, so the colour is copied, or a foreign source is handed to the base
    // class.
    TLexerColorItem::Assign(Source);
}

const TPropList& TLexerBracketItem::Props()
{
    using C = TLexerBracketItem;
    static const TPropList list = TPropListBuilder<C>(TLexerColorItem::Props())
                                      .String("LeftBracket", &C::LeftBracket, &C::SetLeftBracket)
                                      .String("RightBracket", &C::RightBracket, &C::SetRightBracket)
                                      .Build();
    return list;
}

TCollectionItem* TLexerBracketCollection::Insert(int Index)
{
    // The limit is checked before inserting, so a collection holding MaxBrackets items refuses any
    // further item and stays unchanged.
    if (Count() >= MaxBrackets)
        throw Exception("TLexerBracketCollection\r\nYou can not add item over " + IntToStr(MaxBrackets));
    return TNotifyCollection::Insert(Index);
}

// TLexer ---------------------------------------------------------------------------------------

TLexer::TLexer(TComponent* AOwner)
    : TFileExtComponent(AOwner), FNotifyEventList(std::make_unique<TNotifyEventList>(this))
{
}

void TLexer::AfterConstruction()
{
    // The order matters: the base creates the extension list, then each list exists before its
    // Init step fills it. All factories are virtual, so a subclass's versions are used here.
    TFileExtComponent::AfterConstruction();
    FBrackets = CreateBrackets();
    InitBracketItems();
    FReserveWordList = CreateSortedList();
    InitReserveWordList();
    FReserve = CreateLexerColor();
}

TLexer::~TLexer()
{
    // Nobody is told about the parts going away with the tokenizer.
    FNotifyEventList->BeginUpdate();
}

std::unique_ptr<TLexerColor> TLexer::CreateLexerColor()
{
    auto color = std::make_unique<TLexerColor>();
    // Colour changes go to the listener list, which reports them with the tokenizer as sender.
    color->OnChange = FNotifyEventList->ChangedLink();
    return color;
}

std::unique_ptr<TLexerBracketCollection> TLexer::CreateBrackets()
{
    auto brackets = std::make_unique<TLexerBracketCollection>(this);
    brackets->OnChange = FNotifyEventList->ChangedLink();
    return brackets;
}

void TLexer::SetReserveWordList(TStrings* Value)
{
    // The string list has no change link, so its replacement is reported explicitly.
    FReserveWordList->Assign(Value);
    FNotifyEventList->Changed();
}

bool TLexer::HasItalicFontStyle(TPersistent* Instance)
{
    // The flag is reset first, so the result reflects only this enumeration.
    FHasItalicFontStyle = false;
    EnumProperties(Instance, {tkClass},
                   [this](TPersistent* Obj, const TPropInfo& Prop) { ItalicFontStyleProc(Obj, Prop); });
    return FHasItalicFontStyle;
}

void TLexer::ItalicFontStyleProc(TPersistent* Instance, const TPropInfo& PropInfo)
{
    if (PropInfo.Kind != tkClass || !PropInfo.GetObject) return;
    // Any class property holding a TLexerColor with italic in its style sets the flag; other
    // objects are ignored.
    if (auto* color = dynamic_cast<TLexerColor*>(PropInfo.GetObject(Instance)))
        if (color->Style() & fsItalic) FHasItalicFontStyle = true;
}

void TLexer::SameLexerColor(TPersistent* Instance, TLexerColor* Color, TLexerColorOperations Operations)
{
    // FSameLexerColor is the colour being copied while the enumeration runs.
    TValueRestore<TLexerColor*> hold(FSameLexerColor, Color);
    FSameLexerColorOperations = Operations;
    EnumProperties(Instance, {tkClass},
                   [this](TPersistent* Obj, const TPropInfo& Prop) { LexerColorProc(Obj, Prop); });
}

void TLexer::LexerColorProc(TPersistent* Instance, const TPropInfo& PropInfo)
{
    if (!FSameLexerColor || PropInfo.Kind != tkClass || !PropInfo.GetObject) return;
    auto* color = dynamic_cast<TLexerColor*>(PropInfo.GetObject(Instance));
    // The source colour itself is skipped, so it is never assigned onto itself.
    if (!color || color == FSameLexerColor) return;
    // Each chosen part goes through its setter, so only colours that actually differ send a
    // change.
    if (FSameLexerColorOperations.Contains(coBkColor)) color->SetBkColor(FSameLexerColor->BkColor());
    if (FSameLexerColorOperations.Contains(coColor)) color->SetColor(FSameLexerColor->Color());
    if (FSameLexerColorOperations.Contains(coStyle)) color->SetStyle(FSameLexerColor->Style());
}

const TPropList& TLexer::Props()
{
    using L = TLexer;
    static const TPropList list =
        TPropListBuilder<L>(TFileExtComponent::Props())
            .Object<TLexerBracketCollection>("Brackets", "TLexerBracketCollection", &L::Brackets, &L::SetBrackets)
            .Object<TLexerColor>("Reserve", "TLexerColor", &L::Reserve, &L::SetReserve)
            .Object<TStrings>("ReserveWordList", "TStrings", &L::ReserveWordList, &L::SetReserveWordList)
            .Build();
    return list;
}

// TLexerParser ---------------------------------------------------------------------------------

TLexerParser::TLexerParser(TLexer* Lexer)
{
    // The parser reads the tokenizer's brackets and reserve words here, so a null tokenizer is
    // refused at once.
    if (!Lexer) throw Exception("TLexerParser.Create need instance of TLexer");
    FLexer = Lexer;
    if (TLexerBracketCollection* brackets = Lexer->Brackets()) {
        for (int i = 0; i < brackets->Count(); ++i) {
            const TLexerBracketItem* item = brackets->Brackets(i);
            if (UsableDelimiter(item->LeftBracket()) && UsableDelimiter(item->RightBracket())) {
                FBracketDelimiters.push_back({item->LeftBracket(), item->RightBracket()});
                // The set of first bytes lets IsBracketProc reject most positions without trying
                // any delimiter.
                FBracketFirstBytes.Include(static_cast<unsigned char>(item->LeftBracket()[0]));
            } else {
                // An unusable item still takes a slot, so positions in FBracketDelimiters stay
                // equal to item indices in the collection, which BracketColor relies on.
                FBracketDelimiters.push_back({});
            }
        }
    }
    const TStringList* words = Lexer->ReserveWordList();
    for (int i = 0; i < words->Count(); ++i) {
        AnsiString w;
        // Words are folded the same way IsReserveWord folds tokens, so the comparison ignores the
        // case of ASCII letters.
        FoldCase(words->Get(i), w);
        FReserveLengths |= LengthBit(w.size());
        FReserveWords.push_back(std::move(w));
    }
    // Sorted so that IsReserveWord can use binary_search.
    std::sort(FReserveWords.begin(), FReserveWords.end());
    InitMethodTable();
    // Starting on an empty row gives the parser valid pointers before the first real row.
    NewData({}, TRowAttributeData());
}

TLexerParser::TLexerParser(TNoLexer)
{
    // No tokenizer means no bracket delimiters or reserve words are loaded.
    InitMethodTable();
    NewData({}, TRowAttributeData());
}

void TLexerParser::InitMethodTable()
{
    // FMethodTable picks a procedure by the token's first byte; FTokenMethodTable picks one by a
    // token kind carried over from a wrapped row. Both default to SymbolProc.
    for (int c = 0; c < 256; ++c) {
        TProc p = &TLexerParser::SymbolProc;
        if (c == 0) p = &TLexerParser::EofProc;
        else if (c == 9) p = &TLexerParser::TabProc;
        else if (c == 10) p = &TLexerParser::LFProc;
        else if (c == 13) p = &TLexerParser::CrProc;
        else if (IsDigit(static_cast<unsigned char>(c))) p = &TLexerParser::IntegerProc;
        else if (IsWordByte(static_cast<unsigned char>(c))) p = &TLexerParser::AnkProc;
        else if (c == 0x81 || (c >= 0x84 && c <= 0x87)) p = &TLexerParser::DBSymbolProc;
        else if (c == 0x82 || c == 0x83) p = &TLexerParser::DBProc;
        else if ((c >= 0x88 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) p = &TLexerParser::DBKanjiProc;
        else if (c >= 0xA1 && c <= 0xA5) p = &TLexerParser::KanaSymbolProc;
        else if (c >= 0xA6 && c <= 0xDF) p = &TLexerParser::KanaProc;
        FMethodTable[c] = p;
        FTokenMethodTable[c] = &TLexerParser::SymbolProc;
    }
    FTokenMethodTable[toInteger] = &TLexerParser::IntegerProc;
    // A wrapped float continues with the same scanner as an integer.
    FTokenMethodTable[toFloat] = &TLexerParser::IntegerProc;
    FTokenMethodTable[toBracket] = &TLexerParser::BracketProc;
    FTokenMethodTable[toComment] = &TLexerParser::CommenterProc;
    FTokenMethodTable[toReserve] = &TLexerParser::ReserveWordProc;
    FTokenMethodTable[toAnk] = &TLexerParser::AnkProc;
    FTokenMethodTable[toDBSymbol] = &TLexerParser::DBSymbolProc;
    // All four run kinds continue through DBProc, which tells them apart by FWrappedToken.
    for (int k = toDBInt; k <= toDBKana; ++k) FTokenMethodTable[k] = &TLexerParser::DBProc;
    FTokenMethodTable[toDBKanji] = &TLexerParser::DBKanjiProc;
    FTokenMethodTable[toKanaSymbol] = &TLexerParser::KanaSymbolProc;
    FTokenMethodTable[toKana] = &TLexerParser::KanaProc;
    FTokenMethodTable[toUrl] = &TLexerParser::UrlProc;
    FTokenMethodTable[toMail] = &TLexerParser::MailProc;
    FTokenMethodTable[toHex] = &TLexerParser::HexProc;
    FTokenMethodTable[toSingleQuotation] = &TLexerParser::SingleQuotationProc;
    FTokenMethodTable[toDoubleQuotation] = &TLexerParser::DoubleQuotationProc;
}

void TLexerParser::NewData(std::string_view S, const TRowAttributeData& Data)
{
    // The row is copied into FText, so FBuffer points to owned, zero-terminated memory that stays
    // valid until the next NewData.
    FText.assign(S);
    FBuffer = reinterpret_cast<const unsigned char*>(FText.c_str());
    FP = FTokenStart = FTokenEnd = FBuffer;
    FToken = 0;
    FStartToken = false;
    FLastBracketIndex = -2;
    // These fields carry the state the previous row left: an open bracket region, the element, and
    // a token cut by a wrap.
    FBracketIndex = Data.Bracket;
    FElementIndex = Data.Element;
    FWrappedBytes = Data.WrappedByte;
    FWrappedToken = Data.Token;
    FPrevToken = Data.PrevToken;
    FRow = Data.Row;
    FPrevRow = Data.PrevRow;
    FRemain = Data.Remain;
    FDataStr = Data.DataStr;
    // Reset so that mail detection starts fresh on each row.
    FMailFailEnd = FBuffer;
    FEmptyTokens = 0;
}

uint8_t TLexerParser::NextToken()
{
    SkipBlanks();
    FP = FTokenStart = FTokenEnd;
    // Only the first token of a row can be the continuation of a wrapped token.
    FStartToken = FWrappedToken != 0;
    // The checks run in order: row end first, then a carried-over token, then normal scanning,
    // then an open bracket region.
    if (IsRowEnd(*FP)) FToken = toEof;
    else if (FWrappedToken != 0) StartTokenProc();
    else if (FBracketIndex < 0) NormalTokenProc();
    else BracketProc();
    // No procedure should leave the scan standing on a token of its own kind, but a row of
    // unforeseen bytes must never stall a caller that loops until the end of the row.
    if (FToken != toEof && FP == FTokenStart) {
        // The first two empty results are allowed; on the third in a row one character is forced
        // out as a symbol, so the scan always moves on.
        if (++FEmptyTokens > 2) {
            StepChar();
            FToken = toSymbol;
        }
    } else {
        FEmptyTokens = 0;
    }
    FTokenEnd = FP;
    return FToken;
}

void TLexerParser::StartTokenProc()
{
    // With a byte count, exactly that many bytes (fewer if the row ends) form the rest of the cut
    // token.
    if (FWrappedBytes > 0) {
        FToken = FWrappedToken;
        for (int i = 0; i < FWrappedBytes && *FP; ++i) ++FP;
        if (FToken == toBracket) {
            // For a bracket those bytes are the tail of the closing delimiter, so the region
            // closes here; FLastBracketIndex keeps the item for BracketColor.
            FLastBracketIndex = FBracketIndex;
            FBracketIndex = -1;
        }
    } else {
        (this->*FTokenMethodTable[FWrappedToken])();
    }
    // Cleared so that only the first token of the row is treated as a continuation.
    FWrappedToken = 0;
    FWrappedBytes = 0;
}

void TLexerParser::NormalTokenProc()
{
    // On a match, IsBracketProc has already set FBracketIndex and stepped past the left delimiter,
    // so BracketProc goes on to look for the right one.
    if (MayOpenBracket() && IsBracketProc()) BracketProc();
    else CharProc();
}


bool TLexerParser::Match(const unsigned char* P, std::string_view S, bool IgnoreCase)
{
    // S is matched against the row at P; a lead byte in S is compared together with the byte after
    // it, and letter case is ignored only for single bytes.
    for (size_t i = 0; i < S.size();) {
        const unsigned char s = static_cast<unsigned char>(S[i]), p = P[i];
        // The row's terminating zero before S is used up means no match.
        if (p == 0) return false;
        if (IsLead(s)) {
            // The row's character is the lead byte with the byte after it, unless the row ends.
            if (p != s) return false;
            // When the row ends right after the lead byte, it matches only if S also ends there;
            // for example, S of "x" plus a lead byte matches a row of "x", that lead byte and then
            // zero.
            if (P[i + 1] == 0) return i + 1 == S.size();
            if (i + 1 == S.size() || P[i + 1] != static_cast<unsigned char>(S[i + 1])) return false;
            i += 2;
        } else {
            if (IgnoreCase ? UpperTable[p] != UpperTable[s] : p != s) return false;
            ++i;
        }
    }
    return true;
}

bool TLexerParser::IsBracketProc()
{
    // A position whose byte starts no usable left delimiter is rejected without a search.
    if (!FBracketFirstBytes.Contains(*FP)) return false;
    // Items are tried in collection order, and the first that matches wins, even when a later item
    // has a longer left delimiter.
    for (size_t i = 0; i < FBracketDelimiters.size(); ++i) {
        const AnsiString& left = FBracketDelimiters[i].Left;
        if (!left.empty() && Match(FP, left)) {
            FBracketIndex = static_cast<int32_t>(i);
            FP += left.size();
            return true;
        }
    }
    return false;
}

void TLexerParser::BracketProc()
{
    // An index outside the delimiters, or one naming an empty slot, is not treated as an open
    // region.
    if (FBracketIndex < 0 || FBracketIndex >= static_cast<int>(FBracketDelimiters.size()) ||
        FBracketDelimiters[static_cast<size_t>(FBracketIndex)].Right.empty()) {
        // A state naming an item that cannot hold a region (changed since, or never usable):
        // no region is open, and the row is read as such.
        FBracketIndex = -1;
        NormalTokenProc();
        return;
    }
    const AnsiString& right = FBracketDelimiters[static_cast<size_t>(FBracketIndex)].Right;
    FToken = toBracket;
    FLastBracketIndex = FBracketIndex;
    // The first byte is compared before Match is called, to avoid a full comparison at most
    // positions.
    const unsigned char first = static_cast<unsigned char>(right[0]);
    // When the row ends without the right delimiter, FBracketIndex stays set and the region
    // remains open for the next row.
    while (!IsRowEnd(*FP)) {
        if (*FP == first && Match(FP, right)) {
            FP += right.size();
            FBracketIndex = -1;
            return;
        }
        StepChar();
    }
}

bool TLexerParser::IsMailProc()
{
    const unsigned char* p = FP;
    // A start inside a stretch that an earlier attempt already scanned and rejected is refused
    // without scanning again, so a row is not rescanned from every byte.
    if (*p == '@' || !MailChars.Contains(*p) || p < FMailFailEnd) return false;
    bool at = false;
    for (;; ++p) {
        const unsigned char c = *p;
        if (!MailChars.Contains(c)) {
            FMailFailEnd = p;
            return false;
        }
        if (c == '@') at = true;
        else if (c == '.' && at) {
            FP = p + 1;
            return true;
        }
    }
}

void TLexerParser::MailProc()
{
    FToken = toMail;
    while (MailChars.Contains(*FP)) ++FP;
}

bool TLexerParser::IsUrlProc()
{
    size_t n = 0;
    switch (*FP) {
    case 'f':
        // The prefixes are compared with letter case, so only lowercase ones are found.
        if (Match(FP, "ftp:")) n = 4;
        break;
    case 'h':
        if (Match(FP, "http:")) n = 5;
        else if (Match(FP, "https:")) n = 6;
        break;
    case 'w':
        if (Match(FP, "www.")) n = 4;
        break;
    default:
        break;
    }
    // FP moves past the prefix only on a match; otherwise n is 0 and FP stays where it was.
    FP += n;
    return n != 0;
}

void TLexerParser::UrlProc()
{
    FToken = toUrl;
    while (*FP && UrlChars.Contains(*FP)) ++FP;
}

void TLexerParser::ReserveWordProc()
{
    (this->*FMethodTable[*FP])();
    FToken = toReserve;
}

void TLexerParser::EofProc() { FToken = toEof; }

void TLexerParser::TabProc()
{
    FToken = toTab;
    ++FP;
}

void TLexerParser::LFProc()
{
    FToken = toEof;
    if (*FP == '\n') ++FP;
}

void TLexerParser::CrProc()
{
    FToken = toEof;
    // CR followed by LF is taken as one line end.
    if (*FP == '\r') ++FP;
    if (*FP == '\n') ++FP;
}

void TLexerParser::CommenterProc()
{
    FToken = toComment;
    while (!IsRowEnd(*FP)) ++FP;
}

void TLexerParser::HexProc()
{
    FToken = toHex;
    while (IsHexDigit(*FP)) ++FP;
}

void TLexerParser::IntegerProc()
{
    // For example, "12.5e-3" takes "12", the full stop, "5", then the exponent "e-3", giving a
    // toFloat token of 7 bytes; "4e10" is a float with no full stop.
    FToken = toInteger;
    while (IsDigit(*FP)) ++FP;
    auto exponent = [this]() {
        ++FP;  // the "E"
        if (*FP == '+' || *FP == '-') ++FP;
        while (IsDigit(*FP)) ++FP;
    };
    if (*FP == '.') {
        FToken = toFloat;
        ++FP;
        if (IsDigit(*FP)) {
            while (IsDigit(*FP)) ++FP;
            if (*FP == 'E' || *FP == 'e') exponent();
        } else if (*FP == 'E' || *FP == 'e') {
            exponent();
        } else {
            --FP;  // the full stop is a symbol of its own
        }
    } else if (*FP == 'E' || *FP == 'e') {
        FToken = toFloat;
        exponent();
    }
}

void TLexerParser::AnkProc()
{
    FToken = toAnk;
    while (IsWordByte(*FP)) ++FP;
}

void TLexerParser::DBSymbolProc()
{
    FToken = toDBSymbol;
    // As a continuation it takes only a double-byte symbol; otherwise any character.
    if (FStartToken && !IsDBSymbolChar(FP)) return;
    StepChar();
}

void TLexerParser::DBProc()
{
    // A run of full-width digits, letters, hiragana or katakana that goes on from the row above.
    if (FStartToken && FWrappedToken >= toDBInt && FWrappedToken <= toDBKana && ContinuesRun(FWrappedToken, FP)) {
        FToken = FWrappedToken;
        while (ContinuesRun(FToken, FP)) FP += 2;
        return;
    }
    // The kind of run is chosen from the lead byte and the byte after it; a lead byte that starts
    // no run gives a one-character symbol.
    const unsigned char lead = FP[0];
    uint8_t run = 0;
    if (lead == 0x82) {
        if (IsDBIntChar(FP)) run = toDBInt;
        else if (IsDBAlphChar(FP)) run = toDBAlph;
        else if (IsDBHiraChar(FP)) run = toDBHira;
    } else if (lead == 0x83) {
        if (IsDBKanaChar(FP)) run = toDBKana;
    } else {
        // Reached as a continuation where the row holds something else now.
        (this->*FMethodTable[lead])();
        return;
    }
    if (run) {
        FToken = run;
        FP += 2;
        while (ContinuesRun(run, FP)) FP += 2;
        return;
    }
    // A symbol, whatever the byte after the lead byte is.
    FToken = toDBSymbol;
    StepChar();
}

void TLexerParser::DBKanjiProc()
{
    FToken = toDBKanji;
    while ((*FP >= 0x88 && *FP <= 0x9F) || (*FP >= 0xE0 && *FP <= 0xFC)) StepChar();
}

void TLexerParser::KanaSymbolProc()
{
    FToken = toKanaSymbol;
    // Takes at most one byte, so each such byte is a token of its own.
    if (*FP >= 0xA1 && *FP <= 0xA5) ++FP;
}

void TLexerParser::KanaProc()
{
    FToken = toKana;
    while (*FP >= 0xA6 && *FP <= 0xDF) ++FP;
}

void TLexerParser::SymbolProc()
{
    FToken = toSymbol;
    // At the row end nothing is consumed.
    if (!IsRowEnd(*FP)) StepChar();
}

namespace {

// A string in Quote that continues where a doubled quote stands for one quote character.
void ScanDoublingString(const unsigned char*& p, unsigned char Quote)
{
    for (;;) {
        const unsigned char c = *p;
        // A row end or line break leaves the string open, so it continues on the next row.
        if (c == 0 || c == '\n' || c == '\r') return;
        if (c == Quote) {
            ++p;
            // A single quote closes the string; a doubled one, as in 'it''s', is part of the text
            // and the scan goes on.
            if (*p != Quote) return;
            ++p;
            continue;
        }
        // A lead byte is skipped together with the byte after it, so a quote byte in trail
        // position never closes the string; a lead byte just before the terminating zero counts as
        // one byte.
        p += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && p[1] != 0 ? 2 : 1;
    }
}

}  // namespace

void TLexerParser::SingleQuotationProc()
{
    FToken = toSingleQuotation;
    // As a continuation the row starts inside the string, so there is no opening quote to skip.
    if (!FStartToken) ++FP;
    ScanDoublingString(FP, '\'');
}

void TLexerParser::DoubleQuotationProc()
{
    FToken = toDoubleQuotation;
    if (!FStartToken) ++FP;
    ScanDoublingString(FP, '"');
}

TLexerColor* TLexerParser::BracketColor() const
{
    if (!FLexer) return nullptr;
    TLexerBracketCollection* brackets = FLexer->Brackets();
    // FLastBracketIndex indexes the collection directly, which works because the constructor gave
    // every item a slot in the same order.
    if (FLastBracketIndex < 0 || FLastBracketIndex >= brackets->Count()) return nullptr;
    return brackets->Brackets(FLastBracketIndex)->ItemColor();
}

bool TLexerParser::IsReserveWord()
{
    // Continuations, row ends, bracket regions and comments are never reserve words.
    if (FStartToken || FToken == toEof || FToken == toBracket || FToken == toComment) return false;
    const size_t n = static_cast<size_t>(TokenLength());
    // With the words "IF" and "ELSE", for example, only bits 2 and 4 are set, so a token of 3
    // bytes is rejected without a search.
    if (n == 0 || !(FReserveLengths & LengthBit(n))) return false;
    AnsiString token;
    FoldCase(TokenView(), token);
    return std::binary_search(FReserveWords.begin(), FReserveWords.end(), token);
}

void TLexerParser::WrappedTokenIsReserveWord(uint8_t& Kind)
{
    if (IsReserveWord()) Kind = toReserve;
}

bool TLexerParser::IsKeyWord(std::string_view Word)
{
    if (Word.empty() || !Match(FP, Word, true)) return false;
    // The word must end at a non-word byte: "end" matches "END;" but not "ending". FP moves only
    // on success.
    if (IsWordByte(FP[Word.size()])) return false;
    FP += Word.size();
    return true;
}

TCharSet TLexerParser::IncludeTabToken() const
{
    TCharSet s;
    s.Include(toComment);
    s.Include(toSingleQuotation);
    s.Include(toDoubleQuotation);
    return s;
}

TCharSet TLexerParser::EolToken() const
{
    TCharSet s;
    s.Include(toComment);
    return s;
}

void TLexerParser::LastTokenBracket(int Index, TRowAttributeStringList* List, TRowAttributeData& Data)
{
    // The row starts inside a comment, so the whole row belongs to it.
    if (EolToken().Contains(Data.Token)) {
        // The whole row belongs to the comment, which goes on only across a wrap.
        if (Data.Row != raWrapped) Data.Token = toEof;
        Data.WrappedByte = 0;
        return;
    }
    if (!List || Index < 0 || Index >= List->Count()) return;
    const std::string_view row = List->GetView(Index);
    const int L = static_cast<int>(row.size());
    // Empty or all-blank rows leave the state unchanged.
    if (L == 0 || row.find_first_not_of(' ') == std::string_view::npos) return;
    AnsiString S(row);
    // A token cut by the wrap is scanned whole.
    if (Data.Row == raWrapped && Index < List->Count() - 1) S += List->GetView(Index + 1);

    int lastBracket = Data.Bracket;
    int lastElement = Data.Element;
    uint8_t lastKind = toEof;
    NewData(S, Data);
    uint8_t kind;
    // Scans the row and records the state after each token; it stops at the first token that
    // reaches past the row's length L, because such a token is cut by the wrap.
    for (;;) {
        kind = NextToken();
        if (kind == toEof) break;
        lastKind = kind;
        Data.Bracket = FBracketIndex;
        if (kind == toBracket) lastBracket = FLastBracketIndex;
        lastElement = FElementIndex;
        if (SourcePos() + TokenLength() > L) break;
        // Element and PrevToken are recorded only for tokens that lie wholly inside the row.
        Data.Element = FElementIndex;
        Data.PrevToken = FPrevToken;
    }
    Data.WrappedByte = 0;
    Data.Token = toEof;
    // When the last token starts at or after L, it belongs to the next row, and the bracket state
    // is cleared.
    if (kind != toEof && SourcePos() >= L) {
        Data.Bracket = -1;
        return;
    }
    const int E = SourcePos() + TokenLength();
    // Only a token that starts before L and ends after it is carried over; for example, L of 10
    // and a 5-byte token at 8 give E of 13, with 3 bytes on the next row.
    if (!(SourcePos() < L && E > L)) return;
    Data.Element = lastElement;
    if (lastKind == toBracket) {
        // A bracket index of -1 here means the region closed only in the appended text, so it is
        // still open at the end of this row.
        if (Data.Bracket == -1) {
            // The region closes on the next row; when its closing delimiter itself is cut, the
            // next row starts with the rest of it.
            Data.Bracket = lastBracket;
            // When the closing delimiter is cut, for example "*)" with 1 byte past L, WrappedByte
            // is 1; StartTokenProc then takes that byte on the next row and closes the region.
            if (lastBracket >= 0 && lastBracket < static_cast<int>(FBracketDelimiters.size()) &&
                E - L < static_cast<int>(FBracketDelimiters[static_cast<size_t>(lastBracket)].Right.size())) {
                Data.Token = toBracket;
                Data.WrappedByte = E - L;
            }
        }
        return;
    }
    // The cut token is the current one, so IsReserveWord checks it as a whole.
    WrappedTokenIsReserveWord(lastKind);
    Data.Token = lastKind;
    // Strings and comments get no byte count, so their continuation procedures rescan the next row
    // from its start.
    if (IncludeTabToken().Contains(lastKind)) return;
    // A token that runs to the end of the joined text while the next row also wraps gets no count
    // either and is left to its continuation procedure.
    if (E >= static_cast<int>(S.size()) && Index + 1 < List->Count() && List->GetRows(Index + 1) == raWrapped) return;
    // The row store keeps the count in one byte; a longer rest is left to the continuation
    // procedure of the kind, which scans it from the row start.
    Data.WrappedByte = E - L <= 255 ? E - L : 0;
}

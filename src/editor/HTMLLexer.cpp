// The HTML tokenizer and its parser.
#include "editor/HTMLLexer.h"

// THTMLLexer -----------------------------------------------------------------------------------

THTMLLexer::THTMLLexer(TComponent* AOwner) : TLexer(AOwner) {}

void THTMLLexer::AfterConstruction()
{
    TLexer::AfterConstruction();
    // The eight colours are made after base construction, through CreateLexerColor.
    FAmpersand = CreateLexerColor();
    FMail = CreateLexerColor();
    FStr = CreateLexerColor();
    FTagAttribute = CreateLexerColor();
    FTagAttributeValue = CreateLexerColor();
    FTagColor = CreateLexerColor();
    FTagElement = CreateLexerColor();
    FUrl = CreateLexerColor();
}

void THTMLLexer::InitFileExtList()
{
    // ConfigureMainHTMLLexer replaces this default list with four extensions.
    FileExtList()->Add(".htm");
    FileExtList()->Add(".html");
}

void THTMLLexer::InitBracketItems()
{
    TLexerBracketItem* comment = Brackets()->Add();
    comment->SetLeftBracket("<!--");
    comment->SetRightBracket("-->");
}

TLexerParserClass THTMLLexer::GetParserClass() const { return LexerParserClass<THTMLLexerParser>; }

const TPropList& THTMLLexer::Props()
{
    using L = THTMLLexer;
    static const TPropList list =
        TPropListBuilder<L>(TLexer::Props())
            .Object<TLexerColor>("Ampersand", "TLexerColor", &L::Ampersand, &L::SetAmpersand)
            .Object<TLexerColor>("Mail", "TLexerColor", &L::Mail, &L::SetMail)
            .Object<TLexerColor>("Str", "TLexerColor", &L::Str, &L::SetStr)
            .Object<TLexerColor>("TagAttribute", "TLexerColor", &L::TagAttribute, &L::SetTagAttribute)
            .Object<TLexerColor>("TagAttributeValue", "TLexerColor", &L::TagAttributeValue, &L::SetTagAttributeValue)
            .Object<TLexerColor>("TagColor", "TLexerColor", &L::TagColor, &L::SetTagColor)
            .Object<TLexerColor>("TagElement", "TLexerColor", &L::TagElement, &L::SetTagElement)
            .Object<TLexerColor>("Url", "TLexerColor", &L::Url, &L::SetUrl)
            .Build();
    return list;
}

namespace {

void SetColors(TLexerColor* Color, TColor BkColor, TColor FgColor, TFontStyles Style)
{
    Color->SetBkColor(BkColor);
    Color->SetColor(FgColor);
    Color->SetStyle(Style);
}

}  // namespace

void ConfigureMainHTMLLexer(THTMLLexer* Lexer)
{
    struct TBracket {
        const char* Left;
        const char* Right;
        TColor Color;
    };
    static const TBracket brackets[] = {
        {"<!--", "-->", clGreen},  // comment
        {"/*", "*/", clGreen},     // comment in a style sheet or script
        {"{", "}", clSilver},      // style block
        {"<?", "?>", clRed},       // server-side script
        {"<%", "%>", clNone},      // server-side script
    };
    // Everything below is set under one lock on the listener list, with a nested lock on the
    // bracket collection.
    TNotifyEventList* listeners = Lexer->NotifyEventList();
    TUpdateLock lock(listeners);
    TStringList exts;
    for (const char* ext : {".htm", ".html", ".shtm", ".shtml"}) exts.Add(ext);
    Lexer->SetFileExtList(&exts);

    TLexerBracketCollection* items = Lexer->Brackets();
    {
        TUpdateLock lock(items);
        // Clearing first means a second call leaves exactly five items instead of adding five
        // more.
        items->Clear();
        for (const TBracket& b : brackets) {
            TLexerBracketItem* item = items->Add();
            item->SetLeftBracket(b.Left);
            item->SetRightBracket(b.Right);
            // Each bracket keeps its text colour from the table with no background of its own and
            // no style.
            SetColors(item->ItemColor(), clNone, b.Color, 0);
        }
    }

    SetColors(Lexer->Ampersand(), clNone, clNone, 0);
    SetColors(Lexer->Mail(), clNone, clBlue, fsUnderline);
    SetColors(Lexer->Str(), clWhite, 0x1AB08E, 0);
    SetColors(Lexer->TagAttribute(), clNone, 0xB96111, 0);
    SetColors(Lexer->TagAttributeValue(), 0xB96111, clNone, 0);
    SetColors(Lexer->TagColor(), clWhite, 0xB46516, 0);
    SetColors(Lexer->TagElement(), clWhite, 0xB46516, 0);
    SetColors(Lexer->Url(), clNone, clBlue, fsUnderline);
    // Reserve is the base tokenizer's colour, set here with the others.
    SetColors(Lexer->Reserve(), clWhite, clBlack, fsBold);
}

// THTMLLexerParser -----------------------------------------------------------------------------

THTMLLexerParser::THTMLLexerParser(TLexer* Lexer) : TLexerParser(Lexer), FHTMLLexer(dynamic_cast<THTMLLexer*>(Lexer))
{
    // Inside a constructor this call resolves to THTMLLexerParser's own InitMethodTable.
    InitMethodTable();
}

void THTMLLexerParser::InitMethodTable()
{
    TLexerParser::InitMethodTable();
    // Character-keyed entries send these seven characters to their procedures; the token-keyed
    // ones below serve the tag token kinds.
    FMethodTable[static_cast<unsigned char>('"')] = Proc(&THTMLLexerParser::DoubleQuotationProc);
    FMethodTable[static_cast<unsigned char>('&')] = Proc(&THTMLLexerParser::AmpersandProc);
    FMethodTable[static_cast<unsigned char>('\'')] = Proc(&THTMLLexerParser::SingleQuotationProc);
    FMethodTable[static_cast<unsigned char>('/')] = Proc(&THTMLLexerParser::SlashProc);
    FMethodTable[static_cast<unsigned char>('<')] = Proc(&THTMLLexerParser::TagStartProc);
    FMethodTable[static_cast<unsigned char>('=')] = Proc(&THTMLLexerParser::TagAttributeDelimiterProc);
    FMethodTable[static_cast<unsigned char>('>')] = Proc(&THTMLLexerParser::TagEndProc);
    FTokenMethodTable[toTagElement] = Proc(&THTMLLexerParser::TagElementProc);
    FTokenMethodTable[toTagAttribute] = Proc(&THTMLLexerParser::TagAttributeProc);
    FTokenMethodTable[toTagAttributeValue] = Proc(&THTMLLexerParser::TagAttributeValueProc);
    FTokenMethodTable[toAmpersand] = Proc(&THTMLLexerParser::AmpersandProc);
}

uint8_t THTMLLexerParser::NextToken()
{
    TLexerParser::NextToken();
    // toEof returns before FPrevToken is written, so the last real token of a row is still there
    // when the next row starts.
    if (FToken == toEof) return FToken;
    // TagEndProc clears FElementIndex before this test, so the ">" that closes a tag is never
    // renamed and stays toTagEnd.
    if (FElementIndex == 1) UpdateTagToken();
    FPrevToken = FToken;
    return FToken;
}

// Inside a tag the kind of a token depends on the one before it.
void THTMLLexerParser::UpdateTagToken()
{
    if (FToken == toEof || FElementIndex != 1) return;
    // After an element name, a quoted value or an unquoted value, whatever token comes next is
    // counted as an attribute name; after an attribute name anything but "=" stays an attribute.
    switch (FPrevToken) {
    case toTagStart:
        if (FToken == toAnk) FToken = toTagElement;
        break;
    case toTagElement:
    case toSingleQuotation:
    case toDoubleQuotation:
    case toTagAttributeValue:
        FToken = toTagAttribute;
        break;
    case toTagAttribute:
        if (FToken != toTagAttributeDelimiter) FToken = toTagAttribute;
        break;
    default:
        break;
    }
}

// URLs and mail addresses are recognised everywhere, inside and outside tags, before anything
// but bracket regions.
void THTMLLexerParser::NormalTokenProc()
{
    // Here a URL is tried before a mail address, and right after "=" inside a tag the text is read
    // as an attribute value.
    if (MayOpenBracket() && IsBracketProc()) BracketProc();
    else if (MayStartUrl() && IsUrlProc()) UrlProc();
    else if (MayStartMail() && IsMailProc()) MailProc();
    else if (FElementIndex == 1 && FPrevToken == toTagAttributeDelimiter) TagAttributeValueProc();
    else CharProc();
}

void THTMLLexerParser::QuotedValue(uint8_t Kind, unsigned char Quote)
{
    // Outside a tag a quote is a plain symbol.
    if (FElementIndex != 1) {
        SymbolProc();
        return;
    }
    FToken = Kind;
    // When FStartToken is false the opening quote is stepped over first; when true the scan starts
    // at FP as it stands.
    if (!FStartToken) ++FP;
    while (!IsRowEnd(*FP)) {
        if (*FP == Quote) {
            ++FP;
            return;
        }
        StepChar();
    }
}

void THTMLLexerParser::SingleQuotationProc() { QuotedValue(toSingleQuotation, '\''); }

void THTMLLexerParser::DoubleQuotationProc() { QuotedValue(toDoubleQuotation, '"'); }

void THTMLLexerParser::AmpersandProc()
{
    FToken = toAmpersand;
    if (!FStartToken) ++FP;
    // Takes letters, digits and "#" until one of them is followed by ";", which is included:
    // "&amp;" and "&#38;" end after the semicolon, "&amp x" ends before the space, and "& " is
    // just "&".
    for (;;) {
        const unsigned char c = *FP;
        if (!(c == '#' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return;
        ++FP;
        if (*FP == ';') {
            ++FP;
            return;
        }
    }
}

void THTMLLexerParser::SlashProc()
{
    // Only a "/" right after "<" inside a tag starts a closing tag: "</div" gives toTagStart then
    // one toTagElement "/div"; elsewhere "/" is a symbol.
    if (FElementIndex != 1 || FPrevToken != toTagStart) {
        SymbolProc();
        return;
    }
    // A closing tag's "/" and name are one element token.
    FToken = toTagElement;
    ++FP;
    while ((*FP >= '0' && *FP <= '9') || (*FP >= 'A' && *FP <= 'Z') || (*FP >= 'a' && *FP <= 'z')) ++FP;
}

void THTMLLexerParser::TagAttributeProc()
{
    // AnkProc reads the word, and the kind is then overwritten.
    AnkProc();
    FToken = toTagAttribute;
}

void THTMLLexerParser::TagAttributeDelimiterProc()
{
    // "=" is a delimiter only right after an attribute name inside a tag; anywhere else it is a
    // symbol.
    if (FElementIndex != 1 || FPrevToken != toTagAttribute) {
        SymbolProc();
        return;
    }
    FToken = toTagAttributeDelimiter;
    ++FP;
}

void THTMLLexerParser::TagAttributeValueProc()
{
    if (*FP == '"') {
        DoubleQuotationProc();
        return;
    }
    if (*FP == '\'') {
        SingleQuotationProc();
        return;
    }
    FToken = toTagAttributeValue;
    while (*FP != 0 && *FP != '\t' && *FP != '\n' && *FP != '\r' && *FP != ' ' && *FP != '>') StepChar();
}

void THTMLLexerParser::TagElementProc()
{
    AnkProc();
    FToken = toTagElement;
}

// Every ">" outside a region or a quoted value ends a tag, also where no tag was open.
void THTMLLexerParser::TagEndProc()
{
    FToken = toTagEnd;
    ++FP;
    FElementIndex = 0;
}

void THTMLLexerParser::TagStartProc()
{
    FToken = toTagStart;
    ++FP;
    // A "<" always enters the tag state, even inside a tag.
    FElementIndex = 1;
}

TLexerColor* THTMLLexerParser::TokenToLexerColor()
{
    // Reserved words, brackets and reserved tokens need only the base tokenizer; tag colours need
    // an HTML tokenizer, and without one these kinds get null.
    if (IsReserveWord()) return FLexer->Reserve();
    THTMLLexer* html = FHTMLLexer;
    switch (FToken) {
    case toBracket: return BracketColor();
    case toReserve: return FLexer->Reserve();
    default: break;
    }
    if (!html) return nullptr;
    switch (FToken) {
    case toUrl: return html->Url();
    case toMail: return html->Mail();
    case toSingleQuotation:
    case toDoubleQuotation: return html->Str();
    case toTagStart:
    case toTagEnd:
    // The tag punctuation "<", ">" and "=" shares TagColor, and both quote kinds share Str.
    case toTagAttributeDelimiter: return html->TagColor();
    case toTagElement: return html->TagElement();
    case toTagAttribute: return html->TagAttribute();
    case toTagAttributeValue: return html->TagAttributeValue();
    case toAmpersand: return html->Ampersand();
    default: return nullptr;
    }
}

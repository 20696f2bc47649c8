// The generic tokenizer, its colour set, bracket collection and parser.
#include "editor/EditorLexer.h"

#include "vcl/SysUtils.h"

// TEditorColors --------------------------------------------------------------------------------

TEditorColors::TEditorColors()
{
    // All ten colour objects are created before any is touched, so the defaults and the linking
    // loop below never meet a null pointer.
    for (auto* color : {&FAnk, &FComment, &FDBCS, &FHit, &FInt, &FMail, &FSelect, &FStr, &FSymbol, &FUrl})
        *color = std::make_unique<TEditorColor>();
    // Selected text is white on navy unless set otherwise; set before linking, so silently.
    FSelect->SetBkColor(clNavy);
    FSelect->SetColor(clWhite);
    // From here on, a change of any one colour goes to this set's ChangedLink handler; the navy
    // and white defaults above were set before this loop, so they raised nothing.
    for (auto* color : {&FAnk, &FComment, &FDBCS, &FHit, &FInt, &FMail, &FSelect, &FStr, &FSymbol, &FUrl})
        (*color)->OnChange = ChangedLink();
}

// Reserve is kept by the tokenizer, not by this set, so with no tokenizer yet the value is dropped
// rather than stored.
void TEditorColors::SetReserve(TLexerColor* Value)
{
    if (TLexerColor* reserve = Reserve()) reserve->Assign(Value);
}

void TEditorColors::Assign(TPersistent* Source)
{
    // A source that is not a colour set is passed to the base Assign instead of being copied field
    // by field.
    auto* src = dynamic_cast<TEditorColors*>(Source);
    if (!src) {
        TNotifyPersistent::Assign(Source);
        return;
    }
    // One update lock covers all eleven copies, so the copies are made as one change rather than
    // one per colour.
    TUpdateLock lock(this);
    FAnk->Assign(src->FAnk.get());
    FComment->Assign(src->FComment.get());
    FDBCS->Assign(src->FDBCS.get());
    FHit->Assign(src->FHit.get());
    FInt->Assign(src->FInt.get());
    FMail->Assign(src->FMail.get());
    FStr->Assign(src->FStr.get());
    FSymbol->Assign(src->FSymbol.get());
    // Reserve is copied only when both sets belong to tokenizers and those tokenizers hold
    // different Reserve objects; for two sets of the same tokenizer the object would be copied
    // onto itself.
    if (Reserve() && src->Reserve() && Reserve() != src->Reserve()) Reserve()->Assign(src->Reserve());
    FUrl->Assign(src->FUrl.get());
    FSelect->Assign(src->FSelect.get());
}

const TPropList& TEditorColors::Props()
{
    using C = TEditorColors;
    // Built once, on the first call, from the base list plus eleven colour entries; Reserve is
    // listed as a TLexerColor because the object belongs to the tokenizer, the others as
    // TEditorColor.
    static const TPropList list = TPropListBuilder<C>(TNotifyPersistent::Props())
                                      .Object<TLexerColor>("Ank", "TEditorColor", &C::Ank, &C::SetAnk)
                                      .Object<TLexerColor>("Comment", "TEditorColor", &C::Comment, &C::SetComment)
                                      .Object<TLexerColor>("DBCS", "TEditorColor", &C::DBCS, &C::SetDBCS)
                                      .Object<TLexerColor>("Hit", "TEditorColor", &C::Hit, &C::SetHit)
                                      .Object<TLexerColor>("Int", "TEditorColor", &C::Int, &C::SetInt)
                                      .Object<TLexerColor>("Mail", "TEditorColor", &C::Mail, &C::SetMail)
                                      .Object<TLexerColor>("Reserve", "TLexerColor", &C::Reserve, &C::SetReserve)
                                      .Object<TLexerColor>("Select", "TEditorColor", &C::Select, &C::SetSelect)
                                      .Object<TLexerColor>("Str", "TEditorColor", &C::Str, &C::SetStr)
                                      .Object<TLexerColor>("Symbol", "TEditorColor", &C::Symbol, &C::SetSymbol)
                                      .Object<TLexerColor>("Url", "TEditorColor", &C::Url, &C::SetUrl)
                                      .Build();
    return list;
}

// TEditorBracketCollection ---------------------------------------------------------------------

namespace {

// Set runs on each item's colour under one lock on the collection; with no items only the lock is
// taken and released.
template <class F>
void ForEachItemColor(TEditorBracketCollection* Brackets, F Set)
{
    TUpdateLock lock(Brackets);
    for (int i = 0; i < Brackets->Count(); ++i) Set(Brackets->Brackets(i)->ItemColor());
}

}  // namespace

void TEditorBracketCollection::SameBkColor(TColor Color)
{
    ForEachItemColor(this, [Color](TLexerColor* c) { c->SetBkColor(Color); });
}

void TEditorBracketCollection::SameColor(TColor Color)
{
    ForEachItemColor(this, [Color](TLexerColor* c) { c->SetColor(Color); });
}

void TEditorBracketCollection::SameStyle(TFontStyles Style)
{
    ForEachItemColor(this, [Style](TLexerColor* c) { c->SetStyle(Style); });
}

// TEditorLexer ---------------------------------------------------------------------------------

TEditorLexer::TEditorLexer(TComponent* AOwner) : TLexer(AOwner) {}

void TEditorLexer::AfterConstruction()
{
    TLexer::AfterConstruction();
    // Made here rather than in the constructor, so a derived tokenizer's override of the virtual
    // CreateColors is the one that runs.
    FColors = CreateColors();
}

std::unique_ptr<TEditorColors> TEditorLexer::CreateColors()
{
    auto colors = std::make_unique<TEditorColors>();
    // Tying the set to this tokenizer makes its Reserve return the tokenizer's own colour, and
    // OnChange sends its changes to the tokenizer's listener list.
    colors->SetLexer(this);
    colors->OnChange = NotifyEventList()->ChangedLink();
    return colors;
}

std::unique_ptr<TLexerBracketCollection> TEditorLexer::CreateBrackets()
{
    auto brackets = std::make_unique<TEditorBracketCollection>(this);
    // Bracket changes reach the same listener list as colour changes.
    brackets->OnChange = NotifyEventList()->ChangedLink();
    return brackets;
}

void TEditorLexer::LexerColorProc(TPersistent* Instance, const TPropInfo& PropInfo)
{
    // Select and Hit are painter colours, so they are left out of whatever the base procedure does
    // for each colour property; every other property goes to the base.
    if (AnsiSameText(PropInfo.Name, "Select") || AnsiSameText(PropInfo.Name, "Hit")) return;
    TLexer::LexerColorProc(Instance, PropInfo);
}

void TEditorLexer::SameColors(TLexerColor* Value, TLexerColorOperation Operation)
{
    // The lock on the listener list holds for the whole spread, and Operation is the only member
    // of the operation set, so only that part of Value is used.
    TUpdateLock lock(NotifyEventList());
    SameLexerColor(FColors.get(), Value, {Operation});
}

void TEditorLexer::SameBkColor(TColor Color)
{
    // A local colour carries the value: SameBkColor(clWhite) sets only its background and passes
    // coBkColor, so each target keeps its foreground and style.
    TLexerColor value;
    value.SetBkColor(Color);
    SameColors(&value, coBkColor);
}

void TEditorLexer::SameColor(TColor Color)
{
    TLexerColor value;
    value.SetColor(Color);
    SameColors(&value, coColor);
}

void TEditorLexer::SameStyle(TFontStyles Style)
{
    TLexerColor value;
    value.SetStyle(Style);
    SameColors(&value, coStyle);
}

TLexerParserClass TEditorLexer::GetParserClass() const { return LexerParserClass<TEditorParser>; }

const TPropList& TEditorLexer::Props()
{
    using L = TEditorLexer;
    static const TPropList list = TPropListBuilder<L>(TLexer::Props())
                                      .Object<TEditorColors>("Colors", "TEditorColors", &L::Colors, &L::SetColors)
                                      .String("Commenter", &L::Commenter, &L::SetCommenter)
                                      .Boolean("ControlCode", &L::ControlCode, &L::SetControlCode)
                                      .String("HexPrefix", &L::HexPrefix, &L::SetHexPrefix)
                                      .Boolean("Mail", &L::Mail, &L::SetMail)
                                      .String("Quotation", &L::Quotation, &L::SetQuotation)
                                      .Boolean("Url", &L::Url, &L::SetUrl)
                                      .Build();
    return list;
}

// TEditorParser --------------------------------------------------------------------------------

TEditorParser::TEditorParser(TLexer* Lexer) : TLexerParser(Lexer), FEditorLexer(dynamic_cast<TEditorLexer*>(Lexer))
{
    if (FEditorLexer) {
        FCommenter = FEditorLexer->Commenter();
        FHexPrefix = FEditorLexer->HexPrefix();
        // Only the first character of the tokenizer's Quotation is kept; an empty Quotation leaves
        // FQuotation empty and quotations off.
        FQuotation = FirstChar(FEditorLexer->Quotation());
        FControlCode = FEditorLexer->ControlCode();
        FMail = FEditorLexer->Mail();
        FUrl = FEditorLexer->Url();
    }
    // Inside a constructor this call resolves to TEditorParser's own InitMethodTable, which first
    // fills the base entries and then adds three of its own.
    InitMethodTable();
}

void TEditorParser::InitMethodTable()
{
    TLexerParser::InitMethodTable();
    // These entries are keyed by token kind, not by character, beside the base ones.
    FTokenMethodTable[toQuotation] = Proc(&TEditorParser::QuotationProc);
    FTokenMethodTable[toControlCode] = Proc(&TEditorParser::ControlCodeProc);
    FTokenMethodTable[toControlCodeHex] = Proc(&TEditorParser::ControlCodeHexProc);
}

TCharSet TEditorParser::IncludeTabToken() const
{
    TCharSet s = TLexerParser::IncludeTabToken();
    s.Include(toQuotation);
    return s;
}

void TEditorParser::NormalTokenProc()
{
    // The order settles overlaps: bracket regions first, mail before URL, then commenter and
    // quotation, then "#$" before "#", so "#$1F" is one hex control code and not "#" with text;
    // anything left is one character.
    if (MayOpenBracket() && IsBracketProc()) BracketProc();
    else if (FMail && MayStartMail() && IsMailProc()) MailProc();
    else if (FUrl && MayStartUrl() && IsUrlProc()) UrlProc();
    else if (IsCommenterProc()) CommenterProc();
    else if (IsQuotationProc()) QuotationProc();
    else if (IsControlCodeHexProc()) ControlCodeHexProc();
    else if (IsControlCodeProc()) ControlCodeProc();
    else if (IsHexPrefixProc()) HexProc();
    else CharProc();
}

bool TEditorParser::IsCommenterProc()
{
    // An empty commenter never matches; on a match FP moves past it, so CommenterProc starts after
    // the commenter.
    if (FCommenter.empty() || !Match(FP, FCommenter)) return false;
    FP += FCommenter.size();
    return true;
}

bool TEditorParser::IsQuotationProc()
{
    if (FQuotation.empty() || !Match(FP, FQuotation)) return false;
    FP += FQuotation.size();
    return true;
}

// The opening character is behind the scan already (IsQuotationProc, or the row above).
void TEditorParser::QuotationProc()
{
    // With no quotation character the parser gives toEof here.
    if (FQuotation.empty()) {
        FToken = toEof;
        return;
    }
    FToken = toQuotation;
    // Scans to the row end; a doubled quotation character is an escaped one. With ' as the
    // quotation, in 'it''s' x the scan passes the '' pair and stops just after the s'; an unclosed
    // quotation runs to the row end.
    while (!IsRowEnd(*FP)) {
        if (Match(FP, FQuotation)) {
            FP += FQuotation.size();
            if (!Match(FP, FQuotation)) return;
            FP += FQuotation.size();
            continue;
        }
        StepChar();
    }
}

bool TEditorParser::IsControlCodeHexProc()
{
    // FP[1] is read only when FP[0] is '#', so a '#' at the row end is looked at no further than
    // its terminating character.
    if (!FControlCode || FP[0] != '#' || FP[1] != '$') return false;
    FP += 2;
    return true;
}

void TEditorParser::ControlCodeHexProc()
{
    FToken = toControlCodeHex;
    while ((*FP >= '0' && *FP <= '9') || (*FP >= 'A' && *FP <= 'F') || (*FP >= 'a' && *FP <= 'f')) ++FP;
}

bool TEditorParser::IsControlCodeProc()
{
    if (!FControlCode || *FP != '#') return false;
    ++FP;
    return true;
}

void TEditorParser::ControlCodeProc()
{
    FToken = toControlCode;
    while (*FP >= '0' && *FP <= '9') ++FP;
}

bool TEditorParser::IsHexPrefixProc()
{
    if (FHexPrefix.empty() || !Match(FP, FHexPrefix, true)) return false;
    // FP moves past the prefix, so HexProc reads from the first digit.
    FP += FHexPrefix.size();
    return true;
}

TLexerColor* TEditorParser::TokenToLexerColor()
{
    // A reserved word beats its token kind; brackets and reserved tokens use only the base
    // tokenizer, so they are coloured with any tokenizer, while the rest need an editor tokenizer
    // and otherwise get null.
    if (IsReserveWord()) return FLexer->Reserve();
    if (FToken == toBracket) return BracketColor();
    if (FToken == toReserve) return FLexer->Reserve();
    if (!FEditorLexer) return nullptr;
    TEditorColors* c = FEditorLexer->Colors();
    switch (FToken) {
    case toSymbol: return c->Symbol();
    // Integers, floats and hexadecimal numbers share one colour.
    case toInteger:
    case toFloat:
    case toHex: return c->Int();
    case toComment: return c->Comment();
    case toAnk: return c->Ank();
    // Every double-byte and kana kind shares the DBCS colour.
    case toDBSymbol:
    case toDBInt:
    case toDBAlph:
    case toDBHira:
    case toDBKana:
    case toDBKanji:
    case toKanaSymbol:
    case toKana: return c->DBCS();
    case toUrl: return c->Url();
    case toMail: return c->Mail();
    // Quotations and both control-code kinds share the Str colour.
    case toQuotation:
    case toControlCode:
    case toControlCodeHex: return c->Str();
    default: return nullptr;
    }
}

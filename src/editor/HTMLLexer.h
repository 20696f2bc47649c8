// The HTML tokenizer: a colour per part of a tag, and its parser's small tag state machine.
#pragma once

#include "editor/veLexer.h"

// Colours tags, element and attribute names, values, strings, character references, URLs and
// mail addresses. Comments and other blocks are its bracket items ("<!--" .. "-->" by default).
class THTMLLexer : public TLexer {
public:
    void AfterConstruction() override;

    TLexerColor* Ampersand() const { return FAmpersand.get(); }
    void SetAmpersand(TLexerColor* Value) { FAmpersand->Assign(Value); }
    TLexerColor* Mail() const { return FMail.get(); }
    void SetMail(TLexerColor* Value) { FMail->Assign(Value); }
    TLexerColor* Str() const { return FStr.get(); }
    void SetStr(TLexerColor* Value) { FStr->Assign(Value); }
    TLexerColor* TagAttribute() const { return FTagAttribute.get(); }
    void SetTagAttribute(TLexerColor* Value) { FTagAttribute->Assign(Value); }
    TLexerColor* TagAttributeValue() const { return FTagAttributeValue.get(); }
    void SetTagAttributeValue(TLexerColor* Value) { FTagAttributeValue->Assign(Value); }
    TLexerColor* TagColor() const { return FTagColor.get(); }
    void SetTagColor(TLexerColor* Value) { FTagColor->Assign(Value); }
    TLexerColor* TagElement() const { return FTagElement.get(); }
    void SetTagElement(TLexerColor* Value) { FTagElement->Assign(Value); }
    TLexerColor* Url() const { return FUrl.get(); }
    void SetUrl(TLexerColor* Value) { FUrl->Assign(Value); }

    TLexerParserClass GetParserClass() const override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "THTMLLexer"; }

protected:
    explicit THTMLLexer(TComponent* AOwner);
    friend struct TCreation;
    void InitFileExtList() override;
    void InitBracketItems() override;

private:
    std::unique_ptr<TLexerColor> FAmpersand, FMail, FStr, FTagAttribute, FTagAttributeValue, FTagColor, FTagElement,
        FUrl;
};

// Element state: FElementIndex is 1 inside a tag and 0 outside; FPrevToken is the kind of the
// last token. Both pass from row to row in the row state, so a tag over several lines keeps
// its colours.
class THTMLLexerParser : public TLexerParser {
public:
    explicit THTMLLexerParser(TLexer* Lexer);

    uint8_t NextToken() override;
    TLexerColor* TokenToLexerColor() override;

protected:
    void InitMethodTable() override;
    void NormalTokenProc() override;
    void SingleQuotationProc() override;
    void DoubleQuotationProc() override;
    virtual void AmpersandProc();
    virtual void SlashProc();
    virtual void TagAttributeProc();
    virtual void TagAttributeDelimiterProc();
    virtual void TagAttributeValueProc();
    virtual void TagElementProc();
    virtual void TagEndProc();
    virtual void TagStartProc();
    virtual void UpdateTagToken();

private:
    // A quoted value inside a tag: the first matching quote ends it (no doubling).
    void QuotedValue(uint8_t Kind, unsigned char Quote);
    THTMLLexer* FHTMLLexer;  // null when made for another tokenizer: tag parts are then uncoloured
};

// The main window's HTML tokenizer: its extensions, its five bracket items (comment, style
// comment, style block, and two kinds of server-side script) and its colours.
void ConfigureMainHTMLLexer(THTMLLexer* Lexer);

// The generic tokenizer every editor owns: comments, quotations, control codes, hexadecimal
// numbers, URLs, mail addresses, bracket regions and reserved words, with its colour set.
#pragma once

#include "editor/veLexer.h"

class TEditorColor : public TLexerColor {
public:
    AnsiString ClassName() const override { return "TEditorColor"; }
};

// The generic tokenizer's colours, and the selection and search-hit colours that the painter
// uses for every editor. Reserve is the tokenizer's own Reserve colour.
class TEditorColors : public TNotifyPersistent {
public:
    TEditorColors();

    TEditorColor* Ank() const { return FAnk.get(); }
    void SetAnk(TLexerColor* Value) { FAnk->Assign(Value); }
    TEditorColor* Comment() const { return FComment.get(); }
    void SetComment(TLexerColor* Value) { FComment->Assign(Value); }
    TEditorColor* DBCS() const { return FDBCS.get(); }
    void SetDBCS(TLexerColor* Value) { FDBCS->Assign(Value); }
    TEditorColor* Hit() const { return FHit.get(); }
    void SetHit(TLexerColor* Value) { FHit->Assign(Value); }
    TEditorColor* Int() const { return FInt.get(); }
    void SetInt(TLexerColor* Value) { FInt->Assign(Value); }
    TEditorColor* Mail() const { return FMail.get(); }
    void SetMail(TLexerColor* Value) { FMail->Assign(Value); }
    // Null until the colour set belongs to a tokenizer.
    TLexerColor* Reserve() const { return FLexer ? FLexer->Reserve() : nullptr; }
    void SetReserve(TLexerColor* Value);
    TEditorColor* Select() const { return FSelect.get(); }
    void SetSelect(TLexerColor* Value) { FSelect->Assign(Value); }
    TEditorColor* Str() const { return FStr.get(); }
    void SetStr(TLexerColor* Value) { FStr->Assign(Value); }
    TEditorColor* Symbol() const { return FSymbol.get(); }
    void SetSymbol(TLexerColor* Value) { FSymbol->Assign(Value); }
    TEditorColor* Url() const { return FUrl.get(); }
    void SetUrl(TLexerColor* Value) { FUrl->Assign(Value); }

    TLexer* Lexer() const { return FLexer; }
    void SetLexer(TLexer* Value) { FLexer = Value; }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorColors"; }

private:
    std::unique_ptr<TEditorColor> FAnk, FComment, FDBCS, FHit, FInt, FMail, FSelect, FStr, FSymbol, FUrl;
    TLexer* FLexer = nullptr;
};

class TEditorBracketItem : public TLexerBracketItem {
public:
    using TLexerBracketItem::TLexerBracketItem;
    AnsiString ClassName() const override { return "TEditorBracketItem"; }
};

class TEditorBracketCollection : public TLexerBracketCollection {
public:
    explicit TEditorBracketCollection(TPersistent* AOwner)
        : TLexerBracketCollection(AOwner, CollectionItemClass<TEditorBracketItem>)
    {
    }
    // The same value for the colour of every item, reported once.
    void SameBkColor(TColor Color);
    void SameColor(TColor Color);
    void SameStyle(TFontStyles Style);
    AnsiString ClassName() const override { return "TEditorBracketCollection"; }
};

// Its settings are plain fields: writing them notifies nobody (the editor's View writes them
// through setters of its own, which notify). A parser reads them when it is made.
class TEditorLexer : public TLexer {
public:
    void AfterConstruction() override;

    TEditorColors* Colors() const { return FColors.get(); }
    void SetColors(TEditorColors* Value) { FColors->Assign(Value); }
    TEditorBracketCollection* Brackets() const { return static_cast<TEditorBracketCollection*>(TLexer::Brackets()); }
    const AnsiString& Commenter() const { return FCommenter; }
    void SetCommenter(const AnsiString& Value) { FCommenter = Value; }
    bool ControlCode() const { return FControlCode; }
    void SetControlCode(bool Value) { FControlCode = Value; }
    const AnsiString& HexPrefix() const { return FHexPrefix; }
    void SetHexPrefix(const AnsiString& Value) { FHexPrefix = Value; }
    bool Mail() const { return FMail; }
    void SetMail(bool Value) { FMail = Value; }
    // Its first character is the quotation character.
    const AnsiString& Quotation() const { return FQuotation; }
    void SetQuotation(const AnsiString& Value) { FQuotation = Value; }
    bool Url() const { return FUrl; }
    void SetUrl(bool Value) { FUrl = Value; }

    // The same value for every colour of Colors except Select and Hit (Reserve included); the
    // editors are told once.
    void SameBkColor(TColor Color);
    void SameColor(TColor Color);
    void SameStyle(TFontStyles Style);

    TLexerParserClass GetParserClass() const override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorLexer"; }

protected:
    explicit TEditorLexer(TComponent* AOwner);
    friend struct TCreation;
    virtual std::unique_ptr<TEditorColors> CreateColors();
    std::unique_ptr<TLexerBracketCollection> CreateBrackets() override;
    void LexerColorProc(TPersistent* Instance, const TPropInfo& PropInfo) override;

private:
    // Value is a temporary colour object holding the value to spread.
    void SameColors(TLexerColor* Value, TLexerColorOperation Operation);
    std::unique_ptr<TEditorColors> FColors;
    AnsiString FCommenter;
    bool FControlCode = false;
    AnsiString FHexPrefix;
    bool FMail = false;
    AnsiString FQuotation;
    bool FUrl = false;
};

class TEditorParser : public TLexerParser {
public:
    explicit TEditorParser(TLexer* Lexer);

    TLexerColor* TokenToLexerColor() override;
    TCharSet IncludeTabToken() const override;

protected:
    void InitMethodTable() override;
    void NormalTokenProc() override;
    virtual bool IsQuotationProc();
    virtual void QuotationProc();
    virtual bool IsCommenterProc();
    virtual bool IsHexPrefixProc();
    virtual bool IsControlCodeHexProc();
    virtual void ControlCodeHexProc();
    virtual bool IsControlCodeProc();
    virtual void ControlCodeProc();

private:
    TEditorLexer* FEditorLexer;  // null when made for another tokenizer: every setting is off
    AnsiString FCommenter;
    AnsiString FHexPrefix;
    AnsiString FQuotation;  // the quotation character (one or two bytes), empty for none
    bool FControlCode = false;
    bool FMail = false;
    bool FUrl = false;
};

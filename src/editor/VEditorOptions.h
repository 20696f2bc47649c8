// The editor control's option objects: caret and cursors, margins, marks, view, ruler, left bar, image bar and speed.
#pragma once

#include <cstdint>
#include <memory>

#include "editor/EditorLexer.h"
#include "editor/veClasses.h"
#include "editor/veUtils.h"
#include "vcl/Controls.h"
#include "vcl/Cursors.h"
#include "vcl/Graphics.h"

// How the option objects report (the rule of TNotifyPersistent): a property with a setter that
// notifies stores only a value that differs and then calls Changed once; a property documented
// as a plain field is stored as given and notifies nobody, because its readers look at it when
// they use it. Assign from the same class copies everything and notifies once; from any other
// class it raises the class library's conversion error.

enum TEditorCaretStyle : uint8_t { csDefault, csBrief };
enum TEditorShowNumberMode : uint8_t { nmRow, nmLine };

// Mouse cursors per mouse state. All plain fields; the editor picks them up at its next change
// of cursor state. Created by the caret without a change handler.
class TEditorCursors : public TNotifyPersistent {
public:
    TCursor DefaultCursor() const { return FDefaultCursor; }
    void SetDefaultCursor(TCursor Value) { FDefaultCursor = Value; }
    TCursor DragSelCursor() const { return FDragSelCursor; }
    void SetDragSelCursor(TCursor Value) { FDragSelCursor = Value; }
    TCursor DragSelCopyCursor() const { return FDragSelCopyCursor; }
    void SetDragSelCopyCursor(TCursor Value) { FDragSelCopyCursor = Value; }
    TCursor InSelCursor() const { return FInSelCursor; }
    void SetInSelCursor(TCursor Value) { FInSelCursor = Value; }
    TCursor LeftMarginCursor() const { return FLeftMarginCursor; }
    void SetLeftMarginCursor(TCursor Value) { FLeftMarginCursor = Value; }
    TCursor TopMarginCursor() const { return FTopMarginCursor; }
    void SetTopMarginCursor(TCursor Value) { FTopMarginCursor = Value; }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorCursors"; }

private:
    TCursor FDefaultCursor = crIBeam;
    TCursor FDragSelCursor = crDrag;
    TCursor FDragSelCopyCursor = crDragSelCopy;
    TCursor FInSelCursor = crDefault;
    TCursor FLeftMarginCursor = crRightArrow;
    TCursor FTopMarginCursor = crDefault;
};

// Caret and typing behaviour. Only Style and TabSpaceCount notify; the Booleans and SelDragMode
// are plain fields.
class TEditorCaret : public TNotifyPersistent {
public:
    TEditorCaret();

    bool AutoCursor() const { return FAutoCursor; }
    void SetAutoCursor(bool Value) { FAutoCursor = Value; }
    bool AutoIndent() const { return FAutoIndent; }
    void SetAutoIndent(bool Value) { FAutoIndent = Value; }
    bool BackSpaceUnIndent() const { return FBackSpaceUnIndent; }
    void SetBackSpaceUnIndent(bool Value) { FBackSpaceUnIndent = Value; }
    TEditorCursors* Cursors() const { return FCursors.get(); }
    void SetCursors(TEditorCursors* Value) { FCursors->Assign(Value); }
    bool FreeCaret() const { return FFreeCaret; }
    void SetFreeCaret(bool Value) { FFreeCaret = Value; }
    bool FreeRow() const { return FFreeRow; }
    void SetFreeRow(bool Value) { FFreeRow = Value; }
    bool InTab() const { return FInTab; }
    void SetInTab(bool Value) { FInTab = Value; }
    bool KeepCaret() const { return FKeepCaret; }
    void SetKeepCaret(bool Value) { FKeepCaret = Value; }
    bool LockScroll() const { return FLockScroll; }
    void SetLockScroll(bool Value) { FLockScroll = Value; }
    bool NextLine() const { return FNextLine; }
    void SetNextLine(bool Value) { FNextLine = Value; }
    bool PrevSpaceIndent() const { return FPrevSpaceIndent; }
    void SetPrevSpaceIndent(bool Value) { FPrevSpaceIndent = Value; }
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value) { FRowSelect = Value; }
    TDragMode SelDragMode() const { return FSelDragMode; }
    void SetSelDragMode(TDragMode Value) { FSelDragMode = Value; }
    bool SelMove() const { return FSelMove; }
    void SetSelMove(bool Value) { FSelMove = Value; }
    bool SoftTab() const { return FSoftTab; }
    void SetSoftTab(bool Value) { FSoftTab = Value; }
    TEditorCaretStyle Style() const { return FStyle; }
    void SetStyle(TEditorCaretStyle Value);
    bool TabIndent() const { return FTabIndent; }
    void SetTabIndent(bool Value) { FTabIndent = Value; }
    int TabSpaceCount() const { return FTabSpaceCount; }
    // Clamped to 2..8 and made even.
    void SetTabSpaceCount(int Value);

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorCaret"; }

private:
    bool FAutoCursor = true;
    bool FAutoIndent = true;
    bool FBackSpaceUnIndent = true;
    std::unique_ptr<TEditorCursors> FCursors;
    bool FFreeCaret = true;
    bool FFreeRow = false;
    bool FInTab = false;
    bool FKeepCaret = false;
    bool FLockScroll = false;
    bool FNextLine = false;
    bool FPrevSpaceIndent = false;
    bool FRowSelect = true;
    TDragMode FSelDragMode = dmAutomatic;
    bool FSelMove = true;
    bool FSoftTab = false;
    TEditorCaretStyle FStyle = csDefault;
    bool FTabIndent = false;
    int32_t FTabSpaceCount = 8;
};

// Spacing in pixels, each value clamped to 0..100. Row height = Underline + font height + Line;
// column width = average character width + Character.
class TEditorMargin : public TNotifyPersistent {
public:
    int Character() const { return FCharacter; }
    void SetCharacter(int Value);
    int Left() const { return FLeft; }
    void SetLeft(int Value);
    int Line() const { return FLine; }
    void SetLine(int Value);
    int Top() const { return FTop; }
    void SetTop(int Value);
    // Not published: the editor keeps it at 1 while the underline mark is visible.
    int Underline() const { return FUnderline; }
    void SetUnderline(int Value);

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorMargin"; }

private:
    void Store(int32_t& Field, int Value);
    int32_t FCharacter = 0;
    int32_t FLeft = 19;
    int32_t FLine = 0;
    int32_t FTop = 2;
    int32_t FUnderline = 0;
};

// One of the marks drawn at row ends, after the text and under the caret's row.
class TEditorMark : public TNotifyPersistent {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorMark"; }

private:
    TColor FColor = clGray;
    bool FVisible = false;
};

// Five owned marks; a change of any of them is reported as a change of the marks object.
class TEditorMarks : public TNotifyPersistent {
public:
    TEditorMarks();

    TEditorMark* EofMark() const { return FEofMark.get(); }
    void SetEofMark(TEditorMark* Value) { FEofMark->Assign(Value); }
    TEditorMark* RetMark() const { return FRetMark.get(); }
    void SetRetMark(TEditorMark* Value) { FRetMark->Assign(Value); }
    TEditorMark* WrapMark() const { return FWrapMark.get(); }
    void SetWrapMark(TEditorMark* Value) { FWrapMark->Assign(Value); }
    TEditorMark* HideMark() const { return FHideMark.get(); }
    void SetHideMark(TEditorMark* Value) { FHideMark->Assign(Value); }
    TEditorMark* Underline() const { return FUnderline.get(); }
    void SetUnderline(TEditorMark* Value) { FUnderline->Assign(Value); }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorMarks"; }

private:
    std::unique_ptr<TEditorMark> FEofMark, FRetMark, FWrapMark, FHideMark, FUnderline;
};

// The settings of the generic tokenizer an editor uses when no tokenizer component is attached.
// The view owns that tokenizer and listens to it, so a change of a colour or a bracket inside
// it is reported as a change of the view. Its properties are the tokenizer's own.
//
// Owner is the editor (not owned; it outlives the view) and is what GetOwner returns.
class TEditorViewInfo : public TNotifyPersistent {
public:
    explicit TEditorViewInfo(TPersistent* AOwner = nullptr);
    ~TEditorViewInfo() override;

    TEditorBracketCollection* Brackets() const { return FEditorLexer->Brackets(); }
    void SetBrackets(TLexerBracketCollection* Value) { FEditorLexer->SetBrackets(Value); }
    TEditorColors* Colors() const { return FEditorLexer->Colors(); }
    void SetColors(TEditorColors* Value) { FEditorLexer->SetColors(Value); }
    const AnsiString& Commenter() const { return FEditorLexer->Commenter(); }
    void SetCommenter(const AnsiString& Value);
    bool ControlCode() const { return FEditorLexer->ControlCode(); }
    void SetControlCode(bool Value);
    const AnsiString& HexPrefix() const { return FEditorLexer->HexPrefix(); }
    void SetHexPrefix(const AnsiString& Value);
    bool Mail() const { return FEditorLexer->Mail(); }
    void SetMail(bool Value);
    const AnsiString& Quotation() const { return FEditorLexer->Quotation(); }
    // Keeps the first byte only: the tokenizer quotes with one byte.
    void SetQuotation(const AnsiString& Value);
    bool Url() const { return FEditorLexer->Url(); }
    void SetUrl(bool Value);

    TEditorLexer* EditorLexer() const { return FEditorLexer.get(); }
    TPersistent* GetOwner() const override { return FOwner; }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorViewInfo"; }

protected:
    // A tokenizer without an owner component, with this view registered as its listener. Called
    // by this class's constructor (a constructor does not reach the overrides of subclasses).
    virtual std::unique_ptr<TEditorLexer> CreateEditorLexer();

private:
    TNotifyMethod Listener();
    TPersistent* FOwner;
    std::unique_ptr<TEditorLexer> FEditorLexer;
};

// The ruler above the text.
class TEditorRuler : public TNotifyPersistent {
public:
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Edge() const { return FEdge; }
    void SetEdge(bool Value);
    int GaugeRange() const { return FGaugeRange; }
    // 8 or 10: clamped to 8..10 and made even.
    void SetGaugeRange(int Value);
    TColor MarkColor() const { return FMarkColor; }
    void SetMarkColor(TColor Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorRuler"; }

private:
    TColor FBkColor = clSilver;
    TColor FColor = clBlack;
    bool FEdge = true;
    int32_t FGaugeRange = 10;
    TColor FMarkColor = clBlack;
    bool FVisible = false;
};

// The line-number bar left of the text.
class TEditorLeftbar : public TNotifyPersistent {
public:
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // The least number of digit columns, clamped to 1..8.
    int Column() const { return FColumn; }
    void SetColumn(int Value);
    bool Edge() const { return FEdge; }
    void SetEdge(bool Value);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value);  // clamped to 0..100
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value);  // clamped to 0..100
    bool ShowNumber() const { return FShowNumber; }
    void SetShowNumber(bool Value);
    TEditorShowNumberMode ShowNumberMode() const { return FShowNumberMode; }
    void SetShowNumberMode(TEditorShowNumberMode Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool ZeroBase() const { return FZeroBase; }
    void SetZeroBase(bool Value);
    bool ZeroLead() const { return FZeroLead; }
    void SetZeroLead(bool Value);

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorLeftbar"; }

private:
    TColor FBkColor = clSilver;
    TColor FColor = clBlack;
    int32_t FColumn = 4;
    bool FEdge = true;
    int32_t FLeftMargin = 8;
    int32_t FRightMargin = 4;
    bool FShowNumber = true;
    TEditorShowNumberMode FShowNumberMode = nmRow;
    bool FVisible = false;
    bool FZeroBase = false;
    bool FZeroLead = false;
};

// The bar for row marks left of the text; widths in pixels, clamped to 0..100.
class TEditorImagebar : public TNotifyPersistent {
public:
    int DigitWidth() const { return FDigitWidth; }
    void SetDigitWidth(int Value);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value);
    int MarkWidth() const { return FMarkWidth; }
    void SetMarkWidth(int Value);
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorImagebar"; }

private:
    void Store(int32_t& Field, int Value);
    int32_t FDigitWidth = 8;
    int32_t FLeftMargin = 2;
    int32_t FMarkWidth = 0;
    int32_t FRightMargin = 2;
    bool FVisible = true;
};

// A step factor of caret movement and paging, 1..4.
using TEditorSpeedRange = uint8_t;

// Speed settings, read when they are used; nothing notifies. A speed range outside 1..4 is
// brought into it.
class TEditorSpeed : public TPersistent, public TPublished {
public:
    TEditorSpeedRange CaretVerticalAc() const { return FCaretVerticalAc; }
    void SetCaretVerticalAc(int Value) { FCaretVerticalAc = SpeedRange(Value); }
    // True: a full re-scan of the tokenizer state covers every row, not only those up to
    // twice a screen below the top row.
    bool InitBracketsFull() const { return FInitBracketsFull; }
    void SetInitBracketsFull(bool Value) { FInitBracketsFull = Value; }
    TEditorSpeedRange PageVerticalRange() const { return FPageVerticalRange; }
    void SetPageVerticalRange(int Value) { FPageVerticalRange = SpeedRange(Value); }
    TEditorSpeedRange PageVerticalRangeAc() const { return FPageVerticalRangeAc; }
    void SetPageVerticalRangeAc(int Value) { FPageVerticalRangeAc = SpeedRange(Value); }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorSpeed"; }

private:
    static TEditorSpeedRange SpeedRange(int Value);
    TEditorSpeedRange FCaretVerticalAc = 2;
    bool FInitBracketsFull = false;
    TEditorSpeedRange FPageVerticalRange = 2;
    TEditorSpeedRange FPageVerticalRangeAc = 2;
};

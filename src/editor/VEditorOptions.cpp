// The editor control's option objects: setters with their clamps, Assign and published properties.
#include "editor/VEditorOptions.h"

#include <algorithm>

namespace {

// Stores Value when it differs and reports the change.
template <class T>
void StoreNotify(TNotifyPersistent& Self, T& Field, const T& Value)
{
    // Comparing before storing means that setting the current value sends no Changed. The
    // comparison is made on the value after any clamp, so SetTabSpaceCount(9) when 8 is already
    // stored notifies nothing.
    if (Field == Value) return;
    Field = Value;
    Self.Changed();
}

// Closes the update bracket also when a copy raises, so that the object does not stay silent.
template <class F>
void InUpdate(TNotifyPersistent& Self, F Copy)
{
    // The lock lives exactly as long as Copy runs. Its destructor runs whether Copy returns or
    // throws.
    TUpdateLock lock(&Self);
    Copy();
}

// Clamps to Low..High, then lowers an odd value to the even one below it.
int EvenInRange(int Value, int Low, int High)
{
    // The value is clamped first and the odd bit cleared after. So EvenInRange(7, 2, 8) gives 7
    // and then 6, (9, 2, 8) gives 8, and (1, 2, 8) gives 2. The result stays within the range only
    // while Low is even.
    const int v = std::clamp(Value, Low, High);
    return v - (v & 1);
}

}  // namespace

// TEditorCursors -------------------------------------------------------------------------------

void TEditorCursors::Assign(TPersistent* Source)
{
    // dynamic_cast yields null for a null Source or one of an unrelated class. Such a source is
    // handed to the base class's Assign.
    auto* src = dynamic_cast<TEditorCursors*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // The fields are copied directly rather than through the setters, so no clamp applies. A
    // single Changed follows, even when every field was already equal.
    FDefaultCursor = src->FDefaultCursor;
    FDragSelCursor = src->FDragSelCursor;
    FDragSelCopyCursor = src->FDragSelCopyCursor;
    FInSelCursor = src->FInSelCursor;
    FLeftMarginCursor = src->FLeftMarginCursor;
    FTopMarginCursor = src->FTopMarginCursor;
    Changed();
}

// The function-local static is built once, on the first call, starting from the base class's list.
// Later calls return the same list.
const TPropList& TEditorCursors::Props()
{
    using T = TEditorCursors;
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Ordinal<TCursor>("DefaultCursor", tkInteger, "TCursor", &T::DefaultCursor, &T::SetDefaultCursor)
        .Ordinal<TCursor>("DragSelCursor", tkInteger, "TCursor", &T::DragSelCursor, &T::SetDragSelCursor)
        .Ordinal<TCursor>("DragSelCopyCursor", tkInteger, "TCursor", &T::DragSelCopyCursor, &T::SetDragSelCopyCursor)
        .Ordinal<TCursor>("InSelCursor", tkInteger, "TCursor", &T::InSelCursor, &T::SetInSelCursor)
        .Ordinal<TCursor>("LeftMarginCursor", tkInteger, "TCursor", &T::LeftMarginCursor, &T::SetLeftMarginCursor)
        .Ordinal<TCursor>("TopMarginCursor", tkInteger, "TCursor", &T::TopMarginCursor, &T::SetTopMarginCursor)
        .Build();
    return list;
}

// TEditorCaret ---------------------------------------------------------------------------------

// The cursors get no change handler: the editor reads them at its next cursor-state change.
TEditorCaret::TEditorCaret() : FCursors(std::make_unique<TEditorCursors>()) {}

// Every caret setter goes through StoreNotify, so only a real change calls Changed.
void TEditorCaret::SetStyle(TEditorCaretStyle Value) { StoreNotify(*this, FStyle, Value); }

// The tab width kept is always even and within 2..8. For example, 3 becomes 2, 5 becomes 4, and 12
// becomes 8.
void TEditorCaret::SetTabSpaceCount(int Value) { StoreNotify(*this, FTabSpaceCount, EvenInRange(Value, 2, 8)); }

void TEditorCaret::Assign(TPersistent* Source)
{
    // Only another TEditorCaret is copied field by field. Any other source goes to the base
    // Assign.
    auto* src = dynamic_cast<TEditorCaret*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // The copy runs inside an update bracket that is closed even if a copy throws.
    InUpdate(*this, [&] {
        FAutoCursor = src->FAutoCursor;
        FAutoIndent = src->FAutoIndent;
        FBackSpaceUnIndent = src->FBackSpaceUnIndent;
        // The cursors are copied into the object this caret already owns. The pointer handed out
        // through Cursors stays valid.
        FCursors->Assign(src->FCursors.get());
        FFreeCaret = src->FFreeCaret;
        FFreeRow = src->FFreeRow;
        FInTab = src->FInTab;
        FKeepCaret = src->FKeepCaret;
        FLockScroll = src->FLockScroll;
        FNextLine = src->FNextLine;
        FPrevSpaceIndent = src->FPrevSpaceIndent;
        FRowSelect = src->FRowSelect;
        FSelDragMode = src->FSelDragMode;
        FSelMove = src->FSelMove;
        FSoftTab = src->FSoftTab;
        FStyle = src->FStyle;
        FTabIndent = src->FTabIndent;
        // The source value is taken as stored, without passing again through EvenInRange.
        FTabSpaceCount = src->FTabSpaceCount;
    });
}

const TPropList& TEditorCaret::Props()
{
    using T = TEditorCaret;
    // Cursors is published as a nested object; the other properties are plain values or
    // enumerations.
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Boolean("AutoCursor", &T::AutoCursor, &T::SetAutoCursor)
        .Boolean("AutoIndent", &T::AutoIndent, &T::SetAutoIndent)
        .Boolean("BackSpaceUnIndent", &T::BackSpaceUnIndent, &T::SetBackSpaceUnIndent)
        .Object<TEditorCursors>("Cursors", "TEditorCursors", &T::Cursors, &T::SetCursors)
        .Boolean("FreeCaret", &T::FreeCaret, &T::SetFreeCaret)
        .Boolean("FreeRow", &T::FreeRow, &T::SetFreeRow)
        .Boolean("InTab", &T::InTab, &T::SetInTab)
        .Boolean("KeepCaret", &T::KeepCaret, &T::SetKeepCaret)
        .Boolean("LockScroll", &T::LockScroll, &T::SetLockScroll)
        .Boolean("NextLine", &T::NextLine, &T::SetNextLine)
        .Boolean("PrevSpaceIndent", &T::PrevSpaceIndent, &T::SetPrevSpaceIndent)
        .Boolean("RowSelect", &T::RowSelect, &T::SetRowSelect)
        .Enumeration<TDragMode>("SelDragMode", "TDragMode", &T::SelDragMode, &T::SetSelDragMode)
        .Boolean("SelMove", &T::SelMove, &T::SetSelMove)
        .Boolean("SoftTab", &T::SoftTab, &T::SetSoftTab)
        .Enumeration<TEditorCaretStyle>("Style", "TEditorCaretStyle", &T::Style, &T::SetStyle)
        .Boolean("TabIndent", &T::TabIndent, &T::SetTabIndent)
        .Integer("TabSpaceCount", &T::TabSpaceCount, &T::SetTabSpaceCount)
        .Build();
    return list;
}

// TEditorMargin --------------------------------------------------------------------------------

void TEditorMargin::Store(int32_t& Field, int Value) { StoreNotify(*this, Field, std::clamp(Value, 0, 100)); }

// Each margin setter clamps to 0..100 through Store, so 150 is stored as 100 and -5 as 0.
void TEditorMargin::SetCharacter(int Value) { Store(FCharacter, Value); }
void TEditorMargin::SetLeft(int Value) { Store(FLeft, Value); }
void TEditorMargin::SetLine(int Value) { Store(FLine, Value); }
void TEditorMargin::SetTop(int Value) { Store(FTop, Value); }
void TEditorMargin::SetUnderline(int Value) { Store(FUnderline, Value); }

void TEditorMargin::Assign(TPersistent* Source)
{
    // A source of another class goes to the base Assign, before any lock is taken.
    auto* src = dynamic_cast<TEditorMargin*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // The lock is held until the function returns, across all five field copies. The values are
    // copied without the 0..100 clamp.
    TUpdateLock lock(this);
    FCharacter = src->FCharacter;
    FLeft = src->FLeft;
    FLine = src->FLine;
    FTop = src->FTop;
    FUnderline = src->FUnderline;
}

const TPropList& TEditorMargin::Props()
{
    using T = TEditorMargin;
    // Four of the margin values are published here, in the order the builder receives them.
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Integer("Character", &T::Character, &T::SetCharacter)
        .Integer("Left", &T::Left, &T::SetLeft)
        .Integer("Line", &T::Line, &T::SetLine)
        .Integer("Top", &T::Top, &T::SetTop)
        .Build();
    return list;
}

// TEditorMark, TEditorMarks --------------------------------------------------------------------

void TEditorMark::SetColor(TColor Value) { StoreNotify(*this, FColor, Value); }
// Setting the same visibility again sends nothing.
void TEditorMark::SetVisible(bool Value) { StoreNotify(*this, FVisible, Value); }

void TEditorMark::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TEditorMark*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // Both fields are copied directly, followed by one Changed.
    FColor = src->FColor;
    FVisible = src->FVisible;
    Changed();
}

const TPropList& TEditorMark::Props()
{
    using T = TEditorMark;
    // Only the color and the visibility of a mark are published.
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Color("Color", &T::Color, &T::SetColor)
        .Boolean("Visible", &T::Visible, &T::SetVisible)
        .Build();
    return list;
}

TEditorMarks::TEditorMarks()
{
    // The loop runs over the addresses of the five owned mark pointers. It creates each mark and
    // sets its OnChange to ChangedLink(), so any mark's change reaches this object's change path.
    for (auto* mark : {&FEofMark, &FRetMark, &FWrapMark, &FHideMark, &FUnderline}) {
        *mark = std::make_unique<TEditorMark>();
        (*mark)->OnChange = ChangedLink();
    }
}

void TEditorMarks::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TEditorMarks*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // Each mark is assigned in place rather than replaced. This keeps the OnChange links that the
    // constructor set.
    InUpdate(*this, [&] {
        FEofMark->Assign(src->FEofMark.get());
        FRetMark->Assign(src->FRetMark.get());
        FWrapMark->Assign(src->FWrapMark.get());
        FHideMark->Assign(src->FHideMark.get());
        FUnderline->Assign(src->FUnderline.get());
    });
}

const TPropList& TEditorMarks::Props()
{
    using T = TEditorMarks;
    // The five marks are published as nested objects under their own names.
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Object<TEditorMark>("EofMark", "TEditorMark", &T::EofMark, &T::SetEofMark)
        .Object<TEditorMark>("RetMark", "TEditorMark", &T::RetMark, &T::SetRetMark)
        .Object<TEditorMark>("WrapMark", "TEditorMark", &T::WrapMark, &T::SetWrapMark)
        .Object<TEditorMark>("HideMark", "TEditorMark", &T::HideMark, &T::SetHideMark)
        .Object<TEditorMark>("Underline", "TEditorMark", &T::Underline, &T::SetUnderline)
        .Build();
    return list;
}

// TEditorViewInfo ------------------------------------------------------------------------------

TEditorViewInfo::TEditorViewInfo(TPersistent* AOwner) : FOwner(AOwner) { FEditorLexer = CreateEditorLexer(); }

// Leaves the tokenizer's listeners first: nothing it does on its way out may reach a view that
// is half gone.
TEditorViewInfo::~TEditorViewInfo()
{
    // The binding that Listener() builds for this object is removed from the tokenizer's list. The
    // null check covers a view left without a tokenizer.
    if (FEditorLexer) FEditorLexer->NotifyEventList()->Remove(Listener());
}

// The binding points at this object's ChangedProc, so a notice from the tokenizer runs this view's
// change handling.
TNotifyMethod TEditorViewInfo::Listener() { return TNotifyMethod::Bind(this, &TNotifyPersistent::ChangedProc); }

// The tokenizer is made with no owner and handed back as a unique_ptr. Its lifetime is therefore
// this view's.
std::unique_ptr<TEditorLexer> TEditorViewInfo::CreateEditorLexer()
{
    auto lexer = MakeObject<TEditorLexer>(nullptr);
    // The listener is added before the tokenizer is returned, so every later setting made on it
    // can reach this view.
    lexer->NotifyEventList()->Add(Listener());
    return lexer;
}

void TEditorViewInfo::SetCommenter(const AnsiString& Value)
{
    // The value is compared with what Commenter() reports. An equal value neither touches the
    // tokenizer nor calls Changed.
    if (Value == Commenter()) return;
    // The tokenizer is updated first and Changed follows, so a handler sees the new value.
    FEditorLexer->SetCommenter(Value);
    Changed();
}

void TEditorViewInfo::SetControlCode(bool Value)
{
    if (Value == ControlCode()) return;
    FEditorLexer->SetControlCode(Value);
    Changed();
}

void TEditorViewInfo::SetHexPrefix(const AnsiString& Value)
{
    if (Value == HexPrefix()) return;
    FEditorLexer->SetHexPrefix(Value);
    Changed();
}

void TEditorViewInfo::SetMail(bool Value)
{
    if (Value == Mail()) return;
    FEditorLexer->SetMail(Value);
    Changed();
}

void TEditorViewInfo::SetQuotation(const AnsiString& Value)
{
    // Only the first character is kept, and the comparison is made on it. For example, "'abc"
    // becomes "'", and an empty value stays empty.
    const AnsiString q = Value.substr(0, 1);
    if (q == Quotation()) return;
    FEditorLexer->SetQuotation(q);
    Changed();
}

void TEditorViewInfo::SetUrl(bool Value)
{
    if (Value == Url()) return;
    FEditorLexer->SetUrl(Value);
    Changed();
}

void TEditorViewInfo::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TEditorViewInfo*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // Unlike the other Assign methods, this one goes through the setters. Each setter compares and
    // passes its value on to the tokenizer, and Quotation is cut to one character again.
    InUpdate(*this, [&] {
        SetBrackets(src->Brackets());
        SetColors(src->Colors());
        SetCommenter(src->Commenter());
        SetControlCode(src->ControlCode());
        SetHexPrefix(src->HexPrefix());
        SetMail(src->Mail());
        SetQuotation(src->Quotation());
        SetUrl(src->Url());
    });
}

const TPropList& TEditorViewInfo::Props()
{
    using T = TEditorViewInfo;
    // Brackets and Colors are published as nested objects; the tokenizer settings are published as
    // strings and flags.
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Object<TLexerBracketCollection>("Brackets", "TEditorBracketCollection", &T::Brackets, &T::SetBrackets)
        .Object<TEditorColors>("Colors", "TEditorColors", &T::Colors, &T::SetColors)
        .String("Commenter", &T::Commenter, &T::SetCommenter)
        .Boolean("ControlCode", &T::ControlCode, &T::SetControlCode)
        .String("HexPrefix", &T::HexPrefix, &T::SetHexPrefix)
        .Boolean("Mail", &T::Mail, &T::SetMail)
        .String("Quotation", &T::Quotation, &T::SetQuotation)
        .Boolean("Url", &T::Url, &T::SetUrl)
        .Build();
    return list;
}

// TEditorRuler ---------------------------------------------------------------------------------

void TEditorRuler::SetBkColor(TColor Value) { StoreNotify(*this, FBkColor, Value); }
void TEditorRuler::SetColor(TColor Value) { StoreNotify(*this, FColor, Value); }
void TEditorRuler::SetEdge(bool Value) { StoreNotify(*this, FEdge, Value); }
// Clamping to 8..10 and then clearing the odd bit leaves only 8 or 10, so 9 is stored as 8.
void TEditorRuler::SetGaugeRange(int Value) { StoreNotify(*this, FGaugeRange, EvenInRange(Value, 8, 10)); }
void TEditorRuler::SetMarkColor(TColor Value) { StoreNotify(*this, FMarkColor, Value); }
void TEditorRuler::SetVisible(bool Value) { StoreNotify(*this, FVisible, Value); }

void TEditorRuler::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TEditorRuler*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    FBkColor = src->FBkColor;
    FColor = src->FColor;
    FEdge = src->FEdge;
    FGaugeRange = src->FGaugeRange;
    FMarkColor = src->FMarkColor;
    FVisible = src->FVisible;
    Changed();
}

const TPropList& TEditorRuler::Props()
{
    using T = TEditorRuler;
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Color("BkColor", &T::BkColor, &T::SetBkColor)
        .Color("Color", &T::Color, &T::SetColor)
        .Boolean("Edge", &T::Edge, &T::SetEdge)
        .Integer("GaugeRange", &T::GaugeRange, &T::SetGaugeRange)
        .Color("MarkColor", &T::MarkColor, &T::SetMarkColor)
        .Boolean("Visible", &T::Visible, &T::SetVisible)
        .Build();
    return list;
}

// TEditorLeftbar -------------------------------------------------------------------------------

void TEditorLeftbar::SetBkColor(TColor Value) { StoreNotify(*this, FBkColor, Value); }
void TEditorLeftbar::SetColor(TColor Value) { StoreNotify(*this, FColor, Value); }
// The column is clamped to 1..8, with no rounding to an even number.
void TEditorLeftbar::SetColumn(int Value) { StoreNotify(*this, FColumn, std::clamp(Value, 1, 8)); }
void TEditorLeftbar::SetEdge(bool Value) { StoreNotify(*this, FEdge, Value); }
// Both margins are clamped to 0..100 before the comparison.
void TEditorLeftbar::SetLeftMargin(int Value) { StoreNotify(*this, FLeftMargin, std::clamp(Value, 0, 100)); }
void TEditorLeftbar::SetRightMargin(int Value) { StoreNotify(*this, FRightMargin, std::clamp(Value, 0, 100)); }
void TEditorLeftbar::SetShowNumber(bool Value) { StoreNotify(*this, FShowNumber, Value); }
void TEditorLeftbar::SetShowNumberMode(TEditorShowNumberMode Value) { StoreNotify(*this, FShowNumberMode, Value); }
void TEditorLeftbar::SetVisible(bool Value) { StoreNotify(*this, FVisible, Value); }
void TEditorLeftbar::SetZeroBase(bool Value) { StoreNotify(*this, FZeroBase, Value); }
void TEditorLeftbar::SetZeroLead(bool Value) { StoreNotify(*this, FZeroLead, Value); }

// Another leftbar is copied field by field; any other source goes to the base Assign.
void TEditorLeftbar::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TEditorLeftbar*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // The eleven fields are copied directly and followed by one Changed, so no clamp applies.
    FBkColor = src->FBkColor;
    FColor = src->FColor;
    FColumn = src->FColumn;
    FEdge = src->FEdge;
    FLeftMargin = src->FLeftMargin;
    FRightMargin = src->FRightMargin;
    FShowNumber = src->FShowNumber;
    FShowNumberMode = src->FShowNumberMode;
    FVisible = src->FVisible;
    FZeroBase = src->FZeroBase;
    FZeroLead = src->FZeroLead;
    Changed();
}

const TPropList& TEditorLeftbar::Props()
{
    using T = TEditorLeftbar;
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Color("BkColor", &T::BkColor, &T::SetBkColor)
        .Color("Color", &T::Color, &T::SetColor)
        .Integer("Column", &T::Column, &T::SetColumn)
        .Boolean("Edge", &T::Edge, &T::SetEdge)
        .Integer("LeftMargin", &T::LeftMargin, &T::SetLeftMargin)
        .Integer("RightMargin", &T::RightMargin, &T::SetRightMargin)
        .Boolean("ShowNumber", &T::ShowNumber, &T::SetShowNumber)
        .Enumeration<TEditorShowNumberMode>("ShowNumberMode", "TEditorShowNumberMode", &T::ShowNumberMode,
                                            &T::SetShowNumberMode)
        .Boolean("Visible", &T::Visible, &T::SetVisible)
        .Boolean("ZeroBase", &T::ZeroBase, &T::SetZeroBase)
        .Boolean("ZeroLead", &T::ZeroLead, &T::SetZeroLead)
        .Build();
    return list;
}

// TEditorImagebar ------------------------------------------------------------------------------

void TEditorImagebar::Store(int32_t& Field, int Value) { StoreNotify(*this, Field, std::clamp(Value, 0, 100)); }

// The four width and margin setters share Store's 0..100 clamp. Visibility alone is stored as
// given.
void TEditorImagebar::SetDigitWidth(int Value) { Store(FDigitWidth, Value); }
void TEditorImagebar::SetLeftMargin(int Value) { Store(FLeftMargin, Value); }
void TEditorImagebar::SetMarkWidth(int Value) { Store(FMarkWidth, Value); }
void TEditorImagebar::SetRightMargin(int Value) { Store(FRightMargin, Value); }
void TEditorImagebar::SetVisible(bool Value) { StoreNotify(*this, FVisible, Value); }

void TEditorImagebar::Assign(TPersistent* Source)
{
    // Another imagebar is copied field by field; any other source goes to the base Assign.
    auto* src = dynamic_cast<TEditorImagebar*>(Source);
    if (!src) return TNotifyPersistent::Assign(Source);
    // The fields are copied without the clamp, followed by one Changed.
    FDigitWidth = src->FDigitWidth;
    FLeftMargin = src->FLeftMargin;
    FMarkWidth = src->FMarkWidth;
    FRightMargin = src->FRightMargin;
    FVisible = src->FVisible;
    Changed();
}

const TPropList& TEditorImagebar::Props()
{
    using T = TEditorImagebar;
    static const TPropList list = TPropListBuilder<T>(TNotifyPersistent::Props())
        .Integer("DigitWidth", &T::DigitWidth, &T::SetDigitWidth)
        .Integer("LeftMargin", &T::LeftMargin, &T::SetLeftMargin)
        .Integer("MarkWidth", &T::MarkWidth, &T::SetMarkWidth)
        .Integer("RightMargin", &T::RightMargin, &T::SetRightMargin)
        .Boolean("Visible", &T::Visible, &T::SetVisible)
        .Build();
    return list;
}

// TEditorSpeed ---------------------------------------------------------------------------------

// A factor of 0 would stop the caret and paging; the type only has 1..4.
TEditorSpeedRange TEditorSpeed::SpeedRange(int Value) { return static_cast<TEditorSpeedRange>(std::clamp(Value, 1, 4)); }

// This class falls back to TPersistent::Assign rather than TNotifyPersistent's.
void TEditorSpeed::Assign(TPersistent* Source)
{
    auto* src = dynamic_cast<TEditorSpeed*>(Source);
    if (!src) return TPersistent::Assign(Source);
    // The four values are copied directly, and no Changed or update bracket follows.
    FCaretVerticalAc = src->FCaretVerticalAc;
    FInitBracketsFull = src->FInitBracketsFull;
    FPageVerticalRange = src->FPageVerticalRange;
    FPageVerticalRangeAc = src->FPageVerticalRangeAc;
}

const TPropList& TEditorSpeed::Props()
{
    using T = TEditorSpeed;
    // The builder starts from no base list, so only these four properties are published.
    static const TPropList list = TPropListBuilder<T>()
        .Ordinal<int>("CaretVerticalAc", tkInteger, "TEditorSpeedRange", &T::CaretVerticalAc, &T::SetCaretVerticalAc)
        .Boolean("InitBracketsFull", &T::InitBracketsFull, &T::SetInitBracketsFull)
        .Ordinal<int>("PageVerticalRange", tkInteger, "TEditorSpeedRange", &T::PageVerticalRange,
                      &T::SetPageVerticalRange)
        .Ordinal<int>("PageVerticalRangeAc", tkInteger, "TEditorSpeedRange", &T::PageVerticalRangeAc,
                      &T::SetPageVerticalRangeAc)
        .Build();
    return list;
}

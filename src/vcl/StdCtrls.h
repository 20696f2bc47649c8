// Standard controls of the class library: text labels and one-line edit boxes.
#pragma once

#include <algorithm>

#include "vcl/Controls.h"

class TImageList;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A caption drawn over its parent (no window of its own); it sizes itself to its text while
// AutoSize is on.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TLabel"; }

private:
    void Changed();
    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
};

// A one-line edit box. Setting Text from code fires OnChange, as typing does.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    // The most bytes the user may type or paste (0: no limit): a longer paste keeps what fits,
    // cut at a whole character. A text set from code is kept whole, and the user may shorten it.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value) { FMaxLength = std::max(0, Value); }
    void SelectAll();
    int SelLength() const;  // bytes of the selected text
    void Dispatch(TMessage& Message) override;
    TNotifyEvent OnChange;
    AnsiString ClassName() const override { return "TEdit"; }

private:
    int FMaxLength = 0;
};

// A push button; with a ModalResult, clicking it sets that result on its form.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    // The form's default button: Enter clicks it wherever the focus is, unless the focus is on
    // another button (which Enter clicks) or on a control that takes Enter itself.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    void Click() override;
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TButton"; }

private:
    int FModalResult = 0;
    bool FDefault = false;
};

enum TScrollBarKind { sbHorizontal, sbVertical };

// A scroll bar of its own. Position runs from Min to Max and is kept within them; its arrows
// move it by one, the track by LargeChange. A change of Position, by the user or from code,
// fires OnChange.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* AOwner);
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetMin(int Value);
    void SetMax(int Value);
    void SetPosition(int Value);
    void SetParams(int APosition, int AMin, int AMax);
    int LargeChange() const;
    void SetLargeChange(int Value);
    TNotifyEvent OnChange;
    AnsiString ClassName() const override { return "TScrollBar"; }

private:
    TScrollBarKind FKind = sbHorizontal;
};

// A check box. Setting Checked from code runs OnClick, as the user's click does, but only when
// the state really changes.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const;
    void SetChecked(bool Value);
    // Picture Index of List shown between the box and its caption; -1 (or no list) for none.
    void SetPicture(const TImageList* List, int Index);
    int PictureIndex() const { return FPictureIndex; }
    // The width that shows the box, the picture and the whole caption in the control's font.
    int ContentWidth() const;
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TCheckBox"; }

private:
    int FPictureIndex = -1;
};

// A radio button: checking one unchecks the others on the same parent. It runs OnClick when it
// becomes checked, by the user or from code.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const;
    void SetChecked(bool Value);
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TRadioButton"; }
};

// A framed box with a caption that holds other controls.
class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TGroupBox"; }
};

class TMemoStrings;

// A multi-line edit box. Its Lines are the box's own text, one entry per line; setting Text
// from code fires OnChange, as typing does.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    TStrings* Lines() const;
    bool ReadOnly() const;
    void SetReadOnly(bool Value);
    bool WordWrap() const;
    void SetWordWrap(bool Value);
    // Without a border the memo shows its text straight on its colour.
    void SetBorderStyle(TBorderStyle Value);
    void Dispatch(TMessage& Message) override;
    TNotifyEvent OnChange;
    AnsiString ClassName() const override { return "TMemo"; }

private:
    std::unique_ptr<TMemoStrings> FLines;
};

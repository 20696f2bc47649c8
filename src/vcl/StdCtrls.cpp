// Labels over Qt labels and edit boxes over Qt line edits.
#include "vcl/StdCtrls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QValidator>

#include <algorithm>
#include <limits>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "win/qtstr.h"

// TLabel ------------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, std::make_unique<TControlImpl>(new QLabel))
{
    // A caption may name a tag ("<B>"): shown as written, never read as markup.
    static_cast<QLabel*>(Impl()->Widget)->setTextFormat(Qt::PlainText);
    Changed();
}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    Changed();
}

void TLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Changed();
}

void TLabel::Changed()
{
    auto* l = static_cast<QLabel*>(Impl()->Widget);
    // An accelerator's "&" is not shown ("&&" shows one), as the class library's labels do.
    QString text = l->windowTitle();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'&') text.remove(i, 1);
    l->setText(text);
    l->setFont(FontData(*Font()).Font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, ToQColor(Font()->Color()));
    l->setPalette(pal);
    l->setAlignment((FAlignment == taCenter ? Qt::AlignHCenter : FAlignment == taRightJustify ? Qt::AlignRight
                                                                                              : Qt::AlignLeft) |
                    Qt::AlignTop);
    if (FAutoSize) {
        const QSize s = l->sizeHint();
        SetBounds(Left(), Top(), s.width(), s.height());
    }
}

void TLabel::Dispatch(TMessage& Message)
{
    TControl::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) Changed();
}

// TEdit -------------------------------------------------------------------------------------------

namespace {

class TByteLimit;

class TEditImpl : public TControlImpl {
public:
    TEditImpl() : TControlImpl(new QLineEdit) {}
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(Widget); }
    TByteLimit* Limit = nullptr;  // owned by the line edit
};

// Holds an edit of the user's (typing, a paste, a drop, the input method's text) to the edit
// box's MaxLength in code page 932 bytes (a double-byte character counts two); Qt's own limit
// counts characters. What the edit put in is cut at a whole character to what still fits, as a
// paste into the system's edit boxes is; an edit that can keep nothing is refused. A text that
// code set beyond the limit may be shortened, and not lengthened. A text set from code (while
// FromCode is on) is not held.
class TByteLimit : public QValidator {
public:
    bool FromCode = false;
    TByteLimit(const TEdit* Owner, QLineEdit* Edit) : QValidator(Edit), FOwner(Owner), FBefore(Edit->text())
    {
        // The text as it stood before the edit being checked: Qt hands over only the new one.
        connect(Edit, &QLineEdit::textChanged, this, [this](const QString& Text) { FBefore = Text; });
    }
    State validate(QString& Input, int& Pos) const override
    {
        const size_t limit = static_cast<size_t>(FOwner->MaxLength());
        if (limit == 0 || FromCode) return Acceptable;
        const size_t bytes = FromQ(Input).size(), before = FromQ(FBefore).size();
        if (bytes <= limit || bytes <= before) return Acceptable;
        // The edit replaced the middle of the old text: what it kept of both ends stays.
        const qsizetype shorter = std::min(Input.size(), FBefore.size());
        qsizetype head = 0, tail = 0;
        while (head < shorter && Input[head] == FBefore[head]) ++head;
        while (tail < shorter - head && Input[Input.size() - 1 - tail] == FBefore[FBefore.size() - 1 - tail]) ++tail;
        // A surrogate pair is one character: the kept ends never split one.
        if (head > 0 && Input[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && Input[Input.size() - tail].isLowSurrogate()) --tail;
        const QString kept = Input.left(head) + Input.right(tail);
        const size_t keptBytes = FromQ(kept).size(), room = std::max(limit, before);
        size_t used = keptBytes;
        qsizetype end = head;
        while (end < Input.size() - tail) {
            const qsizetype step = Input[end].isHighSurrogate() && end + 1 < Input.size() - tail ? 2 : 1;
            const size_t size = FromQ(Input.mid(end, step)).size();
            if (used + size > room) break;
            used += size;
            end += step;
        }
        if (end == head && kept == FBefore) return Invalid;
        Input = Input.left(end) + Input.right(tail);
        Pos = static_cast<int>(end);
        return Acceptable;
    }

private:
    const TEdit* FOwner;
    QString FBefore;
};

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TEditImpl>())
{
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    auto* impl = static_cast<TEditImpl*>(Impl());
    // Qt's line edit keeps 32,767 characters unless told otherwise; a longer text, typed or set
    // from a settings file, must come back whole.
    impl->Edit()->setMaxLength(std::numeric_limits<int>::max());
    impl->Limit = new TByteLimit(this, impl->Edit());
    impl->Edit()->setValidator(impl->Limit);
    QObject::connect(impl->Edit(), &QLineEdit::textChanged, [this]() {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}

bool TEdit::ReadOnly() const { return static_cast<TEditImpl*>(Impl())->Edit()->isReadOnly(); }

void TEdit::SetReadOnly(bool Value) { static_cast<TEditImpl*>(Impl())->Edit()->setReadOnly(Value); }

void TEdit::SelectAll() { static_cast<TEditImpl*>(Impl())->Edit()->selectAll(); }

int TEdit::SelLength() const
{
    return static_cast<int>(FromQ(static_cast<TEditImpl*>(Impl())->Edit()->selectedText()).size());
}

void TEdit::Dispatch(TMessage& Message)
{
    QLineEdit* e = static_cast<TEditImpl*>(Impl())->Edit();
    TByteLimit* limit = static_cast<TEditImpl*>(Impl())->Limit;
    const auto set = [e, limit](const AnsiString& t) {
        const QScopedValueRollback<bool> code(limit->FromCode, true);
        e->setText(ToQ(t));
    };
    if (AnswerTextMessage(Message, [e] { return FromQ(e->text()); }, set))
        return;
    switch (Message.Msg) {
    case EM_SETSEL: {
        // Byte offsets of the code page 932 text; start 0 and end -1 select all, start -1 none.
        const int start = static_cast<int>(Message.WParam), end = static_cast<int>(Message.LParam);
        if (start == -1) {
            e->deselect();
        } else if (start == 0 && end == -1) {
            e->selectAll();
        } else {
            const AnsiString text = FromQ(e->text());
            auto chars = [&](int Bytes) {
                const size_t n = Bytes < 0 ? text.size() : std::min(text.size(), static_cast<size_t>(Bytes));
                return static_cast<int>(ToQ(text.substr(0, n)).size());
            };
            const int a = chars(std::min(start, end < 0 ? start : end)), b = chars(std::max(start, end));
            e->setSelection(a, b - a);
        }
        Message.Result = 0;
        return;
    }
    case EM_GETSEL: {
        const QString text = e->text();
        const int a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        const int b = e->hasSelectedText() ? a + static_cast<int>(e->selectedText().size()) : a;
        const auto bytes = [&](int Chars) { return static_cast<WORD>(FromQ(text.left(Chars)).size()); };
        Message.Result = static_cast<LRESULT>(MAKELPARAM(bytes(a), bytes(b)));
        return;
    }
    default:
        TWinControl::Dispatch(Message);
    }
}

// TButton -----------------------------------------------------------------------------------------

namespace {

class TButtonImpl : public TControlImpl {
public:
    TButtonImpl() : TControlImpl(new QPushButton) {}
    QPushButton* Button() const { return static_cast<QPushButton*>(Widget); }
};

}  // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TButtonImpl>())
{
    // The push button's own click makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    QObject::connect(static_cast<TButtonImpl*>(Impl())->Button(), &QPushButton::clicked,
                     [this]() { GuardEvent(this, [this]() { Click(); }); });
}

void TButton::SetDefault(bool Value)
{
    FDefault = Value;
    QPushButton* b = static_cast<TButtonImpl*>(Impl())->Button();
    b->setDefault(Value);
    // The key filter of the forms finds the default button of a window by this mark.
    b->setProperty("kv_default", Value);
}

void TButton::Click()
{
    if (FModalResult != 0) {
        TWinControl* p = Parent();
        while (p && !dynamic_cast<TForm*>(p)) p = p->Parent();
        if (auto* form = dynamic_cast<TForm*>(p)) form->SetModalResult(FModalResult);
    }
    TWinControl::Click();
}

void TButton::Dispatch(TMessage& Message)
{
    QPushButton* b = static_cast<TButtonImpl*>(Impl())->Button();
    if (!AnswerTextMessage(Message, [b] { return FromQ(b->text()); }, [b](const AnsiString& t) { b->setText(ToQ(t)); }))
        TWinControl::Dispatch(Message);
}

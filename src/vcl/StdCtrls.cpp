// Labels over Qt labels and edit boxes over Qt line edits.
#include "vcl/StdCtrls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

class TEditImpl : public TControlImpl {
public:
    TEditImpl() : TControlImpl(new QLineEdit) {}
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(Widget); }
};

// Refuses an edit of the user's that makes the text longer than the edit box's MaxLength in
// code page 932 bytes (a double-byte character counts two); Qt's own limit counts characters.
// Setting the text from code does not pass here.
class TByteLimit : public QValidator {
public:
    TByteLimit(const TEdit* Owner, QLineEdit* Edit) : QValidator(Edit), FOwner(Owner), FEdit(Edit) {}
    State validate(QString& Input, int&) const override
    {
        const int limit = FOwner->MaxLength();
        if (limit <= 0) return Acceptable;
        const size_t bytes = FromQ(Input).size();
        if (bytes <= static_cast<size_t>(limit) || bytes < FromQ(FEdit->text()).size()) return Acceptable;
        return Invalid;
    }

private:
    const TEdit* FOwner;
    QLineEdit* FEdit;
};

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TEditImpl>())
{
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    // Qt's line edit keeps 32,767 characters unless told otherwise; a longer text, typed or set
    // from a settings file, must come back whole.
    static_cast<TEditImpl*>(Impl())->Edit()->setMaxLength(std::numeric_limits<int>::max());
    static_cast<TEditImpl*>(Impl())->Edit()->setValidator(new TByteLimit(this, static_cast<TEditImpl*>(Impl())->Edit()));
    QObject::connect(static_cast<TEditImpl*>(Impl())->Edit(), &QLineEdit::textChanged, [this]() {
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
    if (AnswerTextMessage(Message, [e] { return FromQ(e->text()); }, [e](const AnsiString& t) { e->setText(ToQ(t)); }))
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

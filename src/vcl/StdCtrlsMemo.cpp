// Memos over Qt plain-text edits: the lines are read from and written to the edit's own document.
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/StdCtrls.h"
#include "win/qtstr.h"

namespace {

class TMemoImpl : public TControlImpl {
public:
    TMemoImpl() : TControlImpl(new QPlainTextEdit) {}
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Widget); }
};

// Relies on every memo's impl being the TMemoImpl that TMemo's constructor makes.
QPlainTextEdit* EditOf(const TMemo* M) { return static_cast<TMemoImpl*>(TControlAccess::Impl(M))->Edit(); }

}  // namespace

// The lines of a memo: an empty memo has none; a text ending with a line break has no empty
// last line, as a string list reads it.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TMemo* Memo) : FMemo(Memo) {}
    AnsiString Get(int Index) const override
    {
        // Each call splits the document again and keeps nothing cached, so the lines always match
        // what the user typed.
        const QStringList l = Split();
        if (Index < 0 || Index >= l.size()) Error("List index out of bounds (%d)", Index);
        return FromQ(l[Index]);
    }
    int GetCount() const override { return static_cast<int>(Split().size()); }
    void Put(int Index, const AnsiString& S) override
    {
        QStringList l = Split();
        if (Index < 0 || Index >= l.size()) Error("List index out of bounds (%d)", Index);
        l[Index] = ToQ(S);
        Set(l);
    }
    void Insert(int Index, const AnsiString& S) override
    {
        QStringList l = Split();
        // Index may equal Count, which appends.
        if (Index < 0 || Index > l.size()) Error("List index out of bounds (%d)", Index);
        l.insert(Index, ToQ(S));
        Set(l);
    }
    int Add(const AnsiString& S) override
    {
        // An empty document takes S as its only line; otherwise S goes on a new line. If S holds
        // line breaks it adds several lines, and the result is the index of the last. For example,
        // with two lines, Add("x") returns 2.
        if (EditOf(FMemo)->document()->isEmpty()) EditOf(FMemo)->setPlainText(ToQ(S));
        else EditOf(FMemo)->appendPlainText(ToQ(S));
        return GetCount() - 1;
    }
    void Delete(int Index) override
    {
        QStringList l = Split();
        if (Index < 0 || Index >= l.size()) Error("List index out of bounds (%d)", Index);
        l.removeAt(Index);
        Set(l);
    }
    void Clear() override { EditOf(FMemo)->clear(); }
    void SetTextStr(const AnsiString& Value) override
    {
        QString t = ToQ(Value);
        // CRLF is turned into a break before lone CRs are, so "\r\n" makes one break, not two. For
        // example, "a\r\nb\r" becomes "a\nb\n" and then "a\nb", which is two lines.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Only one final break is dropped, so "a\n\n" keeps the lines "a" and "".
        if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
        EditOf(FMemo)->setPlainText(t);
    }

private:
    QStringList Split() const
    {
        // An empty document has no lines, whereas splitting an empty string would give one empty
        // line.
        if (EditOf(FMemo)->document()->isEmpty()) return {};
        return EditOf(FMemo)->toPlainText().split(QLatin1Char('\n'));
    }
    // Rewrites the whole text, so Put, Insert and Delete each fire textChanged, and with it
    // OnChange, once.
    void Set(const QStringList& Lines) { EditOf(FMemo)->setPlainText(Lines.join(QLatin1Char('\n'))); }
    TMemo* FMemo;
};

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TMemoImpl>()), FLines(std::make_unique<TMemoStrings>(this))
{
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
    // textChanged fires for typing and for every change made through Lines or Text.
    QObject::connect(EditOf(this), &QPlainTextEdit::textChanged, [this]() {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() const { return FLines.get(); }
bool TMemo::ReadOnly() const { return EditOf(this)->isReadOnly(); }
void TMemo::SetReadOnly(bool Value) { EditOf(this)->setReadOnly(Value); }
// Any wrap mode but NoWrap counts as on.
bool TMemo::WordWrap() const { return EditOf(this)->lineWrapMode() != QPlainTextEdit::NoWrap; }
void TMemo::SetWordWrap(bool Value)
{
    EditOf(this)->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetBorderStyle(TBorderStyle Value)
{
    EditOf(this)->setFrameShape(Value == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TMemo::Dispatch(TMessage& Message)
{
    if (AnswerTextMessage(Message, [this] { return FLines->GetTextStr(); },
                          [this](const AnsiString& Text) { FLines->SetTextStr(Text); }))
        return;
    // The memo's colour fills the text area (Base). The message still goes on to TWinControl
    // below.
    if (Message.Msg == CM_COLORCHANGED) {
        QPalette p = EditOf(this)->palette();
        p.setColor(QPalette::Base, ToQColor(Color()));
        EditOf(this)->setPalette(p);
    }
    TWinControl::Dispatch(Message);
}

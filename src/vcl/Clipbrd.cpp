// The clipboard over QClipboard, with a private MIME type per registered format.
#include "vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "win/qtstr.h"

namespace {

QString MimeTypeOf(UINT Format)
{
    const AnsiString name = GetClipboardFormatName(Format);
    if (name.empty()) return QString();
    return QStringLiteral("application/x-kelvadore.") +
           QString::fromLatin1(QByteArray::fromStdString(name).toPercentEncoding());
}

QClipboard* SystemClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

AnsiString UpToZero(const AnsiString& S) { return S.substr(0, S.find('\0')); }

}  // namespace

struct TClipboard::Impl {
    int OpenCount = 0;
    std::unique_ptr<QMimeData> Pending;  // what Close hands over
    bool Emptied = false;

    // The set that a put goes into: the open session's, or a fresh one handed over at once.
    template <class F>
    void Put(F Fill)
    {
        if (OpenCount == 0) {
            auto m = std::make_unique<QMimeData>();
            Fill(*m);
            if (QClipboard* c = SystemClipboard()) c->setMimeData(m.release());
            return;
        }
        if (!Emptied) {
            Pending = std::make_unique<QMimeData>();
            Emptied = true;
        }
        Fill(*Pending);
    }
};

TClipboard::TClipboard() : FImpl(std::make_unique<Impl>()) {}

TClipboard::~TClipboard() = default;

void TClipboard::Open()
{
    if (FImpl->OpenCount++ == 0) {
        FImpl->Emptied = false;
        FImpl->Pending.reset();
    }
}

void TClipboard::Close()
{
    if (FImpl->OpenCount == 0 || --FImpl->OpenCount > 0) return;
    if (FImpl->Emptied && FImpl->Pending) {
        if (QClipboard* c = SystemClipboard()) c->setMimeData(FImpl->Pending.release());
    }
    FImpl->Pending.reset();
    FImpl->Emptied = false;
}

void TClipboard::Clear()
{
    FImpl->Put([](QMimeData&) {});
}

bool TClipboard::HasFormat(UINT Format) const
{
    const QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    if (!m) return false;
    switch (Format) {
    case CF_TEXT:
    case CF_UNICODETEXT:
        return m->hasText();
    case CF_HDROP:
        return m->hasUrls();
    default: {
        const QString type = MimeTypeOf(Format);
        return !type.isEmpty() && m->hasFormat(type);
    }
    }
}

AnsiString TClipboard::AsText() const
{
    const QClipboard* c = SystemClipboard();
    return c ? UpToZero(FromQ(c->text())) : AnsiString();
}

void TClipboard::SetAsText(const AnsiString& Value)
{
    const QString text = ToQ(UpToZero(Value));
    FImpl->Put([&](QMimeData& m) { m.setText(text); });
}

void TClipboard::SetBuffer(UINT Format, const AnsiString& Data)
{
    if (Format == CF_TEXT) {
        SetAsText(Data);
        return;
    }
    const QString type = MimeTypeOf(Format);
    if (type.isEmpty()) return;
    const QByteArray bytes = QByteArray::fromStdString(Data);
    FImpl->Put([&](QMimeData& m) { m.setData(type, bytes); });
}

AnsiString TClipboard::GetBuffer(UINT Format) const
{
    if (Format == CF_TEXT) return AsText();
    const QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    const QString type = MimeTypeOf(Format);
    if (!m || type.isEmpty()) return AnsiString();
    return m->data(type).toStdString();
}

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

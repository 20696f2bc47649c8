// The clipboard over QClipboard, with a private MIME type per registered format.
#include "vcl/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <vector>

#include "win/Memory.h"
#include "win/qtstr.h"

namespace {

// Turns a registered format id into this program's private MIME type by percent-encoding the name
// the format was registered under. An id with no name gives an empty QString, which every caller
// here treats as "no such format". The type depends on the name alone, so any process that
// registered the same name builds the same type.
QString MimeTypeOf(UINT Format)
{
    const AnsiString name = GetClipboardFormatName(Format);
    if (name.empty()) return QString();
    return QStringLiteral("application/x-kelvadore.") +
           QString::fromLatin1(QByteArray::fromStdString(name).toPercentEncoding());
}

// Null while no application object exists (before one is built or after it is gone). Every
// clipboard call below then does nothing or returns an empty result.
QClipboard* SystemClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

// Cuts the view at its first zero byte. With no zero, find returns npos and substr keeps the whole
// view; for example "ab\0cd" gives "ab".
std::string_view UpToZero(std::string_view S) { return S.substr(0, S.find('\0')); }

const QString kTextPlain = QStringLiteral("text/plain");

// The program's clipboard content. Its text is kept as the code page 932 bytes it was given
// and converted to Unicode only when a reader asks for it, so copying a large text costs one
// copy of its bytes; this program reads the bytes back without any conversion.
class TProgramMimeData : public QMimeData {
public:
    // Copies the bytes. The buffer is reserved to the final size and passed to PrefaultMemory
    // before assign fills it.
    void SetBytesText(std::string_view Text)
    {
        FText.reserve(Text.size());
        PrefaultMemory(FText.data(), Text.size());
        FText.assign(Text);
        FHasText = true;
    }
    // Moves the caller's string in, so no bytes are copied.
    void TakeBytesText(AnsiString&& Text)
    {
        FText = std::move(Text);
        FHasText = true;
    }
    // Null until a text was set, so a reader can tell "no text" from an empty text.
    const AnsiString* BytesText() const { return FHasText ? &FText : nullptr; }
    // The text is held outside QMimeData's own store, so the base list would not name it;
    // text/plain is put in front whenever text is held, and only once.
    QStringList formats() const override
    {
        QStringList f = QMimeData::formats();
        if (FHasText && !f.contains(kTextPlain)) f.prepend(kTextPlain);
        return f;
    }

protected:
    // The conversion runs on each request and is not cached. A request for a QByteArray gets UTF-8
    // and any other request gets a QString. Every other type, including registered formats stored
    // with setData, is served by the base class.
    QVariant retrieveData(const QString& MimeType, QMetaType Type) const override
    {
        if (FHasText && MimeType == kTextPlain) {
            const QString text = ToQForOthers(FText);
            if (Type.id() == QMetaType::QByteArray) return text.toUtf8();
            return text;
        }
        return QMimeData::retrieveData(MimeType, Type);
    }

private:
    AnsiString FText;
    bool FHasText = false;
};

// Non-null only when the clipboard's current content is an object of this class, that is content
// this process put. Content from other programs gives null, and readers then fall back to Qt's
// text.
const TProgramMimeData* ProgramData(const QClipboard* C)
{
    return C ? dynamic_cast<const TProgramMimeData*>(C->mimeData()) : nullptr;
}

}  // namespace

struct TClipboard::Impl {
    // Handlers in the order they were added, with at most one per key, because AddChangeHandler
    // removes the key first.
    std::vector<std::pair<const void*, std::function<void()>>> Handlers;
    // The single dataChanged connection. It is made when a handler is added while a clipboard
    // exists.
    QMetaObject::Connection Watch;
    // Nesting depth of Open/Close pairs. Only the outermost pair starts and ends a session.
    int OpenCount = 0;
    std::unique_ptr<TProgramMimeData> Pending;  // what Close hands over
    // Set by the session's first put, which also creates Pending.
    bool Emptied = false;

    // The set that a put goes into: the open session's, or a fresh one handed over at once.
    template <class F>
    void Put(F Fill)
    {
        // Outside a session, each put builds a fresh set and hands it to the clipboard through
        // release. With no clipboard, the unique_ptr frees the set.
        if (OpenCount == 0) {
            auto m = std::make_unique<TProgramMimeData>();
            Fill(*m);
            if (QClipboard* c = SystemClipboard()) c->setMimeData(m.release());
            return;
        }
        // The session's first put starts from an empty set, so it replaces the earlier content;
        // later puts add to that set.
        if (!Emptied) {
            Pending = std::make_unique<TProgramMimeData>();
            Emptied = true;
        }
        Fill(*Pending);
    }
};

TClipboard::TClipboard() : FImpl(std::make_unique<Impl>()) {}

// Disconnects so the connected lambda, which captures this, is never called after destruction.
TClipboard::~TClipboard() { QObject::disconnect(FImpl->Watch); }

void TClipboard::AddChangeHandler(const void* Key, std::function<void()> Handler)
{
    // Adding a key twice keeps only its latest handler, now at the end of the list.
    RemoveChangeHandler(Key);
    FImpl->Handlers.push_back({Key, std::move(Handler)});
    // All handlers share one connection. If no clipboard existed at the first add, the connection
    // is tried again on the next add.
    if (FImpl->Watch) return;
    if (QClipboard* c = SystemClipboard())
        FImpl->Watch = QObject::connect(c, &QClipboard::dataChanged, [this]() {
            // A handler may remove itself (or another) while the list is walked.
            auto handlers = FImpl->Handlers;
            // The loop walks a copy, so adding or removing handlers during the walk cannot
            // invalidate it. A handler removed earlier in the walk fails the membership check and
            // is skipped. A handler added during the walk is not called this time.
            for (auto& [key, call] : handlers) {
                const bool still = std::any_of(FImpl->Handlers.begin(), FImpl->Handlers.end(),
                                               [k = key](const auto& h) { return h.first == k; });
                if (still && call) call();
            }
        });
}

void TClipboard::RemoveChangeHandler(const void* Key)
{
    auto& h = FImpl->Handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [Key](const auto& e) { return e.first == Key; }), h.end());
}

void TClipboard::Open()
{
    // Only the outermost Open resets the session; nested Opens join the open session.
    if (FImpl->OpenCount++ == 0) {
        FImpl->Emptied = false;
        FImpl->Pending.reset();
    }
}

void TClipboard::Close()
{
    // A Close with no open session does nothing. Inner Closes only lower the count.
    if (FImpl->OpenCount == 0 || --FImpl->OpenCount > 0) return;
    // A session with no put leaves the clipboard as it was. With puts, the gathered set is handed
    // over as one content.
    if (FImpl->Emptied && FImpl->Pending) {
        if (QClipboard* c = SystemClipboard()) c->setMimeData(FImpl->Pending.release());
    }
    // After release, Pending is already null. This reset frees the set when no clipboard was there
    // to take it.
    FImpl->Pending.reset();
    FImpl->Emptied = false;
}

void TClipboard::Clear()
{
    // An empty fill. Outside a session it clears the clipboard at once. Inside a session it
    // empties the set only when it is the first put; after other puts it adds nothing and removes
    // nothing.
    FImpl->Put([](TProgramMimeData&) {});
}

bool TClipboard::HasFormat(UINT Format) const
{
    const QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    if (!m) return false;
    // CF_TEXT and CF_UNICODETEXT both mean any text and CF_HDROP means URLs. Any other id means
    // its private type, and an unregistered id gives false.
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
    // Text this process put is returned as its stored bytes, with no conversion. Otherwise Qt's
    // Unicode text is converted by FromQOfOthers and cut at its first zero.
    if (const TProgramMimeData* m = ProgramData(c))
        if (const AnsiString* text = m->BytesText()) return *text;
    return c ? AnsiString(UpToZero(FromQOfOthers(c->text()))) : AnsiString();
}

AnsiString TClipboard::AsTextPrefix(size_t MaxBytes) const
{
    const QClipboard* c = SystemClipboard();
    // For this process's text, substr copies only the first MaxBytes bytes.
    if (const TProgramMimeData* m = ProgramData(c))
        if (const AnsiString* text = m->BytesText()) return text->substr(0, MaxBytes);
    if (!c) return AnsiString();
    // A character takes at least one byte, so MaxBytes characters are enough.
    const QString text = c->text();
    // The min keeps a huge MaxBytes, such as SIZE_MAX, within qsizetype. For example, with
    // MaxBytes 4 and text starting with three 2-byte characters, left(4) takes four characters,
    // about 8 bytes, and the resize below cuts them to 4.
    AnsiString bytes(UpToZero(FromQ(text.left(static_cast<qsizetype>(std::min<size_t>(MaxBytes, 0x7FFFFFFF))))));
    if (bytes.size() > MaxBytes) bytes.resize(MaxBytes);
    return bytes;
}

void TClipboard::SetAsText(const AnsiString& Value)
{
    // Only the part before the first zero byte is copied into the set.
    const std::string_view text = UpToZero(Value);
    FImpl->Put([&](TProgramMimeData& m) { m.SetBytesText(text); });
}

void TClipboard::SetAsText(AnsiString&& Value)
{
    // Cuts in place before the move, so the stored bytes match what the const overload would
    // store.
    const size_t zero = Value.find('\0');
    if (zero != AnsiString::npos) Value.resize(zero);
    // Put runs the lambda before this function returns, so capturing Value by reference is valid.
    FImpl->Put([&](TProgramMimeData& m) { m.TakeBytesText(std::move(Value)); });
}

void TClipboard::SetBuffer(UINT Format, const AnsiString& Data)
{
    // CF_TEXT takes the text path, so AsText and other programs read it as text.
    if (Format == CF_TEXT) {
        SetAsText(Data);
        return;
    }
    const QString type = MimeTypeOf(Format);
    // A format id with no registered name is ignored and nothing is put.
    if (type.isEmpty()) return;
    const QByteArray bytes = QByteArray::fromStdString(Data);
    // Stored under the private type. Inside a session it sits beside the other formats put there.
    FImpl->Put([&](TProgramMimeData& m) { m.setData(type, bytes); });
}

AnsiString TClipboard::GetBuffer(UINT Format) const
{
    // CF_TEXT comes back through AsText, with the same cut at the first zero.
    if (Format == CF_TEXT) return AsText();
    const QClipboard* c = SystemClipboard();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    const QString type = MimeTypeOf(Format);
    if (!m || type.isEmpty()) return AnsiString();
    // A type the content does not hold gives an empty array, and so an empty string.
    return m->data(type).toStdString();
}

TClipboard* Clipboard()
{
    // Function-local static: built on the first call and destroyed at program exit, when its
    // destructor drops the change connection.
    static TClipboard clipboard;
    return &clipboard;
}

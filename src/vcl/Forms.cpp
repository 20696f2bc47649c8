// Application object, top-level forms and the screen over Qt.
#include "vcl/Forms.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QFont>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <malloc.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "vcl/ControlsQt_p.h"
#include "vcl/FormsQt_p.h"
#include "vcl/GraphicsQt_p.h"
#include "win/cp932.h"
#include "win/qtstr.h"

TApplication* Application = nullptr;

#if defined(__SANITIZE_ADDRESS__)
// The font configuration and D-Bus libraries keep caches for the life of the process and never free them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif

namespace {

// The platform application. Its notify is the last event boundary: the layer catches exceptions
// where it calls the program's handlers, and this catches whatever a handler reached by some
// other way lets through, so that no exception crosses the event loop.
class TPlatformApplication : public QApplication {
public:
    TPlatformApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* Receiver, QEvent* Event) override
    {
        try {
            return QApplication::notify(Receiver, Event);
        } catch (...) {
            HandleEventException(nullptr);
            return true;
        }
    }
};

// Made by Initialize and deleted by the application object that made it, before static
// destruction (Qt's own statics are gone by then). An application object that is never
// deleted leaves it to the process's end.
QApplication* g_qapp = nullptr;
TApplication* g_qappMaker = nullptr;
int g_argc = 1;
char g_arg0[] = "kelvadore";
char* g_argv[] = {g_arg0, nullptr};

struct UnitHooks {
    std::function<void()> Startup;
    std::function<void()> Finish;
    bool Started = false;
};

std::vector<UnitHooks>& Units()
{
    static std::vector<UnitHooks> units;
    return units;
}

void RunStartups()
{
    // Index loop: a start-up may register further units.
    for (size_t i = 0; i < Units().size(); ++i) {
        if (Units()[i].Started) continue;
        Units()[i].Started = true;
        if (Units()[i].Startup) Units()[i].Startup();
    }
}

// A helper thread that starts on another processor than the calling one. Started beside its
// caller, the scheduler left the new thread on the caller's processor and the user-interface
// thread waited there for milliseconds, ready to run, while the other processors idled. With a
// single processor to run on there is nothing to win: no thread starts and the work is left to
// its first use.
class TBesideThread {
public:
    explicit TBesideThread(std::function<void()> Work) : FWork(std::move(Work))
    {
        cpu_set_t allowed, others;
        const int here = sched_getcpu();
        if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        CPU_ZERO(&others);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (cpu != here && CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &others);
        if (CPU_COUNT(&others) == 0) return;
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) return;
        pthread_attr_setaffinity_np(&attr, sizeof others, &others);
        FStarted = pthread_create(&FThread, &attr, &TBesideThread::Run, this) == 0;
        pthread_attr_destroy(&attr);
    }
    ~TBesideThread() { Join(); }
    TBesideThread(const TBesideThread&) = delete;
    TBesideThread& operator=(const TBesideThread&) = delete;
    void Join()
    {
        if (std::exchange(FStarted, false)) pthread_join(FThread, nullptr);
    }

private:
    static void* Run(void* Self)
    {
        // Only work done ahead of its first use: a failure here is met again there, where it
        // is reported.
        try {
            static_cast<TBesideThread*>(Self)->FWork();
        } catch (...) {
        }
        return nullptr;
    }
    std::function<void()> FWork;
    pthread_t FThread{};
    bool FStarted = false;
};

// The first text measured reads the whole font configuration (some ten milliseconds of parsing
// and cache files), and the first conversion builds the code page's tables. Neither depends on
// the display, so both are made while the platform application connects to the display and
// loads its plug-ins.
std::unique_ptr<TBesideThread> WarmUp()
{
    static bool done = false;
    if (std::exchange(done, true)) return nullptr;
    using TInit = int (*)();
    auto init = reinterpret_cast<TInit>(dlsym(RTLD_DEFAULT, "FcInit"));
    return std::make_unique<TBesideThread>([init] {
        cp932::Prepare();
        if (init) init();
    });
}

// On a desktop the platform's accessibility bridge connects to the session's message bus when the
// first control shows text, and the user-interface thread waited there for the connection (a
// fork of the whole process to look for the bus where no address is given). The connection is
// made meanwhile, on a helper thread, once the platform application exists.
std::unique_ptr<TBesideThread> g_busWarmUp;

std::unique_ptr<TBesideThread> WarmUpMessageBus()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) return nullptr;
    return std::make_unique<TBesideThread>([] { QDBusConnection::sessionBus(); });
}

// The platform's own widgets and dialogs (and whatever measures text before a control has a
// font of its own) take the face the program's controls use. With the platform's default face
// every Japanese caption also loaded a second face to fall back on.
void UseControlFace()
{
    const AnsiString family = SubstituteFontName(DefaultFontName());
    if (family.empty()) return;
    QFont face(ToQ(family));
    face.setPointSizeF(QApplication::font().pointSizeF());
    QApplication::setFont(face);
}

// Sends the requests queued for the X display (a window's map request waits there until the
// event loop runs otherwise).
void SendDisplayRequests()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    using TFlush = int (*)(xcb_connection_t*);
    static const auto flush = reinterpret_cast<TFlush>(dlsym(RTLD_DEFAULT, "xcb_flush"));
    if (flush) flush(x11->connection());
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr)
{
    if (!Application) Application = this;
    KeepFreedMemory();
}

// The C library hands freed memory at the top of its heap back to the system as soon as a few
// hundred kilobytes lie free there, and takes it back page by page, each page faulted in and
// zeroed again: a picture, a long row or a document's copy made and freed over and over (a
// thumbnail for each file, a keystroke in a megabyte line) pays that every time. Blocks under
// 16 MB come from the heap, and up to 64 MB of free heap is kept for the next one.
void TApplication::KeepFreedMemory()
{
    static bool done = false;
    if (std::exchange(done, true)) return;
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

TApplication::~TApplication()
{
    // The forms go while the platform application still exists.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    if (Application == this) {
        for (auto it = Units().rbegin(); it != Units().rend(); ++it) {
            if (it->Started && it->Finish) it->Finish();
            it->Started = false;
        }
        Application = nullptr;
    }
    if (g_qappMaker == this) {
        g_busWarmUp.reset();
        ReleaseSharedFontLooks();
        delete g_qapp;
        g_qapp = nullptr;
        g_qappMaker = nullptr;
    }
}

bool TApplication::RegisterUnit(std::function<void()> Startup, std::function<void()> Finish)
{
    Units().push_back({std::move(Startup), std::move(Finish), false});
    if (Application && QCoreApplication::instance()) RunStartups();
    return true;
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) {
        std::unique_ptr<TBesideThread> warm = WarmUp();
        g_qapp = new TPlatformApplication(argc, argv);
        g_qappMaker = this;
        g_busWarmUp = WarmUpMessageBus();
        // The platform's own dialogs and buttons speak the program's language.
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char* name : {"qtbase_ja", "qtmultimedia_ja"}) {
            auto* t = new QTranslator(g_qapp);
            if (t->load(QString::fromLatin1(name), folder)) QCoreApplication::installTranslator(t);
            else delete t;
        }
        InstallIconCachingStyle();
        if (warm) warm->Join();
        UseControlFace();
    }
    if (Application == this) RunStartups();
}

bool TApplication::Initialized() const { return QCoreApplication::instance() != nullptr; }

int TApplication::Run()
{
    if (!QCoreApplication::instance()) Initialize(g_argc, g_argv);
    if (FTerminated) return 0;
    FRunning = true;
    const int code = QApplication::exec();
    FRunning = false;
    return code;
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Terminate()
{
    FTerminated = true;
    // Not the platform's quit, which asks every window to close again and is refused by the
    // first one that leaves its closing to its form: the loop and the modal loops inside it end
    // here. Outside the loop there is nothing to end (the platform would refuse every loop
    // started later).
    if (FRunning) QCoreApplication::exit(0);
}

void TApplication::SetTitle(const AnsiString& Value)
{
    FTitle = Value;
    if (QCoreApplication::instance()) QCoreApplication::setApplicationName(ToQ(Value));
}

void TApplication::HandleException(TObject* Sender)
{
    if (!std::current_exception()) return;
    auto report = [&](Exception& E) {
        try {
            if (OnException) OnException(Sender, E);
            else ShowException(E);
        } catch (...) {
            // The handler's own failure must not cross the boundary either.
            std::fprintf(stderr, "kelvadore: exception in the exception handler: %s\n", E.what());
        }
    };
    try {
        throw;
    } catch (const EAbort&) {
    } catch (Exception& e) {
        report(e);
    } catch (const std::bad_alloc&) {
        EOutOfMemory e(vclmsg::SOutOfMemory);
        report(e);
    } catch (const std::exception& e) {
        Exception x(e.what());
        report(x);
    } catch (...) {
        Exception x(vclmsg::SUnknownException);
        report(x);
    }
}

void TApplication::ShowException(const Exception& E)
{
    AnsiString msg = E.Message();
    if (!msg.empty()) {
        // The last whole character decides: a double-byte one counts by its lead byte.
        size_t last = 0;
        for (size_t i = 0; i < msg.size(); i += cp932::IsLeadByte(static_cast<unsigned char>(msg[i])) ? 2 : 1) last = i;
        if (static_cast<unsigned char>(msg[last]) > '.') msg += '.';
    }
    AnsiString title = FTitle;
    if (title.empty()) {
        title = ExeName();
        title = title.substr(title.rfind('/') + 1);
    }
    MessageBox(msg, title, MB_OK | MB_ICONSTOP);
}

void HandleEventException(TObject* Sender)
{
    if (!std::current_exception()) return;
    if (Application) {
        Application->HandleException(Sender);
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvadore: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kelvadore: %s\n", vclmsg::SUnknownException);
    }
}

AnsiString TApplication::ExeName() const
{
    if (!QCoreApplication::instance()) return AnsiString();
    return FromQName(QCoreApplication::applicationFilePath());
}

// Forms ---------------------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    Impl()->TopLevel = true;
    SetVisible(false);
    SetColor(clBtnFace);
    FState = TFormState::Attach(this);
}

TForm::~TForm() = default;

void TForm::ShowPlaced()
{
    const bool placing = !Visible();
    QWidget* const focusBefore = Impl()->Widget->focusWidget();
    if (placing) FState->PlaceForShow();
    SetVisible(true);
    // A window manager frames the window once it has mapped it: a stored place that held the
    // window in the work area with a frame guessed is held there again with the frame it got, its
    // title bar included, before whatever else waits for the window on the screen (a question of
    // the start would otherwise come up over a window still half off the screen).
    if (placing && !FState->FrameKnown()) AfterExposed([State = FState.get()] { State->ClampToWorkArea(); });
    if (!FState->ShowWaiters.empty()) {
        // The request goes out now: the window manager frames the window while they run.
        SendDisplayRequests();
        FState->RunShowWaiters();
    }
    // Where the window system frames the window at once, the frame it chose counts.
    if (placing) {
        FState->ClampToWorkArea();
        FState->FocusFirstField(focusBefore);
    }
}

void TForm::Show()
{
    ShowPlaced();
    QWidget* w = Impl()->Widget;
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();  // it has no stacking
    w->activateWindow();
}

void TForm::ShowNoActivate()
{
    QWidget* w = Impl()->Widget;
    const bool minimised = w->windowState() & Qt::WindowMinimized;
    if (Visible() && !minimised) return;
    // The window system is asked not to hand the keys to the window as it maps it.
    const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
    auto request = [w](bool On) {
        w->setAttribute(Qt::WA_ShowWithoutActivating, On);
        if (QWindow* h = w->windowHandle()) h->setProperty("_q_showWithoutActivating", On);
    };
    QWidget* const active = QApplication::activeWindow();
    request(true);
    if (minimised) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    ShowPlaced();
    request(quiet);
    // A window system that activates every window it maps gives the keys straight back.
    if (active && active != w) active->activateWindow();
}

// Screen ----------------------------------------------------------------------------------------

namespace {

struct CursorEntry {
    QImage Image;  // RGB32
    bool Transparent = false;
    TColor TransparentColor = clWhite;
    QPoint HotSpot;
};

QImage WithTransparency(const CursorEntry& E)
{
    QImage out = E.Image.convertToFormat(QImage::Format_ARGB32);
    if (!E.Transparent) return out;
    const TColor c = ColorToRGB(E.TransparentColor);
    const QRgb key = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return out;
}

// The cursor table is program-wide, like the one screen object.
std::map<TCursor, CursorEntry>& CursorTable()
{
    static std::map<TCursor, CursorEntry> table;
    return table;
}

TScreen g_screen;

}  // namespace

TScreen* Screen = &g_screen;

TScreen::TScreen() : TComponent(nullptr) {}

TScreen::~TScreen() = default;

int TScreen::Width() const
{
    if (FTestWidth > 0) return FTestWidth;
    const QScreen* s = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const
{
    if (FTestHeight > 0) return FTestHeight;
    const QScreen* s = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->geometry().height() : 768;
}

TRect TScreen::WorkAreaRect() const
{
    if (FTestWidth > 0 || FTestHeight > 0) return Rect(0, 0, Width(), Height());
    const QScreen* s = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!s) return Rect(0, 0, Width(), Height());
    const QRect r = s->availableGeometry();
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void TScreen::SetSizeForTesting(int AWidth, int AHeight)
{
    FTestWidth = AWidth;
    FTestHeight = AHeight;
}

void TScreen::SetCursorImage(TCursor Index, TBitmap* Image, int HotX, int HotY)
{
    if (!Image || Image->Empty()) {
        CursorTable().erase(Index);
        return;
    }
    CursorEntry e;
    e.Image = ImplOf(Image)->Image.copy();
    e.Transparent = Image->Transparent();
    e.TransparentColor = Image->TransparentColor();
    e.HotSpot = QPoint(HotX, HotY);
    CursorTable()[Index] = std::move(e);
}

bool TScreen::HasCursor(TCursor Index) const { return CursorTable().count(Index) != 0; }

bool TScreen::GetCursorImage(TCursor Index, TBitmap* Image, TPoint& HotSpot) const
{
    auto it = CursorTable().find(Index);
    if (it == CursorTable().end() || !Image) return false;
    ImplOf(Image)->Image = it->second.Image.copy();
    Image->SetTransparent(it->second.Transparent);
    Image->SetTransparentColor(it->second.TransparentColor);
    HotSpot = {it->second.HotSpot.x(), it->second.HotSpot.y()};
    return true;
}

void TScreen::SetCursor(TCursor Value)
{
    if (FCursor == Value) return;
    FCursor = Value;
    if (!QCoreApplication::instance()) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (Value != crDefault) QGuiApplication::setOverrideCursor(QtCursor(Value));
}

QCursor QtCursor(TCursor Cursor)
{
    if (Cursor > 0) {
        auto it = CursorTable().find(Cursor);
        if (it == CursorTable().end()) return QCursor(Qt::ArrowCursor);
        return QCursor(QPixmap::fromImage(WithTransparency(it->second)), it->second.HotSpot.x(),
                       it->second.HotSpot.y());
    }
    switch (Cursor) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crMultiDrag: return QCursor(Qt::DragCopyCursor);
    case crSQLWait: return QCursor(Qt::WaitCursor);
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

void TApplication::ModalStarted()
{
    DrawWindowsComingUp();
    if (OnModalBegin) OnModalBegin(this);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags)
{
    ModalStarted();
    if (MessageBoxHandler) return MessageBoxHandler(Text, Caption, Flags);
    QMessageBox box;
    PrepareModalWindow(&box);
    box.setWindowTitle(ToQ(Caption));
    // Messages name tags ("強調 <B>"): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQ(Text));
    switch (Flags & 0xF0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (Flags & 0x0F) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_ABORTRETRYIGNORE: box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Escape and the close box are no answer: they report IDCANCEL, never No (the box would
        // take No for them), so that a caller can tell them from a click on No.
        box.addButton(QMessageBox::Cancel)->hide();
        break;
    case MB_RETRYCANCEL: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    default: return IDOK;
    }
}

// Form events over Qt: closing with its query, showing, activation, key preview, window state, menu bar, owner and placement.
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <dlfcn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/FormsQt_p.h"
#include "vcl/Menus.h"
#include "vcl/MenusQt_p.h"
#include "vcl/StdCtrls.h"
#include "win/WindowsQt_p.h"
#include "win/qtstr.h"

namespace {

// Enter in a window with a default button: a focused button clicks itself, a control that takes
// every key (an editor) keeps it, anything else clicks the default button. True when used.
bool DefaultButtonKey(QWidget* Focus, QKeyEvent* Key)
{
    if ((Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter) ||
        (Key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        return false;
    if (auto* button = qobject_cast<QPushButton*>(Focus)) {
        button->click();
        return true;
    }
    if (auto* client = dynamic_cast<TClientWidget*>(Focus))
        if (client->OwnerImpl()->Control->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) return false;
    const QWidget* window = Focus->window();
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->property("kv_default").toBool() || !b->isVisible() || !b->isEnabled() || b->window() != window)
            continue;
        b->click();
        return true;
    }
    return false;
}

TWinControl* FirstField(const TWinControl* Parent);

// Ctrl+Tab and Ctrl+PageDown show the next page of a dialog's pages, with Shift or PageUp the
// previous one, wherever the focus is: of the page controls and tab controls that show tabs, the
// one that holds the focus, else the first one that shows; pages whose tabs are all hidden (a
// wizard's, a page control stepped by a tab set beside it) are no pages to these keys. The main
// window leaves them to its menu. A field on the page that goes hands the keys to the first field
// of the new one. True when used.
bool PageKey(TForm* Form, QWidget* Focus, const QKeyEvent* Key)
{
    const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier, ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    int step = 0;
    switch (Key->key()) {
    case Qt::Key_Tab: step = ctrl ? 1 : ctrlShift ? -1 : 0; break;
    case Qt::Key_Backtab: step = ctrlShift ? -1 : 0; break;
    case Qt::Key_PageDown: step = ctrl ? 1 : 0; break;
    case Qt::Key_PageUp: step = ctrl ? -1 : 0; break;
    default: break;
    }
    if (step == 0 || !Form || (Application && Application->MainForm() == Form)) return false;
    TWinControl* first = nullptr;
    TWinControl* holding = nullptr;  // the innermost one with the focus: inner ones come later
    std::vector<TWinControl*> below{Form};
    while (!below.empty()) {
        TWinControl* p = below.back();
        below.pop_back();
        for (int i = p->ControlCount() - 1; i >= 0; --i)
            if (auto* c = dynamic_cast<TWinControl*>(p->Controls(i)); c && c->Showing()) below.push_back(c);
        if (!ShowsPageTabs(p)) continue;
        if (!first) first = p;
        if (Focus && WidgetOf(p)->isAncestorOf(Focus)) holding = p;
    }
    TWinControl* paged = holding ? holding : first;
    if (!paged) return false;
    // A tab control's pages are its owner's to fill: the focus stays where it is.
    auto* pages = dynamic_cast<TPageControl*>(paged);
    TTabSheet* old = pages ? pages->ActivePage() : nullptr;
    const bool focusGoes = pages && Focus && WidgetOf(pages)->isAncestorOf(Focus);
    const QPointer<QWidget> alive(WidgetOf(paged));
    GuardEvent(paged, [&]() { SelectNextPage(paged, step > 0); });
    TTabSheet* now = alive && pages ? pages->ActivePage() : nullptr;
    if (!now || now == old || !focusGoes) return true;
    // A page without fields keeps the keys on the row of tabs, for the next page key.
    if (TWinControl* field = FirstField(now)) field->SetFocus();
    else if (auto* tabs = WidgetOf(pages)->findChild<QTabBar*>(); tabs && tabs->isVisible())
        tabs->setFocus(Qt::TabFocusReason);
    return true;
}

// Whether the focused control takes typed letters itself: a text box, a list, tree or grid (which
// goes to the entry with the letter), a combo box, a control of its own drawing. Elsewhere (a
// button, a check box, a tab) a letter is that of a button or label of the window.
bool TakesLetters(const QWidget* Focus)
{
    if (!Focus || IsTextBox(Focus) || dynamic_cast<const TClientWidget*>(Focus)) return true;
    for (const QWidget* w = Focus; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)) return true;
    return false;
}

// The control a label names: the next one after it in its parent that takes the keys.
QWidget* LabelledControl(const QLabel* Label)
{
    const QWidget* parent = Label->parentWidget();
    if (!parent) return nullptr;
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QLabel*>(Label)) + 1; i > 0 && i < siblings.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(siblings[i]);
        if (!w || w->isWindow() || !w->isVisible() || !w->isEnabled() || qobject_cast<QLabel*>(w)) continue;
        if (w->focusPolicy() & Qt::TabFocus) return w;
        for (QWidget* inner : w->findChildren<QWidget*>())
            if ((inner->focusPolicy() & Qt::TabFocus) && inner->isVisible() && inner->isEnabled()) return inner;
    }
    return nullptr;
}

struct TCarrier {
    QAbstractButton* Button;  // null for a label
    QWidget* Target;          // what gets the keys
};

// The buttons and labels of the window that show the letter, in the order of the window's
// controls.
std::vector<TCarrier> CarriersOf(QWidget* Window, const QString& Letter)
{
    std::vector<TCarrier> carriers;
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != Window) continue;
        auto* button = qobject_cast<QAbstractButton*>(w);
        auto* label = qobject_cast<QLabel*>(w);
        // A label's caption with its '&' is kept as its window title; its text shows without it.
        const QString caption = button ? button->text() : label ? label->windowTitle() : QString();
        const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
        if (mnemonic.isEmpty() || QString(QChar(mnemonic[0].key())).toUpper() != Letter) continue;
        QWidget* target = button ? w : LabelledControl(label);
        if (target) carriers.push_back({button, target});
    }
    return carriers;
}

// The letter of a button or label of the window: the one control with it is pressed (a label
// hands the keys to the control it names); where several have it, the keys move on to the next
// of them, round, and nothing is pressed. True when some control has the letter.
bool MnemonicKey(QWidget* Window, QWidget* Focus, const QString& Letter)
{
    const std::vector<TCarrier> carriers = CarriersOf(Window, Letter);
    if (carriers.empty()) return false;
    if (carriers.size() == 1) {
        const TCarrier c = carriers.front();
        if (c.Target->focusPolicy() & Qt::TabFocus) c.Target->setFocus(Qt::ShortcutFocusReason);
        if (c.Button) c.Button->click();
        return true;
    }
    size_t next = 0;
    for (size_t i = 0; i < carriers.size(); ++i)
        if (carriers[i].Target == Focus || carriers[i].Target->isAncestorOf(Focus)) next = (i + 1) % carriers.size();
    carriers[next].Target->setFocus(Qt::ShortcutFocusReason);
    return true;
}

// The letter Alt goes with, upper case; empty for any other key.
QString AltLetter(const QKeyEvent* Key)
{
    const Qt::KeyboardModifiers mods = Key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = Key->text();
    if (mods != Qt::AltModifier || text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace()) return QString();
    return text.toUpper();
}

// Whether a top item of the menu bar shows the letter.
bool MenuBarHasLetter(const TMainMenu* Menu, const QString& Letter)
{
    if (!Menu) return false;
    for (int i = 0; i < Menu->Items()->Count(); ++i) {
        const TMenuItem* item = Menu->Items()->Items(i);
        const QKeySequence mnemonic = QKeySequence::mnemonic(ToQ(item->Caption()));
        if (item->Visible() && !mnemonic.isEmpty() && QString(QChar(mnemonic[0].key())).toUpper() == Letter) return true;
    }
    return false;
}

// A printable key with Alt is a letter of the window's buttons and labels, never text: where no
// control has it, a text box does not type it either. A control of its own drawing still gets
// the key down. Without Alt, a letter is one of the buttons' and labels' where the focused control
// takes none. True when used.
bool LetterKey(QWidget* Focus, const QKeyEvent* Key)
{
    const Qt::KeyboardModifiers mods = Key->modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = Key->text();
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace()) return false;
    QWidget* window = Focus ? Focus->window() : nullptr;
    if (!window) return false;
    const bool form = FormOfWindow(window) != nullptr;
    if (mods & Qt::AltModifier) {
        if (form && MnemonicKey(window, Focus, text.toUpper())) return true;
        return form ? !dynamic_cast<const TClientWidget*>(Focus) : IsTextBox(Focus);
    }
    return form && !TakesLetters(Focus) && MnemonicKey(window, Focus, text.toUpper());
}

// An editor a list, tree or grid opens over one of its cells: Enter and Escape end the edit there
// and go no further, neither to the form's key preview nor to its default button.
bool EndsInPlaceEdit(const QWidget* Focus, const QKeyEvent* Key)
{
    if (Key->key() != Qt::Key_Return && Key->key() != Qt::Key_Enter && Key->key() != Qt::Key_Escape) return false;
    for (const QWidget* w = Focus; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->property("kv_inplace_edit").toBool()) return true;
        if (w != Focus && qobject_cast<const QAbstractItemView*>(w)) return true;
    }
    return false;
}

// A key belongs to the window it went down in. A window that takes a key as it goes down (a
// button's letter, Alt with it, Enter, Escape, Y on a message box) may be gone before the key
// comes up: its release and, while it is held, its repeats would reach the window that has the
// keys after it, whose handlers would take them for keys of its own (the editor's typing aids
// start their list on a key's release). The menu bar entered by Alt alone has the keys as a
// window of its own would: the Escape that leaves it comes up in the control it hands them back to.
class TKeyWindows {
public:
    // Notes where a key goes down; true for a release or a repeat of a key that went down in
    // another window (or in one that is gone).
    bool Foreign(const QWidget* W, const QKeyEvent* Key)
    {
        // The physical key: a release may come with other modifiers, and so another key code.
        const quint32 id = Key->nativeScanCode() ? Key->nativeScanCode() : static_cast<quint32>(Key->key()) | 0x80000000u;
        const QWidget* window = qobject_cast<const QMenuBar*>(W) ? W : W->window();
        auto it = std::find_if(FDown.begin(), FDown.end(), [id](const TDown& D) { return D.Key == id; });
        const bool release = Key->type() == QEvent::KeyRelease;
        if (!release && !Key->isAutoRepeat()) {
            if (it == FDown.end()) FDown.push_back({id, window});
            else it->Window = window;
            return false;
        }
        if (it == FDown.end()) return false;
        const bool foreign = it->Window != window;
        if (release && !Key->isAutoRepeat()) FDown.erase(it);
        return foreign;
    }

private:
    struct TDown {
        quint32 Key;
        QPointer<const QWidget> Window;
    };
    std::vector<TDown> FDown;  // the keys down now, a few at most
};

// Key preview: one filter on the application sees each key before the focused widget does.
class TKeyPreviewFilter : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const QEvent::Type type = Event->type();
        if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease) ||
            !Watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(Watched);
        auto* ke = static_cast<QKeyEvent*>(Event);
        if (FKeyWindows.Foreign(w, ke)) {
            // It goes nowhere, but the key is up.
            if (type == QEvent::KeyRelease) {
                winimpl::NoteInput(ke);
                winimpl::NoteKey(winimpl::VirtualKeyOf(ke), false, ke->isAutoRepeat());
            }
            Event->accept();
            return true;
        }
        if (type == QEvent::KeyRelease) return false;
        QWidget* window = w->window();
        const QVariant v = window ? window->property("kv_form_state") : QVariant();
        auto* state = static_cast<TFormState*>(v.value<void*>());
        // A window of the platform's own (a file dialog) does not type Alt with a letter either.
        if (!state) return type == QEvent::KeyPress && LetterKey(w, ke);
        if (type == QEvent::ShortcutOverride) {
            // The box that has the keys edits its own text with the editing keys.
            if (TextBoxTakesKey(w, ke)) {
                Event->accept();
                return true;
            }
            TMainMenu* menu = state->FForm->Menu();
            // Alt with a letter of the window's buttons and labels is theirs, all alike (a label
            // has no shortcut of its own), unless it opens a menu of the window's menu bar.
            if (const QString letter = AltLetter(ke); !letter.isEmpty() && !MenuBarHasLetter(menu, letter) &&
                                                      !CarriersOf(w->window(), letter).empty()) {
                Event->accept();
                return true;
            }
            if (!menu) return false;
            const WORD vk = static_cast<WORD>(winimpl::VirtualKeyOf(ke));
            const Qt::KeyboardModifiers mods = ke->modifiers();
            TShiftState shift = 0;
            if (mods & Qt::ShiftModifier) shift |= ssShift;
            if (mods & Qt::ControlModifier) shift |= ssCtrl;
            if (mods & Qt::AltModifier) shift |= ssAlt;
            const TShortCut key = ShortCut(vk, shift);
            // The window system is about to look the key up among the shortcuts: the menus that
            // hold it bring their items' states up to date first.
            GuardEvent(state->FForm, [&]() { menu->PrepareShortCut(key); });
            // A key of the form's menu goes to the menu, whatever the focused control would do
            // with it: the control is not allowed to claim it.
            if (vk != 0 && MenuHasKey(menu, key)) {
                Event->ignore();
                return true;
            }
            return false;
        }
        // The editor gets the key; where it lets the key travel on to the windows around it,
        // the key ends there.
        if (QWidget* focus = QApplication::focusWidget(); focus && EndsInPlaceEdit(focus, ke)) return w != focus;
        const bool formWidget = w == TControlAccess::Impl(state->FForm)->InputWidget();
        if (!state->FForm->KeyPreview()) return !formWidget && DialogKey(state->FForm, w, ke);
        // The form's own window forwards its keys to the form already; a key a control left
        // unhandled travels on to the form's window, but the form has seen it.
        if (w == TControlAccess::Impl(state->FForm)->InputWidget()) {
            const bool seen = ke == FLast && ke->timestamp() == FLastTime && ke->key() == FLastKey;
            FLast = nullptr;
            return seen;
        }
        FLast = ke;
        FLastTime = ke->timestamp();
        FLastKey = ke->key();
        WORD key = static_cast<WORD>(winimpl::VirtualKeyOf(ke));
        if (key == 0) return false;
        const TShiftState shift = KeyDataToShiftState(winimpl::KeyDataOf(ke, true));
        QPointer<QWidget> guard(w);
        GuardEvent(state->FForm, [&]() {
            if (state->FForm->OnKeyDown) state->FForm->OnKeyDown(state->FForm, key, shift);
        });
        if (key == 0 || !guard) return true;
        return DialogKey(state->FForm, w, ke);
    }

private:
    // What a window does with a key its focused control is about to get: Enter for the default
    // button, the page keys, the letters of buttons and labels.
    static bool DialogKey(TForm* Form, QWidget* W, QKeyEvent* Key)
    {
        const QPointer<QWidget> guard(W);
        if (DefaultButtonKey(W, Key)) return true;
        if (!guard) return true;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != W->window()) focus = W;
        return PageKey(Form, focus, Key) || LetterKey(focus, Key);
    }
    // Whether an enabled, visible item of Menu (through enabled, visible sub-menus) has the key.
    static bool MenuHasKey(TMainMenu* Menu, TShortCut Key)
    {
        std::vector<const TMenuItem*> items{Menu->Items()};
        while (!items.empty()) {
            const TMenuItem* item = items.back();
            items.pop_back();
            for (int i = 0; i < item->Count(); ++i) {
                const TMenuItem* sub = item->Items(i);
                if (!sub->Enabled() || !sub->Visible()) continue;
                if (sub->ShortCut() == Key) return true;
                if (sub->Count() > 0) items.push_back(sub);
            }
        }
        return false;
    }
    const QKeyEvent* FLast = nullptr;
    quint64 FLastTime = 0;
    int FLastKey = 0;
    TKeyWindows FKeyWindows;
};

void InstallKeyPreview()
{
    static TKeyPreviewFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance()) return;
    filter = new TKeyPreviewFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace

std::unique_ptr<TFormState> TFormState::Attach(TForm* Form)
{
    auto s = std::make_unique<TFormState>(Form);
    QWidget* w = TControlAccess::Impl(Form)->Widget;
    w->setProperty("kv_form_state", QVariant::fromValue(static_cast<void*>(s.get())));
    w->installEventFilter(s.get());
    InstallKeyPreview();
    return s;
}

TFormState::~TFormState()
{
    TControlAccess::Impl(FForm)->Widget->setProperty("kv_form_state", QVariant());
    if (MenuBar) {
        MenuBar->hide();
        MenuBar->setParent(nullptr);
    }
}

int TFormState::MenuHeight() const { return MenuBar ? MenuBar->sizeHint().height() : 0; }

bool TFormState::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != TControlAccess::Impl(FForm)->Widget) {
        // The window system's window: painting on an expose is done when the loop comes back.
        auto* window = qobject_cast<QWindow*>(Watched);
        if (window && Event->type() == QEvent::Expose && window->isExposed() && !ExposeWaiters.empty())
            QTimer::singleShot(0, this, [this]() { RunExposeWaiters(); });
        return false;
    }
    switch (Event->type()) {
    case QEvent::Paint:
        Drawn = true;
        return false;
    case QEvent::Close:
        // The window's close button: the form decides, as Close does.
        Event->ignore();
        if (!FClosing) GuardEvent(FForm, [this]() { FForm->Close(); });
        return true;
    case QEvent::Show: {
        // What the handlers change is placed once, after them; what they read is placed first.
        TForm* form = FForm;
        const QPointer<QObject> alive(this);
        form->DisableAlign();
        GuardEvent(form, [form]() {
            if (form->OnShow) form->OnShow(form);
        });
        if (alive) GuardEvent(form, [form]() { form->EnableAlign(); });
        // A place OnShow gives (one stored) goes into the work area before the window is mapped,
        // not once whatever the start asks first has been answered.
        if (alive) ClampToWorkArea();
        return false;
    }
    case QEvent::WindowActivate:
        GuardEvent(FForm, [this]() {
            if (FForm->OnActivate) FForm->OnActivate(FForm);
        });
        return false;
    case QEvent::WindowDeactivate:
        GuardEvent(FForm, [this]() {
            if (FForm->OnDeactivate) FForm->OnDeactivate(FForm);
        });
        return false;
    case QEvent::Resize:
        if (QWidget* bar = MenuBar) {
            QWidget* w = TControlAccess::Impl(FForm)->Widget;
            bar->setGeometry(0, 0, w->width(), bar->sizeHint().height());
        }
        return false;
    default:
        return false;
    }
}

namespace {
// The frame tests give every window once it shows; none: the window system's.
std::optional<QMargins> g_testFrame;
bool g_testFrameTold = false;
}  // namespace

void SetWindowManagerFrameForTesting(const std::optional<QMargins>& Frame, bool Told)
{
    g_testFrame = Frame;
    g_testFrameTold = Told;
}

namespace {

bool IsToolWindow(const TForm* Form)
{
    return Form->BorderStyle() == bsToolWindow || Form->BorderStyle() == bsSizeToolWin;
}

// A window the program shows for the user to work in: not a menu, tip or hidden window.
bool IsShownWindow(const QWidget* W)
{
    if (!W || !W->isWindow() || !W->isVisible()) return false;
    const Qt::WindowType type = W->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

QWidget* FormWindow(const TForm* Form) { return Form ? TControlAccess::Impl(Form)->Widget : nullptr; }

// The form a form belongs to: the nearest form up its owner chain, else the main form.
TForm* OwnerFormOf(const TForm* Form)
{
    for (TComponent* c = Form->Owner(); c; c = c->Owner())
        if (auto* f = dynamic_cast<TForm*>(c)) return f;
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main == Form ? nullptr : main;
}

// Whether a window of the program other than W stays above the others.
bool OtherWindowOnTop(const QWidget* W)
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != W && IsShownWindow(t) && (t->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
    return false;
}

// The window system keeps W above Owner and takes it along with Owner (a window of its own
// for W without one).
void SetTransientOwner(QWidget* W, QWidget* Owner)
{
    if (Owner == W) Owner = nullptr;
    if (Owner && !Owner->testAttribute(Qt::WA_WState_Created)) Owner->winId();
    if (!W->testAttribute(Qt::WA_WState_Created)) {
        if (!Owner) return;
        W->winId();
    }
    QWindow* window = W->windowHandle();
    QWindow* owner = Owner ? Owner->windowHandle() : nullptr;
    if (!window || window->transientParent() == owner) return;
    // A window hidden earlier may still name this one as its owner: that link goes, or the
    // two would own each other.
    for (QWindow* p = owner; p; p = p->transientParent())
        if (p->transientParent() == window) {
            p->setTransientParent(nullptr);
            break;
        }
    window->setTransientParent(owner);
}

// Asks the window system to put W above the program's other windows (a window system without
// stacking has nothing to do).
void RaiseWindow(QWidget* W)
{
    if (W && QGuiApplication::platformName() != QLatin1String("offscreen")) W->raise();
}

// The window whose closing is being asked about, while its form decides: a question it asks
// concerns it, whichever window is active (closing the main window asks the others in turn).
QPointer<QWidget> g_closeAsking;

// A window without a frame that the program shows for itself (the About box, a drop-down table)
// is a pop-up of its owner form: it stays above that form, and above the windows kept on top
// for as long as it shows.
bool IsPopupForm(const TForm* Form)
{
    return Form->BorderStyle() == bsNone && !Form->Splash() && Form->FormStyle() != fsStayOnTop;
}

// A dialog, a window that asks modally and a tool window carry a close box in their frame and no
// minimise or maximise box.
bool CloseBoxOnly(const TForm* Form)
{
    if (Form->BorderStyle() == bsNone || Form->Splash()) return false;
    return IsToolWindow(Form) || Form->BorderStyle() == bsDialog || Form->Modal();
}

constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The platform's own connection to the X display and the few calls of its library the layer
// makes itself, taken from the library the platform plug-in has loaded already; nullptr on any
// other window system.
struct TXcb {
    xcb_connection_t* C = nullptr;
    decltype(&xcb_intern_atom) Intern = nullptr;
    decltype(&xcb_intern_atom_reply) InternReply = nullptr;
    decltype(&xcb_change_property) Change = nullptr;
    decltype(&xcb_get_property) GetProperty = nullptr;
    decltype(&xcb_get_property_reply) GetPropertyReply = nullptr;
    decltype(&xcb_get_property_value) PropertyValue = nullptr;
    decltype(&xcb_get_property_value_length) PropertyLength = nullptr;
    decltype(&xcb_query_tree) QueryTree = nullptr;
    decltype(&xcb_query_tree_reply) QueryTreeReply = nullptr;
    decltype(&xcb_send_event) SendEvent = nullptr;
    decltype(&xcb_flush) Flush = nullptr;

    xcb_atom_t Atom(const char* Name) const
    {
        xcb_intern_atom_reply_t* r = InternReply(C, Intern(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // The 32-bit values of a property of Window, empty when it has none.
    std::vector<uint32_t> Values(xcb_window_t Window, xcb_atom_t Property, xcb_atom_t Type) const
    {
        std::vector<uint32_t> out;
        xcb_get_property_reply_t* r = GetPropertyReply(C, GetProperty(C, 0, Window, Property, Type, 0, 1024), nullptr);
        if (r && r->format == 32) {
            const auto* v = static_cast<const uint32_t*>(PropertyValue(r));
            out.assign(v, v + PropertyLength(r) / 4);
        }
        std::free(r);
        return out;
    }

    static const TXcb* Get()
    {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return nullptr;
        static const TXcb calls = [] {
            TXcb t;
            void* const lib = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
            if (!lib) return t;
            auto take = [lib](auto& Fn, const char* Name) { Fn = reinterpret_cast<std::remove_reference_t<decltype(Fn)>>(dlsym(lib, Name)); };
            take(t.Intern, "xcb_intern_atom");
            take(t.InternReply, "xcb_intern_atom_reply");
            take(t.Change, "xcb_change_property");
            take(t.GetProperty, "xcb_get_property");
            take(t.GetPropertyReply, "xcb_get_property_reply");
            take(t.PropertyValue, "xcb_get_property_value");
            take(t.PropertyLength, "xcb_get_property_value_length");
            take(t.QueryTree, "xcb_query_tree");
            take(t.QueryTreeReply, "xcb_query_tree_reply");
            take(t.SendEvent, "xcb_send_event");
            take(t.Flush, "xcb_flush");
            return t;
        }();
        if (!calls.Intern || !calls.InternReply || !calls.Change || !calls.GetProperty || !calls.GetPropertyReply ||
            !calls.PropertyValue || !calls.PropertyLength || !calls.QueryTree || !calls.QueryTreeReply ||
            !calls.SendEvent || !calls.Flush)
            return nullptr;
        static TXcb withConnection;
        withConnection = calls;
        withConnection.C = c;
        return &withConnection;
    }
};

// Window managers that read the frame hints take the close box alone from the flags. Some keep a
// minimise and a maximise box on every dialog and tool window whatever the hints say, and leave
// them out only for a window of the kind "tool bar" (a small window that belongs to its program's
// main window): such a window is given that kind before it is mapped.
void MarkCloseBoxOnly(QWidget* W)
{
    const TXcb* x = TXcb::Get();
    if (!x) return;
    static const xcb_atom_t kind = x->Atom("_NET_WM_WINDOW_TYPE");
    static const xcb_atom_t toolBar = x->Atom("_NET_WM_WINDOW_TYPE_TOOLBAR");
    if (kind == XCB_ATOM_NONE || toolBar == XCB_ATOM_NONE) return;
    x->Change(x->C, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(W->winId()), kind, XCB_ATOM_ATOM, 32, 1, &toolBar);
}

// The frame the window manager says it will give W, asked before W is mapped; null where it
// cannot tell. The program's first window has no other window to take its frame from, and was
// placed as if it had none: with a stored place at the top of the screen its title bar stayed
// above the screen for as long as the start kept it from being framed.
QMargins RequestedFrameMargins(QWidget* W)
{
    if (g_testFrame) return g_testFrameTold ? *g_testFrame : QMargins();
    const QVariant known = W->property("kv_requested_frame");
    if (known.isValid()) return known.value<QMargins>();
    const TXcb* x = TXcb::Get();
    if (!x) return QMargins();
    static const xcb_atom_t request = x->Atom("_NET_REQUEST_FRAME_EXTENTS");
    static const xcb_atom_t extents = x->Atom("_NET_FRAME_EXTENTS");
    const auto win = static_cast<xcb_window_t>(W->winId());
    xcb_query_tree_reply_t* tree = x->QueryTreeReply(x->C, x->QueryTree(x->C, win), nullptr);
    const xcb_window_t root = tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return QMargins();
    // Only a window manager that says it answers is asked: none would leave the wait to its end.
    const std::vector<uint32_t> supported = x->Values(root, x->Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end()) return QMargins();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = win;
    ev.type = request;
    x->SendEvent(x->C, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ev));
    x->Flush(x->C);
    // The answer is a property the window manager sets on the window; it comes within
    // milliseconds, and a window manager too busy to give it leaves the window placed as before.
    QMargins m;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const std::vector<uint32_t> v = x->Values(win, extents, XCB_ATOM_CARDINAL);
        if (v.size() == 4) {
            m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
            break;
        }
        if (clock.elapsed() > 200) break;
        usleep(2000);
    }
    W->setProperty("kv_requested_frame", QVariant::fromValue(m));
    return m;
}

Qt::WindowFlags FlagsOf(const TForm* Form)
{
    Qt::WindowFlags f = Qt::Window;
    if (Form->BorderStyle() == bsNone) f |= Qt::FramelessWindowHint;
    // Tool windows and dialogs are the kinds of window the window system keeps above the window
    // they belong to; a form asking modally is a dialog whatever its border.
    if (IsToolWindow(Form)) f |= Qt::Tool;
    else if (Form->BorderStyle() == bsDialog || Form->Modal()) f |= Qt::Dialog;
    if (CloseBoxOnly(Form)) f |= kCloseBoxOnly;
    // A window that asks modally is not kept above other programs' windows: the program's own
    // windows kept on top step down while it is up.
    if (Form->FormStyle() == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
    if (Form->Splash()) f |= Qt::X11BypassWindowManagerHint;
    return f;
}

// The frame the window system has put around the window; null before its first showing and
// for a window without one.
QMargins OwnFrameMargins(const QWidget* W)
{
    const QWindow* h = W->testAttribute(Qt::WA_WState_Created) ? W->windowHandle() : nullptr;
    if (h && g_testFrame) return h->isExposed() ? *g_testFrame : QMargins();
    return h ? h->frameMargins() : QMargins();
}

// The frame a window has or will get: its own once it has shown, else that of a window of the
// program that shows (they are all framed alike).
QMargins FrameMarginsOf(const QWidget* W)
{
    if (W->windowFlags() & Qt::FramelessWindowHint) return QMargins();
    QMargins m = OwnFrameMargins(W);
    if (!m.isNull()) return m;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != W && FormOfWindow(t) && IsShownWindow(t) && !(m = OwnFrameMargins(t)).isNull()) return m;
    return RequestedFrameMargins(const_cast<QWidget*>(W));
}

// The first field of a window in tab order, depth first: a control the Tab key reaches that is
// neither a push button nor a page's tab row.
TWinControl* FirstField(const TWinControl* Parent)
{
    std::vector<TWinControl*> children;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Parent->Controls(i)); c && c->Showing() && c->Enabled()) children.push_back(c);
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* c : children) {
        const bool field = !dynamic_cast<TButton*>(c) && !dynamic_cast<TPageControl*>(c) &&
                           (TControlAccess::Impl(c)->InputWidget()->focusPolicy() & Qt::TabFocus);
        if (field) return c;
        if (TWinControl* inner = FirstField(c)) return inner;
    }
    return nullptr;
}

}  // namespace

TForm* FormOfWindow(const QWidget* W)
{
    const QVariant v = W ? W->property("kv_form_state") : QVariant();
    auto* state = static_cast<TFormState*>(v.value<void*>());
    return state ? state->FForm : nullptr;
}

QWidget* ModalOwnerWindow(const QWidget* Self, TForm* SelfForm)
{
    auto usable = [Self](QWidget* W) { return W && W != Self && IsShownWindow(W); };
    // The window that asks is the one the user works in: a modal window over it, else the
    // active one.
    if (QWidget* w = QApplication::activeModalWidget(); usable(w)) return w;
    if (QWidget* w = g_closeAsking; usable(w)) return w;
    if (QWidget* w = QApplication::activeWindow(); usable(w)) return w->window();
    if (SelfForm)
        if (QWidget* w = FormWindow(OwnerFormOf(SelfForm)); usable(w)) return w;
    if (QWidget* w = FormWindow(Application ? Application->MainForm() : nullptr); usable(w)) return w;
    return nullptr;
}

void DrawWindowsComingUp()
{
    for (QWidget* t : QApplication::topLevelWidgets()) {
        TForm* form = IsShownWindow(t) ? FormOfWindow(t) : nullptr;
        if (!form || TFormState::Of(form)->Drawn) continue;
        // Parents come before their children: a child held only through its parent draws with it.
        if (!t->updatesEnabled()) t->setUpdatesEnabled(true);
        for (QWidget* c : t->findChildren<QWidget*>())
            if (!c->updatesEnabled()) c->setUpdatesEnabled(true);
    }
}

namespace {

// While a window asks modally, the program's other windows that stay on top step down among the
// ordinary windows, and come back on top once it has gone. A window manager keeps windows on top
// in the order they came up and may bring a program's tool windows forward as one of its
// windows comes up: a question asked while they show (one of the start) stayed behind them.
class TTopWindowsStepDown : public QObject {
public:
    explicit TTopWindowsStepDown(QWidget* Modal) : QObject(Modal)
    {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            QWindow* h = t != Modal && IsShownWindow(t) && t->windowModality() == Qt::NonModal ? t->windowHandle() : nullptr;
            if (!h || !(h->flags() & Qt::WindowStaysOnTopHint)) continue;
            Step(t, false);
            FDown.emplace_back(t);
        }
        Modal->installEventFilter(this);
    }
    ~TTopWindowsStepDown() override { Restore(); }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Hide) {
            Restore();
            deleteLater();  // a form asks modally again with a helper of its own
        }
        return false;
    }

private:
    static void Step(QWidget* W, bool Up)
    {
        // The window's own flags, not the widget's: the window stays mapped where it is, and the
        // widget still says what the form wants.
        QWindow* h = W->windowHandle();
        if (!h) return;
        h->setFlag(Qt::WindowStaysOnTopHint, Up);
        // New flags name the window's kind anew.
        if (TForm* form = FormOfWindow(W); form && CloseBoxOnly(form)) MarkCloseBoxOnly(W);
    }
    void Restore()
    {
        for (const QPointer<QWidget>& t : FDown)
            if (t && (t->windowFlags() & Qt::WindowStaysOnTopHint)) Step(t, true);
        FDown.clear();
    }
    std::vector<QPointer<QWidget>> FDown;
};

}  // namespace

void PrepareModalWindow(QWidget* W, TForm* SelfForm)
{
    DrawWindowsComingUp();
    QWidget* owner = ModalOwnerWindow(W, SelfForm);
    const bool above = OtherWindowOnTop(W);
    if (above) new TTopWindowsStepDown(W);
    if (SelfForm) {
        TFormState* state = TFormState::Of(SelfForm);
        state->AboveAll = above;
        state->ApplyFlags();
    } else {
        // A message box or a common dialog: a close box alone, as a dialog of ours.
        MarkCloseBoxOnly(W);
    }
    SetTransientOwner(W, owner);
    // The window it asks about comes above the program's others, and the question above it.
    RaiseWindow(owner);
}

void TFormState::ApplyFlags()
{
    QWidget* w = TControlAccess::Impl(FForm)->Widget;
    const Qt::WindowFlags f = FlagsOf(FForm);
    if (w->windowFlags() == f) return;
    const bool wasVisible = w->isVisible();
    // New flags give the window a new kind, not a new place: Qt moves it back to its old
    // position as a frame position, which for a window not yet framed is where its client area
    // was to go, and the window would come up a frame lower and to the right.
    const QRect place = w->geometry();
    w->setWindowFlags(f);
    w->setGeometry(place);
    if (wasVisible) {
        // Shown again at once: the new flags gave the window its kind anew.
        if (CloseBoxOnly(FForm)) MarkCloseBoxOnly(w);
        w->show();
    }
}

void TFormState::PlaceForShow()
{
    QWidget* w = TControlAccess::Impl(FForm)->Widget;
    if (FForm->Modal()) {
        PrepareModalWindow(w, FForm);
    } else {
        AboveAll = false;
        ApplyFlags();
        // A tool window, dialog or pop-up without a modal loop stays above the form it belongs to.
        const bool popup = IsPopupForm(FForm);
        const bool owned = IsToolWindow(FForm) || FForm->BorderStyle() == bsDialog || popup;
        SetTransientOwner(w, owned ? FormWindow(OwnerFormOf(FForm)) : nullptr);
        // Else it would open under them and they would cover part of it.
        if (popup && OtherWindowOnTop(w)) new TTopWindowsStepDown(w);
    }
    QRect area;
    if (FForm->Position() == poScreenCenter) {
        area = QRect(0, 0, Screen->Width(), Screen->Height());
    } else if (FForm->Position() == poOwnerFormCenter) {
        auto* owner = dynamic_cast<TForm*>(FForm->Owner());
        area = owner ? QRect(owner->Left(), owner->Top(), owner->Width(), owner->Height())
                     : QRect(0, 0, Screen->Width(), Screen->Height());
    }
    if (area.isValid())
        FForm->SetBounds(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2,
                         w->width(), w->height());
    ClampToWorkArea();
    if (CloseBoxOnly(FForm)) MarkCloseBoxOnly(w);
}

void TFormState::ClampToWorkArea()
{
    // A stored or designed place may lie off the screen (another screen's, a broken settings
    // file): the whole window, frame and title bar included, goes into the work area.
    const TRect work = Screen->WorkAreaRect();
    const TRect frame = Frame();
    const int frameW = frame.Width() - FForm->Width(), frameH = frame.Height() - FForm->Height();
    const int width = std::min(FForm->Width(), std::max(1, work.Width() - frameW));
    const int height = std::min(FForm->Height(), std::max(1, work.Height() - frameH));
    const int left = std::clamp(frame.Left, work.Left, work.Right - width - frameW);
    const int top = std::clamp(frame.Top, work.Top, work.Bottom - height - frameH);
    if (left == frame.Left && top == frame.Top && width == FForm->Width() && height == FForm->Height()) return;
    FForm->SetBounds(FForm->Left(), FForm->Top(), width, height);
    FForm->SetFramePos(left, top);
}

bool TFormState::FrameKnown() const
{
    // A window system without a window manager frames nothing.
    if (!g_testFrame && QGuiApplication::platformName() == QLatin1String("offscreen")) return true;
    const QWidget* w = TControlAccess::Impl(FForm)->Widget;
    return (w->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)) || !OwnFrameMargins(w).isNull();
}

// Left and Top place the client area, before the window system has framed the window and after:
// a place stored as the window closes brings it back to the same spot. Until it is framed, its
// frame is taken to be like the other windows'.
TRect TFormState::Frame() const
{
    const QWidget* w = TControlAccess::Impl(FForm)->Widget;
    const QMargins m = FrameMarginsOf(w);
    const int left = FForm->Left() - m.left();
    const int top = FForm->Top() - m.top();
    return Rect(left, top, left + m.left() + FForm->Width() + m.right(), top + m.top() + FForm->Height() + m.bottom());
}

void TForm::SetFramePos(int ALeft, int ATop)
{
    const TRect frame = FState->Frame();
    SetBounds(Left() + ALeft - frame.Left, Top() + ATop - frame.Top, Width(), Height());
}

TRect TForm::FrameRect() const { return FState->Frame(); }

void TFormState::FocusFirstField(QWidget* Before)
{
    if (!FForm->Modal() && FForm->BorderStyle() != bsDialog) return;
    // A control that OnShow chose while the window's controls were still hidden gets the keys
    // now that it shows; else the first field does, as the user will type there. A button
    // kept from the last showing (the OK that closed it) is no choice.
    QWidget* w = TControlAccess::Impl(FForm)->Widget;
    QWidget* chosen = w->focusWidget();
    const bool stale = chosen == Before && qobject_cast<QPushButton*>(chosen);
    if (chosen && chosen != w && chosen->isVisible() && chosen->isEnabled() && !stale) {
        chosen->setFocus(Qt::OtherFocusReason);
    } else if (TWinControl* first = FirstField(FForm)) {
        first->SetFocus();
        chosen = w->focusWidget();
    }
    // The field the window opens in holds its text selected, as an edit box entered from the
    // keyboard does, so that typing replaces a proposed text rather than adding to it.
    if (auto* edit = qobject_cast<QLineEdit*>(chosen)) edit->selectAll();
    else if (auto* box = qobject_cast<QComboBox*>(chosen); box && box->lineEdit()) box->lineEdit()->selectAll();
}

TForm* TForm::PopupParent() const
{
    const QWidget* w = Impl()->Widget;
    const QWindow* window = w->testAttribute(Qt::WA_WState_Created) ? w->windowHandle() : nullptr;
    const QWindow* owner = window ? window->transientParent() : nullptr;
    if (!owner) return nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == owner) return FormOfWindow(t);
    return nullptr;
}

TBorderIcons TForm::BorderIcons() const
{
    const Qt::WindowFlags f = Impl()->Widget->windowFlags();
    if (f & Qt::FramelessWindowHint) return 0;
    if (!(f & Qt::CustomizeWindowHint)) return biSystemMenu | biMinimize | biMaximize;
    TBorderIcons icons = 0;
    if (f & Qt::WindowCloseButtonHint) icons |= biSystemMenu;
    if (f & Qt::WindowMinimizeButtonHint) icons |= biMinimize;
    if (f & Qt::WindowMaximizeButtonHint) icons |= biMaximize;
    return icons;
}

bool TForm::AboveAll() const
{
    return (Impl()->Widget->windowFlags() & Qt::WindowStaysOnTopHint) || (FModal && FState->AboveAll);
}

TForm* ModalOwnerForm() { return FormOfWindow(ModalOwnerWindow(nullptr, nullptr)); }

namespace {

// Set while the ending program closes its other windows: they close without asking again.
bool g_endAgreed = false;

// The program's forms that show now, other than Except, in the order of their windows.
std::vector<QPointer<QWidget>> OtherShownForms(const TForm* Except)
{
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (IsShownWindow(t) && FormOfWindow(t) && FormOfWindow(t) != Except) shown.emplace_back(t);
    return shown;
}

// Closing the main window ends the program, so every other window that is open is asked first:
// one that keeps unsaved work may refuse, and then the whole program stays as it was.
bool OtherFormsMayClose(const TForm* Main)
{
    for (const QPointer<QWidget>& t : OtherShownForms(Main)) {
        // A question asked by one window may have closed another.
        TForm* form = t && IsShownWindow(t) ? FormOfWindow(t) : nullptr;
        if (form && !form->Modal() && !form->CloseQuery()) return false;
    }
    return true;
}

// The end is agreed: every other window closes as its own close would close it (each keeps its
// own settings), without a second question, and none stays on the screen whatever its handler
// chose. One that fails to close properly still goes.
void CloseOtherForms(const TForm* Main)
{
    g_endAgreed = true;
    struct Reset {
        ~Reset() { g_endAgreed = false; }
    } reset;
    for (const QPointer<QWidget>& t : OtherShownForms(Main)) {
        TForm* form = t && IsShownWindow(t) ? FormOfWindow(t) : nullptr;
        if (!form) continue;
        GuardEvent(form, [form] { form->Close(); });
        if (t && t->isVisible()) t->hide();
    }
}

}  // namespace

bool TForm::CloseQuery()
{
    bool can = true;
    if (!OnCloseQuery) return can;
    QWidget* w = Impl()->Widget;
    const TValueRestore<QPointer<QWidget>> asking(g_closeAsking, IsShownWindow(w) ? QPointer<QWidget>(w) : g_closeAsking);
    OnCloseQuery(this, can);
    return can;
}

void TForm::Close()
{
    // A modal window closes by its result; ShowModal asks and hides.
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (FState->FClosing) return;
    FState->FClosing = true;
    struct Reset {
        TFormState* S;
        ~Reset() { S->FClosing = false; }
    } reset{FState.get()};
    const bool ends = Application && Application->MainForm() == this;
    if (ends && !OtherFormsMayClose(this)) return;
    if (!(g_endAgreed && !ends) && !CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (ends) {
        // Whatever else is open, the program ends with its main window: the others close, and
        // the message loop ends.
        CloseOtherForms(this);
        SetVisible(false);
        Application->Terminate();
        return;
    }
    if (action == caMinimize) {
        SetWindowState(wsMinimized);
        return;
    }
    SetVisible(false);
    if (action == caFree) {
        // Deleted from the event loop, after the handler that closed it has returned; a form
        // its owner deletes first takes the pending deletion with its window.
        QMetaObject::invokeMethod(
            Impl()->Widget, [this]() { delete this; }, Qt::QueuedConnection);
    }
}

void TForm::BringToFront()
{
    QWidget* w = Impl()->Widget;
    if (w->windowState() & Qt::WindowMinimized) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    Show();
}

bool TForm::Active() const { return Impl()->Widget->isActiveWindow(); }

bool TForm::Exposed() const
{
    const QWindow* handle = Impl()->Widget->windowHandle();
    return handle && handle->isExposed();
}

bool TForm::WaitExposed(int TimeoutMs)
{
    QPointer<QWidget> w = Impl()->Widget;
    auto exposed = [&w]() { return w && w->windowHandle() && w->windowHandle()->isExposed(); };
    QElapsedTimer clock;
    clock.start();
    // Wakes the wait below when nothing else comes (again, should it come a little early).
    QTimer deadline;
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(std::max(TimeoutMs, 1));
    while (w && w->isVisible() && !exposed() && clock.elapsed() < TimeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return exposed();
}

void TForm::AfterExposed(std::function<void()> Action)
{
    FState->ExposeWaiters.push_back(std::move(Action));
    QWidget* w = Impl()->Widget;
    if (!w->windowHandle()) w->winId();  // creates the window system's window
    if (!FState->WatchingExpose) {
        FState->WatchingExpose = true;
        w->windowHandle()->installEventFilter(FState.get());
    }
    if (Exposed()) QTimer::singleShot(0, FState.get(), [s = FState.get()]() { s->RunExposeWaiters(); });
}

void TForm::AfterShowRequested(std::function<void()> Action)
{
    FState->ShowWaiters.push_back(std::move(Action));
    QTimer::singleShot(0, FState.get(), [s = FState.get()]() { s->RunShowWaiters(); });
}

bool TFormState::RunWaiters(std::vector<std::function<void()>>& Waiters)
{
    // An action may ask to wait again itself, or end the form: take the list first.
    std::vector<std::function<void()>> waiting;
    waiting.swap(Waiters);
    TForm* form = FForm;
    QPointer<QObject> alive(this);
    for (std::function<void()>& action : waiting) {
        if (!alive) return false;
        GuardEvent(form, action);
    }
    return alive;
}

void TFormState::RunShowWaiters()
{
    if (ShowWaiters.empty()) return;
    TForm* form = FForm;
    // Placed once, after them, as the changes of OnShow are.
    form->DisableAlign();
    if (RunWaiters(ShowWaiters)) GuardEvent(form, [form]() { form->EnableAlign(); });
}

void TFormState::RunExposeWaiters() { RunWaiters(ExposeWaiters); }

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates s = Impl()->Widget->windowState();
    return s & Qt::WindowMinimized ? wsMinimized : s & Qt::WindowMaximized ? wsMaximized : wsNormal;
}

void TForm::SetWindowState(TWindowState Value)
{
    QWidget* w = Impl()->Widget;
    Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (Value == wsMaximized) s |= Qt::WindowMaximized;
    if (Value == wsMinimized) s |= Qt::WindowMinimized;
    w->setWindowState(s);
}

void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    FBorderStyle = Value;
    FState->ApplyFlags();
}

void TForm::SetFormStyle(TFormStyle Value)
{
    FFormStyle = Value;
    FState->ApplyFlags();
}

void TForm::SetSplash(bool Value)
{
    FSplash = Value;
    FState->ApplyFlags();
}

void TForm::SetMenu(TMainMenu* Value)
{
    if (QWidget* old = FState->MenuBar) {
        old->hide();
        old->setParent(nullptr);
    }
    FMenu = Value;
    FState->MenuBar = MenuBarWidget(Value);
    QWidget* w = Impl()->Widget;
    if (QWidget* bar = FState->MenuBar) {
        bar->setParent(w);
        bar->setGeometry(0, 0, w->width(), bar->sizeHint().height());
        bar->show();
    }
    Realign();
}

void TForm::SetMinSize(int AWidth, int AHeight) { Impl()->Widget->setMinimumSize(AWidth, AHeight); }

TRect TForm::ClientRect() const
{
    const int menu = FState ? FState->MenuHeight() : 0;
    return Rect(0, menu, Width(), Height());
}

// Qt side of the control classes, for the platform layer's own .cpp files only.
#pragma once

#include <QCursor>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

#include "vcl/Controls.h"

class QEvent;
class QKeyEvent;

// The Qt widgets of one control. Widget is the control's own widget (owned, deleted with the
// control); InputWidget gets keyboard, mouse, focus and drops; children go into Container.
struct TControlImpl {
    TControlImpl() = default;
    explicit TControlImpl(QWidget* W) : Widget(W) {}
    virtual ~TControlImpl();
    TControlImpl(const TControlImpl&) = delete;
    TControlImpl& operator=(const TControlImpl&) = delete;

    virtual QWidget* InputWidget() const { return Widget; }
    virtual QWidget* Container() const { return Widget; }
    // Input that the control's handlers leave to DefaultHandler goes on to the widget's own
    // handling (a Qt editing widget); a self-painting control has none.
    virtual bool NativeInput() const { return true; }
    // The control's geometry changed: place the inner widgets.
    virtual void Layout() {}

    QWidget* Widget = nullptr;
    TControl* Control = nullptr;
    std::unique_ptr<QObject> Filter;
    bool TopLevel = false;  // a form: a window of its own, shown without a parent
    QSize NotifiedSize{-1, -1};
    bool DefaultReached = false;        // set by DefaultHandler: native handling may follow
    bool FocusByActivation = false;     // the focus change comes from window (de)activation
    // A form, panel or bar: a click on it, or on a child that takes no focus (a menu bar, a
    // tool button), leaves the keys with the control that has them, as on the system.
    bool ClickKeepsFocus = false;
    std::deque<TMessage> CharQueue;     // WM_CHAR messages of the input being handled
    AnsiString ImeResult;               // the input method's result while it is handled
    QRect CompositionRect;
    QString Preedit;
};

// Reaches the protected and private members the Qt event forwarding needs.
struct TControlAccess {
    static TControlImpl* Impl(const TControl* C) { return C->FImpl.get(); }
    static void NotifySize(TWinControl* C);
    static void ShowEvent(TWinControl* C);
    static void DragEnter(TWinControl* C, const TDropData& D, int K, TPoint P, int& E) { C->OleDragEnter(D, K, P, E); }
    static void DragOver(TWinControl* C, const TDropData& D, int K, TPoint P, int& E) { C->OleDragOver(D, K, P, E); }
    static void DragLeave(TWinControl* C) { C->OleDragLeave(); }
    static void Drop(TWinControl* C, const TDropData& D, int K, TPoint P, int& E) { C->OleDrop(D, K, P, E); }
};

// Forwards a control's Qt events as window messages.
class TEventForwarder : public QObject {
public:
    explicit TEventForwarder(TWinControl* Control) : FControl(Control) {}
    // The event boundary of input: an exception from a handler is handled here (HandleEventException).
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool Forward(QObject* Watched, QEvent* Event);
    bool Key(QKeyEvent* E, bool Down);
    TWinControl* FControl;
};

class TCustomControlImpl;

// The client area of a custom control: shows the retained picture, the caret and the text the
// input method is composing.
class TClientWidget : public QWidget {
public:
    explicit TClientWidget(TCustomControlImpl* Owner) : FOwner(Owner) {}
    TCustomControlImpl* OwnerImpl() const { return FOwner; }
    QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    TCustomControlImpl* FOwner;
};

// The window of a custom control: border, scroll bars and the client area.
class TFrameWidget : public QWidget {
public:
    explicit TFrameWidget(TCustomControlImpl* Owner) : FOwner(Owner) {}

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    TCustomControlImpl* FOwner;
};

class TCustomControlImpl : public TControlImpl {
public:
    TCustomControlImpl();
    QWidget* InputWidget() const override { return Client; }
    QWidget* Container() const override { return Client; }
    bool NativeInput() const override { return false; }
    void Layout() override;
    // Paints the invalid part of Region into the retained picture.
    void PaintPending(const QRegion& Region);
    // Shows the retained picture, the caret and the composition (the client widget's paint).
    void Show(const QRegion& Region);
    QScrollBar* Bar(int Which) const { return Which == SB_VERT ? VBar : HBar; }
    void ScrollAction(int Which, int Action);
    void ScrollReleased(int Which);
    TCustomControl* Owner() const { return static_cast<TCustomControl*>(Control); }

    TClientWidget* Client = nullptr;
    QScrollBar* VBar = nullptr;
    QScrollBar* HBar = nullptr;
    int Border = 0;  // pixels on each side
    bool VBarOn = false;
    bool HBarOn = false;
    UINT ClassStyle = 0;
    // The retained picture of the client area, made to the current size when it is used:
    // resizing a control that is not drawn yet (a window being built) allocates nothing.
    QImage& Picture();
    QRect PictureRect() const { return QRect(QPoint(0, 0), PictureSize); }
    QRegion Pending;  // to be painted
    QRegion Erase;    // to be filled with Color before painting
    std::unique_ptr<TCanvas> Canvas;

private:
    QImage Retained{0, 0, QImage::Format_RGB32};  // the picture as last made; Picture() brings it up to date
    QSize PictureSize{0, 0};  // the size the picture has now
    QRect Kept;               // the part of Retained that still holds the picture's pixels
};

QWidget* WidgetOf(const TControl* Control);
// The data of the drag that TWinControl::DoDragDrop runs; null when none runs.
const QMimeData* CurrentDragData();
// DROPEFFECT_* flags and the platform's drop actions, one for the other.
int DropEffectsOf(Qt::DropActions Actions);
Qt::DropActions DropActionsOf(int Effects);
// Answers WM_GETTEXT with Text: as much as the caller's buffer holds, closed by a NUL.
void AnswerGetText(TMessage& Message, const AnsiString& Text);
// Answers WM_SETTEXT, WM_GETTEXTLENGTH and WM_GETTEXT from a widget's own text, read by Get and
// written by Set (code page 932 on the program's side); false for any other message.
bool AnswerTextMessage(TMessage& Message, const std::function<AnsiString()>& Get,
                       const std::function<void(const AnsiString&)>& Set);
// The Qt cursor of a cursor id: a standard shape or one of the screen's registered cursors.
QCursor QtCursor(TCursor Cursor);
// The widget that shows a window's client area; null for an unknown window.
QWidget* ClientWidgetOf(HWND Handle);

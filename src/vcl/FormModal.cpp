// Modal windows: a local event loop over a window that blocks the others, or the tests' handler.
#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"

std::function<int(TForm*)> ShowModalHandler;

void TForm::SetModalResult(int Value)
{
    FModalResult = Value;
    if (Value != mrNone && FEndModal) FEndModal();
}

int TForm::ShowModal()
{
    FModalResult = mrNone;
    FModal = true;
    QWidget* w = TControlAccess::Impl(this)->Widget;
    w->setWindowModality(Qt::ApplicationModal);
    struct Reset {
        TForm* F;
        QWidget* W;
        ~Reset()
        {
            F->FModal = false;
            F->FEndModal = nullptr;
            W->setWindowModality(Qt::NonModal);
        }
    } reset{this, w};
    // The window that was active gets the keyboard back when this one goes, also where no window
    // manager hands it back.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    if (Application) Application->ModalStarted();
    Show();
    if (ShowModalHandler) {
        const int answer = ShowModalHandler(this);
        if (FModalResult == mrNone) FModalResult = answer == mrNone ? mrCancel : answer;
    } else {
        QEventLoop loop;
        for (;;) {
            FEndModal = [&loop] { loop.quit(); };
            if (FModalResult == mrNone) loop.exec();
            FEndModal = nullptr;
            if (FModalResult == mrNone) FModalResult = mrCancel;  // the loop ended otherwise
            // An ending program takes its modal windows with it.
            if ((Application && Application->Terminated()) || CloseQuery()) break;
            FModalResult = mrNone;
        }
    }
    TCloseAction action = caHide;
    if (OnClose) GuardEvent(this, [&] { OnClose(this, action); });
    SetVisible(false);
    if (previous && previous != w && previous->isVisible()) previous->activateWindow();
    return FModalResult;
}

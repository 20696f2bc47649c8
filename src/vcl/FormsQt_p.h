// Qt side of forms: the window events that a form turns into its own, for the platform layer's .cpp files only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "vcl/Forms.h"

// Watches a form's window: close requests, showing, activation, and the keys its controls get
// while it previews them.
struct TFormState : public QObject {
    explicit TFormState(TForm* Form) : FForm(Form) {}
    ~TFormState() override;
    static std::unique_ptr<TFormState> Attach(TForm* Form);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // Applies the form's Position before it shows.
    void PlaceForShow();
    int MenuHeight() const;

    TForm* FForm;
    bool FClosing = false;
    // The menu bar shown in the window: taken out again before the window goes, since it
    // belongs to its menu.
    QPointer<QWidget> MenuBar;
};

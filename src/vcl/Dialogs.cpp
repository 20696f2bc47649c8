// Common dialogs over Qt's file dialog.
#include "vcl/Dialogs.h"

#include <QFileDialog>

#include "vcl/Forms.h"
#include "win/qtstr.h"

std::function<bool(const AnsiString&, const AnsiString&, AnsiString&)> SelectDirectoryHandler;

bool SelectDirectory(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory)
{
    if (SelectDirectoryHandler) return SelectDirectoryHandler(Caption, Initial, Directory);
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, ToQ(Caption), ToQ(Initial),
                                                             QFileDialog::ShowDirsOnly);
    Directory = FromQ(chosen);
    return !chosen.isEmpty();
}

std::function<bool(TOpenDialog*)> OpenDialogHandler;

bool TOpenDialog::Execute()
{
    if (OpenDialogHandler) return OpenDialogHandler(this);
    // "desc|mask;mask|desc|mask" becomes Qt's "desc (mask mask);;desc (mask)".
    const QStringList parts = ToQ(FFilter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    const QString chosen = QFileDialog::getOpenFileName(nullptr, ToQ(FTitle), ToQ(FInitialDir), filters.join(";;"));
    if (chosen.isEmpty()) return false;
    FFileName = FromQ(chosen);
    return true;
}

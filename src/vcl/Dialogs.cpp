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

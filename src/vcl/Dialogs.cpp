// Common dialogs over Qt's file dialog.
#include "vcl/Dialogs.h"

#include <QFileDialog>
#include <QStringList>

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

std::function<bool(TSaveDialog*)> SaveDialogHandler;

bool TSaveDialog::Execute()
{
    if (SaveDialogHandler) return SaveDialogHandler(this);
    // "a|b|c|d" holds the pairs (a, b) and (c, d); Qt wants "a (b);;c (d)".
    QStringList filters;
    const QStringList parts = ToQ(Filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
    }
    QString start = ToQ(FileName);
    if (!start.startsWith(QLatin1Char('/')) && !InitialDir.empty()) start = ToQ(InitialDir) + QLatin1Char('/') + start;
    QFileDialog dialog(nullptr, ToQ(Title), start, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks itself before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(ToQ(DefaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = FromQ(dialog.selectedFiles().first());
    return true;
}

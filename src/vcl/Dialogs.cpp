// Common dialogs over Qt's file and colour dialogs, each belonging to the window that asks.
#include "vcl/Dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include "vcl/Forms.h"
#include "vcl/FormsQt_p.h"
#include "win/qtstr.h"

namespace {

// The file dialog names kinds of entries that the platform's Japanese catalogue leaves in English.
class TFileKindNames : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* Context, const char* Source, const char*, int) const override
    {
        if (qstrcmp(Context, "QAbstractFileIconProvider") != 0) return QString();
        if (qstrcmp(Source, "Folder") == 0) return QString::fromUtf16(u"フォルダ");
        if (qstrcmp(Source, "Drive") == 0) return QString::fromUtf16(u"ドライブ");
        if (qstrcmp(Source, "Alias") == 0 || qstrcmp(Source, "Shortcut") == 0) return QString::fromUtf16(u"ショートカット");
        if (qstrcmp(Source, "Unknown") == 0) return QString::fromUtf16(u"不明");
        return QString();
    }
};

// The kinds of files take their Japanese names from the system's type catalogue, which follows
// the default locale, in the file dialogs as in the program's own type names.
TFileKindNames* g_kindNames = nullptr;
const bool g_registered = TApplication::RegisterUnit(
    [] {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        if (!g_kindNames) {
            g_kindNames = new TFileKindNames;
            QCoreApplication::installTranslator(g_kindNames);
        }
    },
    [] {
        if (!g_kindNames) return;
        if (QCoreApplication::instance()) QCoreApplication::removeTranslator(g_kindNames);
        delete g_kindNames;
        g_kindNames = nullptr;
    });

}  // namespace

std::function<bool(const AnsiString&, const AnsiString&, AnsiString&)> SelectDirectoryHandler;

bool SelectDirectory(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory)
{
    if (SelectDirectoryHandler) return SelectDirectoryHandler(Caption, Initial, Directory);
    QFileDialog dialog(nullptr, ToQ(Caption), ToQ(Initial));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    PrepareModalWindow(&dialog);
    const QString chosen =
        dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
    Directory = FromQName(chosen);
    return !chosen.isEmpty();
}

namespace {

// "a|b|c|d" holds the pairs (a, b) and (c, d); Qt wants "a (b);;c (d)", masks apart by blanks.
QString QtFilters(const AnsiString& Filter)
{
    QStringList filters;
    const QStringList parts = ToQ(Filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace

std::function<bool(TOpenDialog*)> OpenDialogHandler;

bool TOpenDialog::Execute()
{
    if (OpenDialogHandler) return OpenDialogHandler(this);
    const QString filters = QtFilters(FFilter);
    const QString selected = filters.split(QStringLiteral(";;")).value(FFilterIndex - 1);
    QFileDialog dialog(nullptr, ToQ(FTitle), ToQ(FInitialDir), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!selected.isEmpty()) dialog.selectNameFilter(selected);
    PrepareModalWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FFileName = FromQName(dialog.selectedFiles().first());
    return true;
}

std::function<bool(TSaveDialog*)> SaveDialogHandler;

bool TSaveDialog::Execute()
{
    if (SaveDialogHandler) return SaveDialogHandler(this);
    QString start = ToQ(FileName);
    if (!start.startsWith(QLatin1Char('/')) && !InitialDir.empty()) start = ToQ(InitialDir) + QLatin1Char('/') + start;
    QFileDialog dialog(nullptr, ToQ(Title), start, QtFilters(Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks itself before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(ToQ(DefaultExt));
    PrepareModalWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = FromQName(dialog.selectedFiles().first());
    return true;
}

std::function<bool(TColorDialog*)> ColorDialogHandler;

bool TColorDialog::Execute()
{
    if (ColorDialogHandler) return ColorDialogHandler(this);
    const QColor start(FColor & 0xFF, (FColor >> 8) & 0xFF, (FColor >> 16) & 0xFF);
    QColorDialog dialog(start);
    PrepareModalWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    FColor = static_cast<TColor>(chosen.red() | chosen.green() << 8 | chosen.blue() << 16);
    return true;
}

// Common dialogs over Qt's file and colour dialogs, each belonging to the window that asks.
#include "vcl/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QWindow>

#include <memory>

#include "vcl/Forms.h"
#include "vcl/ControlsQt_p.h"
#include "vcl/FormsQt_p.h"
#include "win/qtstr.h"

namespace {

// The file dialog names kinds of entries that the platform's Japanese catalogue leaves in English.
class TFileKindNames : public QTranslator {
public:
    using QTranslator::QTranslator;
    // The translator loads no catalogue and answers only through translate; reporting itself as
    // non-empty lets Qt treat it as one that holds translations.
    bool isEmpty() const override { return false; }
    QString translate(const char* Context, const char* Source, const char*, int) const override
    {
        // Only the file icon provider's kind names are answered; an empty QString leaves every
        // other text to the other translators or the source text.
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
// The first action, run at startup, sets the program's default locale and installs the translator
// at most once, guarded by the null check; the second, run at teardown, undoes this.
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
        // Removing is only possible while the application object exists; the translator is deleted
        // either way.
        if (QCoreApplication::instance()) QCoreApplication::removeTranslator(g_kindNames);
        delete g_kindNames;
        g_kindNames = nullptr;
    });

}  // namespace

namespace {

// Qt's file model writes sizes and dates in the machine's locale, whatever the program's; the
// dialogs' lists show them in the program's own, Japanese, as the rest of the dialog speaks.
class TLocalFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text of the size and date columns is rewritten; every other role and column
    // passes through unchanged.
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (Role != Qt::DisplayRole || !files || (Index.column() != kSize && Index.column() != kDate))
            return QIdentityProxyModel::data(Index, Role);
        const QModelIndex source = mapToSource(Index);
        // A default-constructed QLocale is the default set at startup, Japanese in Japan.
        const QLocale locale;
        if (Index.column() == kDate) return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        // Folders show an empty size cell.
        if (files->isDir(source)) return QString();
        // Sizes get two decimals in the traditional format, with units in steps of 1024.
        return locale.formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
    }

private:
    // The file model puts the name in column 0, the size in 1, the type in 2 and the date in 3.
    static constexpr int kSize = 1, kDate = 3;  // the file model's columns
};

// Qt's own file dialog (the platform's would follow the machine's language), its sizes and dates
// in the program's locale, and every column of its list as wide as what it shows.
void PrepareFileDialog(QFileDialog& Dialog)
{
    // The option is set before the proxy model and the list lookup, because those act on Qt's own
    // widgets.
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setProxyModel(new TLocalFileColumns(&Dialog));
    // "treeView" is the object name of the detail list; if no such child is found, the column
    // widths stay as Qt sets them.
    if (auto* list = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
}

}  // namespace

std::function<bool(const AnsiString&, const AnsiString&, AnsiString&)> SelectDirectoryHandler;

bool SelectDirectory(const AnsiString& Caption, const AnsiString& Initial, AnsiString& Directory)
{
    // An installed handler answers in place of the dialog, so no window is built.
    if (SelectDirectoryHandler) return SelectDirectoryHandler(Caption, Initial, Directory);
    QFileDialog dialog(nullptr, ToQ(Caption), ToQ(Initial));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    PrepareFileDialog(dialog);
    PrepareModalWindow(&dialog);
    // Cancelling or an empty selection gives an empty string, so Directory is emptied and the
    // result is false.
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
    // The loop steps through the parts two at a time and drops a trailing description without
    // masks: "HTML|*.htm;*.html|All|*.*" becomes "HTML (*.htm *.html);;All (*.*)".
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
    // FilterIndex counts from 1; an index out of range gives an empty string from value(), and
    // then Qt's own first filter stays selected.
    const QString selected = filters.split(QStringLiteral(";;")).value(FFilterIndex - 1);
    QFileDialog dialog(nullptr, ToQ(FTitle), ToQ(FInitialDir), filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!selected.isEmpty()) dialog.selectNameFilter(selected);
    PrepareFileDialog(dialog);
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
    // A relative proposed name is joined to InitialDir; a name that starts with '/' is kept as it
    // is.
    if (!start.startsWith(QLatin1Char('/')) && !InitialDir.empty()) start = ToQ(InitialDir) + QLatin1Char('/') + start;
    QFileDialog dialog(nullptr, ToQ(Title), start, QtFilters(Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks itself before it replaces a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt appends the suffix only when the chosen name has none.
    if (!DefaultExt.empty()) dialog.setDefaultSuffix(ToQ(DefaultExt));
    PrepareFileDialog(dialog);
    PrepareModalWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = FromQName(dialog.selectedFiles().first());
    return true;
}

std::function<bool(TColorDialog*)> ColorDialogHandler;

bool TColorDialog::Execute()
{
    if (ColorDialogHandler) return ColorDialogHandler(this);
    // TColor holds 0x00BBGGRR, so red is the low byte: 0x0000FF opens as red 255, green 0, blue 0.
    const QColor start(FColor & 0xFF, (FColor >> 8) & 0xFF, (FColor >> 16) & 0xFF);
    QColorDialog dialog(start);
    PrepareModalWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return false;
    // The chosen colour is packed back into the same layout, blue in bits 16 to 23.
    FColor = static_cast<TColor>(chosen.red() | chosen.green() << 8 | chosen.blue() << 16);
    return true;
}

namespace {

// Only Qt's file and colour dialogs count; any other modal widget, or none, gives null.
QDialog* ShownPlatformDialog()
{
    QWidget* w = QApplication::activeModalWidget();
    return qobject_cast<QFileDialog*>(w) || qobject_cast<QColorDialog*>(w) ? static_cast<QDialog*>(w) : nullptr;
}

}  // namespace

void WhenPlatformDialogShows(std::function<void()> Action, int TimeoutMs)
{
    // The timer belongs to the application object, so it outlives the caller's scope and fires
    // from inside the dialog's modal loop every 10 ms.
    auto* poll = new QTimer(QCoreApplication::instance());
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, TimeoutMs, Action = std::move(Action)]() {
        *waited += poll->interval();
        // Polling goes on until a dialog shows or the time runs out; at the timeout, Action runs
        // only if a dialog shows by then.
        if (!ShownPlatformDialog() && *waited < TimeoutMs) return;
        poll->stop();
        // The timer is deleted later because this code runs inside its own timeout signal.
        poll->deleteLater();
        if (ShownPlatformDialog()) Action();
    });
    poll->start(10);
}

bool ShownFileList(TShownFileList& List)
{
    // The list is cleared first, so a false result leaves it empty.
    List = TShownFileList();
    auto* dialog = qobject_cast<QFileDialog*>(ShownPlatformDialog());
    auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
    if (!view || !view->model()) return false;
    const QAbstractItemModel* model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int c = 0; c < model->columnCount(root); ++c) {
        if (view->isColumnHidden(c)) continue;
        List.Headings.push_back(FromQ(model->headerData(c, Qt::Horizontal).toString()));
        // A column fits when its section is at least as wide as the width its contents ask for.
        List.ColumnsFit.push_back(view->header()->sectionSize(c) >= static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c));
    }
    for (int r = 0; r < model->rowCount(root); ++r) {
        std::vector<AnsiString> row;
        for (int c = 0; c < model->columnCount(root); ++c)
            if (!view->isColumnHidden(c)) row.push_back(FromQ(model->index(r, c, root).data().toString()));
        List.Rows.push_back(row);
    }
    return true;
}

void CancelPlatformDialog()
{
    // Rejecting closes the dialog as Cancel does; nothing happens when no platform dialog shows.
    if (QDialog* dialog = ShownPlatformDialog()) dialog->reject();
}

std::string WindowSystemTitleUtf8(const TForm* Form)
{
    const QWidget* w = WidgetOf(Form);
    // The title of the native window is preferred once that window exists.
    const QString title = w->windowHandle() ? w->windowHandle()->title() : w->windowTitle();
    // An empty title falls back to the application name, which is what the window system would
    // show.
    return (title.isEmpty() ? QCoreApplication::applicationName() : title).toStdString();
}

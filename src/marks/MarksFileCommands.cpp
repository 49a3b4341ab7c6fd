/*
 * Takes marks out to a file, merges a file's marks into the database and puts a backup in the
 * place of the current marks. Each command runs in two halves, because its dialog is opened with
 * open(), which returns at once: the first half builds the dialog, the second hangs on the
 * dialog's signal and does the work. Edits still pending in the browser are stored before marks
 * are exported, merged or replaced, and a failed store ends the command. After an import or an
 * attempted restore the browser's list is read again before the outcome is told.
 */
#include "MarksFileCommands.h"

#include "ClientsDM.h"
#include "MarksBackups.h"
#include "MarksFile.h"
#include "MarksTexts.h"

#include "shared/Context.h"
#include "shared/Messages.h"
#include "shared/WholeFile.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A marks file larger than this holds no marks of a reader.
constexpr qint64 MaxMarksFileBytes = 512LL * 1024 * 1024;


// The object name repeats the name of the member that holds the action, so findChild can reach it;
// the parent owns the action.
QAction *Command(const char *name, const QString &caption, QObject *parent)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The pattern is fixed, whatever the system's locale: 5 March 2024 at 14:07:09 gives "05/03/2024
// 14:07:09". The list of backups and the message after a restore share it, so the reader sees the
// same text twice.
QString TakenText(const QDateTime &taken)
{
    return taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

// The clients module is kept by reference and must outlive this object. The four functions of the
// browser are called without a check, and an empty std::function throws, so all of them must be
// set.
MarksFileCommands::MarksFileCommands(Browser browser, TfrmClientsDM &clients, QObject *parent)
    : QObject(parent)
    , m_browser(std::move(browser))
    , m_clients(clients)
{
    setObjectName(QStringLiteral("marksFileCommands"));
    acExportAll = Command("acExportAll", QStringLiteral("Xuất mọi ghi chép ra tệp..."), this);
    acExportListed = Command("acExportListed", QStringLiteral("Xuất những ghi chép đang liệt kê ra tệp..."), this);
    acImport = Command("acImport", QStringLiteral("Nhập ghi chép từ tệp..."), this);
    acRestore = Command("acRestore", QStringLiteral("Khôi phục từ bản sao lưu..."), this);
    acExportAll->setIcon(QIcon::fromTheme(QStringLiteral("document-export")));
    acImport->setIcon(QIcon::fromTheme(QStringLiteral("document-import")));
    acRestore->setIcon(QIcon::fromTheme(QStringLiteral("document-revert")));
    connect(acExportAll, &QAction::triggered, this, [this] { exportMarks(false); });
    connect(acExportListed, &QAction::triggered, this, [this] { exportMarks(true); });
    connect(acImport, &QAction::triggered, this, &MarksFileCommands::importMarks);
    connect(acRestore, &QAction::triggered, this, &MarksFileCommands::restoreBackup);

    // The menu belongs to the browser window, the actions to this object: addAction lists an
    // action without taking ownership of it.
    m_menu = new QMenu(m_browser.window);
    m_menu->setObjectName(QStringLiteral("ppMarksFile"));
    m_menu->addAction(acExportAll);
    m_menu->addAction(acExportListed);
    m_menu->addAction(acImport);
    m_menu->addSeparator();
    m_menu->addAction(acRestore);
}

void MarksFileCommands::exportMarks(bool listedOnly)
{
    // The export reads the database, so what is still being typed has to be stored first or it
    // would be absent from the file.
    if (!m_browser.storePending())
        return;
    // No value means every mark; a set, even an empty one, means just those ids. The ids are fixed
    // when the command is given, while the marks themselves are read once a path is chosen.
    std::optional<QSet<int>> ids;
    if (listedOnly)
        ids = m_browser.listedIds();
    // The filter captions are also what the chosen filter is compared with, so the handlers keep
    // this copy instead of asking for the text again in a language that may have changed.
    const QString json = say(MarksTexts::MarksFileFilter);
    const QString csv = say(MarksTexts::SpreadsheetFilter);
    auto *dialog = new QFileDialog(m_browser.window, say(MarksTexts::ExportTitle));
    dialog->setObjectName(QStringLiteral("dlgExportMarks"));
    // The dialog deletes itself after closing, through the event loop, so the handlers below can
    // still read it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({json, csv});
    dialog->setDefaultSuffix(QStringLiteral("json"));
    // On 5 March 2024 the name offered is Kelmora-2024-03-05.json.
    dialog->selectFile(QStringLiteral("Kelmora-%1.json").arg(QDate::currentDate().toString(Qt::ISODate)));
    // The default suffix is added just to a name typed without one: "notes" becomes notes.csv
    // under the CSV filter and notes.json under the other.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, csv](const QString &filter) {
        dialog->setDefaultSuffix(filter == csv ? QStringLiteral("csv") : QStringLiteral("json"));
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, csv, ids](const QString &path) {
        // Either sign is enough for CSV: its filter, or the ending in upper or lower case, so
        // notes.CSV typed under the JSON filter is written as CSV.
        const bool asCsv = dialog->selectedNameFilter() == csv || path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
        writeExport(path, asCsv, ids);
    });
    dialog->open();
}

void MarksFileCommands::writeExport(const QString &path, bool csv, const std::optional<QSet<int>> &ids)
{
    try {
        const QVector<MarkRecord> marks = m_clients.MarksForFile(ids);
        // The whole content is built before WriteWholeFile is called, so a failure while reading
        // or converting the marks leaves a file already at that path untouched.
        WriteWholeFile(path, csv ? MarksFile::ToCsv(marks, m_clients.context().gInterfaceLang) : MarksFile::ToJson(marks));
        // The path goes in last, so a percent sign with a digit in it is not taken for a place
        // marker.
        m_browser.status(say(MarksTexts::Exported).arg(marks.size()).arg(path));
    } catch (const std::exception &error) {
        tell(m_clients.FailureMessage(error), true);
    }
}

void MarksFileCommands::importMarks()
{
    auto *dialog = new QFileDialog(m_browser.window, say(MarksTexts::ImportTitle));
    dialog->setObjectName(QStringLiteral("dlgImportMarks"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters({say(MarksTexts::MarksFileFilter),
                            say(MarksTexts::AnyFileFilter)});
    connect(dialog, &QFileDialog::fileSelected, this, &MarksFileCommands::importFile);
    dialog->open();
}

// The order of the steps matters. The file is read and checked first, so a refused one costs
// neither a write nor a backup; pending edits are stored next, so that the backup holds them; the
// marks are merged last, once the backup has succeeded.
void MarksFileCommands::importFile(const QString &path)
{
    QVector<MarkRecord> marks;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            tell(say(MarksTexts::CannotRead).arg(path, file.errorString()), true);
            return;
        }
        // Checked before readAll, so that an oversized file is never loaded into memory. The limit
        // is 536,870,912 bytes; a file of exactly that size still passes.
        if (file.size() > MaxMarksFileBytes)
            throw MarksFileError(MarksFileError::Kind::NotOurs, QString());
        marks = MarksFile::FromJson(file.readAll());
    } catch (const MarksFileError &error) {
        tell(error.message(m_clients.context().gInterfaceLang), true);
        return;
    }
    if (!m_browser.storePending())
        return;
    try {
        // The backup is the way back from an unwanted import, so without it nothing is merged.
        m_clients.backups()->take();
    } catch (const std::exception &error) {
        tell(say(MarksTexts::NoBackupNoImport)
                 .arg(m_clients.FailureMessage(error)),
             true);
        return;
    }
    MarksTransfer::Merged merged;
    try {
        merged = m_clients.ImportMarks(marks);
    } catch (const std::exception &error) {
        tell(say(MarksTexts::NothingImported)
                 .arg(m_clients.FailureMessage(error)),
             true);
        return;
    }
    m_browser.reload();
    tell(say(MarksTexts::Imported)
             .arg(path)
             .arg(merged.added)
             .arg(merged.updated)
             .arg(merged.kept),
         false);
}

void MarksFileCommands::restoreBackup()
{
    // Read anew each time the command is given, so a backup taken by an import a moment ago can be
    // offered.
    const QVector<MarksBackups::Backup> backups = m_clients.backups()->list();
    if (backups.isEmpty()) {
        tell(say(MarksTexts::NoBackupYet).arg(m_clients.backups()->folder()),
             false);
        return;
    }
    auto *dialog = new QDialog(m_browser.window);
    dialog->setObjectName(QStringLiteral("dlgRestoreMarks"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(say(MarksTexts::RestoreTitle));
    auto *intro = new QLabel(say(MarksTexts::RestoreIntro),
                             dialog);
    intro->setWordWrap(true);
    auto *list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("lbBackups"));
    for (const MarksBackups::Backup &backup : backups) {
        auto *item = new QListWidgetItem(
            QStringLiteral("%1    %2").arg(TakenText(backup.taken), QLocale().formattedDataSize(backup.bytes)), list);
        // The vector of backups is gone by the time the reader answers, so each row carries what
        // restoreFrom needs: the path, and the time as text for the message.
        item->setData(Qt::UserRole, backup.path);
        item->setData(Qt::UserRole + 1, TakenText(backup.taken));
    }
    // The list is not empty here, so the first row can be chosen at once and the restore button
    // has something to act on.
    list->setCurrentRow(0);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(say(MarksTexts::RestoreButton), QDialogButtonBox::AcceptRole);
    buttons->addButton(say(MarksTexts::CancelButton), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(intro);
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog->resize(420, 300);
    // The list widget is a child of the dialog and still exists when accepted is sent. Without a
    // current row nothing is restored.
    connect(dialog, &QDialog::accepted, this, [this, list] {
        if (const QListWidgetItem *chosen = list->currentItem())
            restoreFrom(chosen->data(Qt::UserRole).toString(), chosen->data(Qt::UserRole + 1).toString());
    });
    dialog->open();
}

void MarksFileCommands::restoreFrom(const QString &backup, const QString &takenText)
{
    // Changes being typed go into the file that is kept aside.
    if (!m_browser.storePending())
        return;
    QString aside;
    try {
        // Returns where the marks file in use until now was kept; the closing message names that
        // place.
        aside = m_clients.RestoreBackup(backup);
    } catch (const std::exception &error) {
        // Read again on this path too, so that the browser shows what the database holds after the
        // attempt.
        m_browser.reload();
        tell(say(MarksTexts::NothingRestored)
                 .arg(m_clients.FailureMessage(error)),
             true);
        return;
    }
    m_browser.reload();
    // Both texts go in with one call, which does not search the inserted time or path for further
    // place markers.
    tell(say(MarksTexts::Restored)
             .arg(takenText, aside),
         false);
}

// The language is asked for at each call, so a change of it shows in the next text.
QString MarksFileCommands::say(const Wording &text) const
{
    return text.in(m_clients.context().gInterfaceLang);
}

// Returns while the box is still on the screen, so a caller that must stop after a failure has to
// return by itself.
void MarksFileCommands::tell(const QString &text, bool failure)
{
    auto *box = new QMessageBox(failure ? QMessageBox::Critical : QMessageBox::Information, ApplicationTitle(), text,
                                QMessageBox::Ok, m_browser.window);
    box->setObjectName(QStringLiteral("msgMarksFile"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

#pragma once

#include <QObject>
#include <QSet>

#include <optional>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TfrmClientsDM;
struct Wording;

// The marks browser's commands that carry marks in and out: export of every
// mark or of the listed ones (JSON, or CSV for spreadsheets), import of a
// marks file after a backup, and the restore of a backup. Dialogs open over
// the browser without a nested wait; each step runs only while the browser
// still lives.
class MarksFileCommands : public QObject
{
    Q_OBJECT

public:
    struct Browser
    {
        QWidget *window = nullptr;
        // The ID_FOC of every mark the list shows.
        std::function<QSet<int>()> listedIds;
        // Stores the current mark's pending changes; false (and told) when that failed.
        std::function<bool()> storePending;
        // Reads the list again after the marks changed under it.
        std::function<void()> reload;
        // A line in the browser's status bar.
        std::function<void(const QString &)> status;
    };

    MarksFileCommands(Browser browser, TfrmClientsDM &clients, QObject *parent = nullptr);

    QAction *acExportAll = nullptr;
    QAction *acExportListed = nullptr;
    QAction *acImport = nullptr;
    QAction *acRestore = nullptr;
    // All four, for a toolbar button.
    QMenu *menu() const { return m_menu; }

private:
    void exportMarks(bool listedOnly);
    void writeExport(const QString &path, bool csv, const std::optional<QSet<int>> &ids);
    void importMarks();
    void importFile(const QString &path);
    void restoreBackup();
    void restoreFrom(const QString &backup, const QString &takenText);
    void tell(const QString &text, bool failure);
    QString say(const Wording &text) const;

    Browser m_browser;
    TfrmClientsDM &m_clients;
    QMenu *m_menu = nullptr;
};

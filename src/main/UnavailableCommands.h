#pragma once

#include "shared/DatabaseFault.h"

#include <QHash>
#include <QObject>

#include <optional>

class QAction;
class QLabel;
class QMainWindow;

// Commands disabled because the database they need cannot be used. Each
// shows the reason as its tooltip and status line, the status bar names it,
// and a click on the disabled command gives the full message once per click.
class UnavailableCommands : public QObject
{
    Q_OBJECT

public:
    // Says why in `language`, which outlives it.
    UnavailableCommands(QMainWindow *window, const InterfaceLanguage &language);

    // Called on every enabling pass; no fault leaves the commands as they are.
    void show(const QList<QAction *> &commands, const std::optional<DatabaseFault> &fault);
    // The full message of the fault of a disabled command; empty when it has none.
    QString messageFor(const QAction *command) const;
    // Shows that message over the main window.
    void tell(const QAction *command) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QAction *command);
    void showInStatusBar();

    QMainWindow *m_window;
    const InterfaceLanguage &m_language;
    QHash<const QAction *, DatabaseFault> m_faults;
    QLabel *m_statusLine = nullptr;
};

/*
 * Keeps one table of faults by command, from which tooltips, status bar text and click messages
 * are all made. Filling the table also puts an event filter on the widgets that show the command.
 * When the mouse is released over one of them, the filter works back from widget to command and
 * reports its fault. Texts are built from the stored fault at each use, so they follow the current
 * language.
 */
#include "UnavailableCommands.h"

#include "shared/InterfaceLanguage.h"
#include "shared/ErrorReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>

UnavailableCommands::UnavailableCommands(QMainWindow *window, const InterfaceLanguage &language)
    : QObject(window), m_window(window), m_language(language)
{
}

void UnavailableCommands::show(const QList<QAction *> &commands, const std::optional<DatabaseFault> &fault)
{
    if (!fault)
        return;
    const QString reason = fault->reason(m_language);
    for (QAction *command : commands) {
        // The filter goes in only on a command's first fault, so it reaches just the widgets the
        // command is in by then.
        if (!m_faults.contains(command)) {
            m_faults.insert(command, *fault);
            watch(command);
        }
        // Set again only when it changed: a language switch rewrites tooltips.
        if (command->toolTip() != reason)
            command->setToolTip(reason);
        if (command->statusTip() != reason)
            command->setStatusTip(reason);
    }
    showInStatusBar();
}

QString UnavailableCommands::messageFor(const QAction *command) const
{
    const auto fault = m_faults.constFind(command);
    return fault == m_faults.constEnd() ? QString() : fault->message(m_language);
}

void UnavailableCommands::tell(const QAction *command) const
{
    const QString text = messageFor(command);
    if (!text.isEmpty())
        ShowErrorReport(text, m_window);
}

// A disabled button gets no clicks itself, yet its event filter sees them.
void UnavailableCommands::watch(QAction *command)
{
    // A menu holding several such commands gets the filter repeatedly; Qt keeps a single
    // registration, so one click gives one report.
    for (QObject *shown : command->associatedObjects()) {
        if (qobject_cast<QWidget *>(shown))
            shown->installEventFilter(this);
    }
}

bool UnavailableCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const QAction *command = nullptr;
    if (auto *menu = qobject_cast<QMenu *>(watched)) {
        command = menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // An open menu grabs the mouse, so it is closed before the report is shown.
        if (command && m_faults.contains(command) && !command->isEnabled())
            menu->close();
    } else if (auto *button = qobject_cast<QAbstractButton *>(watched); button && !button->isEnabled()) {
        for (auto it = m_faults.cbegin(); it != m_faults.cend() && !command; ++it) {
            if (it.key()->associatedObjects().contains(button))
                command = it.key();
        }
    }
    // A menu can also yield an enabled command or one without a fault; that release goes on to the
    // menu as usual.
    if (!command || command->isEnabled() || !m_faults.contains(command))
        return QObject::eventFilter(watched, event);
    tell(command);
    return true;
}

void UnavailableCommands::showInStatusBar()
{
    QStringList reasons;
    for (const DatabaseFault &fault : std::as_const(m_faults)) {
        const QString reason = fault.reason(m_language);
        if (!reasons.contains(reason))
            reasons << reason;
    }
    // A hash has no fixed order, so sorting keeps the text steady. Three commands with two
    // distinct reasons give two entries.
    reasons.sort();
    const QString text = reasons.join(QStringLiteral("   "));
    if (!m_statusLine) {
        m_statusLine = new QLabel(m_window);
        m_statusLine->setObjectName(QStringLiteral("lbUnavailable"));
        m_window->statusBar()->addWidget(m_statusLine, 1);
    }
    if (m_statusLine->text() != text)
        m_statusLine->setText(text);
}

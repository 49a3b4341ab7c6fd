/*
 * Shows the program's message boxes in two manners. One box runs its own event loop and returns
 * after the answer; the others open window-modal through one helper and return at once. What
 * should follow an answer therefore has to hang on the box's finished signal, not on the next
 * line.
 */
#include "Messages.h"

#include "WindowInUse.h"

#include <QMessageBox>

QString ApplicationTitle()
{
    return QStringLiteral("Kelmora 1.0");
}

void ShowPlainMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, WindowInUse());
    box.exec();
}

namespace {

QMessageBox *OpenBox(QMessageBox::Icon icon, QWidget *window, const QString &title, const QString &text,
                     QMessageBox::StandardButtons buttons)
{
    auto *box = new QMessageBox(icon, title, text, buttons, window);
    // Closing frees the box, so the returned pointer must not be used after the answer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace

QMessageBox *OpenWarning(QWidget *window, const QString &title, const QString &text)
{
    return OpenBox(QMessageBox::Warning, window, title, text, QMessageBox::Ok);
}

void AskOver(QWidget *window, const QString &title, const QString &text, std::function<void()> yes)
{
    QMessageBox *box = OpenBox(QMessageBox::Question, window, title, text, QMessageBox::Yes | QMessageBox::No);
    // With the window as context, Qt drops the connection when the window is destroyed.
    QObject::connect(box, &QMessageBox::finished, window, [yes = std::move(yes)](int answer) {
        if (answer == QMessageBox::Yes)
            yes();
    });
}

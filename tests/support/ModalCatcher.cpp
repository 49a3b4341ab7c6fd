/*
 * Polls from a timer for the active modal message box, records its details and closes it with the
 * chosen answer.
 */
#include "ModalCatcher.h"

#include <QAbstractButton>
#include <QApplication>

ModalCatcher::ModalCatcher(QMessageBox::StandardButton answer) : m_answer(answer)
{
    // A modal box runs its own event loop, so this timer keeps firing while the test waits.
    connect(&m_timer, &QTimer::timeout, this, &ModalCatcher::poll);
    m_timer.start(20);
}

void ModalCatcher::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    m_titles.append(box->windowTitle());
    m_texts.append(box->text());
    m_owners.append(box->parentWidget() ? box->parentWidget()->window()->objectName() : QString());
    if (QAbstractButton *button = box->button(m_answer))
        button->click();
    else
        box->reject();
}

#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers every message box that opens while it lives, recording its title and text.
class ModalCatcher : public QObject
{
    Q_OBJECT

public:
    explicit ModalCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok);

    QStringList texts() const { return m_texts; }
    QStringList titles() const { return m_titles; }
    // The object name of the window each box was shown on; empty when none.
    QStringList owners() const { return m_owners; }

private:
    void poll();

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_titles;
    QStringList m_owners;
};

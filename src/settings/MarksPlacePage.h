#pragma once

#include "MarksPlace.h"
#include "shared/InterfaceLanguage.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;

// The options' "Ghi chép" / "Marks" page: where the marks are kept, and for a
// server its address and the reader's user name and password.
class MarksPlacePage : public QWidget
{
    Q_OBJECT

public:
    explicit MarksPlacePage(const QString &programFolder, QWidget *parent = nullptr);

    // What the page shows now.
    MarksPlace place() const;
    // Empty when the place can be kept; else what is wrong with it.
    QString problem(InterfaceLanguage language) const;
    // Keeps the place when it differs from the one read; true when it did.
    // Throws FileWriteError or std::runtime_error (the secret store's reason).
    bool keep();

    void setCaptions(InterfaceLanguage language);

    QRadioButton *rbLocalFile = nullptr;
    QRadioButton *rbServer = nullptr;
    QLineEdit *edServer = nullptr;
    QLineEdit *edUser = nullptr;
    QLineEdit *edPassword = nullptr;

private:
    void showServerFields();

    MarksPlace m_read;
    QLabel *lciServer = nullptr;
    QLabel *lciUser = nullptr;
    QLabel *lciPassword = nullptr;
    QLabel *lbPasswordKept = nullptr;
    QLabel *lbWhen = nullptr;
};

#pragma once

#include <QDialog>
#include <QString>

class HtmlView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfrmClientsDM;

// The mark editor: previews the passage of the new mark and edits its title,
// priority, keywords and description, all bound to the shared marks dataset.
class TfrmFocusEdit : public QDialog
{
    Q_OBJECT

public:
    // `focusFile` is the temporary passage file the command wrote.
    TfrmFocusEdit(TfrmClientsDM &clients, QString focusFile, QWidget *owner = nullptr);
    ~TfrmFocusEdit() override;

    // The passage document as written to the file.
    QString vFocusS;

    HtmlView *ebContentFocus = nullptr;
    QLineEdit *edNameFocus = nullptr;
    QComboBox *edPriority = nullptr;
    QLineEdit *edKeyWord = nullptr;
    QPlainTextEdit *mmDesc = nullptr;
    QCheckBox *cbShared = nullptr;
    QAction *acOK = nullptr;
    QAction *acCancel = nullptr;
    QAction *acReconnect = nullptr;

    // The close box, the system menu and Alt+F4 come here too.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void FormShow();
    void applyCaptions();
    void acOKExecute();
    void acCancelExecute();
    // OK waits while the marks cannot be stored; Reconnect shows then.
    void showAvailability();

    TfrmClientsDM &m_clients;
    QString m_focusFile;
    bool m_shown = false;
    QLabel *lbName = nullptr;
    QLabel *lbPriority = nullptr;
    QLabel *lbKeyWord = nullptr;
    QLabel *lbDesc = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnReconnect = nullptr;
};

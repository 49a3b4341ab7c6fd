#pragma once

#include "MarksHost.h"

#include <QHash>
#include <QTableView>
#include <QWidget>

class HtmlView;
class MarksFileCommands;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QVariant;
class TfrmClientsDM;

// The list of marks: says so when there is none.
class FocusListView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    QString emptyText = QStringLiteral("Không có ghi chép nào!");

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The marks browser: lists the marks of this collection, filters them by
// title and keywords, shows and edits the current one and leads the main
// window back to its unit. Works on the one marks dataset of TfrmClientsDM.
class TfrmFocusHighlight : public QWidget
{
    Q_OBJECT

public:
    // The host's reading pane is led to the marks' units; a default host has none.
    TfrmFocusHighlight(MarksHost host, TfrmClientsDM &clients, QWidget *owner = nullptr);
    ~TfrmFocusHighlight() override;

    // No move of the main window until the first showing is over.
    bool vIsInitFocus = true;
    // The toggle "Tìm đến bài kinh".
    bool vIsViewSutta = false;

    void LoadFocusHighLight();
    void ViewHighLight();
    // Makes the mark with this ID_FOC the current one, listing every mark when
    // the search text hides it; false when there is no such mark.
    bool ShowMark(int idFoc);

    QComboBox *cbAuthors = nullptr;
    QLineEdit *edSearch = nullptr;
    FocusListView *gtvFocus = nullptr;
    QLineEdit *edTitleFocus = nullptr;
    QComboBox *edPriority = nullptr;
    HtmlView *ebFocusText = nullptr;
    QLabel *edSuttaName = nullptr;
    QLineEdit *edKeyWord = nullptr;
    QPlainTextEdit *mmDesc = nullptr;
    QCheckBox *cbShared = nullptr;
    QLabel *lbAuthor = nullptr;
    // Says when a mark's passage was found only in part, or not at all.
    QStatusBar *sbFocus = nullptr;

    QAction *bIsViewSutta = nullptr;
    QAction *acCopy = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acPost = nullptr;
    QAction *acCancel = nullptr;
    QAction *acDelete = nullptr;
    QAction *acReconnect = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // A switch of the interface language while the window is open.
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A read of the marks failed; damage also ends the window.
    void reportReadFailure(const std::exception &error);
    void createActions();
    void createFileCommands();
    QWidget *createListPane();
    QWidget *createMarkPane();
    void FormShow();
    void applyCaptions();
    void gtvFocusSelectionChanged();
    void edSearchKeyUp(int key);
    void bIsViewSuttaClick(bool down);
    void acCopyUpdate();
    void onMarkChanged();
    void updateRecordActions();
    // Stores pending changes first, as leaving a mark does; false when that failed.
    bool moveToMark(int row);
    void reloadMarks();
    void postMark();
    bool storePending();
    void tellFailure(const std::exception &error);
    bool isMine() const;
    void showOwner();
    void onAvailabilityChanged();
    void reconnect();
    void cancelMark();
    void deleteMark();
    void deleteAskedMark(const QVariant &idFoc);
    void syncListToMark();

    MarksHost m_host;
    TfrmClientsDM &m_clients;
    MarksFileCommands *m_fileCommands = nullptr;
    // The connection's user on a server.
    QString m_me;
    // The hints of commands that say why they are disabled, to give back.
    QHash<QAction *, QString> m_hints;
    bool m_shown = false;
    bool m_syncingList = false;
    // The mark on display: its row, or -1; rows replaced show again.
    int m_shownRow = -1;
    bool m_rowsReplaced = true;
    QLabel *lbTitle = nullptr;
    QLabel *lbPriority = nullptr;
    QLabel *lbKeyWord = nullptr;
    QLabel *lbDesc = nullptr;
};

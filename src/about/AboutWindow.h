#pragma once

#include "shared/InterfaceLanguage.h"

#include <QDialog>

class HtmlView;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QUrl;

// The modal about box: product name and version, the makers' notice, the
// about page with the credits of the texts and dictionaries, the news-page link.
class TfrmGioithieu : public QDialog
{
    Q_OBJECT

public:
    // Its page speaks `language`, which outlives the window.
    explicit TfrmGioithieu(const InterfaceLanguage &language, QWidget *parent = nullptr);

    QLabel *lbNikaya = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *lbNotice = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lbProjectNews = nullptr;
    QFrame *pnAboutContent = nullptr;
    HtmlView *wbAbout = nullptr;
    QPlainTextEdit *mmAbout = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLabels();
    void createContent();
    void loadAboutPage();
    void lbProjectNewsClick();
    void wbAboutBeforeNavigate(const QUrl &url, bool &cancel);

    const InterfaceLanguage &m_language;
    bool FIsStartPage = false;
};

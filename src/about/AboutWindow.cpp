/*
 * Builds a fixed-size dialog in a strict order: the labels, the page view and the button come
 * first, then the translation, then the final fonts, then the fitting of labels to their text, and
 * the page load last. The page text travels from AboutHtml() through the hidden mmAbout into
 * wbAbout. FIsStartPage tells that load from later navigation, which is passed to
 * applySafeNavigation. Clicks on the link label arrive through eventFilter and leave through the
 * view's openExternally.
 */
#include "AboutWindow.h"

#include "AboutText.h"
#include "shared/ProjectLinks.h"
#include "settings/IconTheme.h"
#include "settings/LanguageController.h"
#include "shared/Functions.h"
#include "webview/HtmlView.h"
#include "shared/WindowPlacement.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Sized in pixels rather than points, so the text keeps its proportion to the pixel geometry of
// the labels whatever the screen's DPI.
QFont pixelFont(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The designed box, widened to the text where the font in use runs wider,
// keeping the edge the text is aligned to.
void fitToText(QLabel *label)
{
    const QRect designed = label->geometry();
    const int width = std::max(designed.width(), label->sizeHint().width());
    const int height = std::max(designed.height(), label->sizeHint().height());
    // QRect::right() is left + width - 1, hence the + 1. The version box starts at 352 and is 65
    // wide, so right() is 416; a text 80 wide moves the left edge to 416 + 1 - 80 = 337 and the
    // right edge stays at 416.
    if (label->alignment() & Qt::AlignRight)
        label->setGeometry(designed.right() + 1 - width, designed.top(), width, height);
    else
        label->setGeometry(designed.left(), designed.top(), width, height);
}

void makeAntialiased(QWidget *widget)
{
    QFont font = widget->font();
    MakeFontAntialiased(font);
    widget->setFont(font);
}

// Relative luminance as WCAG defines it: 0 for black, 1 for white, with green weighing most.
double relativeLuminance(const QColor &color)
{
    // Undoes the sRGB curve first, because the weights below hold for linear light; near black the
    // curve is a straight line.
    const auto channel = [](float value) {
        return value <= 0.03928f ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The designed colour where it reads well on the window, otherwise the skin's
// own colour for that kind of text (dark skins).
QString legibleColor(const QColor &designed, const QPalette &palette, QPalette::ColorRole fallback)
{
    // The 0.05 also keeps black from dividing by zero. Pure blue has luminance 0.0722: on a white
    // window 1.05 / 0.1222 gives about 8.6 and it stays, on a black one 0.1222 / 0.05 gives about
    // 2.4 and the fallback is taken.
    const double a = relativeLuminance(designed) + 0.05;
    const double b = relativeLuminance(palette.color(QPalette::Window)) + 0.05;
    const double contrast = std::max(a, b) / std::min(a, b);
    // 4.5 is the WCAG AA minimum for normal text.
    return (contrast >= 4.5 ? designed : palette.color(fallback)).name();
}

void setTextColor(QLabel *label, const QColor &designed, QPalette::ColorRole fallback)
{
    // The colour is worked out once, from the palette at this moment, and then fixed in the style
    // sheet.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(legibleColor(designed, label->palette(), fallback)));
}


} // namespace

TfrmGioithieu::TfrmGioithieu(const InterfaceLanguage &language, QWidget *parent)
    : QDialog(parent), m_language(language)
{
    setObjectName(QStringLiteral("frmGioithieu"));
    setWindowTitle(QStringLiteral("Kelmora"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    // Fixed before centring, so the position is worked out for the final size.
    setFixedSize(444, 528);
    CentreOnOwner(*this);

    createLabels();
    createContent();
    btnClose = new QPushButton(QStringLiteral("Đó&ng"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(342, 487, 75, 25);
    btnClose->setFont(pixelFont(QStringLiteral("Segoe UI"), 13));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Before the labels are fitted and the page is loaded: both take the translated texts.
    new LanguageController(this);

    // Fonts are settled before the fitting below, since a label's size hint depends on its font.
    for (QWidget *widget : {static_cast<QWidget *>(lbNikaya), static_cast<QWidget *>(lbVersion),
                            static_cast<QWidget *>(lbNotice), static_cast<QWidget *>(btnClose)})
        makeAntialiased(widget);
    for (QLabel *text : {lbNikaya, lbVersion, lbNotice, lbProjectNews})
        fitToText(text);
    loadAboutPage();
}

void TfrmGioithieu::createLabels()
{
    QFont title = pixelFont(QStringLiteral("Segoe UI Semibold"), 24);
    title.setBold(true);
    lbNikaya = label(this, "lbNikaya", QStringLiteral("Kelmora"), QRect(228, 31, 189, 32), title);
    setTextColor(lbNikaya, QColor(0x80, 0x00, 0x00), QPalette::WindowText);
    lbVersion = label(this, "lbVersion", QStringLiteral("Version 1.1"), QRect(352, 67, 65, 17),
                      pixelFont(QStringLiteral("Segoe UI"), 13));
    lbNotice = label(this, "lbNotice", QStringLiteral("© 2025 Brekkan"), QRect(228, 93, 189, 15),
                     pixelFont(QStringLiteral("Segoe UI"), 12));
    setTextColor(lbNotice, QColor(0x51, 0x51, 0x51), QPalette::WindowText);
    // fitToText later reads this alignment to decide which edge stays in place.
    for (QLabel *right : {lbNikaya, lbVersion, lbNotice})
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(27, 76, 32, 32);
    Image1->setPixmap(IconTheme::ProgramIcon().pixmap(32, 32));

    QFont link = pixelFont(QStringLiteral("Segoe UI"), 12);
    link.setUnderline(true);
    lbProjectNews = label(this, "lbProjectNews", QStringLiteral("Thông tin thêm..."), QRect(27, 492, 92, 15), link);
    setTextColor(lbProjectNews, QColor(0x00, 0x00, 0xFF), QPalette::Link);
    lbProjectNews->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
    lbProjectNews->installEventFilter(this);
}

void TfrmGioithieu::createContent()
{
    pnAboutContent = new QFrame(this);
    pnAboutContent->setObjectName(QStringLiteral("pnAboutContent"));
    pnAboutContent->setFrameShape(QFrame::NoFrame);
    pnAboutContent->setGeometry(27, 128, 390, 342);
    wbAbout = new HtmlView(m_language, pnAboutContent);
    wbAbout->setObjectName(QStringLiteral("wbAbout"));
    auto *fill = new QVBoxLayout(pnAboutContent);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(wbAbout);
    // Connected before the constructor loads the page, so the handler sees that first navigation
    // too.
    connect(wbAbout, &HtmlView::beforeNavigate, this, &TfrmGioithieu::wbAboutBeforeNavigate);
    // A refresh is refused by the view itself, so the loaded page stays.

    mmAbout = new QPlainTextEdit(this);
    // Never shown: it holds the page source until loadAboutPage reads it back, so a text replaced
    // here in between is the one displayed.
    mmAbout->setObjectName(QStringLiteral("mmAbout"));
    mmAbout->setPlainText(AboutHtml());
    mmAbout->hide();
}

void TfrmGioithieu::loadAboutPage()
{
    // The flag is up only during the call, so it covers just the navigation reported before
    // loadFromString returns.
    FIsStartPage = true;
    wbAbout->loadFromString(mmAbout->toPlainText().toUtf8());
    FIsStartPage = false;
}

void TfrmGioithieu::lbProjectNewsClick()
{
    // Without a handler set on the view, a click on the link does nothing.
    if (wbAbout->openExternally)
        wbAbout->openExternally(QUrl(ProjectNewsAddress));
}

void TfrmGioithieu::wbAboutBeforeNavigate(const QUrl &url, bool &cancel)
{
    // For the dialog's own page cancel is left as it came; any later address goes through the
    // view's rules, which get cancel by reference.
    if (!FIsStartPage)
        wbAbout->applySafeNavigation(url, cancel);
}

bool TfrmGioithieu::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, because only mouse events may be read as QMouseEvent.
    if (watched == lbProjectNews && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        lbProjectNewsClick();
    return QDialog::eventFilter(watched, event);
}

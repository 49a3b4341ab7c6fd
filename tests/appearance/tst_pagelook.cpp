/*
 * Checks the colours and font names that PageLook hands to HTML pages, first as numbers and then
 * on real pages. The colour tests run ColorsFor over skin palettes and page colours and measure
 * contrast ratios. The page tests load HTML into an HtmlView with the reading style sheet and ask
 * for computed styles, text widths or a PDF. Skins come from one library, read on first use from
 * the folder named by KELMORA_SOURCE_DIR. Two page tests swap the application palette for that of
 * a dark skin and put the old one back at their end.
 */
#include "PageAnswers.h"
#include "Contrast.h"
#include "settings/PageLook.h"
#include "settings/SkinLibrary.h"
#include "shared/Functions.h"
#include "webview/HtmlPage.h"
#include "main/ReadingPage.h"
#include "webview/HtmlView.h"
#include "webview/print/PageStamp.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QGuiApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

namespace {

const SkinLibrary &shipped()
{
    // A function-local static, so the file is read at the first call and the same library serves
    // the later ones. KELMORA_SOURCE_DIR has to be set by then; unset, it reads as empty and the
    // path starts at /resources.
    static const SkinLibrary library = SkinLibrary::readFile(qEnvironmentVariable("KELMORA_SOURCE_DIR")
                                                             + QStringLiteral("/resources/skins/AllSkins.skinres"));
    return library;
}

// An unknown name does not fail here: the caller gets a default Skin and goes on with its default
// palette, so a test naming a skin depends on the exact spelling in the library.
Skin skinNamed(const QString &name)
{
    const std::optional<Skin> skin = shipped().find(name);
    return skin ? *skin : Skin{};
}

// The system colours the options dialog offers as page colours.
const struct
{
    const char *name;
    ColorValue value;
} SystemPageColors[] = {
    {"window background", Colors::WindowBackground},
    {"button face", 0xFF00000F},
    {"highlight", 0xFF00000D},
    {"info background", 0xFF000018},
};

// Measures one set of page colours against its own background. The macro in the lambda returns
// from the lambda alone, so a failing pair does not keep the later pairs from being measured.
void verifyLegible(const PageLook::PageColors &colors)
{
    const auto check = [&](const char *what, const QColor &fore, const QColor &back, double least) {
        const double ratio = Contrast(fore, back);
        QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 %2 on %3: %4")
                                                .arg(QLatin1String(what), fore.name(), back.name())
                                                .arg(ratio, 0, 'f', 2)));
    };
    check("text", colors.text, colors.background, 4.5);
    check("link", colors.link, colors.background, 4.5);
    check("visited link", colors.visitedLink, colors.background, 4.5);
    check("heading", colors.heading, colors.background, 4.5);
    // Notes get the lower bar of 3.0 and the next check adds an upper one: with text at 12.0, a
    // note may have any ratio from 3.0 up to just under 12.0.
    check("note", colors.note, colors.background, 3.0);
    // A note still reads as a note: quieter than the text.
    QVERIFY(Contrast(colors.note, colors.background) < Contrast(colors.text, colors.background));
}

} // namespace

class TstPageLook : public QObject
{
    Q_OBJECT

private slots:
    void everySkinReadsWellOnItsSystemPageColours_data();
    void everySkinReadsWellOnItsSystemPageColours();
    void literalPageColoursGetContrastingText_data();
    void literalPageColoursGetContrastingText();
    void searchHitsStayReadable();
    void designedFacesDrawWithInstalledOnes();
    void pageDrawsTheDesignedFaceWithItsStandIn_data();
    void pageDrawsTheDesignedFaceWithItsStandIn();
    void searchHitOnADarkPageShowsDarkText();
    void darkPagePrintsDarkTextOnWhite();
};

void TstPageLook::everySkinReadsWellOnItsSystemPageColours_data()
{
    QTest::addColumn<Skin>("skin");
    QTest::addColumn<ColorValue>("page");
    for (const Skin &skin : shipped().skins()) {
        for (const auto &page : SystemPageColors)
            QTest::newRow(qPrintable(skin.name + QStringLiteral(", ") + QLatin1String(page.name)))
                << skin << page.value;
    }
}

void TstPageLook::everySkinReadsWellOnItsSystemPageColours()
{
    QFETCH(Skin, skin);
    QFETCH(ColorValue, page);
    const PageLook::PageColors colors = PageLook::ColorsFor(page, Colors::Yellow, skin.palette);
    // The background has to be the requested colour itself: ColorsFor may reach the ratios by
    // choosing other foregrounds, not by shifting the page colour.
    QCOMPARE(colors.background, ResolveColor(page, skin.palette));
    verifyLegible(colors);
    // The default page is the skin's own view: its text is the skin's text.
    if (page == Colors::WindowBackground) {
        QCOMPARE(colors.text, skin.palette.color(QPalette::Text));
        QCOMPARE(colors.link, skin.palette.color(QPalette::Link));
    }
}

void TstPageLook::literalPageColoursGetContrastingText_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<ColorValue>("page");
    // A dark skin and a light one, so that for either the skin's own text is the wrong choice on
    // some pages: light text on white, dark text on black.
    for (const QString &skin : {QStringLiteral("Night"), QStringLiteral("Office2010Blue")}) {
        const struct
        {
            const char *name;
            // The red byte is the lowest one: navy is 0x800000 and maroon 0x000080, the reverse of
            // the usual HTML order.
            ColorValue value;
        } pages[] = {{"white", 0xFFFFFF}, {"black", 0x000000},   {"grey", 0x808080},
                     {"navy", 0x800000},  {"yellow", 0x00FFFF},  {"mid grey", 0x777777},
                     {"maroon", 0x000080}, {"silver", 0xC0C0C0}};
        for (const auto &page : pages)
            QTest::newRow(qPrintable(skin + QStringLiteral(", ") + QLatin1String(page.name))) << skin << page.value;
    }
}

void TstPageLook::literalPageColoursGetContrastingText()
{
    QFETCH(QString, skin);
    QFETCH(ColorValue, page);
    const PageLook::PageColors colors = PageLook::ColorsFor(page, Colors::Yellow, skinNamed(skin).palette);
    QCOMPARE(colors.background, ResolveColor(page, QPalette()));
    // Mid grey is the tight case: by the WCAG formula 0x777777 has about 4.48 against white and
    // 4.69 against black, so white text just misses 4.5 and black passes.
    verifyLegible(colors);
}

void TstPageLook::searchHitsStayReadable()
{
    for (const Skin &skin : shipped().skins()) {
        for (ColorValue hit : {Colors::Yellow, ColorValue(0x800000), ColorValue(0xFF00000D)}) {
            const PageLook::PageColors colors = PageLook::ColorsFor(Colors::WindowBackground, hit, skin.palette);
            QVERIFY2(Contrast(colors.highlightText, ResolveColor(hit, skin.palette)) >= 4.5, qPrintable(skin.name));
        }
    }
}

void TstPageLook::designedFacesDrawWithInstalledOnes()
{
    PageLook::InstallFontSubstitutes();
    for (const QString &family : {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"),
                                  QStringLiteral("Times New Roman")}) {
        const QString rendered = PageLook::RenderedFamily(family);
        QVERIFY2(QFontDatabase::hasFamily(rendered), qPrintable(family + QStringLiteral(" → ") + rendered));
        QVERIFY(QFontDatabase::writingSystems(rendered).contains(QFontDatabase::Vietnamese));
        QCOMPARE(QFontInfo(QFont(family)).family(), rendered);
    }
    QCOMPARE(PageLook::RenderedFamily(QStringLiteral("Segoe UI")), QStringLiteral("Noto Sans"));
    QCOMPARE(PageLook::RenderedFamily(QStringLiteral("Times New Roman")), QStringLiteral("Noto Serif"));
}

// The font name goes only into the host style sheet; the page itself asks for Segoe UI in both
// rows. The second name holds a quote and a brace that would end the rule and hide the body if it
// were written out raw.
void TstPageLook::pageDrawsTheDesignedFaceWithItsStandIn_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::newRow("designed font") << QStringLiteral("Segoe UI");
    // A stored name is text from a file: it stays inside its CSS string.
    QTest::newRow("name that tries to end the rule")
        << QStringLiteral("Evil\"; } body { display: none; } x { font-family: \"");
}

// Widths of the same words show which face the page really used.
void TstPageLook::pageDrawsTheDesignedFaceWithItsStandIn()
{
    QFETCH(QString, fontName);
    const InterfaceLanguage language = InterfaceLanguage::Vietnamese;
    HtmlView view(language);
    view.resize(800, 400);
    view.setHostStyleSheet(PageLook::ReadingStyleSheet(Colors::WindowBackground, Colors::Yellow, fontName));
    const QString words = QStringLiteral("Tỳ khưu saṃghādisesa ñāṇa Verañjā");
    // One arg call fills all four places, since QString::arg replaces every occurrence of the
    // lowest marker. The spans are inline, so their boxes are as wide as the text and not as the
    // page.
    view.loadFromString(QStringLiteral("<html><body><font face=\"Segoe UI\"><span id=\"designed\">%1</span></font><br>"
                                       "<span id=\"sans\" style=\"font-family: 'Noto Sans'\">%1</span><br>"
                                       "<span id=\"serif\" style=\"font-family: 'Noto Serif'\">%1</span><br>"
                                       "<font face=\"Times New Roman\"><span id=\"roman\">%1</span></font></body></html>")
                            .arg(words)
                            .toUtf8());
    QVERIFY(PageAnswers::waitForDocument(view));
    const auto width = [&view](const char *id) {
        return PageAnswers::evaluate(view, QStringLiteral("document.getElementById('%1').getBoundingClientRect().width").arg(QLatin1String(id)))
            .toDouble();
    };
    // Rules out an empty measurement, with which the comparisons after it could hold as 0 = 0.
    QVERIFY(width("sans") > 0);
    QCOMPARE(width("designed"), width("sans"));
    // If both Noto faces had the same width here, the two equalities around this line would not
    // tell them apart.
    QVERIFY(width("serif") != width("sans"));
    QCOMPARE(width("roman"), width("serif"));
    QCOMPARE(PageAnswers::evaluate(view, QStringLiteral("getComputedStyle(document.body).display")).toString(),
             QStringLiteral("block"));
}

// Light text of a dark skin on the yellow of a search hit would vanish.
void TstPageLook::searchHitOnADarkPageShowsDarkText()
{
    const QPalette designed = QGuiApplication::palette();
    // ReadingStyleSheet takes no palette, so the skin reaches the page through the application
    // palette and has to be set before the view and the sheet are made.
    QGuiApplication::setPalette(skinNamed(QStringLiteral("Night")).palette);
    const InterfaceLanguage language = InterfaceLanguage::Vietnamese;
    HtmlView view(language);
    view.resize(800, 400);
    view.setHostStyleSheet(PageLook::ReadingStyleSheet(Colors::WindowBackground, Colors::Yellow, QStringLiteral("Segoe UI")));
    view.loadFromString(QByteArrayLiteral("<html><body><p id=\"p\">tena samayena buddho bhagavā</p></body></html>"));
    QVERIFY(PageAnswers::waitForDocument(view));
    QVERIFY(PageAnswers::searchAndHighlight(view, QStringLiteral("buddho"), QStringLiteral("#ffff00")) > 0);
    const auto colour = [&view](const QString &selector) {
        return PageAnswers::evaluate(view, QStringLiteral("getComputedStyle(document.querySelector('%1')).color").arg(selector))
            .toString();
    };
    QCOMPARE(colour(QStringLiteral("[data-kelmora-highlight]")), QStringLiteral("rgb(0, 0, 0)"));
    const QColor text = skinNamed(QStringLiteral("Night")).palette.color(QPalette::Text);
    QCOMPARE(colour(QStringLiteral("#p")),
             QStringLiteral("rgb(%1, %2, %3)").arg(text.red()).arg(text.green()).arg(text.blue()));
    QGuiApplication::setPalette(designed);
}

// A printer leaves the page colour out: the light text of a dark skin would be
// nearly white on white paper.
void TstPageLook::darkPagePrintsDarkTextOnWhite()
{
    const QPalette designed = QGuiApplication::palette();
    QGuiApplication::setPalette(skinNamed(QStringLiteral("Night")).palette);
    const InterfaceLanguage language = InterfaceLanguage::Vietnamese;
    HtmlView view(language);
    view.resize(800, 600);
    view.setHostStyleSheet(ReadingPage::HostStyleSheet(ColorToHtml(Colors::WindowBackground))
                           + PageLook::ReadingStyleSheet(Colors::WindowBackground, Colors::Yellow, QStringLiteral("Segoe UI")));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Large bold strokes are likelier to leave pixels of the full text colour at the small size
    // rendered below; thin strokes would be blended with white.
    view.loadFromString(QByteArrayLiteral("<font face=\"Segoe UI\"><p style=\"font-size:200%\"><b>UPOSATHA</b> "
                                          "tena samayena buddho bhagavā</p></font>"));
    QVERIFY(PageAnswers::waitForDocument(view));
    QBuffer pdf;
    // QBuffer ignores setData once it is open, so the bytes go in first. The buffer is declared
    // before the document and so outlives it while the document reads from it.
    pdf.setData(PageAnswers::documentPdf(view, QStringLiteral("x"), false).pdf);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QPdfDocument document;
    document.load(&pdf);
    const QImage rendered = document.render(0, QSize(420, 594));
    QVERIFY(!rendered.isNull());
    // The rendering leaves the paper transparent.
    QImage page(rendered.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted when its pixels are read.
    QPainter(&page).drawImage(0, 0, rendered);
    // The text, below the title and page number the printing stamps in the margin.
    QColor darkest(Qt::white);
    // Of 594 rows this scans 29 to 296. The search starts from white, so a page without text there
    // ends at a ratio of 1 and fails.
    for (int y = page.height() / 20; y < page.height() / 2; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            if (RelativeLuminance(pixel) < RelativeLuminance(darkest))
                darkest = pixel;
        }
    }
    QVERIFY2(Contrast(darkest, QColor(Qt::white)) >= 4.5, qPrintable(darkest.name()));
    QGuiApplication::setPalette(designed);
}

int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TstPageLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagelook.moc"

/*
 * Drives a real HtmlView through pages held in strings and files, and checks what the page then
 * shows, which signals came and what was handed outside. Each test gets a fresh 800 by 600 view
 * from init() and loses it in cleanup(), so no zoom, style sheet or page carries over. The usual
 * path is to load, wait with PageAnswers::waitForDocument, then ask the page itself through js().
 * Signal spies are set up before the step they count, and short fixed waits give an unwanted late
 * signal time to turn up.
 */
#include "PageAnswers.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"
#include "FileSizeLimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Turns text into a JavaScript string literal, quotes included, by letting the JSON writer do the
// escaping. The document is built from a one-element array whose brackets are then cut off: a"b
// becomes ["a\"b"] and then "a\"b".
QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The brackets take one byte each in UTF-8, so cutting bytes before decoding cannot split a
    // letter.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Needs KELMORA_SOURCE_DIR in the environment. Without it the path starts at /tests, and the tests
// that load a fixture do not find their page.
QString fixture(const QString &name)
{
    return qEnvironmentVariable("KELMORA_SOURCE_DIR") + QStringLiteral("/tests/htmlview/fixtures/") + name;
}

// Declares neither a doctype nor a character set. Tests depend on both: one expects the bytes to
// be read as UTF-8 all the same, another expects the quirks mode that a missing doctype brings.
QByteArray page(const QString &body)
{
    return QStringLiteral("<html><body>%1</body></html>").arg(body).toUtf8();
}

// Filler that makes the page taller than the view.
QString paragraphs(int count)
{
    // The filler words must not contain anything a test searches for, or the hit counts and first
    // occurrences would shift.
    QString filler;
    for (int i = 0; i < count; ++i)
        filler += QStringLiteral("<p>filler %1</p>").arg(i);
    return filler;
}

} // namespace

// Qt Test runs each private slot as a test, in the order declared here. A slot ending in _data
// fills the rows for the slot of the same name, which then runs once for each row, with init() and
// cleanup() around every run.
class TstHtmlView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stringPageShowsExactlyItsText();
    void quickSuccessionShowsTheLastPage();
    void megabytePageLoads();
    void inPlaceContentReplacesWithoutNavigation();
    void inPlaceWhileTheFirstLoadsEndsOnTheLast_data();
    void inPlaceWhileTheFirstLoadsEndsOnTheLast();
    void ownLoadsPassWhateverTheOwnerSays();
    void missingFileEndsTheWait();
    void hostStyleSheetAppliesToLaterPages();
    void selectionAfterSelectAll();
    void wordAtPoint_data();
    void wordAtPoint();
    void wordsBesideAPoint_data();
    void wordsBesideAPoint();
    void highlightMarksEveryOccurrence_data();
    void highlightMarksEveryOccurrence();
    void highlightKeepsScrollAndTextColour();
    void findAndScrollAlignsFirstOccurrenceToTop();
    void safeNavigationPolicy_data();
    void safeNavigationPolicy();
    void webLinkOpensOutsideAndPageStays();
    void anchorLinkScrollsInsideThePage();
    void otherLinksMentioningHttpOpenNothing_data();
    void otherLinksMentioningHttpOpenNothing();
    void reloadIsAlwaysRefused();
    void zoomStaysAcrossPages();
    void zoomClamps();
    void rightClickReportsMenuAndClick_data();
    void rightClickReportsMenuAndClick();
    void findDialogFindsAndReportsNotFound();
    void printsToPdf();
    void savesACompleteUtf8Document();
    void failedSaveSaysSoAndKeepsTheOldFile();

private:
    // Shows the view on screen first and then loads the page, for tests that need real layout,
    // scrolling or input. A failed check in here marks the test as failed but returns only from
    // this helper, so the calling test carries on.
    void show(const QByteArray &html);
    // Shows the words fixture and gives the middle of the word's second letter in view coordinates.
    QPoint pointInWordsFixture(const QString &word, int zoomPercent);
    // Hands back the script's result in the same call, so a test can compare the state of the page
    // inline.
    QVariant js(const QString &script) { return PageAnswers::evaluate(*m_view, script); }

    // The save failure test looks for Vietnamese messages, so it depends on this value. Declared
    // before m_view, it also outlives the view that is constructed with it.
    InterfaceLanguage m_language = InterfaceLanguage::Vietnamese;

    // Exists only between init() and cleanup(), so it is destroyed while the QApplication in
    // main() is still alive.
    std::unique_ptr<HtmlView> m_view;
    // Addresses the view passed to openExternally during the current test, in order.
    QList<QUrl> m_opened;
};

void TstHtmlView::init()
{
    m_view = std::make_unique<HtmlView>(m_language);
    m_view->resize(800, 600);
    m_opened.clear();
    // Takes the place of opening a browser: the address is only recorded, and tests read it from
    // m_opened.
    m_view->openExternally = [this](const QUrl &url) { m_opened.append(url); };
}

void TstHtmlView::cleanup()
{
    // The tests connect lambdas with the test object as context, and that object lives through the
    // whole run. It is destroying the view, the sender, that ends those connections.
    m_view.reset();
}

// The window has to be exposed before the load, so that the page is laid out at the real size of
// the view.
void TstHtmlView::show(const QByteArray &html)
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->loadFromString(html);
    QVERIFY(PageAnswers::waitForDocument(*m_view));
}

void TstHtmlView::stringPageShowsExactlyItsText()
{
    // Created before the load, so a completion that arrives early is counted too.
    QSignalSpy complete(m_view.get(), &HtmlView::documentComplete);
    // No charset declared: the bytes are still read as UTF-8.
    m_view->loadFromString(page(QStringLiteral("<p>Tỳ-khưu saṃghādisesa &amp; ñāṇa</p>")));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    // innerText gives the text as rendered: the entity comes back as a plain ampersand, and bytes
    // read in another character set would show up as wrong letters.
    QCOMPARE(js(QStringLiteral("document.body.innerText")).toString(),
             QStringLiteral("Tỳ-khưu saṃghādisesa & ñāṇa"));
    QCOMPARE(complete.count(), 1);
}

// Three loads are started without waiting in between. Only the last may end up on screen, and the
// replaced ones must not report completion of their own.
void TstHtmlView::quickSuccessionShowsTheLastPage()
{
    QSignalSpy complete(m_view.get(), &HtmlView::documentComplete);
    for (const char *unit : {"one", "two", "three"})
        m_view->loadFromString(page(QString::fromLatin1(unit)));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    QCOMPARE(js(QStringLiteral("document.body.innerText")).toString(), QStringLiteral("three"));
    // The wait above ends with the first completion. This pause lets a late one from a replaced
    // load arrive, which would raise the count to 2.
    QTest::qWait(200);
    QVERIFY(m_view->isDocumentComplete());
    QCOMPARE(complete.count(), 1);
}

// Follows showInPlace() through its cases: into an empty view, over a page already shown, and
// after an ordinary load. Over a shown page the content must change without a navigation, while
// style and scroll position behave as on a new page.
void TstHtmlView::inPlaceContentReplacesWithoutNavigation()
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // This colour must be gone later, which is how the test sees that the second style sheet
    // replaced the first.
    m_view->setHostStyleSheet(QStringLiteral("body {background-color: #123456}"));
    QSignalSpy complete(m_view.get(), &HtmlView::documentComplete);
    m_view->showInPlace(page(paragraphs(200)));
    // Complete means painted: the wait ends after the event.
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    QCOMPARE(complete.count(), 1);
    // Scrolls away from the top, so that the scrollY of 0 checked later can only come from the new
    // content starting at the top.
    js(QStringLiteral("window.scrollTo(0, 2000)"));

    // Set up after the first content is in, so it counts only navigations caused by the
    // replacements below.
    QSignalSpy navigations(m_view->htmlPage(), &QWebEnginePage::loadStarted);
    m_view->setHostStyleSheet(QStringLiteral("body {background-color: #654321}"));
    for (const char *unit : {"one", "two", "three"})
        m_view->showInPlace(page(QStringLiteral("<p>%1</p>").arg(QString::fromLatin1(unit))));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    // The three calls were made back to back, so the text has to be that of the last one.
    QCOMPARE(js(QStringLiteral("document.body.innerText")).toString(), QStringLiteral("three"));
    // Painted once, for the last content; a page of its own style, at the top.
    QCOMPARE(complete.count(), 2);
    // Gives a completion for "one" or "two" the time to arrive. The count stays at 2: one for the
    // first page, one for all three replacements together.
    QTest::qWait(100);
    QCOMPARE(complete.count(), 2);
    QCOMPARE(navigations.count(), 0);
    // A single style element means the old host style was taken out when the new one went in.
    QCOMPARE(js(QStringLiteral("document.querySelectorAll('style').length")).toInt(), 1);
    // #654321 is 0x65, 0x43, 0x21, which is 101, 67, 33 in the form the browser reports.
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
             QStringLiteral("rgb(101, 67, 33)"));
    QCOMPARE(js(QStringLiteral("window.scrollY")).toInt(), 0);
    // BackCompat is quirks mode. page() writes no doctype, so replaced content must be laid out by
    // the same rules as a loaded page.
    QCOMPARE(js(QStringLiteral("document.compatMode")).toString(), QStringLiteral("BackCompat"));

    // An ordinary load in between, and in place again after it.
    m_view->loadFromString(page(QStringLiteral("own page")));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    m_view->showInPlace(page(QStringLiteral("<p>four</p>")));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    QCOMPARE(js(QStringLiteral("document.body.innerText")).toString(), QStringLiteral("four"));
}

// Each row lists contents shown one after another while the first is still loading. The last row
// comes back to the content whose load was started first, with a different one in between, so
// equality with that first content does not mean nothing is left to do.
void TstHtmlView::inPlaceWhileTheFirstLoadsEndsOnTheLast_data()
{
    QTest::addColumn<QStringList>("contents");
    QTest::newRow("same again") << QStringList{"one", "one"};
    QTest::newRow("another") << QStringList{"one", "two"};
    QTest::newRow("another, then the first again") << QStringList{"one", "two", "one"};
}

// However many calls come in during the first load, the view must end on the last content and
// report completion once.
void TstHtmlView::inPlaceWhileTheFirstLoadsEndsOnTheLast()
{
    QFETCH(QStringList, contents);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QSignalSpy complete(m_view.get(), &HtmlView::documentComplete);
    // No wait between the calls: the later ones have to arrive before the first load is done.
    for (const QString &content : contents)
        m_view->showInPlace(page(QStringLiteral("<p>%1</p>").arg(content)));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    QCOMPARE(js(QStringLiteral("document.body.innerText")).toString(), contents.last());
    QTest::qWait(100);
    QCOMPARE(complete.count(), 1);
}

// Checks that a large page arrives whole. The number of paragraphs and the text of the last one
// together show that nothing was cut off at the end or lost on the way.
void TstHtmlView::megabytePageLoads()
{
    const int count = 20000;
    QString body;
    // Each paragraph is about 67 bytes in UTF-8, since many of its letters take two or three
    // bytes. 20000 of them make about 1.3 million bytes, above the 1048576 checked below.
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("<p>Đoạn %1: saṃghādisesa pārājika ñāṇa ṭhāna.</p>").arg(i);
    const QByteArray html = page(body);
    QVERIFY(html.size() > 1024 * 1024);
    m_view->loadFromString(html);
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    QCOMPARE(js(QStringLiteral("document.getElementsByTagName('p').length")).toInt(), count);
    QCOMPARE(js(QStringLiteral("document.body.lastElementChild.textContent")).toString(),
             QStringLiteral("Đoạn %1: saṃghādisesa pārājika ñāṇa ṭhāna.").arg(count - 1));
}

// beforeNavigate is the owner's say over navigation, and here the owner refuses everything. Loads
// started through the view's own loadFromString() and loadFromFile() must get through regardless.
void TstHtmlView::ownLoadsPassWhateverTheOwnerSays()
{
    connect(m_view.get(), &HtmlView::beforeNavigate, this, [](const QUrl &, bool &cancel) { cancel = true; });
    m_view->loadFromString(page(QStringLiteral("<p>one</p>")));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    m_view->loadFromFile(fixture(QStringLiteral("words.html")));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    // The word stands in the fixture but not in the string page, so finding it shows that the file
    // replaced the page.
    QVERIFY(js(QStringLiteral("document.body.innerText")).toString().contains(QStringLiteral("pārājika")));
}

// A load that fails must end the wait at once with false, and not leave the caller to sit out the
// timeout.
void TstHtmlView::missingFileEndsTheWait()
{
    QElapsedTimer clock;
    clock.start();
    m_view->loadFromFile(QStringLiteral("/nonexistent/unit.html"));
    QVERIFY(!PageAnswers::waitForDocument(*m_view));
    // Tells a reported failure apart from a timeout, which would also give false but only after
    // DefaultWaitMs.
    QVERIFY(clock.elapsed() < HtmlPage::DefaultWaitMs);
    // A question put to the view after the failed load still gets an answer, an empty one.
    QCOMPARE(PageAnswers::selection(*m_view, false), QString());
}

// A host style sheet set before a load applies to the page that follows, and a new one takes the
// old one's place.
void TstHtmlView::hostStyleSheetAppliesToLaterPages()
{
    // The sheet has CRLF line ends and several rules. The second rule is checked as well as the
    // first, so a sheet cut at a line end would fail.
    m_view->setHostStyleSheet(QStringLiteral("body {background-color: #123456}\r\np {\r\nline-height: 175%\r\n}\r\n"));
    m_view->loadFromString(page(QStringLiteral("<p style='font-size: 20px'>x</p>")));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    // #123456 is 18, 52, 86 in decimal.
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
             QStringLiteral("rgb(18, 52, 86)"));
    // 175% of the paragraph's own font size of 20px is 35px, so this also shows the host rule
    // working together with an inline style.
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.querySelector('p')).lineHeight")).toString(),
             QStringLiteral("35px"));

    m_view->setHostStyleSheet(QStringLiteral("body {background-color: #ffffff}"));
    m_view->loadFromString(page(QStringLiteral("<p>y</p>")));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
             QStringLiteral("rgb(255, 255, 255)"));
    QCOMPARE(js(QStringLiteral("document.getElementsByTagName('style').length")).toInt(), 1);
}

// The second argument of selection() chooses between plain text and HTML. Without a selection both
// forms are empty; with one, only the HTML form keeps the b tag.
void TstHtmlView::selectionAfterSelectAll()
{
    show(page(QStringLiteral("<p>Một <b>hai</b> ba</p>")));
    QCOMPARE(PageAnswers::selection(*m_view, false), QString());
    QCOMPARE(PageAnswers::selection(*m_view, true), QString());
    m_view->selectAll();
    // Trimmed because selecting the whole page may bring white space around the paragraph with it.
    QCOMPARE(PageAnswers::selection(*m_view, false).trimmed(), QStringLiteral("Một hai ba"));
    QVERIFY(PageAnswers::selection(*m_view, true).contains(QStringLiteral("<b>hai</b>")));
    // The view's own selection state and the clipboard are updated in their own time, so both are
    // polled instead of read once.
    QTRY_VERIFY(m_view->hasSelection());
    m_view->copy();
    QTRY_COMPARE(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("Một hai ba"));
}

// Words of the fixture line to hit. "khưu" is the second half of "Tỳ-khưu", so this lookup has to
// stop at a hyphen; the other rows put letters with marks, digits and a zoomed page to it.
void TstHtmlView::wordAtPoint_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("zoomPercent");
    QTest::newRow("pali with dot below and tilde") << QStringLiteral("saṃghādisesa") << 100;
    QTest::newRow("pali macrons") << QStringLiteral("ñāṇa") << 100;
    QTest::newRow("vietnamese stacked diacritics") << QStringLiteral("Việt") << 100;
    QTest::newRow("after a hyphen") << QStringLiteral("khưu") << 100;
    QTest::newRow("dot below l, d") << QStringLiteral("ḍīpa") << 100;
    QTest::newRow("zoomed page") << QStringLiteral("pārājika") << 150;
    QTest::newRow("digits") << QStringLiteral("227") << 100;
}

void TstHtmlView::wordAtPoint()
{
    QFETCH(QString, word);
    QFETCH(int, zoomPercent);
    // Should the helper fail, it gives the null point, and the comparison then fails on the word.
    QCOMPARE(PageAnswers::wordAt(*m_view, pointInWordsFixture(word, zoomPercent)), word);
}

// "word" is the expected answer and "clicked" the text aimed at. They differ in the second row: a
// click on "khưu" gives "Tỳ-khưu", because this lookup treats a hyphen as part of the word, unlike
// wordAt().
void TstHtmlView::wordsBesideAPoint_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("clicked");
    // The neighbours are listed in reading order on both sides, so the nearest word is the last
    // one in "before" and the first one in "after".
    QTest::newRow("three each side") << QStringLiteral("Việt") << QStringList{"Tỳ-khưu", "saṃghādisesa", "ñāṇa"}
                                     << QStringList{"pārājika", "ṭhāna", "ḷa-ḍīpa"} << QStringLiteral("Việt");
    QTest::newRow("a hyphen joins the word")
        << QStringLiteral("Tỳ-khưu") << QStringList{} << QStringList{"saṃghādisesa", "ñāṇa", "Việt"}
        << QStringLiteral("khưu");
    // At either end of the text the missing neighbours are simply left out: the list is empty and
    // not padded with blanks.
    QTest::newRow("end of the text") << QStringLiteral("227") << QStringList{"pārājika", "ṭhāna", "ḷa-ḍīpa"}
                                     << QStringList{} << QStringLiteral("227");
}

void TstHtmlView::wordsBesideAPoint()
{
    QFETCH(QString, word);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, clicked);
    const QPoint point = pointInWordsFixture(clicked, 100);
    // 3 is the number of words wanted on each side.
    const HtmlView::WordInContext found = PageAnswers::wordInContextAt(*m_view, point, 3);
    QCOMPARE(found.word, word);
    QCOMPARE(found.before, before);
    QCOMPARE(found.after, after);
    QCOMPARE(found.sentence, QStringLiteral("Tỳ-khưu saṃghādisesa ñāṇa Việt pārājika ṭhāna ḷa-ḍīpa 227"));
    QCOMPARE(found.paragraph, 1);
    // The rectangle uses the same view coordinates as the point that was asked about.
    QVERIFY(found.rect.contains(point));
}

// The word must be in the fixture line and have at least two letters. For an absent word indexOf
// gives -1, so "at" becomes 0 and the point falls on the first letter of the line. Aiming at the
// second letter keeps the point off the word's edge.
QPoint TstHtmlView::pointInWordsFixture(const QString &word, int zoomPercent)
{
    m_view->show();
    // QVERIFY leaves with a bare return, which a function with a result cannot use, so failures
    // here give the null point and show up in the caller's comparison.
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        return {};
    // Set before the load, so the box measured below belongs to the layout at this zoom.
    m_view->setZoomPercent(zoomPercent);
    m_view->loadFromFile(fixture(QStringLiteral("words.html")));
    if (!PageAnswers::waitForDocument(*m_view))
        return {};
    // The middle of the word's second letter, in CSS pixels.
    const QVariantList centre = js(QStringLiteral(R"JS(
        (function (word) {
            var node = document.getElementById('line').firstChild;
            var at = node.data.indexOf(word) + 1;
            var range = document.createRange();
            range.setStart(node, at);
            range.setEnd(node, at + 1);
            var box = range.getBoundingClientRect();
            return [box.left + box.width / 2, box.top + box.height / 2];
        })(%1))JS").arg(jsString(word))).toList();
    // Anything but two numbers means the script did not get as far as measuring the letter.
    if (centre.size() != 2)
        return {};
    // The page measures in CSS pixels and the view in its own. At 150 percent a point at 40, 20 in
    // the page lies at 60, 30 in the view.
    const qreal zoom = zoomPercent / 100.0;
    return QPoint(qRound(centre[0].toDouble() * zoom), qRound(centre[1].toDouble() * zoom));
}

void TstHtmlView::highlightMarksEveryOccurrence_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("marks");
    // Five hits: Sīla, SĪLA, the start of sīlavant, the end of asīla, and sīla in bold.
    QTest::newRow("any case, inside words")
        << QStringLiteral("<p>Sīla SĪLA sīlavant asīla <b>sīla</b></p>") << QStringLiteral("sīla") << 5;
    QTest::newRow("vietnamese capitals") << QStringLiteral("<p>ĐỌC đọc Đọc</p>") << QStringLiteral("đọc") << 3;
    // Hits do not overlap: in "aaaa" they take letters 1-2 and 3-4, which gives two, not the three
    // places where "aa" could start.
    QTest::newRow("several in one word") << QStringLiteral("<p>aaaa</p>") << QStringLiteral("aa") << 2;
    // Read as a regular expression, (c) would match the lone c as well and give 2.
    QTest::newRow("pattern characters are literal")
        << QStringLiteral("<p>(c) c a+b ab a.b</p>") << QStringLiteral("(c)") << 1;
    // The class name in the style element is text of the document but is never shown, so only the
    // paragraph counts.
    QTest::newRow("not in scripts or styles")
        << QStringLiteral("<style>.dhamma{}</style><p>dhamma</p>") << QStringLiteral("dhamma") << 1;
    QTest::newRow("absent") << QStringLiteral("<p>vinaya</p>") << QStringLiteral("sutta") << 0;
}

// Checks the returned count against the marked elements in the page, then their text. None of the
// hits in these rows crosses a tag, so there is one element for each hit.
void TstHtmlView::highlightMarksEveryOccurrence()
{
    QFETCH(QString, body);
    QFETCH(QString, needle);
    QFETCH(int, marks);
    // No wait before the call: highlighting waits for the page itself.
    m_view->loadFromString(page(body));
    QCOMPARE(PageAnswers::searchAndHighlight(*m_view, needle, QStringLiteral("Yellow")), marks);
    QCOMPARE(js(QStringLiteral("document.querySelectorAll('[data-kelmora-highlight]').length")).toInt(), marks);
    const QString marked = js(QStringLiteral(
        "Array.from(document.querySelectorAll('[data-kelmora-highlight]'))"
        ".map(function (m) { return m.textContent.toLowerCase(); }).join('|')")).toString();
    // Builds the expected text by repeating the needle: three hits on "đọc" give "đọc|đọc|đọc",
    // and no hits give an empty string on both sides.
    QCOMPARE(marked, QStringList(marks, needle.toLower()).join(QLatin1Char('|')));
}

// Highlighting is only a change of background: it must not scroll to a hit or change the text's
// own colour.
void TstHtmlView::highlightKeepsScrollAndTextColour()
{
    // arg() fills both %1 places with the same 200 paragraphs, which puts the second hit far below
    // the view.
    show(page(QStringLiteral("<p style='color: rgb(1, 2, 3)'>top Nibbāna</p>%1<p>NIBBĀNA far down</p>%1")
                  .arg(paragraphs(200))));
    QCOMPARE(PageAnswers::searchAndHighlight(*m_view, QStringLiteral("nibbāna"), QStringLiteral("#ffa500")), 2);
    QCOMPARE(js(QStringLiteral("window.scrollY")).toInt(), 0);
    // #ffa500 is 255, 165, 0, so a colour given as a hex value works as well as a name.
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.querySelector('[data-kelmora-highlight]')).backgroundColor")).toString(),
             QStringLiteral("rgb(255, 165, 0)"));
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.querySelector('[data-kelmora-highlight]')).color")).toString(),
             QStringLiteral("rgb(1, 2, 3)"));
}

void TstHtmlView::findAndScrollAlignsFirstOccurrenceToTop()
{
    // The filler below the target matters as much as that above: without it the page could not
    // scroll far enough to bring the target to the top.
    show(page(QStringLiteral("%1<p id='target'>Uposatha day</p>%1<p>uposatha again</p>").arg(paragraphs(200))));
    QVERIFY(PageAnswers::findAndScroll(*m_view, QStringLiteral("UPOSATHA")));
    QVERIFY(js(QStringLiteral("window.scrollY")).toInt() > 0);
    // Up to 2 pixels off is accepted, since scroll positions and boxes may be rounded.
    QVERIFY(qAbs(js(QStringLiteral("document.getElementById('target').getBoundingClientRect().top")).toDouble()) < 2);
    QVERIFY(!PageAnswers::findAndScroll(*m_view, QStringLiteral("kathina")));
}

void TstHtmlView::safeNavigationPolicy_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << QStringLiteral("http://example.org/") << true << true;
    QTest::newRow("https") << QStringLiteral("https://example.org/a?b=c") << true << true;
    QTest::newRow("script mentioning http") << QStringLiteral("javascript:alert('http')") << true << false;
    QTest::newRow("local file mentioning http") << QStringLiteral("file:///tmp/http") << true << false;
    QTest::newRow("other scheme mentioning http") << QStringLiteral("ftp://httpd.example.org/") << true << false;
    QTest::newRow("in-page anchor") << QStringLiteral("kelmora:page/1#note") << false << false;
    QTest::newRow("local file") << QStringLiteral("file:///tmp/unit.html") << false << false;
}

// Calls the policy directly, without a page or a click.
void TstHtmlView::safeNavigationPolicy()
{
    QFETCH(QString, address);
    QFETCH(bool, cancelled);
    QFETCH(bool, opened);
    // Starts as false, the "let it through" value, so the rows that expect true show that the
    // policy set it.
    bool cancel = false;
    m_view->applySafeNavigation(QUrl(address), cancel);
    QCOMPARE(cancel, cancelled);
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(m_opened.first(), QUrl(address));
}

// Follows a click on a web link all the way: the view asks the owner, the owner applies the
// policy, the address goes outside and the page stays as it was.
void TstHtmlView::webLinkOpensOutsideAndPageStays()
{
    QList<QUrl> asked;
    connect(m_view.get(), &HtmlView::beforeNavigate, this, [this, &asked](const QUrl &url, bool &cancel) {
        asked.append(url);
        m_view->applySafeNavigation(url, cancel);
    });
    show(page(QStringLiteral("<p id='text'>stays</p><a id='web' href='https://example.org/vinaya'>web</a>")));
    // Clicks from script, which follows the link without having to find its place on screen.
    js(QStringLiteral("document.getElementById('web').click()"));
    QTRY_COMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), QUrl(QStringLiteral("https://example.org/vinaya")));
    // Exactly one question, for the link. The page's own load in show() happened after the
    // connection was made, so it would be in the list had it asked too.
    QCOMPARE(asked, QList<QUrl>{m_opened.first()});
    // Leaves time for a navigation that was started by mistake to replace the page.
    QTest::qWait(200);
    QVERIFY(m_view->isDocumentComplete());
    // A page loaded from a string has an address with this scheme, so an unchanged scheme means
    // the view did not move to the link.
    QCOMPARE(m_view->url().scheme(), QStringLiteral("kelmora"));
    QCOMPARE(js(QStringLiteral("document.getElementById('text').textContent")).toString(), QStringLiteral("stays"));
}

// A link to a place in the same page goes through the policy and only scrolls. It is not a new
// document, so no completion is reported and the address changes in its fragment at most.
void TstHtmlView::anchorLinkScrollsInsideThePage()
{
    connect(m_view.get(), &HtmlView::beforeNavigate, this,
            [this](const QUrl &url, bool &cancel) { m_view->applySafeNavigation(url, cancel); });
    show(page(QStringLiteral("<a id='jump' href='#end'>jump</a>%1<p id='end'>end</p>%1").arg(paragraphs(200))));
    const QUrl shown = m_view->url();
    // Created after show(), so the completion of the page's own load is not counted.
    QSignalSpy complete(m_view.get(), &HtmlView::documentComplete);
    js(QStringLiteral("document.getElementById('jump').click()"));
    QTRY_VERIFY(js(QStringLiteral("window.scrollY")).toInt() > 0);
    QTest::qWait(100);
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(complete.count(), 0);
    QCOMPARE(m_view->url().adjusted(QUrl::RemoveFragment), shown);
}

void TstHtmlView::otherLinksMentioningHttpOpenNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("script") << QStringLiteral("javascript:alert('http')");
    QTest::newRow("local file") << QStringLiteral("file:///tmp/http");
}

void TstHtmlView::otherLinksMentioningHttpOpenNothing()
{
    QFETCH(QString, address);
    connect(m_view.get(), &HtmlView::beforeNavigate, this,
            [this](const QUrl &url, bool &cancel) { m_view->applySafeNavigation(url, cancel); });
    // The address is put in double quotes because the script row contains single quotes.
    show(page(QStringLiteral("<p id='text'>stays</p><a id='link' href=\"%1\">link</a>").arg(address)));
    js(QStringLiteral("document.getElementById('link').click()"));
    // Nothing is expected to happen, so there is no signal to wait for, only a fixed time in which
    // something wrong could occur.
    QTest::qWait(300);
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_view->url().scheme(), QStringLiteral("kelmora"));
    QCOMPARE(js(QStringLiteral("document.getElementById('text').textContent")).toString(), QStringLiteral("stays"));
}

// Tries four ways to reload: the F5 key, reload(), the action that bypasses the cache, and the
// page's own script. Each must become one refreshRequested signal, leaving it to the owner to
// refresh, while the document on screen stays the same.
void TstHtmlView::reloadIsAlwaysRefused()
{
    show(page(QStringLiteral("<p>unit</p>")));
    QSignalSpy refresh(m_view.get(), &HtmlView::refreshRequested);
    QSignalSpy complete(m_view.get(), &HtmlView::documentComplete);
    // A page that was reloaded would lose this mark.
    js(QStringLiteral("document.body.setAttribute('data-mark', 'kept')"));

    // Keyboard and mouse input go to the inner widget that the view names as its focus proxy, so
    // simulated events must be sent there and not to the view.
    QVERIFY(m_view->focusProxy());
    QTest::keyClick(m_view->focusProxy(), Qt::Key_F5);
    m_view->reload();
    m_view->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
    js(QStringLiteral("location.reload()"));
    QTRY_COMPARE(refresh.count(), 4);
    // Time for a reload that slipped through to finish, which would show as a completion and a
    // lost mark.
    QTest::qWait(200);
    QCOMPARE(complete.count(), 0);
    QCOMPARE(js(QStringLiteral("document.body.getAttribute('data-mark')")).toString(), QStringLiteral("kept"));
}

void TstHtmlView::zoomStaysAcrossPages()
{
    // Set before any page exists; it has to hold for the first load and for the one after it.
    m_view->setZoomPercent(200);
    show(page(QStringLiteral("<p>one</p>")));
    show(page(QStringLiteral("<p>two</p>")));
    QCOMPARE(m_view->zoomPercent(), 200);
    // At 200 percent each CSS pixel takes two view pixels, so the 800 wide view leaves the page
    // 400.
    QCOMPARE(js(QStringLiteral("window.innerWidth")).toInt(), m_view->width() / 2);
}

// Five steps from 100 lead to 150, so one zoomIn() adds 10 points. Both limits are then checked
// from just inside and once more from the limit itself.
void TstHtmlView::zoomClamps()
{
    QCOMPARE(m_view->zoomPercent(), 100);
    for (int i = 0; i < 5; ++i)
        m_view->zoomIn();
    QCOMPARE(m_view->zoomPercent(), 150);
    m_view->setZoomPercent(30);
    m_view->zoomOut();
    QCOMPARE(m_view->zoomPercent(), HtmlView::MinZoomPercent);
    m_view->zoomOut();
    QCOMPARE(m_view->zoomPercent(), HtmlView::MinZoomPercent);
    m_view->setZoomPercent(495);
    m_view->zoomIn();
    QCOMPARE(m_view->zoomPercent(), HtmlView::MaxZoomPercent);
    // A value far outside the range is brought to the limit, not refused.
    m_view->setZoomPercent(100000);
    QCOMPARE(m_view->zoomPercent(), HtmlView::MaxZoomPercent);
}

void TstHtmlView::rightClickReportsMenuAndClick_data()
{
    QTest::addColumn<bool>("ctrl");
    QTest::newRow("plain") << false;
    QTest::newRow("with ctrl") << true;
}

// One right click must produce two signals with different coordinates: contextMenuRequested
// carries the position on screen, clicked the position in the view. Both also tell whether Ctrl
// was held.
void TstHtmlView::rightClickReportsMenuAndClick()
{
    QFETCH(bool, ctrl);
    show(page(QStringLiteral("<p style='font-size: 40px'>vinaya</p>")));
    QSignalSpy menu(m_view.get(), &HtmlView::contextMenuRequested);
    QSignalSpy click(m_view.get(), &HtmlView::clicked);
    const QPoint at(30, 40);
    QTest::mouseClick(m_view->focusProxy(), Qt::RightButton, ctrl ? Qt::ControlModifier : Qt::NoModifier, at);
    QTRY_COMPARE(menu.count(), 1);
    QCOMPARE(menu.first().at(0).toPoint(), m_view->mapToGlobal(at));
    QCOMPARE(menu.first().at(1).toBool(), ctrl);
    // Not polled: by the time the menu is requested, the click must have been reported.
    QCOMPARE(click.count(), 1);
    QCOMPARE(click.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(click.first().at(1).toPoint(), at);
    QCOMPARE(click.first().at(2).toBool(), ctrl);
    // No built-in menu came up.
    QVERIFY(!QApplication::activePopupWidget());
}

// First checks the search through PageAnswers::find, then the same search through the dialog. The
// fourth argument of find() asks for matching case, the fifth for ignoring diacritics. The
// dialog's parts are looked up by object name, so those names must stay as they are.
void TstHtmlView::findDialogFindsAndReportsNotFound()
{
    show(page(QStringLiteral("<p>Kathina kathina</p>")));
    QVERIFY(PageAnswers::find(*m_view, QStringLiteral("kathina"), false, false));
    QVERIFY(PageAnswers::find(*m_view, QStringLiteral("kathina"), true, false));
    // Without matching case this would find both words; with it "KATHINA" is nowhere in the page.
    QVERIFY(!PageAnswers::find(*m_view, QStringLiteral("KATHINA"), false, true));
    QVERIFY(!PageAnswers::find(*m_view, QStringLiteral("uposatha"), false, false));

    m_view->showFindDialog();
    auto *dialog = m_view->findChild<QDialog *>(QStringLiteral("HtmlFindDialog"));
    QVERIFY(dialog && dialog->isVisible());
    auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("findText"));
    auto *status = dialog->findChild<QLabel *>(QStringLiteral("findStatus"));
    auto *next = dialog->findChild<QPushButton *>(QStringLiteral("findNext"));
    text->setText(QStringLiteral("uposatha"));
    next->click();
    QTRY_VERIFY(!status->text().isEmpty());
    text->setText(QStringLiteral("KATHINA"));
    dialog->findChild<QCheckBox *>(QStringLiteral("matchCase"))->setChecked(true);
    next->click();
    QTRY_VERIFY(!status->text().isEmpty());
    // The text is still "KATHINA", which finds both words again once case no longer matters.
    dialog->findChild<QCheckBox *>(QStringLiteral("matchCase"))->setChecked(false);
    dialog->findChild<QPushButton *>(QStringLiteral("findPrevious"))->click();
    // Going backwards from no current hit starts at the last one, and the next step back leads to
    // the first.
    QTRY_COMPARE(status->text(), QStringLiteral("2 / 2"));
    dialog->findChild<QPushButton *>(QStringLiteral("findPrevious"))->click();
    QTRY_COMPARE(status->text(), QStringLiteral("1 / 2"));
    // Both hits stay highlighted under the "find" name while the user steps through them.
    QCOMPARE(js(QStringLiteral("document.querySelectorAll('[data-kelmora-highlight=find]').length")).toInt(), 2);
    // Typed without its marks.
    QVERIFY(!PageAnswers::find(*m_view, QStringLiteral("kathinā"), false, false));
    // The typed ā matches the plain a of the page only when diacritics are ignored.
    QVERIFY(PageAnswers::find(*m_view, QStringLiteral("kathinā"), false, false, true));
    // Differs from the page in case and in the accent on the I, and a fresh forward search begins
    // at the first hit.
    text->setText(QStringLiteral("KATHÍNA"));
    dialog->findChild<QCheckBox *>(QStringLiteral("ignoreDiacritics"))->setChecked(true);
    next->click();
    QTRY_COMPARE(status->text(), QStringLiteral("1 / 2"));
    // Closing the box takes its highlights off the page.
    dialog->close();
    QTRY_COMPARE(js(QStringLiteral("document.querySelectorAll('[data-kelmora-highlight]').length")).toInt(), 0);
}

// Prints to a PDF file in a temporary folder, so the test needs no printer. An empty string from
// printDocument means success; the file's first bytes show that a PDF was really written.
void TstHtmlView::printsToPdf()
{
    QTemporaryDir dir;
    show(page(QStringLiteral("<p>Pātimokkha</p>")));
    QCOMPARE(m_view->printer().pageLayout().orientation(), QPageLayout::Portrait);
    const QString path = dir.filePath(QStringLiteral("unit.pdf"));
    m_view->printer().setOutputFormat(QPrinter::PdfFormat);
    m_view->printer().setOutputFileName(path);
    QCOMPARE(PageAnswers::printDocument(*m_view, QStringLiteral("Pātimokkha")), QString());
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(4) == "%PDF");
}

// A saved page must stand on its own: complete document, declared character set, escaped title,
// host style included, and the original markup without the marks laid over it. It is then loaded
// back to see that it looks the same.
void TstHtmlView::savesACompleteUtf8Document()
{
    QTemporaryDir dir;
    // Spelled in bytes so that the saved file can be searched for exactly these. A hex escape runs
    // on as long as hex digits follow, so the letter after each escaped group must not be one of a
    // to f.
    const QByteArray html = "<p>Mah\xC4\x81vagga, ph\xE1\xBA\xA9m l\xE1\xBB\x9Bn</p>";
    m_view->setHostStyleSheet(QStringLiteral("body {background-color: #FFFFF0}"));
    show(html);
    // Puts marks into the page before saving, which gives the later check for the highlight
    // attribute something to catch.
    PageAnswers::searchAndHighlight(*m_view, QStringLiteral("vagga"), QStringLiteral("Yellow"));
    const QString path = dir.filePath(QStringLiteral("unit.html"));
    // The angle brackets must be escaped in the file, as checked in the title element below, and
    // come back as plain characters in title() after loading.
    QCOMPARE(m_view->saveToFile(path, QStringLiteral("Đại phẩm <1>")), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray document = saved.readAll();
    QVERIFY(document.startsWith("<!DOCTYPE html>"));
    // Browsers look for the character set in the first 1024 bytes.
    QVERIFY(document.indexOf("<meta charset=\"utf-8\">") >= 0);
    QVERIFY(document.indexOf("<meta charset=\"utf-8\">") < 1024);
    QVERIFY(document.contains("<title>\xC4\x90\xE1\xBA\xA1i ph\xE1\xBA\xA9m &lt;1&gt;</title>"));
    // The markup is written byte for byte as it was given, not as the browser would write it out
    // again.
    QVERIFY(document.contains(html));
    QVERIFY(!document.contains("data-kelmora-highlight"));

    // Opened again, it shows the same text with the same background.
    m_view->setHostStyleSheet(QString());
    m_view->loadFromFile(path);
    QVERIFY(PageAnswers::waitForDocument(*m_view));
    QCOMPARE(PageAnswers::evaluate(*m_view, QStringLiteral("document.body.innerText.trim()")).toString(),
             QStringLiteral("Mahāvagga, phẩm lớn"));
    // #FFFFF0 is 255, 255, 240.
    QCOMPARE(PageAnswers::evaluate(*m_view, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
             QStringLiteral("rgb(255, 255, 240)"));
    QCOMPARE(m_view->title(), QStringLiteral("Đại phẩm <1>"));
}

// Covers two failures, a folder that does not exist and a write that cannot be completed. Both
// must give a message, and the second must leave the earlier file untouched.
void TstHtmlView::failedSaveSaysSoAndKeepsTheOldFile()
{
    QTemporaryDir dir;
    // With 4096 letters in the body the document is well over the limit of 1024 set below.
    show(page(QStringLiteral("<p>%1</p>").arg(QString(4096, QLatin1Char('x')))));
    const QString missing = dir.filePath(QStringLiteral("missing/unit.html"));
    QVERIFY(m_view->saveToFile(missing, QStringLiteral("unit")).contains(QStringLiteral("Không ghi được vào thư mục")));

    const QString path = dir.filePath(QStringLiteral("unit.html"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    {
        // Lives only inside this block, so the save is made under the limit and the reading
        // afterwards is not.
        FileSizeLimit diskFull(1024);
        const QString failure = m_view->saveToFile(path, QStringLiteral("unit"));
        QVERIFY2(failure.contains(QStringLiteral("Không lưu được tập tin")), qPrintable(failure));
    }
    QVERIFY(old.open(QIODevice::ReadOnly));
    // Content that survives a save which failed halfway means the new document does not overwrite
    // the old file before it is complete.
    QCOMPARE(old.readAll(), QByteArray("earlier"));
}

int main(int argc, char **argv)
{
    // Must come before the QApplication: Qt WebEngine takes some of its setup, such as custom URL
    // schemes, only before the application object exists.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    // Made after the application, so it is destroyed before it, along with anything it still
    // holds. The result of qExec becomes the exit code, which is not 0 when a test fails.
    TstHtmlView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_htmlview.moc"

/*
 * Checks the highlighter that finds text in a page as a reader sees it and marks it with spans.
 * Hits belong to named layers, which can be counted, replaced, cleared, scrolled to and asked for
 * position without disturbing one another. Each test loads a page, highlights through engine(),
 * and then compares the engine's answers with the spans read from the document by js(). The state
 * that matters lives in the page: each call of engine() gives another object, yet it sees the hits
 * made before.
 */
#include "PageAnswers.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"
#include "webview/TextHighlighter.h"

#include <QApplication>
#include <QtTest>

namespace {

// Written without a doctype, but with the character set declared in the head.
QByteArray page(const QString &body)
{
    return QStringLiteral("<html><head><meta charset='utf-8'></head><body>%1</body></html>").arg(body).toUtf8();
}

// Contains ordinary canon words such as "samayena" and "buddho", so a test that uses it must
// search for words that are not in this sentence.
QString filler(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<p>Tena kho pana samayena buddho bhagavā %1.</p>").arg(i);
    return text;
}

} // namespace

// A new view is made for every test and every data row, so no layer survives from one to the next.
class TstTextHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void matchesTheTextAsRead_data();
    void matchesTheTextAsRead();
    void hitAcrossTagsCoversExactlyItsText();
    void layersReplaceAndClearOnlyThemselves();
    void clearingRestoresThePage();
    void scrollToHitCentresItAndMarksItCurrent();
    void scrollToHitBringsAWideColumnIntoView();
    void longestRunWhenThePassageChanged();
    void keyAndTitleOfAHighlight();
    void swappedContentHasNoHits();
    void htmlTextMatchesWhatItsBodyShows();

private:
    // Shows the window before loading, because boxes and scroll positions need a page that is
    // really laid out. A failed check ends only this helper, not the test that called it.
    void show(const QString &body);
    QVariant js(const QString &script) { return PageAnswers::evaluate(*m_view, script); }
    // Returned by value and used for a single call. Do not count on anything being kept in it
    // between two calls.
    PageAnswers::WaitingHighlighter engine() { return PageAnswers::highlighter(*m_view); }
    QString highlightedText(const QString &layer);

    InterfaceLanguage m_language = InterfaceLanguage::Vietnamese;

    std::unique_ptr<HtmlView> m_view;
};

void TstTextHighlighter::init()
{
    m_view = std::make_unique<HtmlView>(m_language);
    m_view->resize(800, 600);
}

void TstTextHighlighter::cleanup()
{
    m_view.reset();
}

void TstTextHighlighter::show(const QString &body)
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->loadFromString(page(body));
    QVERIFY(PageAnswers::waitForDocument(*m_view));
}

// Gives the text of the layer's spans in document order, joined by a bar. A hit that crosses tags
// has several spans, so bars separate spans and not hits.
QString TstTextHighlighter::highlightedText(const QString &layer)
{
    return js(QStringLiteral("Array.from(document.querySelectorAll('[data-kelmora-highlight=\"%1\"]'))"
                             ".map(function (s) { return s.textContent; }).join('|')")
                  .arg(layer))
        .toString();
}

// Each row gives a page, a needle and the number of hits. Together they set out what counts as the
// same text: case, the form in which a letter is encoded and the kind of quote or space make no
// difference, while diacritics do unless they are to be ignored.
void TstTextHighlighter::matchesTheTextAsRead_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("ignoreDiacritics");
    QTest::addColumn<int>("hits");
    // Takes plain literals and decodes them as UTF-8, which keeps each case on one line.
    const auto row = [](const char *name, const char *body, const char *needle, bool ignore, int hits) {
        QTest::newRow(name) << QString::fromUtf8(body) << QString::fromUtf8(needle) << ignore << hits;
    };
    row("paragraph number in bold", "<p><b>1.</b> Tena samayena</p>", "1. tena", false, 1);
    row("letter in bold", "<p><b>ā</b>nanda</p>", "ānanda", false, 1);
    // The end of a paragraph reads as one space, with or without white space between the tags in
    // the source; the next row has none.
    row("two paragraphs", "<p>bhikkhū āmantesi.</p>\n<p>Bhagavā etadavoca</p>", "āmantesi. bhagavā", false, 1);
    row("three paragraphs", "<p>ekaṃ</p><p>dve</p><div>tīṇi cattāri</div>", "ekaṃ dve tīṇi", false, 1);
    row("line break", "<p>Vesāliyaṃ<br>viharati</p>", "vesāliyaṃ viharati", false, 1);
    // Runs of white space count as one space, and those around the needle are dropped.
    row("whitespace as rendered", "<p>tena\n   samayena</p>", " tena  samayena ", false, 1);
    row("inline tags join words", "<p>pārā<i>jika</i></p>", "pārājika", false, 1);
    // Counterpart of the row above: a tag inside a word shows no space, so a needle with one there
    // must not match.
    row("no space where none is shown", "<p>pārā<i>jika</i></p>", "pārā jika", false, 0);
    row("vietnamese capitals", "<p>ĐỨC PHẬT đức phật</p>", "Đức Phật", false, 2);
    row("pali capitals", "<p>ĀNANDA Ānanda</p>", "ānanda", false, 2);
    // The two ways of writing the niggahita, ṁ and ṃ, are equal in both directions, even though
    // diacritics otherwise count.
    row("niggahita dot above finds dot below", "<p>evaṃ me sutaṃ</p>", "evaṁ me sutaṁ", false, 1);
    row("niggahita dot below finds dot above", "<p>EVAṀ saṁgha</p>", "evaṃ saṃgha", false, 1);
    // The page has a followed by a combining macron, the needle a single ā; both are the same
    // letter.
    row("decomposed text", "<p>a\u0304nanda</p>", "ānanda", false, 1);
    row("curly quotes as straight", "<p>bhikkhū\u2019ti \u201Cdhamma\u201D</p>", "bhikkhū'ti \"dhamma\"", false, 1);
    row("soft hyphen is invisible", "<p>pā\u00ADrājika</p>", "pārājika", false, 1);
    row("diacritics count", "<p>ananda sāmaṇera</p>", "ānanda", false, 0);
    // In decomposed form "sā" starts with the characters of "sa", followed by a macron. A hit must
    // not end between a letter and its mark.
    row("a is not the a of ā", "<p>sāmaṇera</p>", "sa", false, 0);
    // Needs đ to match d, which removing combining marks alone does not achieve: Unicode gives đ
    // no decomposition.
    row("ignoring diacritics: vietnamese", "<p>Đức Thế Tôn ngự tại Sāvatthī</p>", "duc the ton", true, 1);
    row("ignoring diacritics: pali", "<p>saṅgha ānanda từ</p>", "sangha ananda tu", true, 1);
    // The needle loses its marks as well as the page, so a marked needle finds plain text.
    row("ignoring diacritics both ways", "<p>sangha</p>", "saṅgha", true, 1);
    row("not in styles or scripts", "<style>.dhamma{}</style><p>dhamma</p>", "dhamma", false, 1);
    // As a regular expression a+b would match "ab" and miss "a+b" itself.
    row("pattern characters are literal", "<p>(c) c a+b ab a.b</p>", "a+b", false, 1);
    // Nothing is left after trimming, and an empty needle gives no hits instead of matching
    // everywhere.
    row("blank needle", "<p>vinaya</p>", "   ", false, 0);
}

void TstTextHighlighter::matchesTheTextAsRead()
{
    QFETCH(QString, body);
    QFETCH(QString, needle);
    QFETCH(bool, ignoreDiacritics);
    QFETCH(int, hits);
    // No wait before the call: the engine waits for the page itself.
    m_view->loadFromString(page(body));
    MatchOptions options;
    options.ignoreDiacritics = ignoreDiacritics;
    QCOMPARE(engine().highlight(HighlightLayer::Search, needle, HighlightStyle::Background("yellow"), options), hits);
    // Asked through another engine() object, so the count comes from the page and not from the
    // call that made the hits.
    QCOMPARE(engine().hitCount(HighlightLayer::Search), hits);
}

// The needle starts inside one paragraph and ends in the middle of a bold word in the next. The
// hit has to start and end at exactly those letters.
void TstTextHighlighter::hitAcrossTagsCoversExactlyItsText()
{
    show(QStringLiteral("<p><b>1.</b> Tena samayena buddho</p><p>Bhagavā <b>Verañjāyaṃ</b> viharati.</p>"));
    QCOMPARE(engine().highlight(HighlightLayer::Mark, QStringLiteral("samayena buddho bhagavā verañjā"),
                                HighlightStyle::Background("yellow")),
             1);
    // One hit, one span per text node it crosses, nothing more and nothing less.
    QCOMPARE(highlightedText(HighlightLayer::Mark), QStringLiteral("samayena buddho|Bhagavā |Verañjā"));
    // The spans add no characters and no breaks: the page reads as it did before.
    QCOMPARE(js(QStringLiteral("document.body.innerText")).toString().simplified(),
             QStringLiteral("1. Tena samayena buddho Bhagavā Verañjāyaṃ viharati."));
    const std::optional<QRectF> box = engine().hitBox(HighlightLayer::Mark, 0);
    QVERIFY(box && box->height() > 20); // spans two lines
    // Hits are numbered from 0, so with one hit index 1 has no box.
    QVERIFY(!engine().hitBox(HighlightLayer::Mark, 1));
}

// Highlighting in a layer first removes what that layer had, and leaves the others alone.
void TstTextHighlighter::layersReplaceAndClearOnlyThemselves()
{
    show(QStringLiteral("<p>Tena samayena buddho bhagavā. Tena kho pana samayena.</p>"));
    QCOMPARE(engine().highlight(HighlightLayer::Mark, QStringLiteral("buddho bhagavā"),
                                HighlightStyle::Background("yellow")),
             1);
    QCOMPARE(engine().highlight(HighlightLayer::Search, QStringLiteral("samayena"), HighlightStyle::Background("red")),
             2);
    // A new search replaces the old one's highlights instead of adding to them.
    QCOMPARE(engine().highlight(HighlightLayer::Search, QStringLiteral("tena"), HighlightStyle::Background("red")), 2);
    QCOMPARE(highlightedText(HighlightLayer::Search), QStringLiteral("Tena|Tena"));
    QCOMPARE(engine().hitCount(HighlightLayer::Mark), 1);
    // Overlapping layers nest; clearing one leaves the other whole.
    QCOMPARE(engine().highlight(HighlightLayer::Search, QStringLiteral("bhagavā. tena"),
                                HighlightStyle::Background("red")),
             1);
    engine().clear(HighlightLayer::Search);
    QCOMPARE(engine().hitCount(HighlightLayer::Search), 0);
    // Read as one piece without a bar: after clearing, the remaining mark is a single span again.
    QCOMPARE(highlightedText(HighlightLayer::Mark), QStringLiteral("buddho bhagavā"));
}

// Clearing must undo the highlighting completely, down to the text nodes that were split for the
// spans.
void TstTextHighlighter::clearingRestoresThePage()
{
    show(QStringLiteral("<p><b>1.</b> Tena samayena</p><p>buddho <i>bha</i>gavā</p>"));
    const QString before = js(QStringLiteral("document.body.innerHTML")).toString();
    // Three rounds, so that anything left behind by one would hinder the next or add up.
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(engine().highlight(HighlightLayer::Find, QStringLiteral("samayena buddho bhagavā"),
                                    HighlightStyle::Background("yellow")),
                 1);
        engine().clear(HighlightLayer::Find);
    }
    QCOMPARE(js(QStringLiteral("document.body.innerHTML")).toString(), before);
    // innerHTML looks the same whether a text is one node or several. The first paragraph must be
    // back to two children, the bold number and one text node.
    QCOMPARE(js(QStringLiteral("document.body.querySelector('p').childNodes.length")).toInt(), 2);
}

// Scrolling to a hit puts it in the middle of the view and makes it the one current hit, whichever
// was current before.
void TstTextHighlighter::scrollToHitCentresItAndMarksItCurrent()
{
    // Filler before, between and after the hits leaves room to centre either of them.
    show(QStringLiteral("%1<p>Uposatha first</p>%1<p>UPOSATHA second</p>%1").arg(filler(150)));
    QCOMPARE(engine().highlight(HighlightLayer::Find, QStringLiteral("uposatha"), HighlightStyle::Background("yellow")),
             2);
    QCOMPARE(js(QStringLiteral("window.scrollY")).toInt(), 0);
    // Going to the second hit first makes the next pass scroll upwards and take the current mark
    // away from a hit that had it.
    for (int hit : {1, 0}) {
        QVERIFY(engine().scrollToHit(HighlightLayer::Find, hit));
        const std::optional<QRectF> box = engine().hitBox(HighlightLayer::Find, hit);
        QVERIFY(box);
        // The view is 600 high, so the middle of the hit must lie between 270 and 330.
        QVERIFY2(qAbs(box->center().y() - m_view->height() / 2.0) < 30,
                 qPrintable(QString::number(box->center().y())));
        QCOMPARE(js(QStringLiteral("document.querySelector('[data-kelmora-current]').getAttribute('data-kelmora-hit')"))
                     .toString(),
                 QString::number(hit));
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('[data-kelmora-current]').length")).toInt(), 1);
        // The current hit stands out; the one before gets its own colour back.
        QCOMPARE(js(QStringLiteral("Array.from(document.querySelectorAll('[data-kelmora-highlight]'))"
                                   ".map(function (s) { return s.style.backgroundColor; }).join('|')"))
                     .toString(),
                 hit == 1 ? QStringLiteral("yellow|rgb(255, 150, 50)") : QStringLiteral("rgb(255, 150, 50)|yellow"));
    }
    // An index past the last hit and a layer without hits both give false.
    QVERIFY(!engine().scrollToHit(HighlightLayer::Find, 2));
    QVERIFY(!engine().scrollToHit(HighlightLayer::Search, 0));
}

// The columns need at least 900 and 600 pixels in a view of 800, so the hit starts off screen to
// the right as well as below, and must be scrolled into view both ways.
void TstTextHighlighter::scrollToHitBringsAWideColumnIntoView()
{
    // A bilingual table wider than a narrow window: the hit lies in the right column, far down.
    show(QStringLiteral("<table width='100%'><tr><td style='min-width: 900px'>%1</td>"
                        "<td style='min-width: 600px'>%1<p>Đức Thế Tôn ngự</p>%1</td></tr></table>")
             .arg(filler(80)));
    QCOMPARE(engine().highlight(HighlightLayer::Mark, QStringLiteral("đức thế tôn"), HighlightStyle::Background("yellow")),
             1);
    QVERIFY(engine().scrollToHit(HighlightLayer::Mark, 0));
    const std::optional<QRectF> box = engine().hitBox(HighlightLayer::Mark, 0);
    const std::optional<QRectF> shown = engine().visibleArea();
    QVERIFY(box && shown);
    QVERIFY(shown->width() < m_view->width()); // without the scroll bar
    // The whole box has to be inside the visible area; on failure its position and size are
    // printed.
    QVERIFY2(shown->contains(*box), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box->left()).arg(box->top())
                                                   .arg(box->width()).arg(box->height())));
}

// When a stored passage no longer occurs word for word, the longest run of its words that does
// occur is highlighted instead. The result tells how many words were asked for and how many were
// found.
void TstTextHighlighter::longestRunWhenThePassageChanged()
{
    show(QStringLiteral("<p>Tena samayena buddho bhagavā Verañjāyaṃ viharati</p><p>buddho bhagavā</p>"));
    const HighlightStyle style = HighlightStyle::Background("yellow");
    const LongestRun exact = engine().highlightLongestRun(HighlightLayer::Mark, QStringLiteral("buddho bhagavā"), style);
    QVERIFY(exact.exact());
    QCOMPARE(exact.hits, 1);
    QCOMPARE(engine().hitCount(HighlightLayer::Mark), 1); // the first occurrence only
    // The rebuilt text reads "viharati" where the mark had "vihāsi".
    const LongestRun changed = engine().highlightLongestRun(
        HighlightLayer::Mark, QStringLiteral("Tena samayena buddho bhagavā Verañjāyaṃ vihāsi naḷerupucimandamūle"),
        style);
    // The passage has seven words. The first five still stand together in the page and "vihāsi"
    // does not, so the run stops at 5 and is not exact.
    QCOMPARE(changed.words, 7);
    QCOMPARE(changed.found, 5);
    QVERIFY(!changed.exact());
    QCOMPARE(highlightedText(HighlightLayer::Mark), QStringLiteral("Tena samayena buddho bhagavā Verañjāyaṃ"));
    const LongestRun none = engine().highlightLongestRun(HighlightLayer::Mark, QStringLiteral("kathina"), style);
    QCOMPARE(none.found, 0);
    // Finding nothing still empties the layer, so the run highlighted before does not stay on the
    // page.
    QCOMPARE(engine().hitCount(HighlightLayer::Mark), 0);
}

// A highlight can carry a tooltip and a key. The key is what keyAt() gives back for a point in the
// view, which links a place in the page to the caller's own record.
void TstTextHighlighter::keyAndTitleOfAHighlight()
{
    show(QStringLiteral("<p style='font-size: 30px'>Tena samayena buddho bhagavā</p>"));
    HighlightStyle style;
    style.underline = QStringLiteral("#c00000");
    // Quotes and a tag in the title must reach the tooltip as plain characters, not break the
    // attribute or become markup.
    style.title = QStringLiteral("Giới thứ nhất \"<b>\"");
    style.key = QStringLiteral("42");
    // This form takes a list of needles, each with its own style.
    QCOMPARE(engine().highlight(HighlightLayer::Marks, {{QStringLiteral("buddho"), style}}), 1);
    const std::optional<QRectF> box = engine().hitBox(HighlightLayer::Marks, 0);
    QVERIFY(box);
    QCOMPARE(engine().keyAt(HighlightLayer::Marks, box->center().toPoint()), QStringLiteral("42"));
    // A point left of the hit, still near the text, has no key; nor has the hit itself when
    // another layer is asked.
    QCOMPARE(engine().keyAt(HighlightLayer::Marks, QPoint(box->left() - 40, box->center().y())), QString());
    QCOMPARE(engine().keyAt(HighlightLayer::Search, box->center().toPoint()), QString());
    QCOMPARE(js(QStringLiteral("document.querySelector('[data-kelmora-highlight]').title")).toString(), style.title);
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.querySelector('[data-kelmora-highlight]'))"
                               ".textDecorationLine"))
                 .toString(),
             QStringLiteral("underline"));
}

void TstTextHighlighter::swappedContentHasNoHits()
{
    show(QStringLiteral("<p>Tena samayena</p>"));
    QCOMPARE(engine().highlight(HighlightLayer::Search, QStringLiteral("tena"), HighlightStyle::Background("red")), 1);
    // Replaces the content from script without telling the highlighter, and the spans go with it.
    js(QStringLiteral("document.body.innerHTML = '<p>Tena kho pana</p>'; true"));
    QCOMPARE(engine().hitCount(HighlightLayer::Search), 0);
    // "tena kho" occurs only in the new content, so the search must read the page afresh and not
    // use text gathered earlier.
    QCOMPARE(engine().highlight(HighlightLayer::Search, QStringLiteral("tena kho"), HighlightStyle::Background("red")),
             1);
}

// With textIsHtml the needle is a piece of HTML, and what counts is the text its body would show.
// Tags, line ends and a byte order mark in it play no part, and nothing in it may run.
void TstTextHighlighter::htmlTextMatchesWhatItsBodyShows()
{
    show(QStringLiteral("<p>Atha kho āyasmā Ānando</p><p>yena bhagavā tenupasaṅkami.</p>"));
    MatchOptions options;
    options.textIsHtml = true;
    // The needle reads as "āyasmā Ānando yena bhagavā". The script and the image's error handler
    // would both set the title if the needle were parsed inside the live page.
    const QString stored = QStringLiteral(
        "\uFEFF<HTML>\r<head>\r<meta charset=utf-8>\r<body>\r<blockquote><font face=\"Segoe UI\">"
        "<p>āyasmā <b>Ā</b>nando</p>\r\n<p>yena bhagavā</p><script>document.title = 'ran'</script>"
        "<img src=\"file:///etc/hostname\" onerror=\"document.title = 'ran'\"></font></blockquote></body></head></HTML>");
    QCOMPARE(engine().highlight(HighlightLayer::Mark, stored, HighlightStyle::Background("yellow"), options), 1);
    // One hit in two spans, one for each paragraph it touches; the page has no bold letter there,
    // unlike the needle.
    QCOMPARE(highlightedText(HighlightLayer::Mark), QStringLiteral("āyasmā Ānando|yena bhagavā"));
    QVERIFY(js(QStringLiteral("document.title")).toString() != QStringLiteral("ran"));
}

int main(int argc, char **argv)
{
    // The engine has to be prepared before the application object is created, so keep these two
    // lines in this order.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TstTextHighlighter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_texthighlighter.moc"

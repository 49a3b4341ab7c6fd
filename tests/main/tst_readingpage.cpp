/*
 * Checks the functions that compose the reading pane's HTML, prepare the tree's filter and startup
 * position, and pick the dictionary's direction. Each is called with plain values and its result
 * compared exactly, down to carriage returns and blanks, so a harmless-looking change of markup
 * fails here. The table-driven cases pass language codes as integers and convert them at the call,
 * which also lets them try codes that stand for no language.
 */
#include "canon/CanonTree.h"
#include "main/DictionaryHandOff.h"
#include "main/ReadingPage.h"

#include <QRandomGenerator>
#include <QTest>

// The reading pane's page composition and the tree's rules, as plain functions.
class TestReadingPage : public QObject
{
    Q_OBJECT

private slots:
    // The margin is a nesting depth: 2 puts the text inside two blockquote elements, with blanks
    // between the tags and a carriage return on either side of the text itself.
    void unitPage_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QByteArray>("page");

        const QByteArray text = "<font face=\"Segoe UI\">a</font>";
        QTest::newRow("vietnamese, no margin") << text << 1 << 0 << "Segoe UI" << text;
        QTest::newRow("pali, margin 1") << text << 0 << 1 << "Segoe UI"
                                        << "<blockquote>\r" + text + "\r</blockquote>";
        QTest::newRow("vietnamese, margin 2")
            << text << 1 << 2 << "Segoe UI" << "<blockquote> <blockquote>\r" + text + "\r</blockquote> </blockquote>";
        QTest::newRow("english, margin 3")
            << text << 2 << 3 << "Segoe UI"
            << "<blockquote> <blockquote> <blockquote>\r" + text + "\r</blockquote> </blockquote> </blockquote>";
        QTest::newRow("bilingual ignores the margin") << text << 10 << 3 << "Segoe UI" << text;
        QTest::newRow("font rewritten") << text << 1 << 0 << "DejaVu Sans"
                                        << QByteArray("<font face=\"DejaVu Sans\">a</font>");
        // The stored font name is matched without regard to case, in the face attribute and in the
        // style alike.
        QTest::newRow("font in lower case rewritten")
            << QByteArray("<font face=\"segoe ui\">ā</font><p style=\"font-family:SEGOE UI\">") << 1 << 0 << "Noto Sans"
            << QByteArray("<font face=\"Noto Sans\">ā</font><p style=\"font-family:Noto Sans\">");
        // When the wanted font is the stored one nothing is rewritten, so even the spelling in
        // lower case stays.
        QTest::newRow("same font: lower case left alone")
            << QByteArray("<font face=\"segoe ui\">") << 1 << 0 << "Segoe UI" << QByteArray("<font face=\"segoe ui\">");
        QTest::newRow("150% twice") << QByteArray("<p style=\"font-size:150%\">x</p><p style=\"font-size:150%\">")
                                    << 0 << 0 << "Segoe UI"
                                    << QByteArray("<p style=\"font-size:200%\">x</p><p style=\"font-size:200%\">");
        // An empty text gives an empty page, not empty blockquotes, although the margin is 2. The
        // caller can thus tell that there is nothing to show.
        QTest::newRow("no text") << QByteArray() << 1 << 2 << "Segoe UI" << QByteArray();
        // Code 5 is no known layout, so the page is empty even though there is text.
        QTest::newRow("unknown language") << text << 5 << 0 << "Segoe UI" << QByteArray();
    }
    void unitPage()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, lang);
        QFETCH(int, margin);
        QFETCH(QString, font);
        QFETCH(QByteArray, page);
        QCOMPARE(ReadingPage::UnitPage(stored, ContentLanguageOf(lang), margin, font), page);
    }

    void hostStyleSheet()
    {
        QCOMPARE(ReadingPage::HostStyleSheet("#ffffff"),
                 QStringLiteral("body {background-color: #ffffff}\r\np {\r\nline-height: 175%\r\n}\r\n"));
    }

    void emptyPageMessage_data()
    {
        QTest::addColumn<int>("idVic");
        QTest::addColumn<int>("interfaceLang");
        QTest::addColumn<QString>("message");
        // The id decides which message appears: 4 is a unit and gets the notice about missing
        // data, 1003 is a heading and shows its own title. A third interface language falls back
        // to English in both.
        QTest::newRow("unit, vietnamese") << 4 << 0 << QStringLiteral("Chưa có dữ liệu...");
        QTest::newRow("unit, english") << 4 << 1 << QStringLiteral("No data to display...");
        QTest::newRow("unit, third language") << 4 << 2 << QStringLiteral("No data to display...");
        QTest::newRow("heading, vietnamese") << 1003 << 0 << QStringLiteral("Chương");
        QTest::newRow("heading, english") << 1003 << 1 << QStringLiteral("Chapter");
        QTest::newRow("heading, third language") << 1003 << 2 << QStringLiteral("Chapter");
    }
    void emptyPageMessage()
    {
        QFETCH(int, idVic);
        QFETCH(int, interfaceLang);
        QFETCH(QString, message);
        QCOMPARE(ReadingPage::EmptyPageMessage(idVic, "Chương", "Chapter", InterfaceLanguageAt(interfaceLang)), message);
    }

    void emptyPageIsACentredDarkRedLine()
    {
        // The title is joined as UTF-8 bytes, in keeping with the charset the page declares.
        QCOMPARE(ReadingPage::EmptyPage(QStringLiteral("Đại phẩm")),
                 QByteArray("<HTML>\r<head>\r<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r"
                            "<font face = \"Segoe UI\">\r<h3> <p ALIGN=\"CENTER\"> <br> <font face=\"Times New Roman\" "
                            "color=\"#800000\">")
                     + QStringLiteral("Đại phẩm").toUtf8() + "</font> </p> </h3></font>\r</head>\r</HTML>");
    }

    void filterTextAndParameter()
    {
        // Blanks and control characters go from both ends, while the blank inside the text stays.
        QCOMPARE(CanonTree::CleanFilterText(QStringLiteral(" \t\x01Pārā ji\n")), QStringLiteral("Pārā ji"));
        // The text is lowered, including letters with diacritics, and wrapped in percent signs.
        // Those typed by the reader are kept, so a% ends as a%%.
        QCOMPARE(CanonTree::SearchTextParameter(QStringLiteral("PĀRĀ_a%")), QStringLiteral("%pārā_a%%"));
        // The column is lowered to match the lowered parameter, and the leading blank lets the
        // clause be appended to a query.
        QCOMPARE(CanonTree::FilterClause(CanonTree::TitleColumn::English),
                 QStringLiteral(" where (lower(n.name_vic_eng) like :SEARCH_TEXT)"));
    }

    void startupLocate()
    {
        // The fixed seed gives the same draws on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        // Mode 1 returns to the last unit by its id, mode 2 draws a unit by its number, and 0 and
        // 3 locate nothing.
        const auto last = CanonTree::StartupLocateFor(1, 42, random);
        QVERIFY(last);
        QCOMPARE(last->field, QStringLiteral("ID_VIC"));
        QCOMPARE(last->value, 42);
        QVERIFY(!CanonTree::StartupLocateFor(3, 42, random));
        QVERIFY(!CanonTree::StartupLocateFor(0, 42, random));
        int lowest = 1000;
        int highest = 0;
        // With 204 possible values, 20000 even draws give each about 98 hits, so both ends of the
        // range are bound to turn up.
        for (int draw = 0; draw < 20000; ++draw) {
            const auto unit = CanonTree::StartupLocateFor(2, 42, random);
            QCOMPARE(unit->field, QStringLiteral("NUMBER_VIC"));
            lowest = qMin(lowest, unit->value);
            highest = qMax(highest, unit->value);
        }
        QCOMPARE(lowest, 1);
        QCOMPARE(highest, 204);
    }

    void dictionaryDirection_data()
    {
        QTest::addColumn<int>("contentLang");
        QTest::addColumn<int>("direction");
        QTest::newRow("pali") << 0 << 5;
        QTest::newRow("vietnamese") << 1 << 6;
        QTest::newRow("english") << 2 << 1;
        QTest::newRow("bilingual keeps") << 10 << 3;
        QTest::newRow("other keeps") << 7 << 3;
    }
    void dictionaryDirection()
    {
        QFETCH(int, contentLang);
        QFETCH(int, direction);
        // The 3 is the direction in use before the call. Pali, Vietnamese and English replace it;
        // the bilingual layout and an unknown code hand it back.
        QCOMPARE(DictionaryDirectionFor(ContentLanguageOf(contentLang), 3), direction);
    }
};

QTEST_GUILESS_MAIN(TestReadingPage)
#include "tst_readingpage.moc"

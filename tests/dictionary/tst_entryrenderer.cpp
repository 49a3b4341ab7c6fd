/*
 * Pins the exact HTML that dictionary entries are turned into. Each data row gives an entry and
 * only the body lines expected from it; page() adds the fixed head and closing lines, and whole
 * pages are compared, so tag order, letter case and line breaks all count. The marker at the start
 * of an entry line selects its form, while the lines before it decide which lists are open and how
 * deep it is placed.
 */
#include "dictionary/EntryRenderer.h"

#include <QTest>

namespace {

// The font named in the last line has to match the one that the test passes to the renderer.
const QStringList Head{
    "<HTML>", "<BODY>", "<head>", "<title></title>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />", "<font face=\"Tahoma\">"};
// The list end belongs to the fixed tail, so it is expected even for an empty entry that opened no
// list.
const QStringList Closing{"</ul>", "</FONT>", "</BODY>", "</HTML>"};

const QString RedItem = QStringLiteral("<li><font color=\"#cc0000\">");
const QString StarItem = QStringLiteral("<li><P STYLE=\"margin-top: 0.2in\">");

QString page(const QStringList &body)
{
    // Joining puts a break between lines only, so the one after the last line is added separately.
    return (Head + body + Closing).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

class TestEntryRenderer : public QObject
{
    Q_OBJECT

private slots:
    void rendersLineForLine_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("body");
        const QString x4096(4096, QLatin1Char('x'));

        QTest::newRow("no entry") << QString() << QStringList{};
        QTest::newRow("single meaning") << "-abc" << QStringList{RedItem, "<b>abc<br /></b></font>"};
        // The plus becomes a colon and a blank, and the blanks round it stay, which leaves two
        // blanks after the colon.
        QTest::newRow("blanks kept in head and tail")
            << "- word + meaning" << QStringList{RedItem, "<b> word :  meaning<br /></b></font>"};
        // With nothing after the plus the colon is left out, and the same holds for the example in
        // the next row. Below an idiom it stays: "ex+" gives "ex: ".
        QTest::newRow("plus last, meaning") << "-word+" << QStringList{RedItem, "<b>word<br /></b></font>"};
        QTest::newRow("plus last, example") << "=ex+" << QStringList{"<li>", "<b>ex</b><br />"};
        QTest::newRow("plus last, nested example keeps the colon")
            << "!idiom\n=ex+"
            << QStringList{RedItem, "<b><i>idiom<br /></i></b></font>", "<ul>", "<li>", "<b>ex: </b><br />"};
        QTest::newRow("split at the first plus") << "-a+b+c" << QStringList{RedItem, "<b>a: b+c<br /></b></font>"};
        // The list is opened once, after the second of the two adjoining star lines, not after
        // each.
        QTest::newRow("two star lines")
            << "*one\n*two"
            << QStringList{StarItem, "<b><i>one<br /></b></i></P>", StarItem, "<b><i>two<br /></b></i></P>", "<ul>"};
        QTest::newRow("! - = * sequence")
            << "!i\n-m\n=e+t\n*w"
            << QStringList{RedItem, "<b><i>i<br /></i></b></font>", "<ul>", "<li><b>m<br /></b>", "<ul>", "<li>",
                           "<b>e: </b>t<br />", "</ul>", "</ul>", "</ul>", StarItem, "<b><i>w<br /></b></i></P>", "<ul>"};
        QTest::newRow("nested meaning after idiom, then end")
            << "!i\n-m"
            << QStringList{RedItem, "<b><i>i<br /></i></b></font>", "<ul>", "<li><b>m<br /></b>", "</ul>", "</ul>"};
        // After a star line a meaning is a red first-level item; after an idiom, as in the row
        // above, the same marker gives a plain nested one.
        QTest::newRow("first-level meaning after star")
            << "*n\n-m+t"
            << QStringList{StarItem, "<b><i>n<br /></b></i></P>", "<ul>", RedItem, "<b>m: t<br /></b></font>"};
        QTest::newRow("meaning then idiom turns nested on, idiom then star closes")
            << "-m\n!i\n-n\n*s"
            << QStringList{RedItem, "<b>m<br /></b></font>", RedItem, "<b><i>i<br /></i></b></font>", "<ul>",
                           "<li><b>n<br /></b>", "</ul>", "</ul>", StarItem, "<b><i>s<br /></b></i></P>", "<ul>"};
        QTest::newRow("headword line")
            << "@cat /kæt/" << QStringList{"<em>cat /kæt/<br /></em>", "<ul>"};
        QTest::newRow("unmarked lines copied unescaped")
            << "<b>bold</b> & more\n/kæt/" << QStringList{"<b>bold</b> & more", "/kæt/"};
        // CR LF has to count as one break; taken as two, it would put an empty line between the
        // first two.
        QTest::newRow("leading blank then marker, CR LF and lone CR")
            << "  -a\r\n\t=b+c\rplain"
            << QStringList{RedItem, "<b>a<br /></b></font>", "<ul>", "<li>", "<b>b: </b>c<br />", "plain"};
        QTest::newRow("one trailing break adds nothing") << "-a\n" << QStringList{RedItem, "<b>a<br /></b></font>"};
        // A break ends a line: one break leaves a single line, and a second break ends another,
        // empty one.
        QTest::newRow("two trailing breaks add an empty line")
            << "-a\n\n" << QStringList{RedItem, "<b>a<br /></b></font>", ""};
        QTest::newRow("title inside a list does not close it")
            << "*n\n#Title\n-m"
            << QStringList{StarItem, "<b><i>n<br /></b></i></P>", "<ul>", "<font color=\"#004586\">",
                           "<br><b><i><u>Title: </u><br/></i></b></font>", RedItem, "<b>m<br /></b></font>"};
        // Entries of several records (a form of several lemmas) indent no further with each.
        QTest::newRow("a second record starts at the margin")
            << "@a\n*n\n-m\n@b"
            << QStringList{"<em>a<br /></em>", "<ul>", StarItem, "<b><i>n<br /></b></i></P>", "<ul>", RedItem,
                           "<b>m<br /></b></font>", "</ul>", "</ul>", "<em>b<br /></em>", "<ul>"};
        // At "#h" the lists opened for the example and after the star line are closed, hence two
        // list ends. The list opened by "@f" stays open for the rest of the record.
        QTest::newRow("a title closes the lists below its record's own")
            << "@f\n*g\n-m\n=e+t\n#h\n*g"
            << QStringList{"<em>f<br /></em>", "<ul>", StarItem, "<b><i>g<br /></b></i></P>", "<ul>", RedItem,
                           "<b>m<br /></b></font>", "<ul>", "<li>", "<b>e: </b>t<br />", "</ul>", "</ul>",
                           "<font color=\"#004586\">", "<br><b><i><u>h: </u><br/></i></b></font>", StarItem,
                           "<b><i>g<br /></b></i></P>", "<ul>"};
        // The marker counts towards the limit: the first 4096 characters are "-" and 4095 times x,
        // so one x and the tail are dropped.
        QTest::newRow("line cut at 4096 characters")
            << "-" + x4096 + "tail" << QStringList{RedItem, "<b>" + x4096.left(4095) + "<br /></b></font>"};
    }
    void rendersLineForLine()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, body);
        QCOMPARE(SaveHTMLFormatted(entry, QStringLiteral("Tahoma")), page(body));
    }
};

QTEST_APPLESS_MAIN(TestEntryRenderer)
#include "tst_entryrenderer.moc"

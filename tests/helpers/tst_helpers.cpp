/*
 * Checks small shared helpers one by one: colours turned into HTML notation, tags stripped from
 * HTML, antialiasing set on a font, and the question asked before a deletion. The first two groups
 * compare plain results, mostly from tables. The deletion test needs the event loop, since the box
 * is answered by a ModalCatcher and the outcome arrives through a callback.
 */
#include "ModalCatcher.h"
#include "shared/ErrorReport.h"
#include "shared/Functions.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPalette>
#include <QTest>

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void colorToHtml_data()
    {
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QString>("html");
        // Red sits in the lowest byte: 0x00123456 has red 56, green 34 and blue 12, and HTML
        // writes red first.
        QTest::newRow("rgb byte order") << 0x00123456u << "#563412";
        QTest::newRow("yellow") << 0x0000FFFFu << "#ffff00";
        QTest::newRow("black") << 0x00000000u << "#000000";
        QTest::newRow("white") << 0x00FFFFFFu << "#ffffff";
    }
    void colorToHtml()
    {
        QFETCH(quint32, color);
        QFETCH(QString, html);
        QCOMPARE(ColorToHtml(color), html);
    }

    // WindowBackground stands for the palette's Base colour and is looked up at each call, so the
    // second palette must show at once. Its channels come out in their own order, #123456, unlike
    // the plain number in the table above. The palette is shared by the whole application and
    // stays white afterwards.
    void systemColourComesFromThePalette()
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Base, QColor(0x12, 0x34, 0x56));
        QApplication::setPalette(palette);
        QCOMPARE(ColorToHtml(Colors::WindowBackground), QStringLiteral("#123456"));
        palette.setColor(QPalette::Base, Qt::white);
        QApplication::setPalette(palette);
        QCOMPARE(ColorToHtml(Colors::WindowBackground), QStringLiteral("#ffffff"));
    }

    void stripHtmlTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank run collapses") << "a  b" << "a b";
        QTest::newRow("blank before tag vanishes") << "x <b>y</b>" << "xy";
        QTest::newRow("lt entity") << "1&lt;2" << "1<2";
        // Decoding &amp; first would leave &gt; to be decoded again, and the text would end up as
        // a bare bracket.
        QTest::newRow("amp decoded last") << "&amp;gt;" << "&gt;";
        // A line break is dropped without a blank in its place, and a blank just before it goes
        // too, so words on two lines run together.
        QTest::newRow("line feed leaves no blank") << "a \nb" << "ab";
        QTest::newRow("crlf dropped") << "a\r\nb" << "ab";
        QTest::newRow("plain text unchanged") << "Tena samayena buddho" << "Tena samayena buddho";
        QTest::newRow("stray closing bracket") << "a>b" << "ab";
        QTest::newRow("tab before blank") << "a\t b" << "a b";
        // Only &nbsp; stays as written; the two quote entities are decoded.
        QTest::newRow("other entities kept") << "&nbsp;&quot;&apos;" << "&nbsp;\"'";
        QTest::newRow("unclosed tag swallows rest") << "ab<i never" << "ab";
        QTest::newRow("diacritics") << "<p>Sāvatthī  nidānaṃ</p>" << "Sāvatthī nidānaṃ";
    }
    void stripHtmlTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(StripHtmlTags(html), text);
        // The UTF-8 variant must agree byte for byte, also where a letter takes several bytes, as
        // in the diacritics row.
        QCOMPARE(StripHtmlTagsUtf8(html.toUtf8()), text.toUtf8());
    }

    // Both strategy flags must be set together, and the family, size, weight and slant left as
    // they were.
    void antialiasedFontKeepsItsLook()
    {
        QFont font(QStringLiteral("DejaVu Sans"), 13, QFont::Bold, true);
        MakeFontAntialiased(font);
        QVERIFY(font.styleStrategy() & QFont::PreferAntialias);
        QVERIFY(font.styleStrategy() & QFont::NoSubpixelAntialias);
        QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(font.pointSize(), 13);
        QVERIFY(font.bold() && font.italic());
    }

    void confirmDelete_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("yes") << int(QMessageBox::Yes) << false;
        QTest::newRow("no") << int(QMessageBox::No) << true;
    }
    void confirmDelete()
    {
        QFETCH(int, answer);
        QFETCH(bool, aborts);
        QWidget window;
        window.show();
        ModalCatcher catcher{QMessageBox::StandardButton(answer)};
        bool confirmed = false;
        // The callback must run for Yes only. It writes to a local variable, so the test may not
        // return while the box is still open.
        AskDeleteSelected(&window, [&confirmed] { confirmed = true; });
        QTRY_COMPARE(catcher.texts(), QStringList{QStringLiteral("Đồng ý xóa dữ liệu đang chọn?")});
        QCOMPARE(catcher.titles(), QStringList{QStringLiteral("Thông báo")});
        // The text is recorded before the box is gone, so the result is read only after it has
        // closed; an earlier look could miss a Yes or pass a No too soon.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(confirmed, !aborts);
    }
};

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"

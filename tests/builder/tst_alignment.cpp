/*
 * Checks how Pali and Vietnamese paragraphs are paired and how the pairs are stored as an HTML
 * table. The first test hands two paragraph lists to ParagraphAligner::align and compares only the
 * sizes of the groups. The second goes through BilingualText::align and reads the stored table
 * back with rows(). The third composes a table, damages it in one place and expects
 * requireComplete to throw a BuildError with a given opening. The tests share the sample sentences
 * and the two helpers but keep no state between them.
 */
#include "BilingualText.h"
#include "BuildError.h"

#include <QTest>

namespace {

using Shape = QVector<QPair<int, int>>; // paragraphs per group: Pali, Vietnamese

// Text that already opens with a p tag passes unchanged, so the headings and verses in the rows
// below keep their own style attributes; plain text gets a bare p element.
QStringList paragraphs(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out.append(t.startsWith(QLatin1String("<p")) ? t : QStringLiteral("<p>%1</p>").arg(t));
    return out;
}

// Texts are not compared, only counts in group order. Which paragraphs a group holds follows from
// adding up the groups before it: in {1, 1}, {1, 3}, {1, 1} the middle group has Vietnamese
// paragraphs 2 to 4.
Shape shapeOf(const QVector<AlignedGroup> &groups)
{
    Shape shape;
    for (const AlignedGroup &g : groups)
        shape.append({g.paliCount, g.vieCount});
    return shape;
}

// The sentence pairs name the same persons or places in both languages: Sāvatthī and Anāthapiṇḍika
// here, Upananda and Sakya in the second pair, Rājagaha and Vesālī in the third.
// storesBothTextsWhole counts the names of the second pair, so an edit there can change its
// figures.
const QString Savatthi = QStringLiteral(
    "tena samayena buddho bhagavā sāvatthiyaṃ viharati jetavane anāthapiṇḍikassa ārāme.");
const QString SavatthiVie = QStringLiteral(
    "Lúc bấy giờ, đức Phật Thế Tôn ngự tại thành Sāvatthī, Jetavana, tu viện của ông Anāthapiṇḍika.");
const QString Upananda = QStringLiteral(
    "tena kho pana samayena āyasmā upanando sakyaputto bhikkhū upasaṅkamitvā etadavoca – “etha, āvuso, "
    "cārikaṃ pakkamissāmā”ti.");
const QString UpanandaVie = QStringLiteral(
    "Vào lúc bấy giờ, đại đức Upananda con trai dòng Sakya đã đi đến gặp các tỳ khưu và đã nói điều này: "
    "“Này các đại đức, hãy đến, chúng ta sẽ ra đi du hành.”");
const QString Rajagaha = QStringLiteral(
    "atha kho bhagavā rājagahe yathābhirantaṃ viharitvā yena vesālī tena cārikaṃ pakkāmi.");
const QString RajagahaVie = QStringLiteral(
    "Sau đó, khi đã ngự tại thành Rājagaha theo như ý thích, đức Thế Tôn đã ra đi du hành về phía thành Vesālī.");

} // namespace

class TestAlignment : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs alignsParagraphs once for each row added here. In the expected shape the first
    // numbers add up to the Pali paragraphs and the second to the Vietnamese ones, a quick check
    // for a new row: the verse row has 1 + 2 + 1 = 4 Pali and 1 + 1 + 1 = 3 Vietnamese.
    void alignsParagraphs_data()
    {
        QTest::addColumn<QStringList>("pali");
        QTest::addColumn<QStringList>("vie");
        QTest::addColumn<Shape>("expected");

        QTest::newRow("one to one") << paragraphs({Savatthi, Upananda, Rajagaha})
                                    << paragraphs({SavatthiVie, UpanandaVie, RajagahaVie})
                                    << Shape{{1, 1}, {1, 1}, {1, 1}};
        // The middle Pali paragraph has three sentences, on Upāli, Ānanda and Sāriputta, and the
        // Vietnamese gives each sentence its own paragraph. One group has to take in all three
        // while the outer pairs stay one to one.
        QTest::newRow("one Pali paragraph as three Vietnamese")
            << paragraphs({Savatthi,
                           "atha kho āyasmā upāli yena bhagavā tenupasaṅkami. atha kho āyasmā ānando yena "
                           "bhagavā tenupasaṅkami. atha kho āyasmā sāriputto yena bhagavā tenupasaṅkami; "
                           "upasaṅkamitvā bhagavantaṃ abhivādetvā ekamantaṃ nisīdi.",
                           Rajagaha})
            << paragraphs({SavatthiVie, "Khi ấy, đại đức Upāli đã đi đến gặp đức Thế Tôn.",
                           "Khi ấy, đại đức Ānanda đã đi đến gặp đức Thế Tôn.",
                           "Khi ấy, đại đức Sāriputta đã đi đến gặp đức Thế Tôn, sau khi đến đã đảnh lễ đức Thế "
                           "Tôn rồi ngồi xuống ở một bên.",
                           RajagahaVie})
            << Shape{{1, 1}, {1, 3}, {1, 1}};
        // The reverse case: two Pali verses of two lines each stand against a single Vietnamese
        // paragraph of four lines.
        QTest::newRow("a verse block")
            << paragraphs({Savatthi, "<p style=\"margin-left:2em\">na hi verena verāni, sammantīdha kudācanaṃ.<br>"
                                     "averena ca sammanti, esa dhammo sanantano.</p>",
                           "<p style=\"margin-left:2em\">pare ca na vijānanti, mayamettha yamāmase.<br>"
                           "ye ca tattha vijānanti, tato sammanti medhagā.</p>",
                           Rajagaha})
            << paragraphs({SavatthiVie,
                           "<p style=\"margin-left:2em\">Bởi vì những sự thù hận ở nơi đây không bao giờ được "
                           "lắng dịu bằng thù hận,<br>và chúng được lắng dịu bằng không thù hận; đây là quy luật "
                           "cổ xưa.<br>Và những người khác không hiểu rằng: ‘Chúng ta sẽ bị hủy diệt ở đây.’"
                           "<br>Và những ai hiểu được điều ấy, do đó các sự bất hòa được lắng dịu.</p>",
                           RajagahaVie})
            << Shape{{1, 1}, {2, 1}, {1, 1}};
        // The dots inside the two middle paragraphs must neither split them nor keep them apart.
        QTest::newRow("an elision")
            << paragraphs({Savatthi, "ye te bhikkhū appicchā…pe… te ujjhāyanti khiyyanti vipācenti.", Rajagaha})
            << paragraphs({SavatthiVie,
                           "Các tỳ khưu nào ít ham muốn, … (như trên) … các vị ấy phàn nàn, phê phán, chê bai.",
                           RajagahaVie})
            << Shape{{1, 1}, {1, 1}, {1, 1}};
        // The lone Pali heading forms a group of its own, {1, 0}, instead of pushing the pairs
        // after it out of step. The next row is the mirror case, {0, 1}, with the extra heading
        // between two pairs rather than at the start.
        QTest::newRow("a heading missing in the Vietnamese")
            << paragraphs({"<p style=\"font-size:120%\"><b>3. Pubbakaraṇanidānādivibhāgo</b></p>", Savatthi,
                           Upananda})
            << paragraphs({SavatthiVie, UpanandaVie}) << Shape{{1, 0}, {1, 1}, {1, 1}};
        QTest::newRow("a heading missing in the Pali")
            << paragraphs({Savatthi, Upananda, Rajagaha})
            << paragraphs({SavatthiVie, "<p style=\"font-size:120%\"><b>[VIỆC THU HỒI]</b></p>", UpanandaVie,
                           RajagahaVie})
            << Shape{{1, 1}, {0, 1}, {1, 1}, {1, 1}};
        // The unmatched paragraph is body text this time, and it opens with the same four words as
        // the Upananda paragraph after it. The second Vietnamese paragraph still has to go to the
        // latter.
        QTest::newRow("a paragraph with no counterpart")
            << paragraphs({Savatthi,
                           "tena kho pana samayena aññataro bhikkhu gilāno hoti. tassa bhikkhuno vinā chattaṃ na "
                           "phāsu hoti. bhagavato etamatthaṃ ārocesuṃ. anujānāmi, bhikkhave, gilānassa chattaṃ.",
                           Upananda, Rajagaha})
            << paragraphs({SavatthiVie, UpanandaVie, RajagahaVie}) << Shape{{1, 1}, {1, 0}, {1, 1}, {1, 1}};
    }
    void alignsParagraphs()
    {
        QFETCH(QStringList, pali);
        QFETCH(QStringList, vie);
        QFETCH(Shape, expected);
        QCOMPARE(shapeOf(ParagraphAligner::align(pali, vie)), expected);
    }

    // The stored table holds each paragraph once, in order, its markup untouched.
    void storesBothTextsWhole()
    {
        // Three Pali paragraphs (heading, body, closing line) against four Vietnamese, the last
        // being a credit with no Pali beside it. The Pali body carries a bold number and a grey
        // note, so lost markup would show.
        const QByteArray pali = "<font face=\"Segoe UI\">\n<p style=\"font-size:150%\"><b>2. Niyassakammaṃ</b></p>\n"
                                "<p><b>11.</b> " + Upananda.toUtf8() + " <font color=\"#808080\" size=\"2\">[pakatattā "
                                "(sī. syā.)]</font></p>\n<p align=\"center\">niyassakammaṃ niṭṭhitaṃ dutiyaṃ.</p>\n</font>\n";
        const QByteArray vie = "<font face=\"Segoe UI\">\n<p style=\"font-size:150%\"><b>2. HÀNH SỰ CHỈ DẠY:</b></p>\n<p>" +
                               UpanandaVie.toUtf8() + "</p>\n<p>Dứt hành sự chỉ dạy là thứ nhì.</p>\n"
                               "<p><font color=\"#808080\" size=\"2\">Translated by Bhikkhu Indacanda.</font></p>\n</font>\n";
        const QVector<BilingualUnit> units = BilingualText::align({{6102, pali, vie, {}}});
        QCOMPARE(units.size(), 1);
        const QVector<BilingualRow> rows = BilingualText::rows(QString::fromUtf8(units.at(0).html));
        QCOMPARE(rows.size(), 4);
        // The Pali side of the second row must equal the second block that split() cuts from the
        // source, note and number included.
        QCOMPARE(rows.at(1).pali, UnitParagraphs::split(QString::fromUtf8(pali)).blocks.mid(1, 1));
        QCOMPARE(rows.at(3).pali, QStringList());
        QVERIFY(rows.at(3).vie.at(0).contains(QLatin1String("Translated by")));
        // The font element around the source text stays outside the table and ahead of it.
        QVERIFY(units.at(0).html.startsWith("<font face=\"Segoe UI\">\n<table"));
        const AlignmentFigures &f = units.at(0).figures;
        QCOMPARE(f.rows, 4);
        // Upananda and Sakya beside the Pali naming them; the credit's "Bhikkhu" beside nothing.
        QCOMPARE(f.nameAnchors, 3);
        QCOMPARE(f.namesBeside, 2);
    }

    // The before column is the text looked for in the finished table, after is what takes its
    // place, and message is only the start of the expected error. Paragraphs are numbered from 1,
    // so Upananda, at index 1 of the Pali blocks, is reported as paragraph 2.
    void refusesATableThatLosesOrRepeatsAParagraph_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("lost") << "<p>" + Upananda + "</p>\n" << QString()
                              << "unit 2101: the bilingual text loses Pali paragraph 2 (\"tena kho pana";
        QTest::newRow("repeated") << "<p>" + UpanandaVie + "</p>\n"
                                  << "<p>" + UpanandaVie + "</p>\n<p>" + UpanandaVie + "</p>\n"
                                  << "unit 2101: the bilingual text repeats Vietnamese paragraph \"Vào lúc";
        // Only the letter case changes and there are still three paragraphs, so a check that
        // merely counted them would miss this.
        QTest::newRow("altered") << "<p>" + Rajagaha << "<p>" + Rajagaha.toUpper()
                                 << "unit 2101: the bilingual text differs from the Pali text at paragraph 3";
    }
    void refusesATableThatLosesOrRepeatsAParagraph()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, message);
        const UnitParagraphs pali = UnitParagraphs::split(paragraphs({Savatthi, Upananda, Rajagaha}).join('\n'));
        const UnitParagraphs vie =
            UnitParagraphs::split(paragraphs({SavatthiVie, UpanandaVie, RajagahaVie}).join('\n'));
        QString html = BilingualText::compose(pali, vie, ParagraphAligner::align(pali.blocks, vie.blocks));
        // The undamaged table has to pass first. A BuildError thrown here, outside the try block,
        // fails the test; without this call the later refusal would not prove that the damage
        // caused it.
        BilingualText::requireComplete(2101, pali, vie, html);
        // replace() does nothing when the text is not found, so this makes sure the damage really
        // takes place.
        QVERIFY(html.contains(before));
        html.replace(before, after);
        try {
            BilingualText::requireComplete(2101, pali, vie, html);
            QFAIL("accepted");
        } catch (const BuildError &e) {
            QVERIFY2(e.text().startsWith(message), qPrintable(e.text()));
        }
    }
};

// Runs the tests without a GUI application object. The moc file is included below because the
// Q_OBJECT class is declared in this .cpp, and it has to come after the class.
QTEST_GUILESS_MAIN(TestAlignment)
#include "tst_alignment.moc"

/*
 * Checks how a typed reference, a step through the history or a selection is turned into a
 * paragraph of a given unit and layout. The central object gets its texts from a function over the
 * corpus and its canon from an index, and a case then plays the window's part: it asks for
 * suggestions or a history step, passes the resulting request on and shows the unit. The request
 * must come before the show, which answers with the position to open at. Further cases cover the
 * paragraph parser, the stored places and window placement, and the citation line.
 */
#include "RuleCorpus.h"
#include "TestRegistry.h"
#include "main/Citation.h"
#include "main/PlaceStore.h"
#include "main/ReadingPlaces.h"
#include "main/TextParagraphs.h"

#include <QTest>

// Where a reference, a history step or a copied passage leads, without a window:
// the texts come from a small canon shaped like the real one.
class TestReadingPlaces : public QObject
{
    Q_OBJECT

    const CanonCorpus m_corpus = RuleCorpus::corpus();

    // Captures the test object, so what is built from it must not outlive that object. It serves a
    // text for whichever unit and layout is asked for, not just the one on show, which finding the
    // same rule in another layout needs.
    ReadingPlaces::TextSource texts() const
    {
        return [this](int unit, ContentLanguage layout) { return RuleCorpus::text(m_corpus, unit, layout); };
    }

    // The defaults start a case with no remembered places and no history. The canon index is set
    // here because references are looked up in it.
    std::unique_ptr<ReadingPlaces> places(PlaceStore store = {}, ReadingHistory history = {}) const
    {
        auto made = std::make_unique<ReadingPlaces>(texts(), std::move(store), std::move(history));
        made->setCanon(RuleCorpus::index(m_corpus));
        return made;
    }

    // Parses the same text that texts() hands out, so an index worked out by a case means the same
    // paragraph inside ReadingPlaces.
    TextParagraphs textOf(int unit, ContentLanguage layout) const { return TextParagraphs::parse(RuleCorpus::text(m_corpus, unit, layout)); }

    // The paragraph whose text begins so, `after` paragraphs on; -1 when none does.
    static int paragraphAfter(const TextParagraphs &text, const QString &prefix, int after = 0, int column = -1)
    {
        for (int index = 0; index < text.size(); ++index) {
            const TextParagraph &paragraph = text.paragraphs().at(index);
            // A negative column accepts a paragraph from either cell or from outside a table.
            // Column 0 limits the search to the Pali cell of the bilingual layout.
            if ((column < 0 || paragraph.column == column) && paragraph.text.startsWith(prefix))
                return index + after;
        }
        return -1;
    }

    // Shows a unit (as the window does) and returns where it was put.
    static TextPosition show(ReadingPlaces &places, int unit, ContentLanguage layout, const TextParagraphs &text, TextPosition now = {})
    {
        // The last argument is the position the reader is leaving, in the text shown until now. It
        // is not where the new text should open; that is the return value.
        return places.show(unit, layout, text, now);
    }

private slots:
    void parsesParagraphsAsThePageCountsThem()
    {
        const TextParagraphs text = TextParagraphs::parse(
            "<font face=\"Segoe UI\"><p style=\"font-size:150%\"><b>9. Ratanavaggo</b></p>"
            "<p><b>494.</b> tena &amp; samayena<br>buddho</p>"
            "<p>a <font color=\"#808080\">[b]</font> c</p></b></p>"  // a stray end tag is an empty paragraph
            "<table><tr><td><p><b>495.</b> x</p></td><td><p>y</p><p>z</p></td></tr></table></font>");
        // Counted through: the title, §494, the line with brackets, the empty paragraph of the
        // stray tag, one in the first cell and two in the second. A browser makes an empty
        // paragraph of a lone closing p tag too, so leaving it out would shift every later index
        // against the page.
        QCOMPARE(text.size(), 7);
        QVERIFY(text.paragraphs().at(0).heading);
        QCOMPARE(text.paragraphs().at(0).number, 0);  // a title's number is not a paragraph's
        QCOMPARE(text.paragraphs().at(1).number, 494);
        // Entities are decoded and a line break becomes a blank, so that a prefix or title can be
        // compared as plain text.
        QCOMPARE(text.paragraphs().at(1).text, QStringLiteral("494. tena & samayena buddho"));
        QCOMPARE(text.paragraphs().at(2).text, QStringLiteral("a [b] c"));
        QCOMPARE(text.paragraphs().at(3).text, QString());
        QCOMPARE(text.paragraphs().at(4).column, 0);
        QCOMPARE(text.paragraphs().at(6).column, 1);
        // Index 2 has no number itself and takes 494 from the paragraph above. Index 6 does not
        // take the 495 of index 4, which stands in the other column.
        QCOMPARE(text.numberInForce(2), 494);
        QCOMPARE(text.numberInForce(6), 0);  // the Vietnamese cell has no numbers
    }

    void references_data()
    {
        // Each row is looked up with the unit in the second column on show, 0 meaning none. The
        // layout does not choose the unit, only the text in which the landing paragraph is then
        // sought.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("unit");     // 0: nothing matches
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("landsOn");  // the paragraph it opens at begins so
        QTest::addColumn<int>("after");        // ... or so many paragraphs after it

        using namespace RuleCorpus;
        const int pali = CodeOf(ContentLanguage::Pali), vie = CodeOf(ContentLanguage::Vietnamese),
                  both = CodeOf(ContentLanguage::PaliVietnamese);
        QTest::newRow("rule by full name") << "Pācittiya 3" << 0 << Musavada << vie << "3. ĐIỀU HỌC" << 0;
        QTest::newRow("rule without diacritics") << "pacittiya 3" << 0 << Musavada << pali << "3. Sikkhāpadaṃ3" << 0;
        // The first unit holds rules 1 to 10 of the chapter, so 13 becomes 13 - 10 = 3 in the
        // second.
        QTest::newRow("rule in the second unit") << "pācittiya 13" << 0 << Bhutagama << vie << "3. ĐIỀU HỌC" << 0;
        QTest::newRow("the chapter's last rule") << "pācittiya 20" << 0 << Bhutagama << pali << "10. Sikkhāpadaṃ10" << 0;
        // The two units hold twenty rules together. A number past the end finds nothing and is not
        // pulled back to the last rule.
        QTest::newRow("beyond the last rule") << "pācittiya 21" << 0 << 0 << vie << "" << 0;
        QTest::newRow("short name") << "pāc 5" << 0 << Musavada << pali << "5. Sikkhāpadaṃ5" << 0;
        QTest::newRow("abbreviation, no blank") << "pc7" << 0 << Musavada << vie << "7. ĐIỀU HỌC" << 0;
        QTest::newRow("bilingual takes the Pali cell") << "pc 4" << 0 << Musavada << both << "4. Sikkhāpadaṃ4" << 0;
        // In the Pali of this unit the third rule is found through its paragraph number, 29. The
        // Vietnamese row below lands on a numbered title.
        QTest::newRow("rules by paragraph numbers") << "Sekhiya 3" << 0 << Sekhiya << pali << "29. " << 0;
        QTest::newRow("sekhiya in vietnamese") << "sekhiya 3" << 0 << Sekhiya << vie << "3. ĐIỀU HỌC" << 0;
        // The qualifier has to win over the plain class name: without it, rule 2 would belong to
        // Musavada.
        QTest::newRow("the nuns' rules") << "bhikkhunī pācittiya 2" << 0 << Nuns << pali << "2. Sikkhāpadaṃ2" << 0;
        QTest::newRow("a class the canon lacks") << "pārājika 1" << 0 << 0 << vie << "" << 0;
        QTest::newRow("paragraph sign") << "§12" << Musavada << Musavada << pali << "12. " << 0;
        QTest::newRow("bare paragraph number") << "12" << Musavada << Musavada << both << "12. " << 0;
        // In Vietnamese §12 is the fourth of the five paragraphs of its rule (§11–12's row).
        QTest::newRow("paragraph in vietnamese") << "§12" << Musavada << Musavada << vie << "9. ĐIỀU HỌC" << 3;
        // A paragraph number counts only within the unit on show, so §20 finds nothing here and
        // other units are not searched.
        QTest::newRow("paragraph of another unit") << "§20" << Musavada << 0 << pali << "" << 0;
        // A bare number is not always a paragraph: this one is the id of a unit and leads to that
        // unit's title, although Musavada is on show.
        QTest::newRow("unit id") << "2102" << Musavada << Bhutagama << vie << "2. PHẨM THẢO MỘC" << 0;
        QTest::newRow("vietnamese title, part") << "thảo mộc" << 0 << Bhutagama << vie << "2. PHẨM THẢO MỘC" << 0;
        QTest::newRow("title without diacritics") << "pham noi doi" << 0 << Musavada << vie << "PHÂN TÍCH" << 0;
        QTest::newRow("pali title") << "parimandala" << 0 << Sekhiya << pali << "7. Sekhiyakaṇḍaṃ" << 0;
        QTest::newRow("nothing") << "xyzzy" << 0 << 0 << vie << "" << 0;
        QTest::newRow("blank") << "   " << 0 << 0 << vie << "" << 0;
    }
    void references()
    {
        QFETCH(QString, typed);
        QFETCH(int, current);
        QFETCH(int, unit);
        QFETCH(int, layout);
        QFETCH(QString, landsOn);
        QFETCH(int, after);
        const ContentLanguage language = ContentLanguageOf(layout);
        const auto reading = places();
        // Paragraph numbers are resolved against the unit on show, so it has to be shown before
        // the lookup.
        if (current)
            show(*reading, current, language, textOf(current, language));
        const QList<GoToTarget> found = reading->suggestions(typed, InterfaceLanguage::Vietnamese);
        if (unit == 0) {
            // value(0) gives a default target on an empty list, where first() may not be called.
            // That matters because the message may be built even when the check passes.
            QVERIFY2(found.isEmpty(), qPrintable(found.value(0).caption));
            return;
        }
        QVERIFY(!found.isEmpty());
        QVERIFY(found.size() <= GoToFinder::MaxSuggestions);
        QCOMPARE(found.first().unit, unit);
        // Opened as the window opens it.
        reading->request(ReadingPlaces::requestFor(found.first()));
        // The target names a unit and a place in it, but the paragraph index depends on the
        // layout, so it is worked out only when the text is shown.
        const TextParagraphs text = textOf(unit, language);
        const TextPosition at = show(*reading, unit, language, text);
        QCOMPARE(at.paragraph, paragraphAfter(text, landsOn, after, language == ContentLanguage::PaliVietnamese ? 0 : -1));
    }

    void suggestionsComeBestFirst()
    {
        const auto reading = places();
        const QList<GoToTarget> found = reading->suggestions("pham", InterfaceLanguage::Vietnamese);
        QCOMPARE(found.size(), 4);
        // Every title has the word; the ones that begin with it come first, in reading order.
        QCOMPARE(found.at(0).unit, RuleCorpus::Musavada);
        QCOMPARE(found.at(0).caption, QStringLiteral("Phẩm nói dối — Chương Pācittiya"));
        // The caption keeps the number counted through the chapter, 13, although the text itself
        // titles the rule 3.
        QCOMPARE(reading->suggestions("pācittiya 13", InterfaceLanguage::Vietnamese).first().caption,
                 QStringLiteral("Pācittiya 13 — Phẩm thảo mộc"));
        QCOMPARE(GoToFinder::NothingFound("xyzzy", InterfaceLanguage::English), QStringLiteral("Nothing matches “xyzzy”"));
    }

    void historyKeepsEachPlaceAcrossALanguageSwitch()
    {
        using namespace RuleCorpus;
        const auto reading = places();
        const TextParagraphs vietnamese = textOf(Musavada, ContentLanguage::Vietnamese);
        show(*reading, Musavada, ContentLanguage::Vietnamese, vietnamese);
        // The reader reads rule 4 in Vietnamese, goes on to the next unit and there switches to Pali.
        const int rule4 = paragraphAfter(vietnamese, "4. ĐIỀU HỌC");
        // Half way down the title of rule 4 is where the reader leaves Musavada, and that is what
        // the history must remember.
        show(*reading, Bhutagama, ContentLanguage::Vietnamese, textOf(Bhutagama, ContentLanguage::Vietnamese),
             {rule4, 0.5});
        const TextParagraphs pali = textOf(Bhutagama, ContentLanguage::Pali);
        // Same unit, other layout: this changes the current entry and adds none, as the single
        // entry behind at the end confirms.
        show(*reading, Bhutagama, ContentLanguage::Pali, pali, {7, 0});
        QVERIFY(reading->history().canGoBack());

        // The step is given the position being left, so that a later step forward can return to
        // it. It only yields a request; the move happens when that is passed on and the unit is
        // shown.
        const std::optional<ReadingPlaces::Request> back = reading->historyStep(-1, {9, 0.25});
        QVERIFY(back);
        QCOMPARE(back->unit, Musavada);
        const TextParagraphs musavadaPali = textOf(Musavada, ContentLanguage::Pali);
        reading->request(*back);
        // Back in Pali: rule 4's title, where the Vietnamese one stood.
        QCOMPARE(show(*reading, Musavada, ContentLanguage::Pali, musavadaPali, {9, 0.25}),
                 (TextPosition{paragraphAfter(musavadaPali, "4. Sikkhāpadaṃ4"), 0}));
        // Bhutagama now lies ahead, with the position given to the step back.
        QVERIFY(reading->history().canGoForward());

        const std::optional<ReadingPlaces::Request> forward = reading->historyStep(1, {0, 0});
        QVERIFY(forward);
        reading->request(*forward);
        // Forward again: where the reader left the next unit, in the layout it left it in.
        QCOMPARE(show(*reading, Bhutagama, ContentLanguage::Pali, pali), (TextPosition{9, 0.25}));
        // Forward has reached the newest entry, and only Musavada lies behind it.
        QVERIFY(!reading->history().canGoForward());
        QCOMPARE(reading->history().backList().size(), 1);
    }

    void historyDropsThePlacesAheadOnANewSwitchAndKeepsItsLength()
    {
        ReadingHistory history;
        // The paragraph varies with the unit, so that comparing two places tests more than the
        // unit's id.
        const auto place = [](int unit) { return ReadingPlace{unit, ContentLanguage::Vietnamese, {unit % 7, 0}, 0}; };
        // Each visit names the place left and the place reached. After sixty of them unit 61 is
        // current and sixty places lie behind.
        for (int unit = 1; unit <= 60; ++unit)
            history.visit(place(unit), place(unit + 1));
        // The list for the menu is cut to its own length, shorter than what lies behind.
        QCOMPARE(history.backList().size(), ReadingHistory::MenuLength);
        // Three steps back from 61 is 58. The place handed in is the one being left.
        QCOMPARE(history.go(-3, place(61)), place(58));
        // Leaving 58 for a new place drops 59, 60 and 61, which lay ahead.
        history.visit(place(58), place(100));
        QVERIFY(!history.canGoForward());
        int current = -1;
        const QList<ReadingPlace> kept = history.kept(current);
        // The cut falls on the oldest entries: the current place and the one before it are still
        // there, and current is their index in the shortened list, not in the full one.
        QCOMPARE(kept.size(), ReadingHistory::KeptLength);
        QCOMPARE(kept.at(current), place(100));
        QCOMPARE(kept.at(current - 1), place(58));
    }

    void placesSurviveARestart()
    {
        // Has to exist before the first read, since the store and the history below go through the
        // registry.
        TestRegistry registry;
        PlaceStore store = PlaceStore::read();
        // A place is kept for each pair of unit and layout, so the Pali one set next does not
        // replace this one.
        store.setPlace(RuleCorpus::Musavada, ContentLanguage::Vietnamese, {12, 0.375});
        store.setPlace(RuleCorpus::Musavada, ContentLanguage::Pali, {3, 0});
        store.writeChanged();
        ReadingHistory history;
        // The first argument is the place left and the second the one reached, so after reading
        // back Sekhiya is current and Musavada lies behind.
        history.visit({RuleCorpus::Musavada, ContentLanguage::Vietnamese, {12, 0.375}, 0},
                      {RuleCorpus::Sekhiya, ContentLanguage::Pali, {4, 0}, 31});
        PlaceStore::WriteHistory(history);
        PlaceStore::WriteWindow({QRect(40, 30, 900, 700), true, 250});

        const PlaceStore read = PlaceStore::read();
        QCOMPARE(read.place(RuleCorpus::Musavada, ContentLanguage::Vietnamese), (TextPosition{12, 0.375}));
        QCOMPARE(read.place(RuleCorpus::Musavada, ContentLanguage::Pali), (TextPosition{3, 0}));
        // Sekhiya was only visited in the history. The store keeps its places apart from that, so
        // it has none for this unit.
        QVERIFY(!read.place(RuleCorpus::Sekhiya, ContentLanguage::Pali));
        const ReadingHistory again = PlaceStore::ReadHistory();
        QCOMPARE(again.current()->unit, RuleCorpus::Sekhiya);
        QCOMPARE(again.backList().first(), (ReadingPlace{RuleCorpus::Musavada, ContentLanguage::Vietnamese, {12, 0.375}, 0}));
        const std::optional<WindowPlacement> window = PlaceStore::ReadWindow();
        QVERIFY(window);
        QCOMPARE(window->normalGeometry, QRect(40, 30, 900, 700));
        QVERIFY(window->maximized);
        QCOMPARE(window->treeWidth, 250);
    }

    void damagedPlacesCostOnlyThemselves()
    {
        // The fields are unit, layout code, paragraph, fraction of the paragraph and paragraph
        // number. The four texts fail on a negative paragraph, an unknown layout, a fraction above
        // 1 and missing fields; each gives no place at all, not a partly filled one.
        QVERIFY(!PlaceStore::PlaceFromText("2101:1:-4:0.000:0"));
        QVERIFY(!PlaceStore::PlaceFromText("2101:7:4:0.000:0"));
        QVERIFY(!PlaceStore::PlaceFromText("2101:1:4:1.5:0"));
        QVERIFY(!PlaceStore::PlaceFromText("2101:1:4"));
        // 0.125 is exact in binary and in three decimals, so the round trip can be compared for
        // equality.
        const ReadingPlace place{2101, ContentLanguage::PaliVietnamese, {41, 0.125}, 494};
        QCOMPARE(PlaceStore::PlaceFromText(PlaceStore::PlaceText(place)), place);
    }

    void windowPlacement()
    {
        // Four fifths of the screen, centred: 1600 gives a width of 1280 and a left edge of (1600
        // - 1280) / 2 = 160, and 1000 gives 800 and 100.
        QCOMPARE(FirstStartGeometry(QRect(0, 0, 1600, 1000)), QRect(160, 100, 1280, 800));
        const QList<QRect> screens{QRect(0, 0, 1600, 1000)};
        // A window left on a screen that is gone comes back on the one there is.
        QCOMPARE(GeometryOnScreen(QRect(2000, 50, 900, 700), screens, QSize(800, 600)), QRect(700, 50, 900, 700));
        // The width of 3000 is cut to the screen's 1600, the height of 400 is raised to the
        // minimum of 600, and the negative corner moves to 0, 0.
        QCOMPARE(GeometryOnScreen(QRect(-50, -20, 3000, 400), screens, QSize(800, 600)), QRect(0, 0, 1600, 600));
    }

    void citationOfTwoParagraphs_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("from");  // the first paragraph selected begins so
        QTest::addColumn<int>("span");      // the last is so many after it
        QTest::addColumn<QString>("line");
        const QString path = QStringLiteral("Bộ Pācittiya › Chương Pācittiya › Phẩm nói dối");
        QTest::newRow("pali") << CodeOf(ContentLanguage::Pali) << "11. " << 2 << path + ", §11–12, Pāli, Kelmora";
        // One paragraph fewer than the row above: the paragraph after §11 has no number and still
        // belongs to it, so a single number is cited.
        QTest::newRow("within one number") << CodeOf(ContentLanguage::Pali) << "11. " << 1 << path + ", §11, Pāli, Kelmora";
        // The Vietnamese answers for the Pali of its rule.
        QTest::newRow("vietnamese") << CodeOf(ContentLanguage::Vietnamese) << "9. ĐIỀU HỌC" << 1
                                    << path + ", §11–12, Việt, Kelmora";
        QTest::newRow("bilingual, both cells") << CodeOf(ContentLanguage::PaliVietnamese) << "13. " << 2
                                               << path + ", §13, Pāli-Việt, Kelmora";
        // The selection starts at the unit's title, before the first number, so the line leaves
        // out the paragraph part altogether.
        QTest::newRow("no numbers yet") << CodeOf(ContentLanguage::Pali) << "5. Pācittiyakaṇḍaṃ" << 1
                                        << path + ", Pāli, Kelmora";
    }
    void citationOfTwoParagraphs()
    {
        QFETCH(int, layout);
        QFETCH(QString, from);
        QFETCH(int, span);
        QFETCH(QString, line);
        const auto reading = places();
        const ContentLanguage language = ContentLanguageOf(layout);
        const TextParagraphs text = textOf(RuleCorpus::Musavada, language);
        // sourceOf takes only paragraph indexes, so the unit and layout they belong to must be on
        // show first.
        show(*reading, RuleCorpus::Musavada, language, text);
        const int first = paragraphAfter(text, from);
        // A prefix that is not found gives -1, which must not reach sourceOf as the start of a
        // range.
        QVERIFY(first >= 0);
        const CitedPassage cited = Citation::Cite(QStringLiteral("  tena samayena\n\nbuddho  "),
                                                  QStringLiteral("<p>tena samayena</p><p>buddho</p>"),
                                                  reading->sourceOf(first, first + span, false), InterfaceLanguage::Vietnamese);
        // Blanks around the selection are trimmed, the empty line between its paragraphs stays,
        // and the reference follows on a line of its own.
        QCOMPARE(cited.text, QStringLiteral("tena samayena\n\nbuddho\n— ") + line);
        // In the HTML the reference is a last paragraph in italics, inside one div with the
        // passage.
        QVERIFY(cited.html.startsWith(QStringLiteral("<div><p>tena samayena</p><p>buddho</p><p><i>— ")));
        QVERIFY(cited.html.endsWith(QStringLiteral("</i></p></div>")));
    }
};

// Runs without a GUI application, so a case added here must not create a widget.
QTEST_GUILESS_MAIN(TestReadingPlaces)
#include "tst_readingplaces.moc"

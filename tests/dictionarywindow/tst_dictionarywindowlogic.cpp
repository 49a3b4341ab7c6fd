/*
 * Checks the decisions behind the dictionary window without a window, a database or a running
 * timer. The code under test gets plain values, such as a word and a direction code, typed text, a
 * key code or a number of ticks. Where a lookup has to ask whether a word exists, a fake check
 * answers from a list and logs the question, so the path to the answer is compared as well as the
 * answer. Tests share no state and can run in any order.
 */
#include "dictionary/DictionaryWindowLogic.h"

#include <QTest>

namespace {

// A word check that answers from a list of (code, word) pairs and records
// every test it was asked for.
struct FakeWordCheck
{
    // Matched exactly, so a headword has to be written in the case the lookup asks in: lower case
    // for code 1, capitals for the others.
    QList<QPair<int, QString>> headwords;
    // Holds code and word, such as 1:cats, in the order asked, so a needless question or a wrong
    // order fails the test.
    QStringList asked;

    bool operator()(int code, const QString &word)
    {
        asked.append(QStringLiteral("%1:%2").arg(code).arg(word));
        return headwords.contains({code, word});
    }
};

using Headwords = QList<QPair<int, QString>>;

} // namespace

class TestDictionaryWindowLogic : public QObject
{
    Q_OBJECT

private slots:
    // The lower code of a pair is asked first, whatever the starting direction, and the higher one
    // only if that fails. Letter case is changed for the question alone; boxText keeps it as
    // typed.
    void resolvesTheDictionaryOfThePair_data()
    {
        QTest::addColumn<int>("typeDict");
        QTest::addColumn<QString>("word");
        QTest::addColumn<Headwords>("headwords");
        QTest::addColumn<int>("switchTo");      // 0: no switch
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QStringList>("asked");

        // Code 1 does not know cats, so the final s is dropped and code 1 is taken at once.
        // Neither cat in code 1 nor CATS in code 2 is asked for.
        QTest::newRow("plural shortened without a further test")
            << 2 << "Cats" << Headwords{{1, "cat"}, {2, "CATS"}} << 1 << "Cat" << QStringList{"1:cats"};
        // A hit on the whole word ends the lookup before any shortening, so this does not become
        // thi.
        QTest::newRow("English headword ending in s kept")
            << 1 << "this" << Headwords{{1, "this"}, {1, "thi"}} << 1 << "this" << QStringList{"1:this"};
        QTest::newRow("only A to Z lowered for English")
            << 2 << "CAFÉ" << Headwords{{1, "cafÉ"}} << 1 << "CAFÉ" << QStringList{"1:cafÉ"};
        QTest::newRow("Vietnamese word switches to 2")
            << 1 << "nhà" << Headwords{{2, "NHÀ"}} << 2 << "nhà" << QStringList{"1:nhà", "2:NHÀ"};
        QTest::newRow("in neither of the English pair")
            << 1 << "qq" << Headwords{} << 0 << "qq" << QStringList{"1:qq", "2:QQ"};
        // There is no last letter to look at, yet both codes are still asked.
        QTest::newRow("empty word tested, not shortened")
            << 1 << "" << Headwords{} << 0 << "" << QStringList{"1:", "2:"};
        QTest::newRow("empty word reported as a headword")
            << 2 << "" << Headwords{{1, ""}} << 1 << "" << QStringList{"1:"};
        // Both codes hold the word; 5 wins because it is asked first, even when starting from 6.
        QTest::newRow("Pali pair, first code found")
            << 6 << "evaṃ" << Headwords{{5, "EVAṂ"}, {6, "EVAṂ"}} << 5 << "evaṃ" << QStringList{"5:EVAṂ"};
        QTest::newRow("Pali pair, second code found")
            << 5 << "tăng" << Headwords{{6, "TĂNG"}} << 6 << "tăng" << QStringList{"5:TĂNG", "6:TĂNG"};
        QTest::newRow("Pali pair, no s shortening")
            << 5 << "dhammas" << Headwords{} << 0 << "dhammas" << QStringList{"5:DHAMMAS", "6:DHAMMAS"};
        QTest::newRow("English-Pali pair")
            << 7 << "monk" << Headwords{{8, "MONK"}} << 8 << "monk" << QStringList{"7:MONK", "8:MONK"};
        QTest::newRow("direction 0 not tested") << 0 << "cat" << Headwords{{1, "cat"}} << 0 << "cat" << QStringList{};
        QTest::newRow("French pair, first") << 4 << "chat" << Headwords{{3, "CHAT"}} << 3 << "chat" << QStringList{"3:CHAT"};
        QTest::newRow("French pair, second") << 3 << "nhà" << Headwords{{4, "NHÀ"}} << 4 << "nhà"
                                             << QStringList{"3:NHÀ", "4:NHÀ"};
    }
    void resolvesTheDictionaryOfThePair()
    {
        QFETCH(int, typeDict);
        QFETCH(QString, word);
        QFETCH(Headwords, headwords);
        QFETCH(int, switchTo);
        QFETCH(QString, boxText);
        QFETCH(QStringList, asked);

        FakeWordCheck check{headwords, {}};
        // std::ref makes the lookup use this very object. A copy would keep the log to itself and
        // leave asked empty here.
        const auto found = ResolveLookupPair(typeDict, word, std::ref(check));
        QCOMPARE(check.asked, asked);
        QCOMPARE(found.has_value(), switchTo != 0);
        if (found) {
            QCOMPARE(found->code, switchTo);
            QCOMPARE(found->text, boxText);
        }
    }

    // searchText is trimmed and has A to Z lowered, so Ánh keeps its capital. The mixer is the
    // second spelling and is not trimmed: dhamma gives Dhamma, DHAMMA stays as typed, and Ánh
    // keeps its blanks.
    void buildsTheWordListFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QString>("mixer");
        QTest::newRow("accented capital between blanks") << " Ánh " << true << "Ánh" << " Ánh ";
        QTest::newRow("lower") << "dhamma" << true << "dhamma" << "Dhamma";
        QTest::newRow("upper") << "DHAMMA" << true << "dhamma" << "DHAMMA";
        QTest::newRow("blanks and a tab only") << " \t " << false << "" << "";
    }
    void buildsTheWordListFilter()
    {
        QFETCH(QString, typed);
        QFETCH(bool, active);
        QFETCH(QString, searchText);
        QFETCH(QString, mixer);
        const WordListFilter filter = WordListFilter::fromTyped(typed);
        QCOMPARE(filter.isActive(), active);
        QCOMPARE(filter.searchText, searchText);
        QCOMPARE(filter.searchTextMixer, mixer);
    }

    // Ticks 1 to 9 report nothing and tick 10 reports the search, which at 20 ms a tick is 200 ms
    // after the key.
    void runsTheSearchOnceOnTheTenthTick()
    {
        TypingPause pause;
        pause.restart();
        for (int tick = 1; tick < 10; ++tick)
            QVERIFY(!pause.tick());
        QVERIFY(pause.tick());
        // Without another key the count never meets the search tick again.
        for (int tick = 0; tick < 500; ++tick) {
            QVERIFY(!pause.tick());
            // Staying above 200 and at or below 400, the count can neither grow without limit nor
            // meet the search value again.
            QVERIFY(pause.elapsed() > 200 && pause.elapsed() <= 400);
        }
    }

    // The nine ticks before the second key must not count. Ten new ones are needed, so the search
    // falls on the nineteenth tick overall.
    void startsTheCountAgainOnEveryKey()
    {
        TypingPause pause;
        pause.restart();
        for (int tick = 0; tick < 9; ++tick)
            QVERIFY(!pause.tick());
        pause.restart();
        for (int tick = 1; tick < 10; ++tick)
            QVERIFY(!pause.tick());
        QVERIFY(pause.tick());
        // A key long after the search searches again.
        pause.restart();
        for (int tick = 1; tick < 10; ++tick)
            QVERIFY(!pause.tick());
        QVERIFY(pause.tick());
    }

    // Delete counts as an edit even where it removes nothing, and the window tests rely on that to
    // start a search.
    void classifiesSearchBoxKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<SearchBoxKey>("effect");
        QTest::newRow("letter") << int(Qt::Key_A) << SearchBoxKey::Edit;
        QTest::newRow("digit") << int(Qt::Key_7) << SearchBoxKey::Edit;
        QTest::newRow("punctuation") << int(Qt::Key_Minus) << SearchBoxKey::Edit;
        QTest::newRow("accented letter") << int(Qt::Key_Agrave) << SearchBoxKey::Edit;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << SearchBoxKey::Edit;
        QTest::newRow("space") << int(Qt::Key_Space) << SearchBoxKey::Edit;
        QTest::newRow("delete") << int(Qt::Key_Delete) << SearchBoxKey::Edit;
        QTest::newRow("down") << int(Qt::Key_Down) << SearchBoxKey::NextRow;
        QTest::newRow("up") << int(Qt::Key_Up) << SearchBoxKey::PreviousRow;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << SearchBoxKey::PageForward;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << SearchBoxKey::PageBack;
        // The list's type is deduced from the spelled-out std::pair; the bare braces after it only
        // convert to that type.
        for (const auto &[name, key] : {std::pair{"home", Qt::Key_Home}, {"end", Qt::Key_End},
                                        {"enter", Qt::Key_Return}, {"keypad enter", Qt::Key_Enter},
                                        {"escape", Qt::Key_Escape}, {"left", Qt::Key_Left},
                                        {"right", Qt::Key_Right}, {"shift", Qt::Key_Shift}, {"F5", Qt::Key_F5}})
            QTest::newRow(name) << int(key) << SearchBoxKey::Ignored;
    }
    void classifiesSearchBoxKeys()
    {
        QFETCH(int, key);
        QFETCH(SearchBoxKey, effect);
        QCOMPARE(ClassifySearchBoxKey(key), effect);
    }

    // Only codes 1 to 4 have a slot, so the text lost must turn up nowhere. Codes 7 and 8 read the
    // slot of 1, while 5 and 6 give empty text.
    void remembersSearchTextsPerSlot()
    {
        RememberedSearchTexts texts;
        texts.RememberSearchText(1, QStringLiteral("karma"));
        texts.RememberSearchText(2, QStringLiteral("nhà"));
        texts.RememberSearchText(3, QStringLiteral("chat"));
        texts.RememberSearchText(4, QStringLiteral("mèo"));
        for (const int unslotted : {0, 5, 6, 7, 8})
            texts.RememberSearchText(unslotted, QStringLiteral("lost"));
        QCOMPARE(texts.vSTextFV, QStringLiteral("chat"));
        QCOMPARE(texts.vSTextVF, QStringLiteral("mèo"));
        QCOMPARE(texts.textForCommand(1), QStringLiteral("karma"));
        QCOMPARE(texts.textForCommand(2), QStringLiteral("nhà"));
        QCOMPARE(texts.textForCommand(7), QStringLiteral("karma"));
        QCOMPARE(texts.textForCommand(8), QStringLiteral("karma"));
        QCOMPARE(texts.textForCommand(5), QString());
        QCOMPARE(texts.textForCommand(6), QString());
    }

    // When off, the switch caption depends on the language alone. When on, it names what is added:
    // Pāli for 1 and 2, English for 5 and 6, Vietnamese for 7 and 8. Codes 0, 3 and 4 then return
    // no caption. Language 2 gets the English texts.
    void captionsDirectionAndSwitch_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lang");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("switchCaption");   // "-": unchanged
        QTest::newRow("1 vi off") << 1 << 0 << false << "Anh-Việt" << "Hiển thị nhiều từ điển";
        QTest::newRow("2 en off") << 2 << 1 << false << "Vietnamese-English" << "Multi Dictionary";
        QTest::newRow("3 vi on") << 3 << 0 << true << "Pháp-Việt" << "-";
        QTest::newRow("4 en on") << 4 << 1 << true << "Vietnamese-French" << "-";
        QTest::newRow("1 vi on") << 1 << 0 << true << "Anh-Việt" << "+ Pāli";
        QTest::newRow("2 other language on") << 2 << 2 << true << "Vietnamese-English" << "+ Pāli";
        QTest::newRow("5 vi on") << 5 << 0 << true << "Pāli-Việt" << "+ Anh";
        QTest::newRow("6 en on") << 6 << 1 << true << "Vietnamese-Pāli" << "+ English";
        QTest::newRow("7 vi on") << 7 << 0 << true << "Anh-Pāli" << "+ Việt";
        QTest::newRow("8 en on") << 8 << 1 << true << "Pāli-English" << "+ Vietnamese";
        QTest::newRow("7 en off") << 7 << 1 << false << "English-Pāli" << "Multi Dictionary";
        QTest::newRow("8 other language on") << 8 << 2 << true << "Pāli-English" << "+ Vietnamese";
        QTest::newRow("5 other language off") << 5 << 2 << false << "Pāli-Vietnamese" << "Multi Dictionary";
        QTest::newRow("0 vi on") << 0 << 0 << true << "" << "-";
        QTest::newRow("0 vi off") << 0 << 0 << false << "" << "Hiển thị nhiều từ điển";
    }
    void captionsDirectionAndSwitch()
    {
        QFETCH(int, code);
        QFETCH(int, lang);
        QFETCH(bool, multi);
        QFETCH(QString, direction);
        QFETCH(QString, switchCaption);
        const DirectionCaptions captions = DirectionCaption(code, InterfaceLanguageAt(lang), multi);
        QCOMPARE(captions.direction, direction);
        QCOMPARE(captions.multiDictionarySwitch.value_or(QStringLiteral("-")), switchCaption);
    }
};

// Runs without an application object, so these tests must not depend on an event loop; TypingPause
// is ticked by hand.
QTEST_APPLESS_MAIN(TestDictionaryWindowLogic)
#include "tst_dictionarywindowlogic.moc"

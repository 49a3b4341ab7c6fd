/*
 * Runs the dictionary window against a small database built for the run, and checks the list, box,
 * captions, entry page and stored options. The data module is made once, while the context is
 * reset before each test. A test sets its options before it opens a window, because the window
 * reads them during construction. It then drives the window by keys, actions or SearchingText()
 * and reads its widgets and public members. A search started by a key runs only after a pause, so
 * those tests wait; SearchingText() has the list ready when it returns.
 */
#include "PageAnswers.h"
#include "TestContext.h"
#include "DictionaryBuilder.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "main/DictionaryHandOff.h"
#include "dictionary/DictionaryWindowWordList.h"
#include "dictionary/EntryRenderer.h"
#include "dictionary/WordListModel.h"
#include "shared/ModelessWindows.h"
#include "settings/SettingsStore.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Tests use this size both ways: a full read must reach 129 rows and a lazy open must stay below
// it, so a change to the corpus has to be matched here.
constexpr int EnglishVietnameseRows = 129;   // nine words and 120 zz rows

// Comfortably past the tenth 20 ms tick after a key.
constexpr int PauseMs = 350;

} // namespace

// One object serves the whole run, so a change to its members reaches the next test unless init()
// or cleanup() undoes it. Both run around each row of a _data table as well.
class TestDictionaryWindow : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    // Members are constructed in the order of declaration, so m_folder has to stand above this
    // line. Destruction runs in reverse and drops m_dm before the context and the folder.
    Context m_context = ContextIn(m_folder.path());
    std::unique_ptr<TfrmDictionaryDM> m_dm;
    // Turns null by itself when the window is deleted, so cleanup() can delete it unchecked and a
    // test can wait for the deletion.
    QPointer<TfrmDictionary> m_window;

    // Stores the direction first, since the constructor takes it from the options. cleanup()
    // deletes only the window opened last, so a test that calls this twice deletes the first one
    // itself.
    TfrmDictionary *open(int direction)
    {
        m_context.options.gDictionaryType = direction;
        m_window = new TfrmDictionary(m_context, *m_dm);
        m_window->show();
        return m_window;
    }

    // The model holds only the rows read so far, so it is first read on, up to 129 rows. That
    // changes rowCount(), so checks on how few rows were read come before this call.
    static QStringList listed(TfrmDictionary *window)
    {
        window->qryWords->fetchUpTo(EnglishVietnameseRows);
        QStringList words;
        for (int row = 0; row < window->qryWords->rowCount(); ++row)
            words.append(window->qryWords->rowAt(row).wordName);
        return words;
    }

    static QStringList sorted(QStringList words)
    {
        words.sort();
        return words;
    }

    static QString currentWord(TfrmDictionary *window)
    {
        return window->gWords->currentIndex().data().toString();
    }

    // Puts the text in the box and presses Delete at its end: an editing key
    // that leaves the text alone.
    static void typeAndPause(TfrmDictionary *window, const QString &text)
    {
        // setText() alone starts no search, as keysThatDoNotSearch() shows; the key press does.
        window->edSearchWord->setText(text);
        QTest::keyClick(window->edSearchWord, Qt::Key_Delete);
        // Keeps the event loop running for the tick timer. Ten ticks of 20 ms make 200 ms, which
        // leaves 150 ms for late ticks and the rebuild.
        QTest::qWait(PauseMs);
    }

private slots:
    // The database has to be on disk before the data module is constructed. If a check fails here,
    // Qt Test runs none of the test functions, so they can rely on m_dm.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString corpus = QStringLiteral(DICTIONARY_WINDOW_CORPUS);
        DictionaryBuilder::build(m_folder.client(), corpus, QString(), m_folder.filePath(QStringLiteral("PALIDICT.FDB")));
        m_dm = std::make_unique<TfrmDictionaryDM>(m_context, QStringLiteral("masterkey"));
        QVERIFY(m_dm->vIsOKDictionary);
    }

    // Assigns into the same object that m_dm was given, so direction, last word, language and
    // switch return to their ContextIn() values. The fixed font lets a test compare whole pages.
    void init()
    {
        m_context = ContextIn(m_folder.path());
        m_context.options.gFontName = QStringLiteral("Times New Roman");
    }

    void cleanup() { delete m_window; }

    // Direction 0 leaves the list closed and the page empty. The expected captions are not those
    // of DirectionCaption(), which gives an empty direction text for code 0.
    void opensNothingWithoutADirection()
    {
        TfrmDictionary *window = open(0);
        QCOMPARE(window->vTypeDict, 0);
        QVERIFY(!window->qryWords->isOpen());
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Từ điển"));
        QCOMPARE(window->bMultiDictionary->text(), QStringLiteral("Đa ngôn ngữ"));
        QVERIFY(window->vHTMLString.isEmpty());
        QVERIFY(!window->vIsInit);
    }

    void opensTheStoredDirectionWithItsCaptions_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("switchCaption");
        QTest::newRow("Vietnamese, single") << 0 << false << "Anh-Pāli" << "Hiển thị nhiều từ điển";
        QTest::newRow("English, multi") << 1 << true << "English-Pāli" << "+ Vietnamese";
    }
    void opensTheStoredDirectionWithItsCaptions()
    {
        QFETCH(int, lang);
        QFETCH(bool, multi);
        QFETCH(QString, caption);
        QFETCH(QString, switchCaption);
        m_context.gInterfaceLang = InterfaceLanguageAt(lang);
        m_context.options.gMultiDictionary = multi;
        TfrmDictionary *window = open(7);
        QCOMPARE(window->vTypeDict, 7);
        QCOMPARE(window->bsiDicts->text(), caption);
        QCOMPARE(window->bMultiDictionary->text(), switchCaption);
        QCOMPARE(window->bMultiDictionary->isChecked(), multi);
    }

    // Opening selects the first row, which also stores the last word and renders the entry. Rows
    // asked for by scrolling may arrive in a later event, hence the retrying check.
    void readsTheListAScreenfulAtATime()
    {
        TfrmDictionary *window = open(1);
        QCOMPARE(window->qryWords->rowCount(), WordListModel::FetchRows);
        QCOMPARE(currentWord(window), QStringLiteral("cat"));
        QCOMPARE(m_context.options.gLastWord, QStringLiteral("cat"));
        QVERIFY(window->vHTMLString.contains(QStringLiteral("con mèo")));
        window->gWords->scrollToBottom();
        QTRY_VERIFY(window->qryWords->rowCount() > WordListModel::FetchRows);
    }

    // Two spellings are looked for. Typing dhamma finds dhamma and Dhamma, so Dhammapada is listed
    // and DHAMMA is not; typing DHAMMA finds dhamma and DHAMMA, so Dhammapada drops out. Accented
    // capitals are not lowered, so Ánh does not find ánh.
    void filtersByTheTypedText_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("lower: lower and capitalised") << 1 << "dhamma" << QStringList{"Dhammapada", "dhamma"};
        QTest::newRow("upper: lower and as typed") << 1 << "DHAMMA" << QStringList{"DHAMMA", "dhamma"};
        QTest::newRow("accented capital between blanks") << 2 << " Ánh " << QStringList{"Ánh sáng"};
        QTest::newRow("prefix") << 1 << "cat" << QStringList{"cat", "catalogue", "category"};
        QTest::newRow("blank lists every headword") << 2 << "  " << QStringList{"nhà", "tăng", "ánh", "Ánh sáng"};
    }
    void filtersByTheTypedText()
    {
        QFETCH(int, direction);
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        TfrmDictionary *window = open(direction);
        typeAndPause(window, typed);
        QCOMPARE(sorted(listed(window)), sorted(words));
        QCOMPARE(m_context.options.gLastWord, listed(window).first());
    }

    void rebuildsOnceAfterQuickTyping()
    {
        TfrmDictionary *window = open(1);
        QSignalSpy resets(window->qryWords, &QAbstractItemModel::modelReset);
        // Each key starts the ten-tick count again. Keys 15 ms apart never let it finish, and 120
        // ms after the last one is still short of 200 ms.
        QTest::keyClicks(window->edSearchWord, QStringLiteral("dham"), Qt::NoModifier, 15);
        QTest::qWait(120);
        QCOMPARE(resets.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(resets.count(), 2, 1000);   // closed, then reopened
        QTest::qWait(PauseMs);
        QCOMPARE(resets.count(), 2);
        QCOMPARE(sorted(listed(window)), (QStringList{"Dhammapada", "dhamma"}));

        // Slower than the pause: a rebuild after each key.
        QTest::keyClick(window->edSearchWord, Qt::Key_Backspace);
        QTest::qWait(PauseMs);
        QTest::keyClick(window->edSearchWord, Qt::Key_Backspace);
        QTest::qWait(PauseMs);
        // Two resets for the burst and two for each Backspace: 2 + 2 + 2 = 6.
        QCOMPARE(resets.count(), 6);
        QCOMPARE(window->edSearchWord->text(), QStringLiteral("dh"));
    }

    // Return and Escape must not close the window either. Without the wait, a rebuild still on its
    // way would go unnoticed.
    void keysThatDoNotSearch()
    {
        TfrmDictionary *window = open(1);
        window->edSearchWord->setText(QStringLiteral("cat"));
        QSignalSpy resets(window->qryWords, &QAbstractItemModel::modelReset);
        for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Left, Qt::Key_Right})
            QTest::keyClick(window->edSearchWord, key);
        QTest::qWait(PauseMs);
        QCOMPARE(resets.count(), 0);
        QVERIFY(!window->TimerDelta.isActive());
        QVERIFY(window->isVisible());
    }

    // Opening on row 100 of 129 must not read every row up to it. The model starts near the word
    // and adds rows on demand, so its row numbers match the place in the list only once the start
    // has been read.
    void opensOnTheRememberedWordReadingFewRows()
    {
        const auto whole = m_dm->openWordList(1, QString(), QString());
        QStringList order;
        // Asks for one row more than expected, so a corpus that is too large fails the size check
        // instead of being cut to fit.
        for (const DictionaryWordRow &row : whole->fetch(EnglishVietnameseRows + 1))
            order << row.wordName;
        QCOMPARE(order.size(), EnglishVietnameseRows);

        m_context.options.gLastWord = order.at(100);
        TfrmDictionary *window = open(1);
        QCOMPARE(currentWord(window), order.at(100));
        QVERIFY(window->vHTMLString.contains(QStringLiteral("hàng thử")));
        QVERIFY(window->qryWords->rowCount() <= 2 * WordListModel::FetchRows);
        QVERIFY(window->qryWords->rowCount() < EnglishVietnameseRows);
        QTest::keyClick(window->edSearchWord, Qt::Key_Up);
        QCOMPARE(currentWord(window), order.at(99));
        QCOMPARE(m_context.options.gLastWord, order.at(99));
        // Paging back reads the rows before as they are needed, in list order.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(window->edSearchWord, Qt::Key_PageUp);
        // Five pages of 24 rows are 120, more than the 99 rows above the current one, so the
        // selection stops at the first row.
        QCOMPARE(currentWord(window), order.first());
        QCOMPARE(window->gWords->currentIndex().row(), 0);
        QCOMPARE(listed(window), order);

        // The last word of the direction, and scrolling up to the top reads on backwards.
        delete m_window;
        m_context.options.gLastWord = order.last();
        window = open(1);
        QCOMPARE(currentWord(window), order.last());
        const int before = window->qryWords->rowCount();
        window->gWords->verticalScrollBar()->setValue(0);
        QVERIFY(window->qryWords->rowCount() > before);
        // Rows inserted above shift the row number, but the selection has to stay on the same
        // word.
        QCOMPARE(currentWord(window), order.last());
        QTest::keyClick(window->edSearchWord, Qt::Key_Down);
        QCOMPARE(currentWord(window), order.last());
    }

    // A remembered word counts only if it equals a headword exactly, blanks and letter case
    // included. Otherwise the window opens as if nothing were remembered.
    void rememberedWordNotListedOpensOnTheFirstRow_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::newRow("no such headword") << QStringLiteral("nosuchword");
        QTest::newRow("trailing blank") << QStringLiteral("cat ");
        QTest::newRow("other letter case") << QStringLiteral("Cat");
    }
    void rememberedWordNotListedOpensOnTheFirstRow()
    {
        QFETCH(QString, remembered);
        m_context.options.gLastWord = remembered;
        TfrmDictionary *window = open(1);
        QCOMPARE(window->gWords->currentIndex().row(), 0);
        QCOMPARE(currentWord(window), QStringLiteral("cat"));
        QCOMPARE(window->qryWords->rowCount(), WordListModel::FetchRows);
    }

    // The prefix zz1 leaves zz100 to zz119 as rows 0 to 19. Down goes to row 1; a page of 24 rows
    // would then pass the end, so it stops at row 19, and Page Up stops at row 0. Moving updates
    // the last word and the entry, but must not touch the box text, reset the list or start the
    // timer.
    void movesTheListFromTheSearchBox()
    {
        TfrmDictionary *window = open(1);
        window->SearchingText(QStringLiteral("zz1"));
        QCOMPARE(window->qryWords->rowCount(), 20);
        QSignalSpy resets(window->qryWords, &QAbstractItemModel::modelReset);
        const auto press = [window](Qt::Key key) { QTest::keyClick(window->edSearchWord, key); };

        press(Qt::Key_Down);
        QCOMPARE(currentWord(window), QStringLiteral("zz101"));
        QCOMPARE(m_context.options.gLastWord, QStringLiteral("zz101"));
        QVERIFY(window->vHTMLString.contains(QStringLiteral("hàng thử 101")));
        press(Qt::Key_PageDown);
        QCOMPARE(currentWord(window), QStringLiteral("zz119"));
        press(Qt::Key_Down);
        QCOMPARE(currentWord(window), QStringLiteral("zz119"));
        press(Qt::Key_PageUp);
        QCOMPARE(currentWord(window), QStringLiteral("zz100"));
        press(Qt::Key_Up);
        QCOMPARE(currentWord(window), QStringLiteral("zz100"));
        QVERIFY(window->vHTMLString.contains(QStringLiteral("hàng thử 100")));
        QCOMPARE(window->edSearchWord->text(), QStringLiteral("zz1"));
        QCOMPARE(resets.count(), 0);
        QVERIFY(!window->TimerDelta.isActive());
    }

    // A page is 24 rows, so two lead from row 0 to row 48. The model reads as far as the move
    // needs, not to the end.
    void pagesPastTheRowsReadSoFar()
    {
        TfrmDictionary *window = open(1);
        QTest::keyClick(window->edSearchWord, Qt::Key_PageDown);
        QTest::keyClick(window->edSearchWord, Qt::Key_PageDown);
        QCOMPARE(window->gWords->currentIndex().row(), 2 * 24);
        QCOMPARE(m_context.options.gLastWord, window->qryWords->rowAt(48).wordName);
        QVERIFY(window->qryWords->rowCount() < EnglishVietnameseRows);
    }

    // Directions form pairs: 1 with 2, 3 with 4, 5 with 6. A lookup may switch to the partner but
    // stays within the pair. The box keeps the trimmed or shortened word, which then filters by
    // prefix, so cats ends up listing cat, catalogue and category.
    void looksUpInThePair_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plural to singular") << 1 << "cats" << 1 << "cat" << "Anh-Việt"
                                            << QStringList{"cat", "catalogue", "category"};
        QTest::newRow("English word ending in s") << 1 << " this\t" << 1 << "this" << "Anh-Việt" << QStringList{"this"};
        QTest::newRow("Vietnamese word from English") << 1 << "nhà" << 2 << "nhà" << "Việt-Anh" << QStringList{"nhà"};
        QTest::newRow("English word from Vietnamese") << 2 << "category" << 1 << "category" << "Anh-Việt"
                                                      << QStringList{"category"};
        // No headword equals catal, so the direction stays and the text merely filters the list.
        QTest::newRow("prefix in neither") << 1 << "catal" << 1 << "catal" << "Anh-Việt" << QStringList{"catalogue"};
        QTest::newRow("Pali pair, second") << 5 << "tăng" << 6 << "tăng" << "Việt-Pāli" << QStringList{"tăng"};
        QTest::newRow("Pali pair, first") << 6 << "bhikkhu" << 5 << "bhikkhu" << "Pāli-Việt" << QStringList{"bhikkhu"};
        QTest::newRow("French pair") << 3 << "chat" << 3 << "chat" << "Pháp-Việt" << QStringList{"chat"};
        QTest::newRow("French pair, second") << 3 << "nhà" << 4 << "nhà" << "Việt-Pháp" << QStringList{"nhà"};
        QTest::newRow("direction 0 untested") << 0 << "cat" << 0 << "cat" << "Từ điển" << QStringList{};
    }
    void looksUpInThePair()
    {
        QFETCH(int, start);
        QFETCH(QString, word);
        QFETCH(int, direction);
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QStringList, words);
        TfrmDictionary *window = open(start);
        window->SearchingText(word);
        QCOMPARE(window->vTypeDict, direction);
        QCOMPARE(window->edSearchWord->text(), box);
        QCOMPARE(window->bsiDicts->text(), caption);
        QCOMPARE(sorted(listed(window)), sorted(words));
        QCOMPARE(m_context.options.gLastWord, words.value(0));
    }

    // Without a row the remembered word is cleared, qryContents() is null, and the page is what
    // SaveHTMLFormatted() makes of empty text.
    void showsTheEmptyEntryForAWordInNeither()
    {
        TfrmDictionary *window = open(2);
        window->SearchingText(QStringLiteral("qqq"));
        QCOMPARE(window->vTypeDict, 2);
        QCOMPARE(window->qryWords->rowCount(), 0);
        QVERIFY(m_context.options.gLastWord.isEmpty());
        QVERIFY(!window->qryContents());
        QCOMPARE(window->vHTMLString, SaveHTMLFormatted(QString(), m_context.options.gFontName));
    }

    void listsEveryHeadwordForTheEmptyWord()
    {
        TfrmDictionary *window = open(1);
        // Narrows the list first, so the full count below proves that the filter was dropped.
        window->SearchingText(QStringLiteral("catal"));
        window->SearchingText(QString());
        QCOMPARE(window->vTypeDict, 1);
        QVERIFY(window->edSearchWord->text().isEmpty());
        QCOMPARE(listed(window).size(), EnglishVietnameseRows);
        QCOMPARE(m_context.options.gLastWord, QStringLiteral("cat"));
    }

    // A change of direction stores the box text under the old direction and shows the text kept
    // for the new one. The Pali directions have no store of their own: 7 and 8 show the text of 1,
    // while 5 and 6 show none. So karma survives the whole round.
    void remembersSearchTextsPerDirection()
    {
        TfrmDictionary *window = open(1);
        window->edSearchWord->setText(QStringLiteral("karma"));
        const auto boxAfter = [window](QAction *command) {
            command->trigger();
            return window->edSearchWord->text();
        };
        QCOMPARE(boxAfter(window->acVEShow), QString());
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Việt-Anh"));
        QCOMPARE(boxAfter(window->acEVShow), QStringLiteral("karma"));
        QCOMPARE(listed(window), QStringList{"karma"});
        QCOMPARE(boxAfter(window->acEngPali), QStringLiteral("karma"));
        QCOMPARE(boxAfter(window->acPaliEng), QStringLiteral("karma"));
        QCOMPARE(boxAfter(window->acPaliViet), QString());
        QCOMPARE(window->vTypeDict, 5);
        QCOMPARE(boxAfter(window->acEVShow), QStringLiteral("karma"));
    }

    // The switch has to act on the entry already shown, with no new search. For tăng in direction
    // 6 it adds the English text with monk and takes it away again.
    void switchesTheMultiDictionaryEntry()
    {
        TfrmDictionary *window = open(6);
        window->SearchingText(QStringLiteral("tăng"));
        QVERIFY(!window->qryContents()->content.contains(QStringLiteral("monk")));

        window->bMultiDictionary->trigger();
        QVERIFY(m_context.options.gMultiDictionary);
        QCOMPARE(window->bMultiDictionary->text(), QStringLiteral("+ Anh"));
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Việt-Pāli"));
        QVERIFY(window->qryContents()->content.contains(QStringLiteral("monk")));
        QVERIFY(window->vHTMLString.contains(QStringLiteral("monk")));

        window->bMultiDictionary->trigger();
        QVERIFY(!m_context.options.gMultiDictionary);
        QCOMPARE(window->bMultiDictionary->text(), QStringLiteral("Hiển thị nhiều từ điển"));
        QVERIFY(!window->vHTMLString.contains(QStringLiteral("monk")));
    }

    void hidesWebAddressesFromTheView()
    {
        TfrmDictionary *window = open(1);
        QList<QUrl> opened;
        // Records the address in place of the usual handler, so the test opens no browser.
        window->ebContentWord->openExternally = [&opened](const QUrl &url) { opened.append(url); };
        bool cancel = false;
        // cancel is passed by reference and set by a connected slot during the emit, so it can be
        // read straight afterwards.
        emit window->ebContentWord->beforeNavigate(QUrl(QStringLiteral("https://example.org/")), cancel);
        QVERIFY(cancel);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
        cancel = false;
        emit window->ebContentWord->beforeNavigate(QUrl(QStringLiteral("about:blank")), cancel);
        QVERIFY(!cancel);
    }

    void enablesEntryCommandsWithASelection()
    {
        TfrmDictionary *window = open(1);
        // A selection needs a loaded page, and the page may report it after trigger() has
        // returned, so the check that follows retries.
        QVERIFY(PageAnswers::waitForDocument(*window->ebContentWord));
        QVERIFY(!window->acCopy->isEnabled());
        QVERIFY(!window->acGotoWord->isEnabled());
        window->acSelectAll->trigger();
        QTRY_VERIFY(window->acCopy->isEnabled());
        QVERIFY(window->acGotoWord->isEnabled());
    }

    // Follows a word through closing and reopening. Two pages down from zz000 lead to row 48,
    // zz048, and closing writes it to the registry with the direction. The next window has an
    // empty box, so its unfiltered list opens on that word.
    void reopensOnTheLastWordAfterClosing()
    {
        TestRegistry registry;
        QWidget owner;
        ModelessWindows windows(&owner);
        TfrmDictionary::RegisterWith(windows, m_context, *m_dm, std::make_shared<LookupHistory>());

        // The main window's hand-off: find or create, then look the word up.
        const auto handOff = [this, &windows](const QString &word) {
            bool created = false;
            auto *window = qobject_cast<TfrmDictionary *>(windows.showOrRestore(TfrmDictionary::WindowName, created));
            DictionaryHandOff::SearchIn(*window, !created, m_context.options.gDictionaryType, word);
            return window;
        };
        m_context.options.gDictionaryType = 1;
        QPointer<TfrmDictionary> first = handOff(QStringLiteral("nhà"));
        QVERIFY(first);
        QCOMPARE(first->vTypeDict, 2);
        // The next hand-off goes to the open window.
        QCOMPARE(handOff(QStringLiteral("zz0")), first.data());
        QCOMPARE(first->vTypeDict, 1);
        QTest::keyClick(first->edSearchWord, Qt::Key_PageDown);
        QTest::keyClick(first->edSearchWord, Qt::Key_PageDown);
        QCOMPARE(m_context.options.gLastWord, QStringLiteral("zz048"));
        first->close();
        // The window deletes itself some time after close(), so the pointer is polled until it
        // clears.
        QTRY_VERIFY(!first);
        QCOMPARE(m_context.options.gDictionaryType, 1);
        QCOMPARE(GetRegistryData(RegistryRoot::CurrentUser, OptionsKeyPath, SettingName::Dictionary).toInt(), 1);
        QCOMPARE(GetRegistryData(RegistryRoot::CurrentUser, OptionsKeyPath, SettingName::LastWord).toString(),
                 QStringLiteral("zz048"));

        auto *second = qobject_cast<TfrmDictionary *>(windows.showOrRestore(TfrmDictionary::WindowName));
        QVERIFY(second);
        QCOMPARE(second->vTypeDict, 1);
        QVERIFY(second->edSearchWord->text().isEmpty());
        QCOMPARE(currentWord(second), QStringLiteral("zz048"));
        QVERIFY(second->vHTMLString.contains(QStringLiteral("hàng thử 48")));
        QVERIFY(second->qryWords->rowCount() < EnglishVietnameseRows);
        // This window did not come from open(), so cleanup() would miss it.
        delete second;
    }

    // The window switches to direction 2 but cannot store it on closing. The options must then
    // keep direction 1, in step with the last stored value.
    void keepsTheStoredDirectionWhenTheWriteFails()
    {
        TestRegistry registry;
        // A file where the registry folder should be: nothing can be written.
        RegistryStore::setFilePath(RegistryRoot::CurrentUser,
                                   m_folder.filePath(QStringLiteral("PALIDICT.FDB/HKEY_CURRENT_USER.reg")));
        TfrmDictionary *window = open(1);
        window->acVEShow->trigger();
        window->close();
        QTRY_VERIFY(!m_window);
        QCOMPARE(m_context.options.gDictionaryType, 1);
    }
};

// prepareEngine() has to stay ahead of the QApplication constructor. The test object is declared
// after the application, so its members are destroyed while the application still exists.
int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestDictionaryWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dictionarywindow.moc"

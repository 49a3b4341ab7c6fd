#include "TestContext.h"
#include "DictionaryBuilder.h"
#include "TestProgramFolder.h"
#include "shared/Context.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/DictionaryWindowWordList.h"
#include "dictionary/WordListModel.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

// Words as they stand in the text, looked up the way Ctrl + right click hands
// them to the dictionary window.
class TestWordLookup : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    Context m_context = ContextIn(m_folder.path());
    std::unique_ptr<TfrmDictionaryDM> m_dm;
    QPointer<TfrmDictionary> m_window;

    TfrmDictionary *open(int direction)
    {
        m_context.options.gDictionaryType = direction;
        m_window = new TfrmDictionary(m_context, *m_dm);
        m_window->show();
        return m_window;
    }

    static QString entryShown(TfrmDictionary *window)
    {
        return window->qryContents() ? window->qryContents()->content : QString();
    }

    static QString currentWord(TfrmDictionary *window)
    {
        const QModelIndex current = window->gWords->currentIndex();
        return current.isValid() ? window->qryWords->rowAt(current.row()).wordName : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString corpus = QStringLiteral(WORD_LOOKUP_CORPUS);
        DictionaryBuilder::build(m_folder.client(), corpus, corpus + QStringLiteral("/dpd"),
                                 m_folder.filePath(QStringLiteral("PALIDICT.FDB")));
        m_dm = std::make_unique<TfrmDictionaryDM>(m_context, QStringLiteral("masterkey"));
        QVERIFY(m_dm->vIsOKDictionary);
    }

    void init()
    {
        m_context = ContextIn(m_folder.path());
        m_context.options.gFontName = QStringLiteral("Times New Roman");
    }

    void cleanup() { delete m_window; }

    void leadsPaliFormsToTheirVietnameseEntries_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("entryStart");
        QTest::newRow("headword as it stands")
            << "bhikkhu" << 5 << "bhikkhu" << "@bhikkhu\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n-m. tỳ khưu.";
        QTest::newRow("vocative") << "bhikkhave" << 5 << "bhikkhu"
                                  << "@bhikkhave → bhikkhu\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n-m. tỳ khưu.";
        QTest::newRow("homonym numbers dropped")
            << "bhikkhuno" << 5 << "bhikkhu" << "@bhikkhuno → bhikkhu\n#Tự điển";
        QTest::newRow("two homonyms, one entry") << "saṅghassa" << 5 << "saṅgha"
                                                 << "@saṅghassa → saṅgha\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n"
                                                    "-m. tăng chúng, đoàn thể.";
        QTest::newRow("niggahita of the text") << "āpattiṃ" << 5 << "āpatti" << "@āpattiṃ → āpatti\n";
        QTest::newRow("participle") << "vuttaṃ" << 5 << "vutta" << "@vuttaṃ → vutta\n";
        QTest::newRow("lemma listed under another form") << "bhagavato" << 5 << "bhagavā"
                                                         << "@bhagavato → bhagavā\n#Thuật ngữ";
        QTest::newRow("sandhi: the words it joins") << "etamatthaṃ" << 5 << "eta"
                                                    << "@etamatthaṃ → eta\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n"
                                                       "-pron. cái này, người này.\n@etamatthaṃ → attha\n";
        QTest::newRow("Pali-English only") << "kalandaputto" << 8 << "kalandaputto" << "@kalandaputto\n#kalandaputta\n";
        QTest::newRow("enclitic after a closing quote") << "nti" << 5 << "ti"
                                                        << "@nti → ti\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n";
        QTest::newRow("compound: its known beginning")
            << "āpattisamuṭṭhānānaṃ" << 5 << "āpatti" << "@Có phải: āpatti?\n#Tự điển";
    }
    void leadsPaliFormsToTheirVietnameseEntries()
    {
        QFETCH(QString, form);
        QFETCH(int, direction);
        QFETCH(QString, selected);
        QFETCH(QString, entryStart);
        TfrmDictionary *window = open(5);
        window->SearchingText(form);
        QCOMPARE(window->vTypeDict, direction);
        QCOMPARE(window->bsiDicts->text(), direction == 5 ? QStringLiteral("Pāli-Việt") : QStringLiteral("Pāli-Anh"));
        QCOMPARE(currentWord(window), selected);
        QCOMPARE(m_context.options.gLastWord, selected);
        QVERIFY2(entryShown(window).startsWith(entryStart), qPrintable(entryShown(window)));
        QVERIFY(window->vHTMLString.contains(entryStart.section(QLatin1Char('\n'), 0, 0).mid(1)));
    }

    void addsThePaliEnglishEntryOfTheForm()
    {
        m_context.options.gMultiDictionary = true;
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("bhikkhave"));
        const QString entry = entryShown(window);
        QVERIFY(entry.startsWith(QStringLiteral("@bhikkhave → bhikkhu\n")));
        QVERIFY2(entry.contains(QStringLiteral("\n#Pāli-Anh\n*bhikkhave · masc")), qPrintable(entry));
        QVERIFY(entry.contains(QStringLiteral("-monk; monastic; mendicant+lit. beggar")));
        QCOMPARE(entry.count(QLatin1Char('@')), 1);
    }

    void offersTheBeginningInTheInterfaceLanguage()
    {
        m_context.gInterfaceLang = InterfaceLanguage::English;
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("āpattisamuṭṭhānānaṃ"));
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Pāli-Vietnamese"));
        QVERIFY(entryShown(window).startsWith(QStringLiteral("@Did you mean: āpatti?\n")));
    }

    void leavesAWordNoIndexKnowsAsToday()
    {
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("qqqx"));
        QCOMPARE(window->vTypeDict, 5);
        QCOMPARE(window->qryWords->rowCount(), 0);
        QVERIFY(entryShown(window).isEmpty());
        QVERIFY(m_context.options.gLastWord.isEmpty());
    }

    void takesTheVietnameseWordAroundTheSyllable_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("word");
        QTest::newRow("first syllable") << QStringList{"vị"} << "tỳ" << QStringList{"khưu", "ấy", "đi"} << "tỳ khưu";
        QTest::newRow("second syllable") << QStringList{"các", "vị", "tỳ"} << "khưu" << QStringList{} << "tỳ khưu";
        QTest::newRow("longest run first") << QStringList{"vị"} << "tỳ" << QStringList{"khưu", "ni"} << "tỳ khưu ni";
        QTest::newRow("inside a longer gloss") << QStringList{"đức"} << "thế" << QStringList{"tôn", "dạy"} << "đức thế tôn";
        QTest::newRow("word only inside glosses") << QStringList{"theo"} << "giới" << QStringList{"luật"} << "giới luật";
        QTest::newRow("syllable alone") << QStringList{"có"} << "tăng" << QStringList{"và"} << "tăng chúng";
    }
    void takesTheVietnameseWordAroundTheSyllable()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, clicked);
        QFETCH(QStringList, after);
        QFETCH(QString, word);
        TfrmDictionary *window = open(6);
        window->SearchingTextInContext(clicked, before, after);
        QCOMPARE(window->vTypeDict, 6);
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Việt-Pāli"));
        QCOMPARE(currentWord(window), word);
        QVERIFY(entryShown(window).startsWith(QStringLiteral("@") + word + QLatin1Char('\n')));
    }

    void captionNamesTheListAfterAFailedLookUp()
    {
        TfrmDictionary *window = open(5);
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Pāli-Việt"));
        // The main window sets the direction of an open window, then looks up.
        window->vTypeDict = 1;
        window->SearchingText(QStringLiteral("qqqx"));
        QCOMPARE(window->vTypeDict, 1);
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Anh-Việt"));
    }

    void opensTheFrenchDirectionsFromTheMenu()
    {
        TfrmDictionary *window = open(5);
        window->acFrViet->trigger();
        QCOMPARE(window->vTypeDict, 3);
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Pháp-Việt"));
        QCOMPARE(currentWord(window), QStringLiteral("chat"));
        window->acVietFr->trigger();
        QCOMPARE(window->vTypeDict, 4);
        QCOMPARE(currentWord(window), QStringLiteral("nhà"));
        const QList<QAction *> menu = window->bsiDicts->menu()->actions();
        QCOMPARE(menu.at(menu.size() - 2), window->acFrViet);
        QCOMPARE(menu.last(), window->acVietFr);
    }
};

int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestWordLookup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wordlookup.moc"

/*
 * Drives the dictionary window against a database built once from a corpus, and checks what a
 * look-up leaves behind: the list chosen, the selected word, the entry text, the caption and the
 * rendered page. A test sets options on the shared context, opens a window on the shared data
 * module, and looks up a form either alone or with the words around it. Text results are read from
 * the window's members, while colours, weights and list depth are read by running scripts in the
 * page. The context is reset before each test and the window deleted after it; the database and
 * the data module last for the whole run.
 */
#include "PageAnswers.h"
#include "TestContext.h"
#include "DictionaryBuilder.h"
#include "TestProgramFolder.h"
#include "shared/Context.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/DictionaryWindowWordList.h"
#include "dictionary/WordListModel.h"
#include "Contrast.h"
#include "settings/SkinLibrary.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTemporaryDir>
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
    // Initialised from m_folder, so it must stay declared after it: members are built in
    // declaration order.
    Context m_context = ContextIn(m_folder.path());
    // Filled by initTestCase once the database exists, and shared by the windows of all tests.
    // Being declared after the folder and the context, it is destroyed before them.
    std::unique_ptr<TfrmDictionaryDM> m_dm;
    // Set by open() and cleared by Qt when the window is deleted, so cleanup may delete it even if
    // a test never opened one.
    QPointer<TfrmDictionary> m_window;

    // The direction goes into the options before the window is constructed, so that the window
    // starts in that list. Other options a test needs, such as gMultiDictionary, are likewise set
    // before this call.
    TfrmDictionary *open(int direction)
    {
        m_context.options.gDictionaryType = direction;
        m_window = new TfrmDictionary(m_context, *m_dm);
        m_window->show();
        return m_window;
    }

    // Returns the raw marked-up entry, not the HTML. No contents row and an empty entry both give
    // an empty string, so an isEmpty() check covers either case.
    static QString entryShown(TfrmDictionary *window)
    {
        return window->qryContents() ? window->qryContents()->content : QString();
    }

    // Goes through the grid's current index to the model row, so it reports what is selected in
    // the list rather than what was searched for. With nothing selected the result is empty.
    static QString currentWord(TfrmDictionary *window)
    {
        const QModelIndex current = window->gWords->currentIndex();
        return current.isValid() ? window->qryWords->rowAt(current.row()).wordName : QString();
    }

    // The script's result on the shown page, once the view holds the entry rendered last.
    static QVariant onPage(TfrmDictionary *window, const QString &script)
    {
        HtmlView *view = window->ebContentWord;
        // The first line of the entry without its leading mark: "@bhikkhave → bhikkhu\n#..." gives
        // "bhikkhave → bhikkhu".
        const QString headword = window->qryContents() ? window->qryContents()->content.section(QLatin1Char('\n'), 0, 0).mid(1)
                                                       : QString();
        // Packing the headword in a one-element JSON array gets it quoted and escaped for
        // JavaScript; cutting the first and last character takes off the brackets, so ["eta"]
        // becomes "eta" with its quotes. An empty headword is found at index 0, so the wait then
        // ends as soon as the page has a body.
        const QString shows = QStringLiteral("document.body && document.body.textContent.indexOf(%1) >= 0")
                                  .arg(QString::fromUtf8(QJsonDocument(QJsonArray{headword}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
        // The page loads asynchronously, so a script run at once could still read the previous
        // document. On a time-out the invalid QVariant turns into 0 or an empty list at the
        // callers, which their checks reject.
        if (!QTest::qWaitFor([&] { return PageAnswers::evaluate(*view, shows).toBool(); }))
            return {};
        return PageAnswers::evaluate(*view, script);
    }

    // Builds the surroundings of a clicked word. The last member of WordPlace is left at its
    // default; the tests that only care about the neighbouring words also leave out the sentence,
    // unit and paragraph.
    static WordPlace place(const QStringList &before, const QStringList &after, const QString &sentence = {},
                           const QString &unit = {}, int paragraph = 0)
    {
        return WordPlace{before, after, sentence, unit, paragraph, {}};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString corpus = QStringLiteral(WORD_LOOKUP_CORPUS);
        // The build is done once for the class. It has to come before the data module below, which
        // is then checked for having accepted the database.
        DictionaryBuilder::build(m_folder.client(), corpus, corpus + QStringLiteral("/dpd"),
                                 m_folder.filePath(QStringLiteral("PALIDICT.FDB")));
        m_dm = std::make_unique<TfrmDictionaryDM>(m_context, QStringLiteral("masterkey"));
        QVERIFY(m_dm->vIsOKDictionary);
    }

    void init()
    {
        // Runs before each data row too, so options changed by one row, and the gLastWord a
        // look-up wrote, do not reach the next. The object is assigned to, not replaced, which
        // keeps references to m_context valid.
        m_context = ContextIn(m_folder.path());
        m_context.options.gFontName = QStringLiteral("Times New Roman");
    }

    // QtTest calls this also when a check has failed and left the test early, so no window
    // outlives its test.
    void cleanup() { delete m_window; }

    // The direction column is the list expected after the look-up, not the one to start from.
    // entryStart holds only as much of the entry as the row is about: a title line "@form →
    // headword", then "#" with the dictionary's name, then "-" with the meaning.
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
        // Both homonyms lead to the same headword, so the entry has to come once, under one title
        // without a number.
        QTest::newRow("two homonyms, one entry") << "saṅghassa" << 5 << "saṅgha"
                                                 << "@saṅghassa → saṅgha\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n"
                                                    "-m. tăng chúng, đoàn thể.";
        QTest::newRow("niggahita of the text") << "āpattiṃ" << 5 << "āpatti" << "@āpattiṃ → āpatti\n";
        QTest::newRow("participle") << "vuttaṃ" << 5 << "vutta" << "@vuttaṃ → vutta\n";
        QTest::newRow("lemma listed under another form") << "bhagavato" << 5 << "bhagavā"
                                                         << "@bhagavato → bhagavā\n#Thuật ngữ";
        // A joined form gets one "@" section for each word in it, here eta and then attha, and the
        // first of them is the one selected in the list.
        QTest::newRow("sandhi: the words it joins") << "etamatthaṃ" << 5 << "eta"
                                                    << "@etamatthaṃ → eta\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n"
                                                       "-pron. cái này, người này.\n@etamatthaṃ → attha\n";
        // The one row that changes lists: it begins in 5 like the others and must end in 8,
        // because only the Pali-English list has the word.
        QTest::newRow("Pali-English only") << "kalandaputto" << 8 << "kalandaputto" << "@kalandaputto\n#kalandaputta\n";
        QTest::newRow("enclitic after a closing quote") << "nti" << 5 << "ti"
                                                        << "@nti → ti\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n";
        // When the lemma itself has no entry, a paragraph after the title names the lemma and says
        // whose entry is shown instead. The plus sign from the dictionary text appears as an HTML
        // entity, whereas those in the explanatory paragraph stand as they are.
        QTest::newRow("lemma without an entry: the word it is built on")
            << "paṭijānāmi" << 5 << "jānāti"
            << "@paṭijānāmi → jānāti\n<p class=\"kelmora-via\">«paṭijānāti» (pati + jānā + ti) không có trong từ điển "
               "Pāli-Việt; đây là mục của từ gốc «jānāti».</p>\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n-(ñā &#43; nā) hiểu biết";
        QTest::newRow("lemma without an entry: the words it is made of")
            << "manasikarohi" << 5 << "manasi"
            << "@manasikarohi → manasi\n<p class=\"kelmora-via\">«manasikaroti» (manasi + karoti) không có trong từ điển "
               "Pāli-Việt; đây là mục của các từ ghép thành nó: manasi + karoti.</p>\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n"
               "-trong tâm.\n@manasikarohi → karoti\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n-(kar &#43; o) làm";
        // Only a beginning of the compound is known, so the title is a question without an arrow,
        // and the suggested word is still selected.
        QTest::newRow("compound: its known beginning")
            << "āpattisamuṭṭhānānaṃ" << 5 << "āpatti" << "@Có phải: āpatti?\n#Tự điển";
    }
    void leadsPaliFormsToTheirVietnameseEntries()
    {
        QFETCH(QString, form);
        QFETCH(int, direction);
        QFETCH(QString, selected);
        QFETCH(QString, entryStart);
        // Opened in 5 whatever the row expects, so that a row with direction 8 shows the window
        // changing lists by itself.
        TfrmDictionary *window = open(5);
        window->SearchingText(form);
        QCOMPARE(window->vTypeDict, direction);
        QCOMPARE(window->bsiDicts->text(), direction == 5 ? QStringLiteral("Pāli-Việt") : QStringLiteral("Pāli-Anh"));
        QCOMPARE(currentWord(window), selected);
        QCOMPARE(m_context.options.gLastWord, selected);
        // Only the start is compared; what follows, such as an English part, is left to other
        // tests. The second argument prints the whole entry on failure.
        QVERIFY2(entryShown(window).startsWith(entryStart), qPrintable(entryShown(window)));
        // The title line, without its "@", must also have reached the HTML made from the entry.
        QVERIFY(window->vHTMLString.contains(entryStart.section(QLatin1Char('\n'), 0, 0).mid(1)));
    }

    void followsAFamilyEntryWithTheEnglishOfTheForm()
    {
        // For paṭijānāmi the Vietnamese part comes from the related word jānāti, but the English
        // part must still be that of the form's own lemma, paṭijānāti.
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("paṭijānāmi"));
        QVERIFY2(entryShown(window).contains(QStringLiteral("\n#Pāli-Anh\n#paṭijānāti\n*<b>paṭijānāti 1</b> · pr")),
                 qPrintable(entryShown(window)));
        QVERIFY(entryShown(window).contains(QStringLiteral("-admits; acknowledges; confesses")));
    }

    // However many lemmas a form has, its entry's lists nest one level at most.
    void nestsAFormOfSeveralLemmasOneLevelDeep_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("form");
        QTest::newRow("two Vietnamese entries and the English") << 5 << "manasikarohi";
        QTest::newRow("two lemmas in Pali-English") << 8 << "bhikkhave";
        QTest::newRow("the words of a sandhi form") << 5 << "etamatthaṃ";
    }
    void nestsAFormOfSeveralLemmasOneLevelDeep()
    {
        QFETCH(int, direction);
        QFETCH(QString, form);
        // Set ahead of open(), since it makes the entry carry parts from more than one dictionary.
        m_context.options.gMultiDictionary = true;
        TfrmDictionary *window = open(direction);
        window->SearchingText(form);
        // Makes sure the entry really has two or more parts, counted by their "*" and "@" marks;
        // with a single part the depth check would prove little.
        QVERIFY(entryShown(window).count(QLatin1Char('*')) + entryShown(window).count(QLatin1Char('@')) >= 2);
        // Each list counts itself and the lists above it, so a list inside another has depth 2.
        // The result is 0 when the page has no list or never showed the entry, which is why the
        // check below also asks for at least 1.
        const int deepest = onPage(window, QStringLiteral(R"JS((function () {
            var deepest = 0;
            document.querySelectorAll('ul, ol').forEach(function (list) {
                var depth = 0;
                for (var e = list; e; e = e.parentElement)
                    depth += (e.tagName === 'UL' || e.tagName === 'OL') ? 1 : 0;
                deepest = Math.max(deepest, depth);
            });
            return deepest;
        })())JS")).toInt();
        QVERIFY2(deepest >= 1 && deepest <= 2, qPrintable(QString::number(deepest)));
    }

    // The source's marks as it means them, each sense once, in the text's colour.
    void showsTheConciseDictionaryAsItMeansIt()
    {
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("avijjā"));
        // Compared as a whole, so that a sense repeated or a stray mark anywhere in the entry
        // fails the test.
        QCOMPARE(entryShown(window), QStringLiteral("@avijjā\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n-f. sự vô minh.<b> "
                                                    "avijjājogha </b>m. giòng vô minh.\n#Thuật ngữ Vi Diệu Pháp (Ngài "
                                                    "Tịnh Sự)\n-Vô minh"));
        // The script compares the sense's colour with the body's inside the page and returns a
        // fixed phrase when they agree, so the expected list needs no actual colour value. On a
        // mismatch the colour found shows up in the failure.
        const QStringList looks = onPage(window, QStringLiteral(R"JS((function () {
            var sense = document.querySelector('font[color="#cc0000"] > b'), body = getComputedStyle(document.body);
            var s = getComputedStyle(sense), marker = getComputedStyle(sense, '::before').content;
            return [s.color === body.color ? 'text colour' : s.color, s.fontWeight, marker];
        })())JS")).toStringList();
        // The sense sits in a b element with a red font attribute, yet must be drawn at normal
        // weight, 400, and numbered by a CSS counter before it.
        QCOMPARE(looks, (QStringList{"text colour", "400", "counter(sense) \". \""}));
    }

    // On a dark skin the entry is dark too, and every text on it reads at 4.5 : 1.
    void followsADarkSkin()
    {
        const std::optional<Skin> night =
            SkinLibrary::readFile(QStringLiteral(KELMORA_SKINS)).find(QStringLiteral("Night"));
        QVERIFY(night);
        // The palette belongs to the application, not to the window, so it must be put back. This
        // is done before the next check, because a failing check returns from the test at once and
        // would leave later tests with the dark palette.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(night->palette);
        TfrmDictionary *window = open(8);
        window->SearchingText(QStringLiteral("bhikkhave"));
        // Gives the page background first, then four text colours. A selector that matches nothing
        // adds an empty string, so the list keeps its five places.
        const QStringList colours = onPage(window, QStringLiteral(R"JS((function () {
            var colour = function (selector) {
                var e = document.querySelector(selector);
                return e ? getComputedStyle(e).color : '';
            };
            return [getComputedStyle(document.body).backgroundColor, colour('body'), colour('font[color="#cc0000"] > b'),
                    colour('p[style*="0.2in"]'), colour('font[color="#004586"]')];
        })())JS")).toStringList();
        QApplication::setPalette(before);
        QCOMPARE(colours.size(), 5);
        // Drops all but digits and commas, so "rgb(32, 33, 36)" becomes "32,33,36" and then a
        // QColor. A string with fewer than three parts, such as the empty one for a missing
        // element, gives an invalid colour.
        const auto rgb = [](const QString &css) {
            const QStringList parts = QString(css).remove(QRegularExpression(QStringLiteral("[^0-9,]"))).split(',');
            return parts.size() >= 3 ? QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QColor();
        };
        const QColor page = rgb(colours.first());
        QVERIFY2(RelativeLuminance(page) < 0.05, qPrintable(colours.first()));
        // Starts at 1 because index 0 is the background that the others are measured against.
        for (qsizetype i = 1; i < colours.size(); ++i)
            QVERIFY2(Contrast(rgb(colours.at(i)), page) >= 4.5, qPrintable(colours.join(QLatin1Char(' '))));
    }

    void addsThePaliEnglishEntryOfTheForm()
    {
        m_context.options.gMultiDictionary = true;
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("bhikkhave"));
        const QString entry = entryShown(window);
        QVERIFY(entry.startsWith(QStringLiteral("@bhikkhave → bhikkhu\n")));
        QVERIFY2(entry.contains(QStringLiteral("\n#Pāli-Anh\n*<b>bhikkhave</b> · masc")), qPrintable(entry));
        QVERIFY(entry.contains(QStringLiteral("-monk; monastic; mendicant+lit. beggar")));
        // The English part is added below the Vietnamese one under a "#" heading; a second "@"
        // would mean it had been given a title of its own.
        QCOMPARE(entry.count(QLatin1Char('@')), 1);
    }

    void offersTheBeginningInTheInterfaceLanguage()
    {
        // Chosen before the window is made, so both the list caption and the suggestion are
        // expected in English, unlike the Vietnamese wording in the table further up.
        m_context.gInterfaceLang = InterfaceLanguage::English;
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("āpattisamuṭṭhānānaṃ"));
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Pāli-Vietnamese"));
        QVERIFY(entryShown(window).startsWith(QStringLiteral("@Did you mean: āpatti?\n")));
    }

    void leavesAWordNoIndexKnowsAsToday()
    {
        // A failed look-up keeps the list it was in, empties the word list and the entry, and does
        // not record the form as the last word.
        TfrmDictionary *window = open(5);
        window->SearchingText(QStringLiteral("qqqx"));
        QCOMPARE(window->vTypeDict, 5);
        QCOMPARE(window->qryWords->rowCount(), 0);
        QVERIFY(entryShown(window).isEmpty());
        QVERIFY(m_context.options.gLastWord.isEmpty());
    }

    // A click in a Vietnamese text shows the word that stands there: the longest
    // run around it that is a headword, a hyphenated word whole, else the
    // clicked syllable's own entry, and never a headword that merely begins
    // with the syllables; the caption says what was looked up.
    void showsTheWordThatStandsInTheText_data()
    {
        // The neighbours are in reading order: the last item of before and the first of after
        // stand next to the clicked word. The expected direction is again the one after the
        // look-up.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("caption");
        QTest::newRow("first syllable") << QStringList{"vị"} << "tỳ" << QStringList{"khưu", "ấy", "đi"} << 6
                                        << "tỳ khưu" << "Đã tra «tỳ khưu».";
        QTest::newRow("second syllable") << QStringList{"các", "vị", "tỳ"} << "khưu" << QStringList{} << 6 << "tỳ khưu"
                                         << "Đã tra «tỳ khưu».";
        // Both "tỳ khưu" and "tỳ khưu ni" are runs around the click, and the longer one has to
        // win.
        QTest::newRow("longest run first") << QStringList{"vị"} << "tỳ" << QStringList{"khưu", "ni"} << 6
                                           << "tỳ khưu ni" << "Đã tra «tỳ khưu ni».";
        QTest::newRow("inside a longer gloss") << QStringList{"đức"} << "thế" << QStringList{"tôn", "dạy"} << 6
                                               << "đức thế tôn" << "Đã tra «đức thế tôn».";
        QTest::newRow("word only inside glosses") << QStringList{"theo"} << "giới" << QStringList{"luật"} << 6
                                                  << "giới luật" << "Đã tra «giới luật».";
        QTest::newRow("inside Chánh Biến Tri") << QStringList{"bậc", "đấng", "chánh"} << "biến" << QStringList{"tri"}
                                               << 6 << "chánh biến tri" << "Đã tra «chánh biến tri».";
        // Here "đấng" stands alone because the words after it do not form a headword with it. The
        // result comes from list 2 though the window opened in 6, and the caption says that
        // nothing longer was found.
        QTest::newRow("đấng before Chánh Biến Tri, not đấng tạo hóa")
            << QStringList{} << "đấng" << QStringList{"chánh", "biến", "tri"} << 2 << "đấng"
            << "Đã tra «đấng»: các từ điển không có từ dài hơn quanh nó.";
        // The clicked word keeps its hyphens, while the headword and the caption have blanks
        // instead.
        QTest::newRow("hyphenated transliteration whole") << QStringList{"bậc"} << "a-la-hán" << QStringList{"ấy"}
                                                          << 6 << "a la hán" << "Đã tra «a la hán».";
        QTest::newRow("a term the glosses capitalise") << QStringList{"tụng", "giới"} << "bổn" << QStringList{"mỗi"}
                                                       << 6 << "giới bổn" << "Đã tra «giới bổn».";
        // An empty expected word means no selection and no entry; only the caption tells the
        // reader that the syllable was not found.
        QTest::newRow("a syllable no dictionary holds, not tăng chúng")
            << QStringList{"có"} << "tăng" << QStringList{"và"} << 6 << "" << "Không từ điển nào có «tăng».";
    }
    void showsTheWordThatStandsInTheText()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, clicked);
        QFETCH(QStringList, after);
        QFETCH(int, direction);
        QFETCH(QString, word);
        QFETCH(QString, caption);
        TfrmDictionary *window = open(6);
        window->SearchingTextInContext(clicked, place(before, after));
        QCOMPARE(window->vTypeDict, direction);
        QCOMPARE(currentWord(window), word);
        QCOMPARE(m_context.options.gLastWord, word);
        // On failure word is empty, and the startsWith check would then ask for a bare "@" line,
        // so the empty entry is checked separately.
        if (word.isEmpty())
            QVERIFY(entryShown(window).isEmpty());
        else
            QVERIFY(entryShown(window).startsWith(QStringLiteral("@") + word + QLatin1Char('\n')));
        QCOMPARE(window->lbLookedUp->text(), caption);
    }

    // Three words looked up in the text: back and forward with Alt+Left and
    // Alt+Right, and their list as CSV with the sentences they came from.
    void remembersTheWordsLookedUp()
    {
        TfrmDictionary *window = open(6);
        // Alt+Left and Alt+Right are sent as real key presses, and shortcuts only fire in the
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->SearchingTextInContext(QStringLiteral("tỳ"), place({"vị"}, {"khưu", "ấy"}, "Vị tỳ khưu ấy đi.", "Điều một", 2));
        window->SearchingTextInContext(QStringLiteral("biến"), place({"đấng", "chánh"}, {"tri"},
                                                                     "Kính lễ đấng Chánh Biến Tri!", "Chương Verañja", 1));
        window->SearchingTextInContext(QStringLiteral("a-la-hán"), place({"bậc"}, {}, "Bậc A-la-hán, \"ưng cúng\".",
                                                                         "Chương Verañja", 3));
        QCOMPARE(currentWord(window), QStringLiteral("a la hán"));
        // The latest look-up is the newest record, so there is nothing to go forward to. The two
        // steps back below lead to the oldest record, where going back is disabled in turn.
        QVERIFY(!window->acForward->isEnabled());
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(currentWord(window), QStringLiteral("chánh biến tri"));
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(currentWord(window), QStringLiteral("tỳ khưu"));
        QVERIFY(!window->acBack->isEnabled());
        QTest::keyClick(window, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(currentWord(window), QStringLiteral("chánh biến tri"));
        // The caption must follow the move through the history, not stay at the word looked up
        // last.
        QCOMPARE(window->lbLookedUp->text(), QStringLiteral("Đã tra «chánh biến tri»."));
        // Going back and forward looks nothing up anew.
        QCOMPARE(window->history().records().size(), 3);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("words.csv"));
        // An empty string is the result expected when the file was written.
        QCOMPARE(window->writeWordList(path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        // Spreadsheets take the file for UTF-8 by its byte-order mark.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // Skips the three bytes of the mark. The columns run from the word clicked, through the
        // headword, list and first meaning, to the sentence, unit and paragraph. Texts are quoted
        // and the paragraph number is not; a quote inside a text is doubled, as in the sentence
        // with "ưng cúng"; and lines, the last included, end in CR LF.
        QCOMPARE(QString::fromUtf8(csv.mid(3)),
                 QStringLiteral("\"Từ\",\"Mục từ\",\"Từ điển\",\"Nghĩa đầu tiên\",\"Câu\",\"Bài\",\"Đoạn\"\r\n"
                                "\"tỳ\",\"tỳ khưu\",\"Việt-Pāli\",\"m. tỳ khưu.\",\"Vị tỳ khưu ấy đi.\",\"Điều một\",2\r\n"
                                "\"biến\",\"chánh biến tri\",\"Việt-Pāli\",\"Chánh Biến Tri, Chánh Đẳng Giác\","
                                "\"Kính lễ đấng Chánh Biến Tri!\",\"Chương Verañja\",1\r\n"
                                "\"a-la-hán\",\"a la hán\",\"Việt-Pāli\",\"A-la-hán, ưng cúng\",\"Bậc A-la-hán, \"\"ưng cúng\"\".\","
                                "\"Chương Verañja\",3\r\n"));
    }

    void captionNamesTheListAfterAFailedLookUp()
    {
        TfrmDictionary *window = open(5);
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Pāli-Việt"));
        // The main window sets the direction of an open window, then looks up.
        window->vTypeDict = 1;
        // The caption still belongs to list 5 at this point. The word is unknown, so the look-up
        // finds nothing, but it must bring the caption into line with list 1 all the same.
        window->SearchingText(QStringLiteral("qqqx"));
        QCOMPARE(window->vTypeDict, 1);
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Anh-Việt"));
    }

    void opensTheFrenchDirectionsFromTheMenu()
    {
        TfrmDictionary *window = open(5);
        // Choosing a list from the menu selects a word without any search, here "chat" and then
        // "nhà".
        window->acFrViet->trigger();
        QCOMPARE(window->vTypeDict, 3);
        QCOMPARE(window->bsiDicts->text(), QStringLiteral("Pháp-Việt"));
        QCOMPARE(currentWord(window), QStringLiteral("chat"));
        window->acVietFr->trigger();
        QCOMPARE(window->vTypeDict, 4);
        QCOMPARE(currentWord(window), QStringLiteral("nhà"));
        // The two French actions must be the last in the menu, in this order.
        const QList<QAction *> menu = window->bsiDicts->menu()->actions();
        QCOMPARE(menu.at(menu.size() - 2), window->acFrViet);
        QCOMPARE(menu.last(), window->acVietFr);
    }
};

int main(int argc, char **argv)
{
    // Called before the QApplication is constructed, and to be kept in this order. QTEST_MAIN
    // would create the application itself and leave no place for the call, hence the main written
    // out here.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestWordLookup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wordlookup.moc"

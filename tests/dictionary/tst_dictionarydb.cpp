/*
 * Builds a dictionary database from the sample sources once, opens it through the dictionary
 * module, and checks what was kept, rejected and derived. Expected words, counts and texts follow
 * from the sample data, so changing a sample means changing them here. The built folder, the build
 * report and the open module are shared by the tests and must be set up first. Some tests instead
 * hand literal text straight to the parsing functions and need none of the shared state.
 */
#include "DictionaryBuilder.h"
#include "DictionaryVietnamesePali.h"
#include "TestContext.h"
#include "TestProgramFolder.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/PaliEquivalents.h"
#include "dictionary/VietnameseSyllable.h"

#include <QTest>

namespace {

QString fixtureDir()
{
    return TestProgramFolder::sourceDir() + QStringLiteral("/tests/data/dict-sample");
}

// 1 + 62 = 63 characters. It also sorts ahead of the other English headwords, which the test of
// the full list relies on.
const QString Headword63 = QStringLiteral("a") + QString(62, QLatin1Char('b'));
const QString Headword200 = QString(200, QLatin1Char('d'));

} // namespace

class TestDictionaryDb : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    // Members are initialised in this order and destroyed in reverse: the context can read the
    // folder's path, and the module is gone before the folder it works in.
    Context m_context = ContextIn(m_folder.path());
    DictionaryBuildReport m_report;
    std::unique_ptr<TfrmDictionaryDM> m_dm;

    // Derives both search parameters from the same typed text and returns at most count headwords.
    // A row of another dictionary adds a marker string after its word, so comparing with an
    // expected list fails and shows the place.
    QStringList listed(int dictType, const QString &typed, int count = 100)
    {
        const auto list = m_dm->openWordList(dictType, DictionaryStatements::searchText(typed),
                                             DictionaryStatements::searchTextMixer(typed));
        QStringList words;
        for (const DictionaryWordRow &row : list->fetch(count)) {
            words.append(row.wordName);
            if (row.dictType != dictType)
                words.append(QStringLiteral("<wrong DICT_TYPE>"));
        }
        return words;
    }

    // The filtered statement alone, as a refresh runs it without the prefix hint.
    QStringList listedWithoutHint(int dictType, const QString &typed)
    {
        // Takes the first column as the headword. The result has to equal that of listed() for the
        // same input, which shows that the hint changes neither the rows nor their order.
        fb::FbQuery query(*m_dm->trDictionary, DictionaryStatements::WordList + QStringLiteral("\nWHERE")
                                                   + DictionaryStatements::WordListWhere);
        query.setParam(QStringLiteral("A_DICT"), dictType);
        query.setParam(QStringLiteral("SEARCHTEXT"), DictionaryStatements::searchText(typed));
        query.setParam(QStringLiteral("SEARCHTEXT_MIXER"), DictionaryStatements::searchTextMixer(typed));
        QStringList words;
        for (const auto &row : query.fetchAll())
            words.append(row.at(0).toString());
        return words;
    }

    // Returns a reference into m_report, valid as long as the report is not replaced. A direction
    // that the build did not report ends the whole run, since qFatal does not return; that is also
    // why nothing is returned after it.
    const DictionaryBuildReport::Direction &reported(int dictType) const
    {
        for (const auto &direction : m_report.directions) {
            if (direction.dictType == dictType)
                return direction;
        }
        qFatal("direction %d not reported", dictType);
    }

private slots:
    // When a check in here fails, Qt Test runs none of the tests, so they can use m_dm without
    // testing it first.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_report = DictionaryBuilder::build(m_folder.client(), fixtureDir(), fixtureDir() + QStringLiteral("/dpd"),
                                            m_folder.filePath(QStringLiteral("PALIDICT.FDB")));
        // Has to follow the build, because the module works from the same folder the database was
        // just written to.
        m_dm = std::make_unique<TfrmDictionaryDM>(m_context, QStringLiteral("masterkey"));
        QVERIFY(m_dm->vIsOKDictionary);
    }

    // Each kind of bad line has its own counter, so a line counted under the wrong reason fails
    // here even if the total is right.
    void countsBadLinesInsteadOfFailing()
    {
        const auto &english = reported(1);
        QCOMPARE(english.rejects.malformedLines, 1);
        QCOMPARE(english.rejects.badUtf8, 1);
        QCOMPARE(english.rejects.emptyHeadwords, 1);
        QCOMPARE(english.rejects.longHeadwords, 1);
        QCOMPARE(english.rejects.duplicates, 1);
        QCOMPARE(english.rejects.escapedTags, 1);
        QCOMPARE(english.rejects.wrappedLines, 1);
        // The same 13 rows come back when the English list is read without search text.
        QCOMPARE(english.rows, 13);
        QCOMPARE(m_report.dpdRejects.malformedLines, 1);
        QCOMPARE(reported(8).rows, 5); // four index forms and one headword no form spells out
    }

    void keepsTheFirstEntryAndCleansItsText()
    {
        const auto cat = m_dm->wordContent(1, QStringLiteral("cat"), false);
        QVERIFY(cat);
        // Angle brackets round ordinary text come back escaped, while the b tags checked next
        // survive as markup.
        QVERIFY(cat->content.contains(QStringLiteral("con mèo &lt;Mỹ&gt;")));
        QVERIFY(cat->content.contains(QStringLiteral("- <b>bold</b> text")));
        QVERIFY(!cat->content.contains(QStringLiteral("again")));
        QVERIFY(cat->content2.contains(QStringLiteral("Free Vietnamese Dictionary Project")));
        QCOMPARE(m_dm->wordContent(1, QStringLiteral("backslash"), false)->content, QStringLiteral("@back\\slash"));
    }

    void splitsOverlongLinesWithoutLosingText()
    {
        const QString essay = m_dm->wordContent(1, QStringLiteral("essay"), false)->content;
        const QStringList lines = essay.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        // The entry renderer drops whatever follows the 4096th character of a line, so a longer
        // line here would lose text on display.
        for (const QString &line : lines)
            QVERIFY(line.size() <= 4096);
        // Counting the filler letter over the whole entry shows that no cut point swallowed any of
        // it, which the number of lines alone would not.
        QCOMPARE(essay.count(QLatin1Char('x')), 2500);
    }

    void listsByPrefixInListOrder_data()
    {
        QTest::addColumn<int>("dictType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        // Two spellings are searched: text typed in lower case is tried as it is and with its
        // first letter raised. So "buddha" finds buddha and Buddha but leaves out BUDDHA, which
        // the sample holds too.
        QTest::newRow("lower and capitalised, no other case")
            << 1 << "buddha" << QStringList{"Buddha", "buddha"};
        // Typed in capitals, the two spellings are "bud" and "BUD". BUDDHA now matches, while
        // Buddha does not, as it begins with neither.
        QTest::newRow("upper-case typing")
            << 1 << "BUD" << QStringList{"bud", "BUDDHA", "buddha", "buddhism"};
        QTest::newRow("case pair") << 1 << "acc" << QStringList{"Account", "account"};
        // The surrounding blanks must not stop the match. The accented capital is not lowered, so
        // the headword "ánh" of the same dictionary stays out.
        QTest::newRow("accented capital kept, blanks around") << 2 << " Ánh " << QStringList{"Ánh sáng"};
        QTest::newRow("last headword") << 1 << "zymurgy" << QStringList{"zymurgy"};
        QTest::newRow("no match") << 1 << "qq" << QStringList{};
        QTest::newRow("longer than any headword") << 1 << QString(100, QLatin1Char('a')) << QStringList{};
        QTest::newRow("Pali index spelling") << 8 << "evaṁ" << QStringList{"evaṁ"};
        QTest::newRow("headword of 63 characters") << 1 << Headword63 << QStringList{Headword63};
        QTest::newRow("headword of 200 characters") << 1 << Headword200 << QStringList{Headword200};
    }
    void listsByPrefixInListOrder()
    {
        QFETCH(int, dictType);
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        QCOMPARE(listed(dictType, typed), words);
        QCOMPARE(listedWithoutHint(dictType, typed), words);
    }

    void listsInTheDictionarysNiggahitaSpelling()
    {
        // Words from the canon write ṃ; the Pali-English index writes ṁ.
        QCOMPARE(listed(8, QStringLiteral("evaṃ")), QStringList{"evaṁ"});
        // Dictionary 5 writes ṃ, so the small and the capital letter are both converted; for
        // dictionary 1 the text has to come back unchanged.
        QCOMPARE(DictionarySpelling(5, QStringLiteral("evaṁ Ṁ")), QStringLiteral("evaṃ Ṃ"));
        QCOMPARE(DictionarySpelling(1, QStringLiteral("evaṁ")), QStringLiteral("evaṁ"));
    }

    void listsEveryHeadwordWithoutSearchText()
    {
        // An earlier open that was never read must not narrow this one.
        m_dm->openWordList(1, QStringLiteral("zy"), QStringLiteral("Zy"));
        const QStringList all = listed(1, QString());
        QCOMPARE(all.size(), 13);
        QCOMPARE(all.first(), Headword63);
        QCOMPARE(all.last(), QStringLiteral("zymurgy"));
        QCOMPARE(listed(2, QString()), (QStringList{"ánh", "Ánh sáng", "áo xanh ***", "nhà", "tăng"}));
    }

    // The Pali directions list in the Pali alphabet: every word in kh after
    // every word in k, ṭh after ṭ and before t; a prefix still lists every
    // word it begins, and the list still opens on a headword.
    void listsPaliInThePaliAlphabet()
    {
        const QStringList all{"aṅga", "ākāsa", "evaṃ", "kathā", "kusala", "khandha", "gati", "ghara", "ca",
                              "ñāṇa", "ṭhāna", "thena", "pīṭhasappī", "bhagga", "bhikkhu", "laddha", "saṅgha"};
        QCOMPARE(listed(5, QString()), all);
        QCOMPARE(listed(5, QStringLiteral("k")), (QStringList{"kathā", "kusala", "khandha"}));
        QCOMPARE(listedWithoutHint(5, QStringLiteral("k")), listed(5, QStringLiteral("k")));
        QCOMPARE(listed(5, QStringLiteral("kh")), QStringList{"khandha"});
        QStringList from;
        for (const DictionaryWordRow &row : m_dm->openWordListFrom(5, QStringLiteral("khandha"))->fetch(3))
            from.append(row.wordName);
        // The given headword is itself the first of the three rows: khandha, gati, ghara.
        QCOMPARE(from, all.mid(all.indexOf(QStringLiteral("khandha")), 3));
        // The list key must not depend on which of the two niggahita letters is written; otherwise
        // the same word would take different places in the two dictionaries.
        QVERIFY(DictionaryListKey(8, QStringLiteral("saṁgha")) == DictionaryListKey(5, QStringLiteral("saṃgha")));
    }

    // The keyed reads on either side of a headword give the whole list split at it.
    void listsAroundAHeadwordInListOrder_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("first, 63 characters") << Headword63;
        QTest::newRow("200 characters") << Headword200;
        QTest::newRow("case pair") << QStringLiteral("account");
        QTest::newRow("last") << QStringLiteral("zymurgy");
    }
    void listsAroundAHeadwordInListOrder()
    {
        QFETCH(QString, word);
        const QStringList all = listed(1, QString());
        const qsizetype at = all.indexOf(word);
        // indexOf gives -1 for a missing word, and first() below must not be called with a
        // negative length.
        QVERIFY(at >= 0);
        QStringList from, before;
        for (const DictionaryWordRow &row : m_dm->openWordListFrom(1, word)->fetch(100))
            from.append(row.wordName);
        // These rows arrive nearest to the headword first, so each one is prepended to restore the
        // list order.
        for (const DictionaryWordRow &row : m_dm->openWordListBefore(1, word)->fetch(100))
            before.prepend(row.wordName);
        QCOMPARE(from, all.mid(at));
        // The headword belongs to the other read only. For the first headword the position is 0,
        // so nothing may come before it.
        QCOMPARE(before, all.first(at));
    }

    void buildsSearchParametersFromTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QString>("mixer");
        // The first parameter loses the blanks and keeps the accented capital; the second is the
        // typed text as it stands, blanks included. The next rows show the other changes:
        // lower-case text has its first letter raised for the second parameter, and plain capitals
        // are lowered for the first.
        QTest::newRow("accented capital") << " Ánh " << "Ánh" << " Ánh ";
        QTest::newRow("lower") << "dhamma" << "dhamma" << "Dhamma";
        QTest::newRow("upper") << "DHAMMA" << "dhamma" << "DHAMMA";
    }
    void buildsSearchParametersFromTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, searchText);
        QFETCH(QString, mixer);
        QCOMPARE(DictionaryStatements::searchText(typed), searchText);
        QCOMPARE(DictionaryStatements::searchTextMixer(typed), mixer);
    }

    void fetchesEntriesSingleAndCombined()
    {
        const auto single = m_dm->wordContent(5, QStringLiteral("evaṃ"), false);
        QVERIFY(single);
        QCOMPARE(single->content,
                 QStringLiteral("@evaṃ\n#Tự điển Pāli-Việt (HT. Bửu Chơn)\n-ad. như vậy, như thế."));

        // The other dictionary's index spells this word evaṁ, so the combined read has to find it
        // across the two spellings.
        const auto combined = m_dm->wordContent(5, QStringLiteral("evaṃ"), true);
        QVERIFY(combined->content.startsWith(single->content + QStringLiteral("\n#Pāli-Anh\n")));
        QVERIFY(combined->content.contains(QStringLiteral("-thus; in this way")));
        // The added part comes under a title line and does not repeat the headword line, so the
        // single "@" is the one at the start.
        QCOMPARE(combined->content.count(QLatin1Char('@')), 1);

        const auto cat = m_dm->wordContent(1, QStringLiteral("cat"), true);
        QVERIFY(cat->content.contains(QStringLiteral("\n#Anh-Pāli\n*<b>biḷāla</b> · masc\n-cat; (zool) feline")));
        // Nothing is added to this French entry, so asking for the combined form must give the
        // same text.
        QCOMPARE(m_dm->wordContent(3, QStringLiteral("chat"), true)->content,
                 m_dm->wordContent(3, QStringLiteral("chat"), false)->content);
        // A word without an entry gives a result that tests false, not an entry with empty
        // content.
        QVERIFY(!m_dm->wordContent(1, QStringLiteral("nothing"), false));
    }

    void leadsInflectedFormsToTheirHeadword()
    {
        // The entry is headed by the form asked for, with the headword it leads to as a title
        // beneath. In the meaning line the "+" is the mark at which the renderer splits a line in
        // two.
        const QString entry = m_dm->wordContent(8, QStringLiteral("bhikkhave"), false)->content;
        // The grammar on one line: a "*" line is not split at "+", and keeps
        // every lemma of a form one list deep.
        QCOMPARE(entry, QStringLiteral("@bhikkhave\n#bhikkhu\n*<b>bhikkhu</b> · masc (masculine noun) · u masc · "
                                       "√bhikkh + u · stem bhikkh\n-monk; monastic; mendicant+lit. beggar"));
        const QString evam = m_dm->wordContent(8, QStringLiteral("evaṁ"), false)->content;
        QVERIFY2(evam.contains(QStringLiteral("· eva + ṁ / evaṁ\n-yes (unreviewed) [unreviewed]")), qPrintable(evam));
        // Here the form and the headword are the same word, so a title line would only repeat the
        // line above it.
        QVERIFY(!evam.contains(QStringLiteral("#evaṁ")));
    }

    void derivesReverseDirections()
    {
        // This direction is turned round from the Pali glosses: "Tăng chúng" at the start of the
        // gloss for saṅgha becomes a lower-case headword, and its entry gives the Pali word with
        // the full gloss.
        const auto term = m_dm->wordContent(6, QStringLiteral("tăng chúng"), false);
        QVERIFY(term);
        QCOMPARE(term->content, QStringLiteral("@tăng chúng\n*<b>saṅgha</b>\n-Tăng chúng, hội chúng; Tăng già: đoàn thể."));
        const QString tang = m_dm->wordContent(6, QStringLiteral("tăng"), false)->content;
        QVERIFY(tang.startsWith(QStringLiteral("@tăng\n*<b>bhikkhu</b>\n-Tăng, vị tỳ khưu")));
        // Derived headwords are stored in lower case, so the check has to lower accented
        // Vietnamese capitals as well as plain ones.
        QVERIFY(m_dm->checkWord(6, QStringLiteral("TỲ KHƯU")));
        QVERIFY(m_dm->checkWord(7, QStringLiteral("MONK")));
        QVERIFY(m_dm->checkWord(7, QStringLiteral("FELINE")));
    }

    // The Pali terms the text search offers for a Vietnamese one.
    void findsThePaliOfAVietnameseTerm_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("pali");
        QTest::newRow("the gloss's first equivalent") << "Tỳ Khưu" << QStringList{"bhikkhu"};
        QTest::newRow("a later equivalent") << "hội chúng" << QStringList{"saṅgha"};
        QTest::newRow("a sub-entry's compound") << "tỳ khưu ni" << QStringList{"bhikkhunī"};
        // "hội" alone is answered through the longer headword "hội chúng", which leads to saṅgha.
        QTest::newRow("inside a longer headword") << "hội" << QStringList{"saṅgha"};
        // Here the Pali word is taken from the term itself. The next row sets the limit: a term
        // that is nothing but a Pali word gives an empty list, not that word back.
        QTest::newRow("a Pali word written in the term") << "vị saṅghādisesa" << QStringList{"saṅghādisesa"};
        QTest::newRow("no Vietnamese headword") << "bhikkhu" << QStringList{};
        QTest::newRow("blank") << "  " << QStringList{};
    }
    void findsThePaliOfAVietnameseTerm()
    {
        QFETCH(QString, term);
        QFETCH(QStringList, pali);
        QCOMPARE(PaliEquivalents(*m_dm).of(term), pali);
    }

    void readsThePaliOfAnEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("pali");
        // Four lines name a Pali word. bhikkhu has the term right after its label and thera has it
        // beside another equivalent, so both count; catu --parisā has it only in an explanation
        // after a colon and is passed over. The last line names bhikkhu again, yet the result
        // holds it once.
        QTest::newRow("only those giving the term first, in order")
            << "@tỳ khưu\n*<b>bhikkhu</b>\n-m. tỳ khưu.\n*catu --parisā\n-f. hàng tứ chúng là: tỳ khưu, tỳ khưu ni."
               "\n*thera\n-a. (3.) Thượng tọa, tỳ khưu; bậc đàn anh.\n*bhikkhu\n-vị tỳ khưu"
            << QStringList{"bhikkhu", "thera"};
        // The same kind of line is used when the entry offers nothing better. The dashes join the
        // two parts, so catu --parisā becomes catuparisā.
        QTest::newRow("none first: the best listed") << "@tỳ khưu\n*catu --parisā\n-hàng tứ chúng: tỳ khưu"
                                                       << QStringList{"catuparisā"};
        // The gloss is exactly the term, but the closing bracket left in the Pali word rules it
        // out.
        QTest::newRow("signs are no search term") << "@tỳ khưu\n*upasampādeti --pajjati)\n-tỳ khưu" << QStringList{};
    }
    void readsThePaliOfAnEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, pali);
        QCOMPARE(PaliEquivalents::InEntry(QStringLiteral("tỳ khưu"), entry), pali);
    }

    void keepsLongHeadwordsAndShowsScrapedPagesAsText()
    {
        QCOMPARE(m_dm->wordContent(1, Headword200, false)->content,
                 QStringLiteral("@") + Headword200 + QStringLiteral("\n-a headword of 200 characters"));
        QCOMPARE(m_dm->wordContent(2, QStringLiteral("áo xanh ***"), false)->content,
                 QStringLiteral("@áo xanh ***\nblue shirt"));
        QCOMPARE(reported(2).rejects.pageMarkupLines, 2);
    }

    void readsVietnamesePhrasesOfAGloss_data()
    {
        QTest::addColumn<QString>("gloss");
        QTest::addColumn<QStringList>("phrases");
        // The Pali word and its label go first, then the commas separate the phrases and the final
        // full stop is dropped.
        QTest::newRow("Pali word and grammar label first")
            << "abandhana a. không trói buộc, thong thả, tự do." << QStringList{"không trói buộc", "thong thả", "tự do"};
        QTest::newRow("label after the Pali word") << "thenaka m. người trộm cắp." << QStringList{"người trộm cắp"};
        // The bracketed remark is cut out, and the words before it remain a phrase.
        QTest::newRow("bracket inside a piece")
            << "m. người què, đài có thể dời đi được (của thợ làm nhà)."
            << QStringList{"người què", "đài có thể dời đi được"};
        // Everything up to the colon refers to another Pali word. Keeping it would make "của" a
        // headword, which the test of derived headwords forbids.
        QTest::newRow("cross-reference to a Pali word") << "pp. của bhañjati : bị bể." << QStringList{"bị bể"};
        QTest::newRow("English label") << "copulative particle và, với, vậy thì." << QStringList{"và", "với", "vậy thì"};
        // A number starts a new phrase just as a comma does, so "2." must not end up in the first
        // one.
        QTest::newRow("numbering") << "1. kẻ tàn tật 2. người què" << QStringList{"kẻ tàn tật", "người què"};
        // The tagged sub-entry separates two glosses: neither its Pali ending nor the label after
        // it may become part of a phrase.
        QTest::newRow("sub-entry markup") << "m. tỳ khưu.<b> --nī </b>f. tỳ khưu ni."
                                          << QStringList{"tỳ khưu", "tỳ khưu ni"};
        QTest::newRow("capitals lowered") << "Đức Thế Tôn, bậc thoại đức giả" << QStringList{"đức thế tôn", "bậc thoại đức giả"};
    }
    void readsVietnamesePhrasesOfAGloss()
    {
        QFETCH(QString, gloss);
        QFETCH(QStringList, phrases);
        QCOMPARE(VietnamesePali::glossPhrases(gloss), phrases);
    }

    void derivesOnlyVietnameseHeadwords()
    {
        static const QStringList labels{"a", "m", "f", "nt", "ad", "pp", "aor", "abs", "in", "3"};
        // The default limit of 100 could cut the list short, and headwords beyond it would go
        // unchecked.
        const QStringList headwords = listed(6, QString(), 1000);
        // The loop below passes on an empty list, so a minimum size is required first.
        QVERIFY(headwords.size() > 10);
        for (const QString &headword : headwords) {
            const QStringList syllables = headword.split(QLatin1Char(' '));
            // A grammar label at the end means that the gloss was split in the wrong place, with
            // the label of the next piece still attached.
            QVERIFY2(!labels.contains(syllables.last()), qPrintable(headword));
            for (const QString &syllable : syllables)
                QVERIFY2(IsVietnameseSyllable(syllable), qPrintable(headword));
        }
        QVERIFY(headwords.contains(QStringLiteral("bị bể")));
        QVERIFY(!headwords.contains(QStringLiteral("của")));
    }

    void checksWords_data()
    {
        QTest::addColumn<int>("typeDict");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("found");
        QTest::newRow("lowered, case pair") << 1 << "account" << true;
        QTest::newRow("lowered, only capitalised headword") << 1 << "buddha" << true;
        QTest::newRow("plural not a headword") << 1 << "cats" << false;
        QTest::newRow("Vietnamese upper-cased") << 2 << "NHÀ" << true;
        QTest::newRow("Vietnamese in English") << 1 << "nhà" << false;
        // Only case is ignored: NHA becomes "nha", which is a different word from the headword
        // "nhà".
        QTest::newRow("accents matter") << 2 << "NHA" << false;
        // Each dictionary is searched in its own spelling, so capital Ṃ has to find evaṁ here, and
        // capital Ṁ has to find evaṃ in the next row.
        QTest::newRow("canon spelling in Pali-English") << 8 << "EVAṂ" << true;
        QTest::newRow("index spelling in Pali-Vietnamese") << 5 << "EVAṀ" << true;
        QTest::newRow("inflected form") << 8 << "BHIKKHAVE" << true;
        QTest::newRow("63 characters") << 1 << Headword63.toUpper() << true;
        QTest::newRow("200 characters") << 1 << Headword200.toUpper() << true;
        QTest::newRow("longer than any headword") << 1 << QString(100, QLatin1Char('a')) << false;
        // An empty word is not found, although an empty search text lists every headword.
        QTest::newRow("empty word") << 1 << "" << false;
        QTest::newRow("French") << 3 << "CHAT" << true;
    }
    void checksWords()
    {
        QFETCH(int, typeDict);
        QFETCH(QString, word);
        QFETCH(bool, found);
        QCOMPARE(m_dm->checkWord(typeDict, word), found);
    }

    void clearsTheFlagWithoutDatabase()
    {
        TestProgramFolder empty;
        const Context inEmpty = ContextIn(empty.path());
        // A separate empty folder leaves the shared module alone. The constructor must return
        // normally with the flag cleared and no transaction, since an exception here would fail
        // the test.
        TfrmDictionaryDM dm(inEmpty, QStringLiteral("masterkey"));
        QVERIFY(!dm.vIsOKDictionary);
        QVERIFY(!dm.trDictionary);

        // This path lies below the shared folder but is never created, so a missing folder is
        // covered as well as an empty one.
        const Context inMissing = ContextIn(m_folder.filePath(QStringLiteral("missing/")));
        TfrmDictionaryDM noClient(inMissing, QStringLiteral("masterkey"));
        QVERIFY(!noClient.vIsOKDictionary);
    }
};

QTEST_GUILESS_MAIN(TestDictionaryDb)
#include "tst_dictionarydb.moc"

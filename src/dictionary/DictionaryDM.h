#pragma once

#include "DictionaryListKey.h"
#include "fb/FbClient.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "shared/DatabaseFault.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

// The statements the dictionary window runs, and the parameter values of its
// word-list filter.
namespace DictionaryStatements {

inline const QString WordList = QStringLiteral("SELECT\n    e.WORD_NAME,\n    e.DICT_TYPE\nFROM\n"
                                               "    SP_GET_LIST_WORDS(:A_DICT) e");
inline const QString WordListWhere = QStringLiteral(
    " (e.WORD_NAME starting with :SEARCHTEXT) or  (e.WORD_NAME starting with :SEARCHTEXT_MIXER)");
// The unfiltered list on either side of a headword (A_BEFORE 0: from it on; 1: before it, nearest first).
inline const QString WordListAround = QStringLiteral("SELECT\n    e.WORD_NAME,\n    e.DICT_TYPE\nFROM\n"
                                                     "    SP_GET_LIST_WORDS_AROUND(:A_DICT, :A_WORD, :A_BEFORE) e");
inline const QString Entry = QStringLiteral("select E.WORD_CONTENT, E.WORD_CONTENT_2\n"
                                            "from SP_GET_WORD_CONTENT(:DICT_TYPE, :WORD_NAME, :MULTI_DICT) E  ");
inline const QString CheckWord = QStringLiteral("select sp.result\nfrom sp_check_word(:TYPE_DICT, :A_WORD) sp");

// Trimmed of blanks and control characters, with only A to Z lowered.
QString searchText(const QString &typed);
// As typed, with the first character upper-cased.
QString searchTextMixer(const QString &typed);

} // namespace DictionaryStatements

// The word in the niggahita spelling of the dictionary's headwords: ṁ for
// Pali-English, ṃ for Pali-Vietnamese, unchanged for the others.
QString DictionarySpelling(int dictType, QString word);

struct DictionaryWordRow
{
    QString wordName;
    int dictType = 0;
};

// A Pali-Vietnamese headword an inflected or sandhi Pali form leads to.
struct PaliFormHeadword
{
    QString wordName;
    // 0 when the headword is a lemma of the form; else how the lemma's family
    // reached it: 1 the word the lemma is built on, 2 a word it is compounded
    // of, 3 a verb of the same stem.
    int relation = 0;
    QString lemma;          // the lemma without an entry, for a relation above 0
    QString construction;   // how that lemma is built
};

struct DictionaryEntry
{
    QString content;     // marker-format entry text
    QString content2;    // the source attribution
};

class TfrmDictionaryDM;
struct Context;

// An open word-list statement. Rows are fetched only as they are asked for, so
// opening a direction never reads all of its headwords.
class DictionaryWordList
{
public:
    DictionaryWordList(std::unique_ptr<fb::FbQuery> query, TfrmDictionaryDM &dm);

    // Up to `count` further rows; fewer once the list is exhausted.
    QVector<DictionaryWordRow> fetch(int count);
    bool atEnd() const { return m_atEnd; }

private:
    std::unique_ptr<fb::FbQuery> m_query;
    TfrmDictionaryDM &m_dm;
    bool m_atEnd = false;
};

// The dictionary data module: the connection to PALIDICT.FDB and its one
// transaction, open for the whole run.
class TfrmDictionaryDM : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *DatabaseFileName = "PALIDICT.FDB";
    static constexpr const char *UserName = "SYSDBA";

    // The context's program folder holds the client library and the database;
    // the context outlives the module (the session's). `password` is the
    // configured database password. A file that cannot be opened or read only
    // clears vIsOKDictionary, with its reason in vFault.
    TfrmDictionaryDM(const Context &context, const QString &password, QObject *parent = nullptr);
    ~TfrmDictionaryDM() override;

    // Opens the word list of a direction; a non-empty search text adds the
    // prefix filter.
    std::unique_ptr<DictionaryWordList> openWordList(int dictType, const QString &searchText,
                                                     const QString &searchTextMixer);
    // The unfiltered list of a direction from a headword on, or the rows before
    // it nearest first; both empty when the headword is not in the direction.
    std::unique_ptr<DictionaryWordList> openWordListFrom(int dictType, const QString &wordName);
    std::unique_ptr<DictionaryWordList> openWordListBefore(int dictType, const QString &wordName);
    // The first row of the entry statement, or nothing when there is no entry.
    std::optional<DictionaryEntry> wordContent(int dictType, const QString &wordName, bool multiDict);
    // Whether the word is a headword of the direction.
    bool checkWord(int typeDict, const QString &word);
    // The Pali-Vietnamese headwords an inflected or sandhi Pali form belongs
    // to, or that its lemma's family leads to.
    QVector<PaliFormHeadword> formHeadwords(const QString &form);
    // The longest beginning of a Pali word, of at least `minLength` characters,
    // that is a known form, and the direction that knows it.
    std::optional<DictionaryWordRow> knownPrefix(const QString &word, int minLength);

    bool vIsOKDictionary = false;
    // Why the dictionary cannot be used, once it cannot.
    std::optional<DatabaseFault> vFault;
    std::shared_ptr<fb::FbClient> client;
    std::unique_ptr<fb::FbConnection> dbDictionary;
    std::unique_ptr<fb::FbTransaction> trDictionary;

    // The statements above and the word list's fetch throw SilentAbort once
    // the dictionary is unusable (the reader was told), and for an engine
    // error an FbError whose text is the reader's message; damage ends the
    // use of the dictionary for this run.
    fb::FbError readFailure(const fb::FbError &error);
    void requireUsable() const;

private:
    void DataModuleCreate(const QString &programFolder, const QString &password);
    void probe();
    void hintListPrefix(int dictType, const QString &searchText);
    std::unique_ptr<DictionaryWordList> openWordListAround(int dictType, const QString &wordName, bool before);

    const Context &m_context;
    QString m_path;
};

#include "DictionaryDM.h"

#include "DictionaryTexts.h"
#include "shared/Context.h"
#include "shared/ReadOnlyDatabase.h"
#include "fb/FbError.h"
#include "shared/ErrorReport.h"
#include "shared/Functions.h"

namespace {

// The context value the list procedure reads is limited in length; a shorter
// prefix only widens the scan.
constexpr qsizetype MaxHintLength = 60;

// WORD_NAME holds 255 characters of UNICODE_FSS, which bounds the bytes rather
// than the characters. A longer text is no headword and begins none, and the
// engine refuses to bind it.
constexpr qsizetype MaxWordBytes = 255 * 3;

bool fitsWordName(const QString &text)
{
    return text.size() <= MaxWordBytes / 3 || text.toUtf8().size() <= MaxWordBytes;
}

QVariant boundText(const QString &text)
{
    return fitsWordName(text) ? QVariant(text) : QVariant();
}

const QStringList TransactionWords{QStringLiteral("write"), QStringLiteral("isc_tpb_nowait"),
                                   QStringLiteral("read_committed"), QStringLiteral("rec_version")};

} // namespace

QString DictionarySpelling(int dictType, QString word)
{
    if (dictType == 8)
        return word.replace(u'ṃ', u'ṁ').replace(u'Ṃ', u'Ṁ');
    if (dictType == 5)
        return word.replace(u'ṁ', u'ṃ').replace(u'Ṁ', u'Ṃ');
    return word;
}

namespace DictionaryStatements {

QString searchText(const QString &typed)
{
    return LowerAsciiLetters(TrimBlanksAndControls(typed));
}

QString searchTextMixer(const QString &typed)
{
    if (typed.isEmpty())
        return typed;
    const qsizetype first = typed.at(0).isHighSurrogate() && typed.size() > 1 ? 2 : 1;
    return typed.left(first).toUpper() + typed.mid(first);
}

} // namespace DictionaryStatements

DictionaryWordList::DictionaryWordList(std::unique_ptr<fb::FbQuery> query, TfrmDictionaryDM &dm)
    : m_query(std::move(query)), m_dm(dm)
{
}

QVector<DictionaryWordRow> DictionaryWordList::fetch(int count)
try {
    m_dm.requireUsable();
    QVector<DictionaryWordRow> rows;
    while (!m_atEnd && rows.size() < count) {
        if (!m_query->next()) {
            m_atEnd = true;
            break;
        }
        rows.append({m_query->value(0).toString(), m_query->value(1).toInt()});
    }
    return rows;
} catch (const fb::FbError &error) {
    throw m_dm.readFailure(error);
}

TfrmDictionaryDM::TfrmDictionaryDM(const Context &context, const QString &password, QObject *parent)
    : QObject(parent), m_context(context)
{
    DataModuleCreate(context.gAppPath, password);
}

TfrmDictionaryDM::~TfrmDictionaryDM() = default;

void TfrmDictionaryDM::DataModuleCreate(const QString &programFolder, const QString &password)
{
    vIsOKDictionary = true;
    trDictionary.reset();
    dbDictionary.reset();
    fb::ConnectionParams params;
    m_path = programFolder + QLatin1String(DatabaseFileName);
    params.database = m_path;
    params.user = QLatin1String(UserName);
    params.password = password;
    params.charset = QStringLiteral("UNICODE_FSS");
    params.dialect = 3;
    try {
        client = fb::FbClient::load(programFolder);
        dbDictionary = ReadOnlyDatabase::Connect(client, params);
        trDictionary = std::make_unique<fb::FbTransaction>(*dbDictionary, TransactionWords);
        trDictionary->start();
        probe();
    } catch (const fb::FbError &error) {
        // A dictionary that cannot be opened only disables the dictionary commands.
        trDictionary.reset();
        dbDictionary.reset();
        vIsOKDictionary = false;
        vFault = DatabaseFault::of(error, DatabaseRole::Dictionary, m_path);
    }
}

// One call of each procedure reads their code and the indexes behind them,
// which a cut-off file no longer holds; the Pali-Vietnamese rows, read once
// (a few hundred pages, some milliseconds), meet most damage inside the file.
void TfrmDictionaryDM::probe()
{
    fb::FbQuery rowsOf(*trDictionary, QStringLiteral("select count(*) from DICT_WORD where DICT_TYPE = 5"));
    rowsOf.fetchAll();
    fb::FbQuery first(*trDictionary, QStringLiteral("select first 1 e.WORD_NAME, e.DICT_TYPE "
                                                    "from SP_GET_LIST_WORDS(5) e"));
    const QVector<fb::FbQuery::Row> rows = first.fetchAll();
    const QString word = rows.isEmpty() ? QStringLiteral("a") : rows.first().value(0).toString();
    fb::FbQuery forms(*trDictionary, QStringLiteral("select f.WORD_NAME from SP_GET_FORM_HEADWORDS(:A_FORM) f"));
    forms.setParam(QStringLiteral("A_FORM"), word);
    forms.fetchAll();
    fb::FbQuery entry(*trDictionary, DictionaryStatements::Entry);
    entry.setParam(QStringLiteral("DICT_TYPE"), 5);
    entry.setParam(QStringLiteral("WORD_NAME"), word);
    entry.setParam(QStringLiteral("MULTI_DICT"), 0);
    entry.fetchAll();
    fb::FbQuery check(*trDictionary, DictionaryStatements::CheckWord);
    check.setParam(QStringLiteral("TYPE_DICT"), 5);
    check.setParam(QStringLiteral("A_WORD"), word);
    check.fetchAll();
}

void TfrmDictionaryDM::requireUsable() const
{
    // The reader was told once; the window closes with the commands disabled.
    if (!vIsOKDictionary)
        throw SilentAbort();
}

fb::FbError TfrmDictionaryDM::readFailure(const fb::FbError &error)
{
    const DatabaseFault fault = DatabaseFault::of(error, DatabaseRole::Dictionary, m_path);
    QString consequence;
    if (fault.kind == DatabaseFaultKind::Damaged) {
        vIsOKDictionary = false;
        vFault = fault;
        consequence = DictionaryTexts::WithoutDictionary.in(m_context.gInterfaceLang);
    }
    return fb::FbError(fault.message(m_context.gInterfaceLang, consequence));
}

// Headwords never begin with a blank, so every row either filter value matches
// lies under the key of the trimmed search text.
void TfrmDictionaryDM::hintListPrefix(int dictType, const QString &searchText)
{
    fb::FbQuery hint(*trDictionary, QStringLiteral(
        "select rdb$set_context('USER_TRANSACTION', 'DICT_LIST_PREFIX', :PREFIX) from rdb$database"));
    // A text too long for a headword matches nothing whatever the hint; it is
    // cut first, as decomposing a long text takes quadratic time.
    const QString keyed = fitsWordName(searchText) ? searchText : searchText.left(MaxHintLength);
    hint.setParam(QStringLiteral("PREFIX"), keyed.isEmpty() ? QVariant()
                                                            : QVariant(DictionaryListKey(dictType, keyed).left(MaxHintLength)));
    hint.fetchAll();
}

std::unique_ptr<DictionaryWordList> TfrmDictionaryDM::openWordList(int dictType, const QString &typedText,
                                                                   const QString &typedTextMixer)
try {
    requireUsable();
    // The words come from texts that write the niggahita as ṃ; each dictionary
    // is searched in its own spelling, as the entry and check procedures do.
    const QString searchText = DictionarySpelling(dictType, typedText);
    const QString searchTextMixer = DictionarySpelling(dictType, typedTextMixer);
    QString sql = DictionaryStatements::WordList;
    const bool filtered = !searchText.isEmpty();
    if (filtered)
        sql += QStringLiteral("\nWHERE") + DictionaryStatements::WordListWhere;
    // Set on every open, so a hint an earlier open left unread never narrows this one.
    hintListPrefix(dictType, searchText);
    auto query = std::make_unique<fb::FbQuery>(*trDictionary, sql);
    query->setParam(QStringLiteral("A_DICT"), dictType);
    if (filtered) {
        // A null filter value makes "starting with" false for every row.
        query->setParam(QStringLiteral("SEARCHTEXT"), boundText(searchText));
        query->setParam(QStringLiteral("SEARCHTEXT_MIXER"), boundText(searchTextMixer));
    }
    query->execute();
    return std::make_unique<DictionaryWordList>(std::move(query), *this);
} catch (const fb::FbError &error) {
    throw readFailure(error);
}

std::unique_ptr<DictionaryWordList> TfrmDictionaryDM::openWordListFrom(int dictType, const QString &wordName)
{
    return openWordListAround(dictType, wordName, false);
}

std::unique_ptr<DictionaryWordList> TfrmDictionaryDM::openWordListBefore(int dictType, const QString &wordName)
{
    return openWordListAround(dictType, wordName, true);
}

std::unique_ptr<DictionaryWordList> TfrmDictionaryDM::openWordListAround(int dictType, const QString &wordName,
                                                                         bool before)
try {
    requireUsable();
    auto query = std::make_unique<fb::FbQuery>(*trDictionary, DictionaryStatements::WordListAround);
    query->setParam(QStringLiteral("A_DICT"), dictType);
    // A word too long to be a headword finds none.
    query->setParam(QStringLiteral("A_WORD"), boundText(wordName));
    query->setParam(QStringLiteral("A_BEFORE"), before ? 1 : 0);
    query->execute();
    return std::make_unique<DictionaryWordList>(std::move(query), *this);
} catch (const fb::FbError &error) {
    throw readFailure(error);
}

std::optional<DictionaryEntry> TfrmDictionaryDM::wordContent(int dictType, const QString &wordName, bool multiDict)
try {
    requireUsable();
    if (!fitsWordName(wordName))
        return std::nullopt;
    fb::FbQuery query(*trDictionary, DictionaryStatements::Entry);
    query.setParam(QStringLiteral("DICT_TYPE"), dictType);
    query.setParam(QStringLiteral("WORD_NAME"), wordName);
    query.setParam(QStringLiteral("MULTI_DICT"), multiDict ? 1 : 0);
    query.execute();
    if (!query.next())
        return std::nullopt;
    DictionaryEntry entry{QString::fromUtf8(query.value(0).toByteArray()),
                          QString::fromUtf8(query.value(1).toByteArray())};
    query.close();
    return entry;
} catch (const fb::FbError &error) {
    throw readFailure(error);
}

bool TfrmDictionaryDM::checkWord(int typeDict, const QString &word)
try {
    requireUsable();
    if (!fitsWordName(word))
        return false;
    fb::FbQuery query(*trDictionary, DictionaryStatements::CheckWord);
    query.setParam(QStringLiteral("TYPE_DICT"), typeDict);
    query.setParam(QStringLiteral("A_WORD"), word);
    query.execute();
    const bool found = query.next() && query.value(0).toInt() == 1;
    query.close();
    return found;
} catch (const fb::FbError &error) {
    throw readFailure(error);
}

QVector<PaliFormHeadword> TfrmDictionaryDM::formHeadwords(const QString &form)
try {
    requireUsable();
    QVector<PaliFormHeadword> headwords;
    if (!fitsWordName(form))
        return headwords;
    fb::FbQuery query(*trDictionary, QStringLiteral("select f.WORD_NAME, f.RELATION, f.LEMMA, f.CONSTRUCTION "
                                                    "from SP_GET_FORM_HEADWORDS(:A_FORM) f"));
    query.setParam(QStringLiteral("A_FORM"), form);
    query.execute();
    while (query.next())
        headwords.append({query.value(0).toString(), query.value(1).toInt(), query.value(2).toString(),
                          query.value(3).toString()});
    return headwords;
} catch (const fb::FbError &error) {
    throw readFailure(error);
}

std::optional<DictionaryWordRow> TfrmDictionaryDM::knownPrefix(const QString &word, int minLength)
try {
    requireUsable();
    if (!fitsWordName(word))
        return std::nullopt;
    fb::FbQuery query(*trDictionary, QStringLiteral(
        "select p.WORD_NAME, p.DICT_TYPE from SP_GET_KNOWN_PREFIX(:A_WORD, :MIN_LENGTH) p"));
    query.setParam(QStringLiteral("A_WORD"), word);
    query.setParam(QStringLiteral("MIN_LENGTH"), minLength);
    query.execute();
    if (!query.next())
        return std::nullopt;
    DictionaryWordRow row{query.value(0).toString(), query.value(1).toInt()};
    query.close();
    return row;
} catch (const fb::FbError &error) {
    throw readFailure(error);
}

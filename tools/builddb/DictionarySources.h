#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What the builder left out or changed while reading one direction.
struct DictionaryRejects
{
    int malformedLines = 0;    // no tab, or not a "key": "value" line
    int badUtf8 = 0;
    int emptyHeadwords = 0;
    int longHeadwords = 0;     // over the 255 characters a headword may have
    int duplicates = 0;        // the first entry of a headword is kept
    int escapedTags = 0;       // tag-like abbreviations written as text
    int wrappedLines = 0;      // lines too long for the renderer, split
    int pageMarkupLines = 0;   // scraped web-page markup, kept as its text
};

struct DictionaryRecord
{
    QString headword;
    QString entry;
};

// The rows of one direction, headwords checked on the way in.
class DictionaryDirection
{
public:
    static constexpr int MaxHeadwordLength = 255;

    explicit DictionaryDirection(int dictType = 0) : m_dictType(dictType) {}

    int dictType() const { return m_dictType; }
    const QVector<DictionaryRecord> &records() const { return m_records; }
    DictionaryRejects &rejects() { return m_rejects; }
    const DictionaryRejects &rejects() const { return m_rejects; }

    // Adds an entry under a trimmed headword, or counts why it cannot be added.
    void add(const QString &headword, const QString &entry);
    // Replaces every entry by what `rewrite` makes of its record.
    void rewriteEntries(const std::function<QString(const DictionaryRecord &)> &rewrite);

private:
    int m_dictType;
    QVector<DictionaryRecord> m_records;
    QSet<QString> m_headwords;
    DictionaryRejects m_rejects;
};

namespace DictionarySources {

// Decodes a stored entry field: "\n" is a line break, "\" before any other
// character is that character.
QString decodeField(QStringView field);

// Writes tag-like abbreviations such as <Mỹ> as text, and splits lines longer
// than the renderer reads into continuation lines.
QString cleanEntry(const QString &entry, DictionaryRejects &rejects);

// One "headword<TAB>entry" file of the data pack as direction dictType.
DictionaryDirection readTsv(int dictType, const QString &path);

// The Vietnamese words and phrases of the Pali-Vietnamese glosses, each with
// the Pali headwords whose glosses hold it; the Vietnamese-English headwords
// tell which runs inside a longer gloss are words.
DictionaryDirection deriveVietnamesePali(const DictionaryDirection &paliVietnamese,
                                         const DictionaryDirection &vietnameseEnglish);

// One Digital Pali Dictionary record, the language-neutral and English sides joined.
struct DpdWord
{
    QString key;
    int id = 0;
    QString lemma;         // lemma_1, with its homonym number
    QString headword;      // lemma_1 without the number
    QString pos;
    QString pattern;
    QString construction;
    QString stem;
    QString meaning;       // meaning_1, or meaning_raw when unreviewed
    bool unreviewed = false;
    QString literal;
};

struct DpdData
{
    QVector<DpdWord> words;                   // in id order
    QHash<QString, int> wordByKey;            // key -> position in words
    QVector<QPair<QString, QStringList>> index;  // surface form -> keys, in file order
    QHash<QString, QString> posMeanings;      // pos -> its expansion
    DictionaryRejects rejects;
};

// Reads the installed npm packages under `packagesDir`: an npm prefix folder or
// the node_modules folder in it.
DpdData readDpd(const QString &packagesDir);

DictionaryDirection paliEnglish(const DpdData &dpd);
DictionaryDirection englishPali(const DpdData &dpd);

} // namespace DictionarySources

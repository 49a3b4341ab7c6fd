#pragma once

#include "DictionarySources.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How a form reaches its Pali-Vietnamese headwords; stored as DICT_FORM.RELATION.
enum class PaliRelation {
    Lemma = 0,      // the headwords are the form's lemmas (or the words a sandhi form joins)
    Base = 1,       // the word the lemma is built on, without a prefix or suffix
    Parts = 2,      // the words the lemma is compounded of
    SameStem = 3,   // a verb of the lemma's stem
};

struct PaliFamilyLink
{
    PaliRelation relation = PaliRelation::Lemma;
    QStringList headwords;   // WORD_NAME values of direction 5
    QString lemma;           // the lemma without an entry
    QString construction;    // how it is built: "pati + jānā + ti"
};

// Where a lemma the Pali-Vietnamese dictionary does not hold finds an entry
// among its family in the Digital Pali Dictionary data: the word left when its
// prefixes are taken off (paṭijānāti: jānāti), a verb of its stem (ārocesi:
// āroceti), or the words it is compounded of (manasikaroti: manasi, karoti).
class PaliFamily
{
public:
    // The Pali-Vietnamese headword of a DPD key or of a word; empty for none.
    using HeadwordOfKey = std::function<QString(const QString &key)>;
    using HeadwordOfWord = std::function<QString(const QString &word)>;

    PaliFamily(const DictionarySources::DpdData &dpd, HeadwordOfKey headwordOfKey, HeadwordOfWord headwordOfWord);

    std::optional<PaliFamilyLink> linkOf(const DictionarySources::DpdWord &word) const;

private:
    std::optional<PaliFamilyLink> base(const QString &construction) const;
    std::optional<PaliFamilyLink> sameStem(const DictionarySources::DpdWord &word) const;
    std::optional<PaliFamilyLink> presentOfConstruction(const DictionarySources::DpdWord &word) const;
    std::optional<PaliFamilyLink> firstWithEntry(const QStringList &keys, PaliRelation relation,
                                                 const QString &construction) const;
    std::optional<PaliFamilyLink> parts(const QString &construction) const;
    QString headwordOfPart(const QString &part) const;
    bool isAffix(const QString &part) const;

    const DictionarySources::DpdData &m_dpd;
    HeadwordOfKey m_headwordOfKey;
    HeadwordOfWord m_headwordOfWord;
    QHash<QString, QStringList> m_keysOfConstruction;
    QHash<QString, QStringList> m_keysOfStem;
    // Present tenses by their construction without its ending ("upa+saṁ+√kam").
    QHash<QString, QStringList> m_presentsOfHead;
    QHash<QString, QStringList> m_keysOfHeadword;
    QSet<QString> m_prefixes;
    QSet<QString> m_endings;
};

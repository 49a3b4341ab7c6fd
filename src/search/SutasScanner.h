#pragma once

#include "FoldedCanon.h"
#include "SearchQuery.h"
#include "SutasMatcher.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// One unit whose text holds what was searched.
struct SutasHit
{
    int idVit = 0;
    int idVic = 0;
    QString nameVie;
    QString namePal;
    QString nameEng;
    QString sampleText;
    // The occurrence inside sampleText, in UTF-16 units.
    int sampleHitStart = 0;
    int sampleHitLength = 0;
    int hitCount = 0;
    // Found with the diacritics as typed.
    bool exact = false;
    // The first hit in the unit's folded text, for the excerpt made later.
    qsizetype first = -1;
    qsizetype firstLength = 0;
    bool hasExcerpt = false;
};

// Where a search looks: the whole canon, a part of the tree, or given units.
struct SearchScope
{
    enum class Kind { Canon, Heading, Unit, Units };
    Kind kind = Kind::Canon;
    int id = 0;         // Heading: its ID_VIT; Unit: its ID_VIC
    QVector<int> units; // Units: in ID_VIC order

    static SearchScope Canon() { return {}; }
    static SearchScope OfHeading(int idVit) { return {Kind::Heading, idVit, {}}; }
    static SearchScope OfUnit(int idVic) { return {Kind::Unit, idVic, {}}; }
    static SearchScope OfUnits(QVector<int> idVics);
};

struct SearchRequest
{
    SearchQuery query;
    ContentLanguage language = ContentLanguage::Vietnamese;
    TextFolding::Diacritics diacritics = TextFolding::Diacritics::Keep;
    SearchScope scope;
    // Searched instead when the query finds nothing: the Pali terms offered
    // for a text that may be Pali itself.
    std::optional<SearchQuery> otherwise;
};

struct SearchOutcome
{
    // In ID_VIC order; with diacritics ignored, the units found with them as typed first.
    QVector<SutasHit> hits;
    int unitsExamined = 0;
    // Units whose text could not be read; they are never found.
    int unitsFailed = 0;
    // Stopped before the end: the hits are not all there.
    bool stopped = false;

    qsizetype totalHits() const;
    QVector<int> unitIds() const;
};

// One search over the folded canon (FoldedCanon): the units of the scope in
// one content language, examined on worker threads beside the calling one.
// The excerpts are made afterwards, from the stored text of the units found,
// so that the first rows can be shown before the others are read.
class SutasScanner
{
public:
    static constexpr int SampleLength = SutasMatcher::ExcerptLength;

    // Told on the calling thread, now and then: units examined of those to examine.
    using Progress = std::function<void(int done, int total)>;

    SutasScanner(std::shared_ptr<FoldedCanon> canon, SearchRequest request);

    // Folds the language first if need be. Database errors propagate.
    SearchOutcome scan(std::stop_token stop = {}, const Progress &progress = {});
    // The excerpts of hits [from, to) not made yet. Database errors propagate.
    void makeExcerpts(QVector<SutasHit> &hits, qsizetype from, qsizetype to, std::stop_token stop = {});

    const SearchRequest &request() const { return m_request; }
    const SutasMatcher &matcher() const { return m_matcher; }
    // The folded language searched; null before the scan.
    const std::shared_ptr<const FoldedLanguage> &folded() const { return m_folded; }

private:
    QVector<qsizetype> unitsToExamine(const CanonOutline &outline) const;

    std::shared_ptr<FoldedCanon> m_canon;
    SearchRequest m_request;
    SutasMatcher m_matcher;
    std::shared_ptr<const FoldedLanguage> m_folded;
};

// The search a test or a benchmark runs at once: scan and every excerpt.
SearchOutcome SearchNow(const std::shared_ptr<FoldedCanon> &canon, const QString &searchText, ContentLanguage language,
                        TextFolding::Diacritics diacritics = TextFolding::Diacritics::Keep);

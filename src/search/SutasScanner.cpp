/*
 * Searches one folded language on several threads, then makes excerpts for the units found. scan
 * gets the folded language, unitsToExamine turns the scope into positions in it, and the threads
 * claim these through an atomic counter and merge their results under a mutex. Sorting afterwards
 * makes the order independent of the threads. makeExcerpts relies on m_folded, which scan sets, so
 * it does nothing before a scan.
 */
#include "SutasScanner.h"

#include "BackgroundThread.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Units handed to a worker at a time: small enough that the threads end together.
constexpr qsizetype UnitsPerTake = 8;
constexpr int ProgressEveryMs = 20;

struct UnitResult
{
    // Position in FoldedLanguage::units, not an ID_VIC; sorting by it restores the order of the
    // folded units.
    qsizetype unit = 0;
    UnitHits hits;
};

} // namespace

SearchScope SearchScope::OfUnits(QVector<int> idVics)
{
    // unitsToExamine looks the ids up by binary search, which needs them sorted. Duplicates do no
    // harm there.
    std::sort(idVics.begin(), idVics.end());
    return {Kind::Units, 0, std::move(idVics)};
}

qsizetype SearchOutcome::totalHits() const
{
    qsizetype total = 0;
    for (const SutasHit &hit : hits)
        total += hit.hitCount;
    return total;
}

QVector<int> SearchOutcome::unitIds() const
{
    QVector<int> ids;
    ids.reserve(hits.size());
    for (const SutasHit &hit : hits)
        ids.append(hit.idVic);
    return ids;
}

// The matcher is built from m_request, since request has been moved from by then. This depends on
// m_request being declared before m_matcher.
SutasScanner::SutasScanner(std::shared_ptr<FoldedCanon> canon, SearchRequest request)
    : m_canon(std::move(canon)), m_request(std::move(request)), m_matcher(m_request.query, m_request.diacritics)
{
}

QVector<qsizetype> SutasScanner::unitsToExamine(const CanonOutline &outline) const
{
    QVector<int> allowed;
    switch (m_request.scope.kind) {
    case SearchScope::Kind::Canon:
        break;
    case SearchScope::Kind::Heading:
        allowed = outline.unitsUnder(m_request.scope.id);
        break;
    case SearchScope::Kind::Unit:
        allowed = {m_request.scope.id};
        break;
    case SearchScope::Kind::Units:
        allowed = m_request.scope.units;
        break;
    }
    const bool everyUnit = m_request.scope.kind == SearchScope::Kind::Canon;
    QVector<qsizetype> units;
    const QVector<FoldedLanguage::Unit> &folded = m_folded->units;
    units.reserve(everyUnit ? folded.size() : allowed.size());
    for (qsizetype i = 0; i < folded.size(); ++i) {
        // The loop runs over the folded units, so the result keeps their order, and an allowed id
        // without a folded unit is left out. The ids from unitsUnder must be in rising order too.
        if (everyUnit || std::binary_search(allowed.cbegin(), allowed.cend(), folded.at(i).idVic))
            units.append(i);
    }
    return units;
}

SearchOutcome SutasScanner::scan(std::stop_token stop, const Progress &progress)
{
    SearchOutcome outcome;
    const std::shared_ptr<const CanonOutline> outline = m_canon->outline();
    m_folded = m_canon->language(m_request.language, stop);
    // Without a folded language the search counts as stopped, so that it is not mistaken for one
    // that found nothing.
    if (!m_folded) {
        outcome.stopped = true;
        return outcome;
    }
    const QVector<qsizetype> units = unitsToExamine(*outline);
    const QVector<FoldedLanguage::Unit> &folded = m_folded->units;
    const int total = int(units.size());
    std::atomic<qsizetype> next{0};
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    std::mutex collected;
    std::vector<UnitResult> found;
    // The calling thread takes one unit at a time, so that it can tell the progress often.
    const auto examine = [&](bool tells) {
        std::vector<UnitResult> mine;
        QDeadlineTimer nextTell(ProgressEveryMs);
        const qsizetype take = tells ? 1 : UnitsPerTake;
        for (;;) {
            // Each call claims a range no other thread gets. Of 20 units, takes of 8 give 0–8,
            // 8–16 and 16–20, the last one clipped below. A stop is noticed only between takes, so
            // a range once begun is finished.
            const qsizetype from = next.fetch_add(take);
            if (from >= units.size() || stop.stop_requested())
                break;
            const qsizetype to = std::min(from + take, units.size());
            for (qsizetype i = from; i < to; ++i) {
                const FoldedLanguage::Unit &unit = folded.at(units.at(i));
                if (!unit.readable) {
                    // An unreadable unit still counts as examined, because done grows by the whole
                    // range.
                    failed.fetch_add(1);
                    continue;
                }
                const UnitHits hits = m_matcher.findsNothing() ? UnitHits() : m_matcher.match(unit.text);
                if (hits.count > 0)
                    mine.push_back({units.at(i), hits});
            }
            done.fetch_add(int(to - from));
            if (tells && nextTell.hasExpired()) {
                progress(done.load(), total);
                nextTell.setRemainingTime(ProgressEveryMs);
            }
        }
        // Each thread merges its results once, at its end, so the lock is never taken during
        // matching.
        std::lock_guard lock(collected);
        std::move(mine.begin(), mine.end(), std::back_inserter(found));
    };
    {
        // The helpers use the locals above by reference. Leaving this block joins them, so the
        // counters and found are complete when read below.
        std::vector<std::jthread> helpers;
        // The calling thread is one of the workers, hence the - 1. 20 units call for 20 / 8 + 1 =
        // 3 threads, so at most 2 helpers; fewer than 8 units need none.
        const qsizetype helperCount
            = std::min<qsizetype>(FoldedCanon::WorkerCount(), units.size() / UnitsPerTake + 1) - 1;
        for (qsizetype i = 0; i < helperCount; ++i)
            helpers.emplace_back([&examine] {
                YieldToInterface();
                examine(false);
            });
        // Without a progress function the calling thread takes full ranges like the helpers and
        // never calls the empty function.
        examine(bool(progress));
    }
    outcome.stopped = stop.stop_requested();
    outcome.unitsExamined = done.load();
    outcome.unitsFailed = failed.load();
    if (progress)
        progress(outcome.unitsExamined, total);
    // Positions are unique, so this order is total. The partition after it is stable and keeps
    // this order within both groups; with diacritics kept, every result is exact and nothing
    // moves.
    std::sort(found.begin(), found.end(), [](const UnitResult &a, const UnitResult &b) { return a.unit < b.unit; });
    // With diacritics ignored, the units holding them as typed come first.
    std::stable_partition(found.begin(), found.end(), [](const UnitResult &r) { return r.hits.exact; });
    outcome.hits.reserve(qsizetype(found.size()));
    for (const UnitResult &result : found) {
        SutasHit hit;
        hit.idVic = folded.at(result.unit).idVic;
        // A unit unknown to the outline keeps its row, with empty titles and an idVit of 0.
        if (const CanonOutline::Unit *unit = outline->unit(hit.idVic)) {
            hit.idVit = unit->idVit;
            hit.nameVie = unit->titles.vie;
            hit.namePal = unit->titles.pal;
            hit.nameEng = unit->titles.eng;
        }
        hit.hitCount = result.hits.count;
        hit.exact = result.hits.exact;
        hit.first = result.hits.first;
        hit.firstLength = result.hits.firstLength;
        outcome.hits.append(std::move(hit));
    }
    return outcome;
}

void SutasScanner::makeExcerpts(QVector<SutasHit> &hits, qsizetype from, qsizetype to, std::stop_token stop)
{
    if (!m_folded)
        return;
    // Rows done before a stop keep their excerpts, and a later call over the same range goes on
    // with the others.
    for (qsizetype i = from; i < std::min(to, hits.size()) && !stop.stop_requested(); ++i) {
        SutasHit &hit = hits[i];
        if (hit.hasExcerpt)
            continue;
        const auto unit = std::lower_bound(
            m_folded->units.cbegin(), m_folded->units.cend(), hit.idVic,
            [](const FoldedLanguage::Unit &u, int id) { return u.idVic < id; });
        // Set before the text is read, so that a row whose text is missing or invalid is not tried
        // again.
        hit.hasExcerpt = true;
        if (unit == m_folded->units.cend() || unit->idVic != hit.idVic)
            continue;
        try {
            const QByteArray html = m_canon->storedText(hit.idVic, m_request.language);
            // Rebuilds what match returned for the unit. The offsets fit unit->text because scan
            // searched the same m_folded.
            UnitHits hits{hit.hitCount, hit.exact, hit.first, hit.firstLength};
            Excerpt excerpt = m_matcher.excerpt(html, unit->text, hits);
            hit.sampleText = std::move(excerpt.text);
            hit.sampleHitStart = excerpt.hitStart;
            hit.sampleHitLength = excerpt.hitLength;
        } catch (const VisibleText::InvalidText &) {
            // Changed under the folded copy; the row stays without an excerpt.
        }
    }
}

SearchOutcome SearchNow(const std::shared_ptr<FoldedCanon> &canon, const QString &searchText, ContentLanguage language,
                        TextFolding::Diacritics diacritics)
{
    // The empty scope means the whole canon.
    SutasScanner scanner(canon, SearchRequest{SearchQuery::Parse(searchText), language, diacritics, {}});
    SearchOutcome outcome = scanner.scan();
    scanner.makeExcerpts(outcome.hits, 0, outcome.hits.size());
    return outcome;
}

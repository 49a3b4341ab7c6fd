/*
 * Runs each search on a thread of its own and brings progress, results, excerpts and errors back
 * to this object's thread through tell. m_search numbers the current search: start and stop both
 * raise it, and tell drops whatever carries another number. Once its results are told, a thread
 * stays in run and waits on its Wanted queue for the ranges makeExcerpts puts there, until it is
 * asked to stop. The threads do not touch m_search, m_running or m_runs themselves; the queue is
 * what both sides share, under its mutex.
 */
#include "SearchRunner.h"

#include "BackgroundThread.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <atomic>

SearchRunner::SearchRunner(std::shared_ptr<FoldedCanon> canon, QObject *parent)
    : QObject(parent), m_canon(std::move(canon))
{
}

SearchRunner::~SearchRunner()
{
    // All threads are asked before the first is joined, so they wind down side by side.
    for (Run &run : m_runs)
        run.thread.request_stop();
    // Each thread sees the stop between two units, or in its wait for the fold.
    m_runs.clear();
}

int SearchRunner::start(SearchRequest request, int firstExcerpts)
{
    stop();
    pruneEnded();
    // stop has already raised the number once, so a fresh runner's first search is number 2.
    const int search = ++m_search;
    m_running = true;
    // Shared between the Run and its thread, which may already be working before the Run stands in
    // the list.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto wanted = std::make_shared<Wanted>();
    m_runs.push_back(Run{std::jthread([this, search, request = std::move(request), firstExcerpts, ended,
                                       wanted](std::stop_token stop) {
                             YieldToInterface();
                             run(stop, search, request, firstExcerpts, *wanted);
                             ended->store(true);
                         }),
                         ended, wanted, search});
    return search;
}

void SearchRunner::stop()
{
    // Only asks and does not join, so the caller is not held up; the finished threads are taken
    // out by a later pruneEnded.
    for (Run &run : m_runs)
        run.thread.request_stop();
    // Anything still on its way is for an earlier search.
    ++m_search;
    m_running = false;
}

void SearchRunner::makeExcerpts(int search, qsizetype from, qsizetype to)
{
    // Only the latest run is served, and only while its search is current; after stop the numbers
    // differ.
    if (m_runs.empty() || m_runs.back().search != search || search != m_search)
        return;
    Wanted &wanted = *m_runs.back().wanted;
    std::lock_guard lock(wanted.mutex);
    wanted.rows.emplace_back(from, to);
    wanted.asked.notify_one();
}

void SearchRunner::pruneEnded()
{
    // Removing a Run joins its thread. Setting `ended` is the last thing the thread does, so the
    // wait is short.
    m_runs.remove_if([](const Run &run) { return run.ended->load(); });
}

void SearchRunner::tell(int search, std::function<void()> told)
{
    // Queued to this object's thread; gone with it, and dropped once a newer search started.
    QMetaObject::invokeMethod(
        this,
        [this, search, told = std::move(told)] {
            // Compared when the call is delivered, not when it is queued: a stop in between still
            // silences it.
            if (search == m_search)
                told();
        },
        Qt::QueuedConnection);
}

void SearchRunner::run(std::stop_token stop, int search, SearchRequest request, int firstExcerpts, Wanted &wanted)
{
    try {
        const auto progress = [&](int done, int total) {
            tell(search, [this, search, done, total] { emit progressed(search, done, total); });
        };
        std::optional<SearchQuery> otherwise = std::move(request.otherwise);
        auto scanner = std::make_unique<SutasScanner>(m_canon, request);
        SearchOutcome outcome = scanner->scan(stop, progress);
        const bool searchedOtherwise = outcome.hits.isEmpty() && otherwise && !stop.stop_requested();
        if (searchedOtherwise) {
            request.query = std::move(*otherwise);
            scanner = std::make_unique<SutasScanner>(m_canon, request);
            outcome = scanner->scan(stop, progress);
        }
        if (stop.stop_requested())
            return;
        // Made before the results are told, so the first screen of rows appears with its excerpts.
        scanner->makeExcerpts(outcome.hits, 0, firstExcerpts, stop);
        if (stop.stop_requested())
            return;
        Results results;
        results.search = search;
        results.searchedOtherwise = searchedOtherwise;
        results.groups = GroupResults(outcome.hits, *m_canon->outline());
        results.folded = scanner->folded();
        // Built from the scanner's request, so it fits whichever of the two queries gave the hits.
        results.matcher = std::make_shared<const SutasMatcher>(scanner->request().query, scanner->request().diacritics);
        // The thread keeps its own rows for later excerpts, since the outcome is moved into the
        // results.
        QVector<SutasHit> rows = outcome.hits;
        results.outcome = std::move(outcome);
        tell(search, [this, results = std::move(results)] {
            m_running = false;
            emit finished(results);
        });
        // Until the next search, the rows the reader comes to.
        for (;;) {
            std::pair<qsizetype, qsizetype> asked;
            {
                std::unique_lock lock(wanted.mutex);
                // False when a stop is requested while nothing is queued.
                if (!wanted.asked.wait(lock, stop, [&wanted] { return !wanted.rows.empty(); }))
                    return;
                asked = wanted.rows.front();
                wanted.rows.pop_front();
            }
            // Cut to the rows there are: with 80 rows, (64, 96) becomes [64, 80) and (90, 96)
            // becomes the empty [80, 80).
            const qsizetype from = std::clamp<qsizetype>(asked.first, 0, rows.size());
            const qsizetype to = std::clamp<qsizetype>(asked.second, from, rows.size());
            scanner->makeExcerpts(rows, from, to, stop);
            Excerpts batch{search, from, rows.mid(from, to - from)};
            tell(search, [this, batch = std::move(batch)] { emit excerptsMade(batch); });
        }
    } catch (const std::exception &) {
        // An exception from making later excerpts also lands here, so `failed` can follow
        // `finished` for the same search.
        tell(search, [this, search, error = std::current_exception()] {
            m_running = false;
            emit failed(search, error);
        });
    }
}

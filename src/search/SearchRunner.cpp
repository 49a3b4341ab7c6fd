#include "SearchRunner.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>

SearchRunner::SearchRunner(std::shared_ptr<FoldedCanon> canon, QObject *parent)
    : QObject(parent), m_canon(std::move(canon))
{
}

SearchRunner::~SearchRunner()
{
    for (Run &run : m_runs)
        run.thread.request_stop();
    // Each thread sees the stop between two units, or in its wait for the fold.
    m_runs.clear();
}

int SearchRunner::start(SearchRequest request, int firstExcerpts)
{
    stop();
    pruneEnded();
    const int search = ++m_search;
    m_running = true;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    m_runs.push_back(Run{std::jthread([this, search, request = std::move(request), firstExcerpts,
                                       ended](std::stop_token stop) {
                             run(stop, search, request, firstExcerpts);
                             ended->store(true);
                         }),
                         ended});
    return search;
}

void SearchRunner::stop()
{
    for (Run &run : m_runs)
        run.thread.request_stop();
    // Anything still on its way is for an earlier search.
    ++m_search;
    m_running = false;
}

void SearchRunner::pruneEnded()
{
    m_runs.remove_if([](const Run &run) { return run.ended->load(); });
}

void SearchRunner::tell(int search, std::function<void()> told)
{
    // Queued to this object's thread; gone with it, and dropped once a newer search started.
    QMetaObject::invokeMethod(
        this,
        [this, search, told = std::move(told)] {
            if (search == m_search)
                told();
        },
        Qt::QueuedConnection);
}

void SearchRunner::run(std::stop_token stop, int search, SearchRequest request, int firstExcerpts)
{
    try {
        SutasScanner scanner(m_canon, std::move(request));
        SearchOutcome outcome = scanner.scan(stop, [&](int done, int total) {
            tell(search, [this, search, done, total] { emit progressed(search, done, total); });
        });
        if (stop.stop_requested())
            return;
        scanner.makeExcerpts(outcome.hits, 0, firstExcerpts, stop);
        if (stop.stop_requested())
            return;
        Results results;
        results.search = search;
        results.groups = GroupResults(outcome.hits, *m_canon->outline());
        results.folded = scanner.folded();
        results.matcher = std::make_shared<const SutasMatcher>(scanner.request().query, scanner.request().diacritics);
        QVector<SutasHit> rows = outcome.hits;
        results.outcome = std::move(outcome);
        tell(search, [this, results = std::move(results)] {
            m_running = false;
            emit finished(results);
        });
        for (qsizetype from = firstExcerpts; from < rows.size() && !stop.stop_requested(); from += ExcerptBatch) {
            const qsizetype to = std::min<qsizetype>(from + ExcerptBatch, rows.size());
            scanner.makeExcerpts(rows, from, to, stop);
            Excerpts batch{search, from, rows.mid(from, to - from)};
            tell(search, [this, batch = std::move(batch)] { emit excerptsMade(batch); });
        }
    } catch (const std::exception &) {
        tell(search, [this, search, error = std::current_exception()] {
            m_running = false;
            emit failed(search, error);
        });
    }
}

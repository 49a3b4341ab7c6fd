#pragma once

#include "ResultGroups.h"
#include "SutasScanner.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <list>
#include <mutex>
#include <memory>
#include <thread>

// The scans of the search window, each on a thread of its own beside the
// interface thread: the window keeps painting and taking keys, and a new
// search stops the one under way, whose results are then never told. The
// thread of the last search stays to make the excerpts of the rows the
// reader comes to, reading only the units shown.
class SearchRunner : public QObject
{
    Q_OBJECT

public:
    // The results come with the excerpts of their first rows; others are made when asked for.
    static constexpr int ExcerptBatch = 32;

    struct Results
    {
        int search = 0;
        SearchOutcome outcome;
        QVector<ResultGroup> groups;
        // The unit's folded text, for the hits the reading pane highlights.
        std::shared_ptr<const FoldedLanguage> folded;
        std::shared_ptr<const SutasMatcher> matcher;
        // The request's query found nothing, and these are the hits of its `otherwise`.
        bool searchedOtherwise = false;
    };
    struct Excerpts
    {
        int search = 0;
        qsizetype from = 0;
        QVector<SutasHit> rows;
    };

    explicit SearchRunner(std::shared_ptr<FoldedCanon> canon, QObject *parent = nullptr);
    // Stops the searches under way and waits for their threads.
    ~SearchRunner() override;

    // Starts a search, stopping the one under way; its number, told back with its results.
    int start(SearchRequest request, int firstExcerpts);
    void stop();
    // The excerpts of rows [from, to) of the last results, told by excerptsMade.
    void makeExcerpts(int search, qsizetype from, qsizetype to);
    bool isRunning() const { return m_running; }
    const std::shared_ptr<FoldedCanon> &canon() const { return m_canon; }

signals:
    void progressed(int search, int done, int total);
    void finished(const SearchRunner::Results &results);
    void excerptsMade(const SearchRunner::Excerpts &excerpts);
    // The search could not read the canon.
    void failed(int search, std::exception_ptr error);

private:
    // The rows whose excerpts the window asks for, in the order asked.
    struct Wanted
    {
        std::mutex mutex;
        std::condition_variable_any asked;
        std::deque<std::pair<qsizetype, qsizetype>> rows;
    };
    struct Run
    {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
        std::shared_ptr<Wanted> wanted;
        int search = 0;
    };
    void run(std::stop_token stop, int search, SearchRequest request, int firstExcerpts, Wanted &wanted);
    // Told on the interface thread, unless a newer search has started since.
    void tell(int search, std::function<void()> told);
    void pruneEnded();

    std::shared_ptr<FoldedCanon> m_canon;
    std::list<Run> m_runs;
    int m_search = 0;
    bool m_running = false;
};

#pragma once

#include "ResultGroups.h"
#include "SutasScanner.h"

#include <QObject>
#include <QString>

#include <exception>
#include <list>
#include <memory>
#include <thread>

// The scans of the search window, each on a thread of its own beside the
// interface thread: the window keeps painting and taking keys, and a new
// search stops the one under way, whose results are then never told.
class SearchRunner : public QObject
{
    Q_OBJECT

public:
    // The results come with the excerpts of their first rows; the others follow in batches.
    static constexpr int ExcerptBatch = 64;

    struct Results
    {
        int search = 0;
        SearchOutcome outcome;
        QVector<ResultGroup> groups;
        // The unit's folded text, for the hits the reading pane highlights.
        std::shared_ptr<const FoldedLanguage> folded;
        std::shared_ptr<const SutasMatcher> matcher;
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
    bool isRunning() const { return m_running; }
    const std::shared_ptr<FoldedCanon> &canon() const { return m_canon; }

signals:
    void progressed(int search, int done, int total);
    void finished(const SearchRunner::Results &results);
    void excerptsMade(const SearchRunner::Excerpts &excerpts);
    // The search could not read the canon.
    void failed(int search, std::exception_ptr error);

private:
    struct Run
    {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    void run(std::stop_token stop, int search, SearchRequest request, int firstExcerpts);
    // Told on the interface thread, unless a newer search has started since.
    void tell(int search, std::function<void()> told);
    void pruneEnded();

    std::shared_ptr<FoldedCanon> m_canon;
    std::list<Run> m_runs;
    int m_search = 0;
    bool m_running = false;
};

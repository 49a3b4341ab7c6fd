/*
 * Loads the canon's texts one language at a time, folds them for searching and keeps the result in
 * memory. Each language has a slot with its own background thread: prepare or language starts it,
 * fold reads the units and hands them through a FoldQueue to several workers, and the finished
 * result goes into the slot, where waiting callers find it. m_mutex guards the slots and the
 * outline, m_databaseMutex the single connection and its queries. Where both are needed,
 * m_databaseMutex is taken first.
 */
#include "FoldedCanon.h"

#include "BackgroundThread.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <vector>

namespace {

// A unit read and waiting for a fold worker.
struct StoredUnit
{
    // The place in reading order. Workers finish in any order, and fold puts the units back by
    // this number.
    qsizetype index = 0;
    int idVic = 0;
    bool readable = true;
    QByteArray html;
};

// The units between the reading thread and the fold workers; the reader
// waits while too many bytes wait, so that the stored texts are never all held.
class FoldQueue
{
public:
    // Checked before a unit is added, not after, so the total may pass it by one text. That also
    // lets a text larger than the whole limit through, where a strict limit would block the reader
    // for good.
    static constexpr qsizetype MaxWaitingBytes = 16 * 1024 * 1024;

    void push(StoredUnit unit)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_bytes < MaxWaitingBytes; });
        m_bytes += unit.html.size();
        m_units.push_back(std::move(unit));
        m_ready.notify_one();
    }
    // False once closed and empty.
    bool pop(StoredUnit &unit)
    {
        std::unique_lock lock(m_mutex);
        // Closing does not drop what still waits: workers go on taking units until none is left.
        m_ready.wait(lock, [this] { return m_closed || !m_units.empty(); });
        if (m_units.empty())
            return false;
        unit = std::move(m_units.front());
        m_units.pop_front();
        // The text has been moved by now, so its size is taken from the unit that received it.
        m_bytes -= unit.html.size();
        m_room.notify_one();
        return true;
    }
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // Wakes all workers, since each one waiting has to see the end for itself.
        m_ready.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    std::deque<StoredUnit> m_units;
    qsizetype m_bytes = 0;
    bool m_closed = false;
};

// An unreadable unit is still returned, with empty text, so that it keeps its place among the
// units.
FoldedLanguage::Unit foldedUnit(StoredUnit &stored)
{
    FoldedLanguage::Unit unit{stored.idVic, stored.readable, {}};
    if (!unit.readable)
        return unit;
    try {
        unit.text = FoldedText::Of(stored.html);
    } catch (const std::exception &) {
        // Not UTF-8: that unit alone is lost.
        unit.readable = false;
    }
    return unit;
}

} // namespace

// Adds up the contents in use; spare capacity and the containers themselves are not counted.
qsizetype FoldedLanguage::heldBytes() const
{
    qsizetype bytes = 0;
    for (const Unit &unit : units) {
        bytes += unit.text.keep.size() + unit.text.ignore.size()
                 + unit.text.checkpoints.size() * qsizetype(sizeof(FoldedText::Checkpoint));
    }
    return bytes;
}

CanonSource CanonSource::Of(const fb::FbConnection &connection)
{
    return CanonSource{connection.sharedClient(), connection.params()};
}

FoldedCanon::FoldedCanon(CanonSource source) : m_source(std::move(source)) {}

FoldedCanon::~FoldedCanon()
{
    // The threads are moved out under the lock but joined after it is released, when this vector
    // goes: a thread that is finishing needs m_mutex to store its result. All are asked to stop
    // before the first is joined, so they wind down together.
    std::vector<std::jthread> threads;
    {
        std::lock_guard lock(m_mutex);
        for (auto &[language, slot] : m_slots)
            threads.push_back(std::move(slot.thread));
    }
    for (std::jthread &thread : threads)
        thread.request_stop();
}

int FoldedCanon::WorkerCount()
{
    // hardware_concurrency may return 0 when the number is not known; the lower bound turns that
    // into 1.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, MaxWorkers);
}

// Returns at once and leaves the work to the slot's thread. After a failed try the slot is neither
// folded nor under way, so a new call starts again.
void FoldedCanon::prepare(ContentLanguage language)
{
    std::lock_guard lock(m_mutex);
    Slot &slot = m_slots[language];
    if (!slot.folded && !slot.underWay)
        startFolding(language, slot);
}

// The caller holds m_mutex. Joining the earlier thread under it cannot hang, because underWay is
// false only after that thread has taken the lock for the last time.
void FoldedCanon::startFolding(ContentLanguage language, Slot &slot)
{
    slot.underWay = true;
    slot.error = nullptr;
    // The thread of an earlier try has ended; it is joined here.
    slot.thread = std::jthread([this, language](std::stop_token stop) {
        YieldToInterface();
        std::shared_ptr<FoldedLanguage> folded;
        std::exception_ptr error;
        try {
            // Runs without m_mutex, so the slots stay open to other callers during the long work.
            folded = fold(language, stop);
        } catch (...) {
            error = std::current_exception();
        }
        // Result, error and underWay change under one lock, so a woken caller sees them together.
        std::lock_guard lock(m_mutex);
        Slot &done = m_slots[language];
        done.underWay = false;
        done.folded = std::move(folded);
        done.error = error;
        m_changed.notify_all();
    });
}

std::shared_ptr<const FoldedLanguage> FoldedCanon::language(ContentLanguage language, std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    Slot &slot = m_slots[language];
    if (!slot.folded && !slot.underWay)
        startFolding(language, slot);
    // Also wakes when the caller's own stop token fires. That ends only this wait; the fold goes
    // on for others.
    m_changed.wait(lock, stop, [&slot] { return !slot.underWay; });
    if (slot.underWay)
        return nullptr;
    // The next call tries again.
    if (slot.error)
        std::rethrow_exception(slot.error);
    return slot.folded;
}

// Neither starts a fold nor waits for one; null until the language is ready.
std::shared_ptr<const FoldedLanguage> FoldedCanon::held(ContentLanguage language) const
{
    std::lock_guard lock(m_mutex);
    const auto slot = m_slots.find(language);
    return slot == m_slots.end() ? nullptr : slot->second.folded;
}

// Opens the connection on first use; callers hold m_databaseMutex. The members are set only after
// start has succeeded, so a failure leaves them empty and the next call tries afresh.
fb::FbTransaction &FoldedCanon::transaction()
{
    if (!m_transaction) {
        auto connection = std::make_unique<fb::FbConnection>(m_source.client, m_source.params);
        connection->connect();
        auto transaction = std::make_unique<fb::FbTransaction>(
            *connection, QStringList{QStringLiteral("read"), QStringLiteral("isc_tpb_nowait"),
                                     QStringLiteral("read_committed"), QStringLiteral("rec_version")});
        transaction->start();
        m_connection = std::move(connection);
        m_transaction = std::move(transaction);
    }
    return *m_transaction;
}

std::shared_ptr<const CanonOutline> FoldedCanon::outline()
{
    {
        // A held outline is returned without m_databaseMutex, which a fold keeps for its whole
        // reading.
        std::lock_guard lock(m_mutex);
        if (m_outline)
            return m_outline;
    }
    std::lock_guard database(m_databaseMutex);
    auto outline = std::make_shared<const CanonOutline>(CanonOutline::Read(transaction()));
    std::lock_guard lock(m_mutex);
    // Two callers may both have read the outline; the first one stored stays, so both get the same
    // object.
    if (!m_outline)
        m_outline = std::move(outline);
    return m_outline;
}

QByteArray FoldedCanon::storedText(int idVic, ContentLanguage language)
{
    const QString field = ContentField(language);
    if (field.isEmpty())
        return {};
    std::lock_guard database(m_databaseMutex);
    std::unique_ptr<fb::FbQuery> &query = m_textQueries[language];
    if (!query) {
        // The column comes from a fixed list, never from the reader's input.
        query = std::make_unique<fb::FbQuery>(
            transaction(), QStringLiteral("select %1 from VINAYA_CONTENT where ID_VIC = :ID_VIC").arg(field));
    }
    // Ends a cursor that an earlier call may have left open by throwing before its own close.
    query->close();
    query->setParam(QStringLiteral("ID_VIC"), idVic);
    query->execute();
    const QByteArray text = query->next() ? query->value(0).toByteArray() : QByteArray();
    query->close();
    return text;
}

std::shared_ptr<FoldedLanguage> FoldedCanon::fold(ContentLanguage language, std::stop_token stop)
{
    auto folded = std::make_shared<FoldedLanguage>();
    folded->language = language;
    const QString field = ContentField(language);
    FoldQueue queue;
    std::mutex done;
    std::vector<std::pair<qsizetype, FoldedLanguage::Unit>> units;
    // Declared after the queue, the mutex and the results it uses, so that on an exception the
    // threads are joined before those are destroyed.
    std::vector<std::jthread> workers;
    // The reading thread keeps one of the workers' share for itself.
    for (int i = 0; i < std::max(1, WorkerCount() - 1); ++i) {
        workers.emplace_back([&] {
            YieldToInterface();
            std::vector<std::pair<qsizetype, FoldedLanguage::Unit>> mine;
            for (StoredUnit stored; queue.pop(stored);)
                mine.emplace_back(stored.index, foldedUnit(stored));
            // Each worker gathers its units privately and takes the lock once, at its end.
            std::lock_guard lock(done);
            std::move(mine.begin(), mine.end(), std::back_inserter(units));
        });
    }
    // Closed on every way out, so that the workers end.
    struct CloseOnExit
    {
        FoldQueue &queue;
        // Declared last and so destroyed first: the queue is closed before the workers are joined,
        // which would otherwise wait forever.
        ~CloseOnExit() { queue.close(); }
    } closeOnExit{queue};
    qsizetype count = 0;
    {
        std::lock_guard database(m_databaseMutex);
        // The column comes from a fixed list, never from the reader's input.
        fb::FbQuery query(transaction(), QStringLiteral("select ID_VIC%1 from VINAYA_CONTENT order by ID_VIC")
                                             .arg(field.isEmpty() ? QString() : QStringLiteral(", ") + field));
        // A language without a column still gets its list of units, with empty texts.
        query.execute();
        while (!stop.stop_requested() && query.next()) {
            StoredUnit stored{count++, query.value(0).toInt(), true, {}};
            if (!field.isEmpty()) {
                try {
                    stored.html = query.value(1).toByteArray();
                } catch (const std::exception &) {
                    // A blob that cannot be read costs that unit only.
                    stored.readable = false;
                }
            }
            folded->storedBytes += stored.html.size();
            queue.push(std::move(stored));
        }
    }
    queue.close();
    // Joins the workers; from here on the results can be read without the lock.
    workers.clear();
    // A stopped reading holds only part of the units, so it is thrown away whole.
    if (stop.stop_requested())
        return nullptr;
    folded->units.resize(count);
    for (auto &[index, unit] : units)
        folded->units[index] = std::move(unit);
    return folded;
}

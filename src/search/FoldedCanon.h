#pragma once

#include "CanonOutline.h"
#include "SutasMatcher.h"
#include "canon/ContentLanguage.h"
#include "fb/FbConnection.h"

#include <QVector>

#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace fb {
class FbQuery;
class FbTransaction;
} // namespace fb

// The folded text of every unit in one content language.
struct FoldedLanguage
{
    struct Unit
    {
        int idVic = 0;
        // False when the stored text is not UTF-8 or cannot be read: the unit is never found.
        bool readable = true;
        FoldedText text;
    };

    ContentLanguage language = ContentLanguage::Pali;
    QVector<Unit> units; // in ID_VIC order
    // Bytes of the stored texts folded, and of folded text held.
    qsizetype storedBytes = 0;
    qsizetype heldBytes() const;
};

// Where the folded canon reads: an attachment of its own to the canon
// database, so that its worker threads never share the window's.
struct CanonSource
{
    std::shared_ptr<fb::FbClient> client;
    fb::ConnectionParams params;

    static CanonSource Of(const fb::FbConnection &connection);
};

// The folded text of the canon, one content language at a time, folded on
// worker threads the first time a language is needed and then held for the
// run: the canon is never written while the program runs, so a search finds
// exactly what a fresh read of every unit would find. Safe to use from any
// thread; a folded language is never changed once made.
class FoldedCanon
{
public:
    static constexpr int MaxWorkers = 8;

    explicit FoldedCanon(CanonSource source);
    // Stops the folding under way and waits for its threads.
    ~FoldedCanon();
    FoldedCanon(const FoldedCanon &) = delete;
    FoldedCanon &operator=(const FoldedCanon &) = delete;

    // The searched text column of a content language; empty for one that has none.
    static QString ContentField(ContentLanguage language) { return ContentColumn(language); }
    // Threads a fold or a scan uses.
    static int WorkerCount();

    // Starts folding a language on worker threads unless it is held or under way.
    void prepare(ContentLanguage language);
    // The language's folded units, folding them first if need be; null when
    // stopped before. A database error propagates, and the next call tries again.
    std::shared_ptr<const FoldedLanguage> language(ContentLanguage language, std::stop_token stop = {});
    // Null when not folded yet.
    std::shared_ptr<const FoldedLanguage> held(ContentLanguage language) const;
    // The headings and unit titles, read once. Database errors propagate.
    std::shared_ptr<const CanonOutline> outline();
    // The stored text of one unit; empty when it has none in the language.
    QByteArray storedText(int idVic, ContentLanguage language);

private:
    struct Slot
    {
        std::shared_ptr<const FoldedLanguage> folded;
        std::exception_ptr error;
        bool underWay = false;
        std::jthread thread;
    };

    void startFolding(ContentLanguage language, Slot &slot);
    std::shared_ptr<FoldedLanguage> fold(ContentLanguage language, std::stop_token stop);
    // With m_databaseMutex held.
    fb::FbTransaction &transaction();

    CanonSource m_source;

    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::map<ContentLanguage, Slot> m_slots;
    std::shared_ptr<const CanonOutline> m_outline;

    std::mutex m_databaseMutex;
    std::unique_ptr<fb::FbConnection> m_connection;
    std::unique_ptr<fb::FbTransaction> m_transaction;
    std::map<ContentLanguage, std::unique_ptr<fb::FbQuery>> m_textQueries;
};

// A database client library for the tests. Put in a program folder as
// libfbclient.so.2, it hands out the real client's objects behind proxies that
// count the objects still held, and refuses the call the test names (its nth
// one) as the engine would refuse it: an error in the status, nothing handed out.
#include "RefusingClient.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace Firebird;

namespace {

using Status = CheckStatusWrapper;

// One book serves the whole library: the proxies write to it and the exported kelmora_ functions
// read and set it. What is held and what was called are kept apart, so forgetting the calls does
// not disturb the count of living objects.
struct Ledger
{
    std::map<std::string, int> held;  // objects handed out and not yet let go, by kind
    // Counted whether or not a refusal is set, and a refused call counts too. The key is the name
    // given to refuse(), not the class, so methods that pass the same name share one number.
    std::map<std::string, int> calls; // calls made, by name
    std::string refused;              // the call to refuse,
    // Counts start at 1, so 0 matches no call.
    int refusedAt = 0;                // its number among the calls of that name
};

// Built on first use, so it is ready whichever entry point or proxy asks first.
Ledger &ledger()
{
    static Ledger book;
    return book;
}

// True when this call is the one to refuse: the status then carries the refusal.
bool refuse(Status *status, const char *call)
{
    Ledger &book = ledger();
    // Counted before the test, so numbers run from 1. With "fetch" to be refused at 3, the first
    // two fetches pass with 1 and 2, the third is refused, and the fourth passes again because the
    // test below asks for equality.
    const int made = ++book.calls[call];
    if (book.refused != call || made != book.refusedAt)
        return false;
    // Tags and values in turn, closed by isc_arg_end. The message of isc_random is just its string
    // argument, so the caller reads the refusal text as it stands. The text is a constant, so the
    // pointer stays good for as long as the library is loaded.
    static const intptr_t refusal[] = {isc_arg_gds, isc_random, isc_arg_string,
                                       reinterpret_cast<intptr_t>(RefusingClient::RefusalText), isc_arg_end};
    status->setErrors(refusal);
    return true;
}

// What the program never asks for is refused as the engine refuses a feature it lacks.
template <class T>
T *unsupported(Status *status)
{
    static const intptr_t vector[] = {isc_arg_gds, isc_wish_list, isc_arg_end};
    status->setErrors(vector);
    return nullptr;
}

// Looks at the error bit alone: a call that ended with nothing but a warning has succeeded, and
// its object is wrapped or let go accordingly.
bool failed(Status *status)
{
    return (status->getState() & IStatus::STATE_ERRORS) != 0;
}

// What every proxy does with its real object: one count in the ledger while
// it lives, the references the caller holds, and the end of both.
template <class Real>
class Held
{
public:
    // Takes over the reference that came with the real object; no addRef is made here. The kind is
    // kept as a pointer and read again in the destructor, so it must outlive the proxy, as the
    // string literals passed by the proxies do.
    Held(Real *real, const char *kind)
        : m_real(real)
        , m_kind(kind)
    {
        ++ledger().held[m_kind];
    }
    // Has to be virtual: letGo() and ended() delete through Held, which is the second base of each
    // proxy, and the whole proxy must be destroyed and its own address freed.
    virtual ~Held() { --ledger().held[m_kind]; }
    // A copy would take one off the count at its end without having added one, and two proxies
    // would share a single real reference.
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;

    Real *real() const { return m_real; }

protected:
    // Further references are counted on the proxy alone. The real object keeps the one reference
    // it came with, however often the caller adds its own.
    void hold() { ++m_references; }
    // Gives back the proxy's reference, and the real one with the last of them. After one addRef()
    // the first release() takes 2 to 1 and returns 1; the second reaches 0, releases the real
    // object and deletes the proxy. The result tells whether the proxy still lives, not how many
    // references remain.
    int letGo()
    {
        if (--m_references > 0)
            return 1;
        // Comes before the delete, since m_real is a member of the proxy that is about to go.
        m_real->release();
        delete this;
        return 0;
    }
    // A close, free, commit or detach that succeeded let go of the real object.
    void ended(Status *status)
    {
        // After success the proxy goes without a release(), which would let go of the real object
        // twice, and without a look at m_references, so the caller must not touch it again. After
        // an error both stay: the object is still counted as held and the caller still has to
        // release it.
        if (!failed(status))
            delete this;
    }

    Real *m_real;

private:
    const char *m_kind;
    // The reference of the caller who is handed the new proxy.
    int m_references = 1;
};

// Written out in each proxy because Held is a sibling base of the interface template: its methods
// could not override the addRef and release that the template declares.
#define KELMORA_REFERENCE_COUNTED                                                                                    \
    void addRef() { hold(); }                                                                                        \
    int release() { return letGo(); }

class MetadataBuilder;

// Its answers are plain values and names read from the real metadata, which pass straight through.
// Only the builder is an object to let go of, so only getBuilder() wraps its result and can be
// refused.
class Metadata final : public IMessageMetadataImpl<Metadata, Status>, public Held<IMessageMetadata>
{
public:
    explicit Metadata(IMessageMetadata *real) : Held(real, "metadata") {}
    KELMORA_REFERENCE_COUNTED
    unsigned getCount(Status *s) { return m_real->getCount(s); }
    const char *getField(Status *s, unsigned i) { return m_real->getField(s, i); }
    const char *getRelation(Status *s, unsigned i) { return m_real->getRelation(s, i); }
    const char *getOwner(Status *s, unsigned i) { return m_real->getOwner(s, i); }
    const char *getAlias(Status *s, unsigned i) { return m_real->getAlias(s, i); }
    unsigned getType(Status *s, unsigned i) { return m_real->getType(s, i); }
    FB_BOOLEAN isNullable(Status *s, unsigned i) { return m_real->isNullable(s, i); }
    int getSubType(Status *s, unsigned i) { return m_real->getSubType(s, i); }
    unsigned getLength(Status *s, unsigned i) { return m_real->getLength(s, i); }
    int getScale(Status *s, unsigned i) { return m_real->getScale(s, i); }
    unsigned getCharSet(Status *s, unsigned i) { return m_real->getCharSet(s, i); }
    unsigned getOffset(Status *s, unsigned i) { return m_real->getOffset(s, i); }
    unsigned getNullOffset(Status *s, unsigned i) { return m_real->getNullOffset(s, i); }
    // Defined below MetadataBuilder, since creating one needs the complete class.
    IMetadataBuilder *getBuilder(Status *s);
    unsigned getMessageLength(Status *s) { return m_real->getMessageLength(s); }
};

// Wraps what a real call handed out. The call is an argument, so it has finished before the status
// is read here. A null object or an error gives null, and nothing enters the ledger for a call
// that failed.
template <class Proxy, class Real>
Proxy *proxyFor(Status *status, Real *real)
{
    return real && !failed(status) ? new Proxy(real) : nullptr;
}

// The real client must be given its own objects, not proxies. The cast is unchecked, so the
// metadata must have come from this library; null, as for a statement without parameters, stays
// null.
IMessageMetadata *realOf(IMessageMetadata *metadata)
{
    return metadata ? static_cast<Metadata *>(metadata)->real() : nullptr;
}

class MetadataBuilder final : public IMetadataBuilderImpl<MetadataBuilder, Status>, public Held<IMetadataBuilder>
{
public:
    explicit MetadataBuilder(IMetadataBuilder *real) : Held(real, "builder") {}
    KELMORA_REFERENCE_COUNTED
    void setType(Status *s, unsigned i, unsigned type) { m_real->setType(s, i, type); }
    void setSubType(Status *s, unsigned i, int subType) { m_real->setSubType(s, i, subType); }
    void setLength(Status *s, unsigned i, unsigned length) { m_real->setLength(s, i, length); }
    void setCharSet(Status *s, unsigned i, unsigned charSet) { m_real->setCharSet(s, i, charSet); }
    void setScale(Status *s, unsigned i, int scale) { m_real->setScale(s, i, scale); }
    void truncate(Status *s, unsigned count) { m_real->truncate(s, count); }
    void moveNameToIndex(Status *s, const char *name, unsigned i) { m_real->moveNameToIndex(s, name, i); }
    void remove(Status *s, unsigned i) { m_real->remove(s, i); }
    unsigned addField(Status *s) { return m_real->addField(s); }
    // Refused before the real builder is asked, so no metadata exists that would need letting go.
    // The builder itself is untouched and stays with the caller, who still has to release it.
    IMessageMetadata *getMetadata(Status *s)
    {
        if (refuse(s, "getMetadata"))
            return nullptr;
        return proxyFor<Metadata>(s, m_real->getMetadata(s));
    }
};

IMetadataBuilder *Metadata::getBuilder(Status *s)
{
    if (refuse(s, "getBuilder"))
        return nullptr;
    return proxyFor<MetadataBuilder>(s, m_real->getBuilder(s));
}

// commit, rollback and disconnect end the proxy when they succeed. The retaining forms leave the
// transaction open, so they never call ended() and the caller goes on with the same proxy.
class Transaction final : public ITransactionImpl<Transaction, Status>, public Held<ITransaction>
{
public:
    explicit Transaction(ITransaction *real) : Held(real, "transaction") {}
    KELMORA_REFERENCE_COUNTED
    void getInfo(Status *s, unsigned il, const unsigned char *items, unsigned bl, unsigned char *buffer)
    {
        m_real->getInfo(s, il, items, bl, buffer);
    }
    void prepare(Status *s, unsigned length, const unsigned char *message) { m_real->prepare(s, length, message); }
    void commit(Status *s)
    {
        // The real transaction does not hear of a refused commit: it is still open and still
        // counted, and the caller has to roll it back or release it.
        if (refuse(s, "commit"))
            return;
        m_real->commit(s);
        ended(s);
    }
    void commitRetaining(Status *s)
    {
        if (!refuse(s, "commitRetaining"))
            m_real->commitRetaining(s);
    }
    void rollback(Status *s)
    {
        if (refuse(s, "rollback"))
            return;
        m_real->rollback(s);
        ended(s);
    }
    // Passed on without being counted, so it cannot be named for a refusal; the same goes for
    // prepare and disconnect.
    void rollbackRetaining(Status *s) { m_real->rollbackRetaining(s); }
    void disconnect(Status *s)
    {
        m_real->disconnect(s);
        ended(s);
    }
    // Distributed transactions are not the program's: asked for, they are refused.
    ITransaction *join(Status *s, ITransaction *) { return unsupported<ITransaction>(s); }
    ITransaction *validate(Status *s, IAttachment *) { return unsupported<ITransaction>(s); }
    ITransaction *enterDtc(Status *s) { return unsupported<ITransaction>(s); }
};

// The same rule as for metadata: null stays null, and anything else must be a Transaction proxy of
// this library.
ITransaction *realOf(ITransaction *transaction)
{
    return transaction ? static_cast<Transaction *>(transaction)->real() : nullptr;
}

// The transaction a statement hands back: the one it ran in, or none.
ITransaction *sameTransaction(ITransaction *given, ITransaction *answered)
{
    // The answer is a real pointer and the given one a proxy, so the proxy is unwrapped to compare
    // them. If proxy P stands for R, an answer of R returns P itself; a new proxy would count the
    // same transaction twice. A null answer, as when the statement ended the transaction, returns
    // null.
    return answered && answered == realOf(given) ? given : nullptr;
}

class Cursor final : public IResultSetImpl<Cursor, Status>, public Held<IResultSet>
{
public:
    explicit Cursor(IResultSet *real) : Held(real, "cursor") {}
    KELMORA_REFERENCE_COUNTED
    int fetchNext(Status *s, void *message)
    {
        // The result has to say error as well as the status: a caller that looks at the result
        // first must not take the refusal for the end of the rows. The other fetches are not
        // counted under this name.
        if (refuse(s, "fetch"))
            return IStatus::RESULT_ERROR;
        return m_real->fetchNext(s, message);
    }
    int fetchPrior(Status *s, void *message) { return m_real->fetchPrior(s, message); }
    int fetchFirst(Status *s, void *message) { return m_real->fetchFirst(s, message); }
    int fetchLast(Status *s, void *message) { return m_real->fetchLast(s, message); }
    int fetchAbsolute(Status *s, int position, void *message) { return m_real->fetchAbsolute(s, position, message); }
    int fetchRelative(Status *s, int offset, void *message) { return m_real->fetchRelative(s, offset, message); }
    FB_BOOLEAN isEof(Status *s) { return m_real->isEof(s); }
    FB_BOOLEAN isBof(Status *s) { return m_real->isBof(s); }
    // Not counted as a call, so the name "getMetadata" numbers the builder's calls alone. The
    // metadata handed out here is still counted as held.
    IMessageMetadata *getMetadata(Status *s) { return proxyFor<Metadata>(s, m_real->getMetadata(s)); }
    void close(Status *s)
    {
        // Has a name of its own, apart from "closeBlob", so that a test can refuse one without the
        // other. A refused close leaves the real cursor open until the caller releases the proxy,
        // and letGo() then releases the real one.
        if (refuse(s, "closeCursor"))
            return;
        m_real->close(s);
        ended(s);
    }
    void setDelayedOutputFormat(Status *s, IMessageMetadata *format)
    {
        m_real->setDelayedOutputFormat(s, realOf(format));
    }
};

class Statement final : public IStatementImpl<Statement, Status>, public Held<IStatement>
{
public:
    explicit Statement(IStatement *real) : Held(real, "statement") {}
    KELMORA_REFERENCE_COUNTED
    void getInfo(Status *s, unsigned il, const unsigned char *items, unsigned bl, unsigned char *buffer)
    {
        m_real->getInfo(s, il, items, bl, buffer);
    }
    unsigned getType(Status *s) { return m_real->getType(s); }
    const char *getPlan(Status *s, FB_BOOLEAN detailed) { return m_real->getPlan(s, detailed); }
    ISC_UINT64 getAffectedRecords(Status *s) { return m_real->getAffectedRecords(s); }
    IMessageMetadata *getInputMetadata(Status *s)
    {
        if (refuse(s, "getInputMetadata"))
            return nullptr;
        return proxyFor<Metadata>(s, m_real->getInputMetadata(s));
    }
    IMessageMetadata *getOutputMetadata(Status *s)
    {
        if (refuse(s, "getOutputMetadata"))
            return nullptr;
        return proxyFor<Metadata>(s, m_real->getOutputMetadata(s));
    }
    // Shares the name "execute" with Attachment::execute, and the two are numbered together: after
    // one prepared statement has run, a direct execute on the attachment is call 2.
    ITransaction *execute(Status *s, ITransaction *transaction, IMessageMetadata *in, void *inBuffer,
                          IMessageMetadata *out, void *outBuffer)
    {
        if (refuse(s, "execute"))
            return nullptr;
        // The transaction and both metadata are unwrapped on the way in; the message buffers are
        // the caller's own memory and pass as they are.
        return sameTransaction(transaction, m_real->execute(s, realOf(transaction), realOf(in), inBuffer, realOf(out),
                                                            outBuffer));
    }
    IResultSet *openCursor(Status *s, ITransaction *transaction, IMessageMetadata *in, void *inBuffer,
                           IMessageMetadata *out, unsigned flags)
    {
        if (refuse(s, "openCursor"))
            return nullptr;
        // The cursor gets a count of its own, apart from the statement's, so each of the two has
        // to be let go of.
        return proxyFor<Cursor>(s, m_real->openCursor(s, realOf(transaction), realOf(in), inBuffer, realOf(out), flags));
    }
    void setCursorName(Status *s, const char *name) { m_real->setCursorName(s, name); }
    void free(Status *s)
    {
        // A refused free leaves the statement prepared and held. The caller can still let go of it
        // with release(), which is not subject to refusal.
        if (refuse(s, "free"))
            return;
        m_real->free(s);
        ended(s);
    }
    unsigned getFlags(Status *s) { return m_real->getFlags(s); }
};

class Blob final : public IBlobImpl<Blob, Status>, public Held<IBlob>
{
public:
    explicit Blob(IBlob *real) : Held(real, "blob") {}
    KELMORA_REFERENCE_COUNTED
    void getInfo(Status *s, unsigned il, const unsigned char *items, unsigned bl, unsigned char *buffer)
    {
        m_real->getInfo(s, il, items, bl, buffer);
    }
    int getSegment(Status *s, unsigned length, void *buffer, unsigned *got)
    {
        // Neither the buffer nor the length in got is written on a refusal, so the caller has to
        // go by the result or the status before reading them.
        if (refuse(s, "getSegment"))
            return IStatus::RESULT_ERROR;
        return m_real->getSegment(s, length, buffer, got);
    }
    void putSegment(Status *s, unsigned length, const void *buffer)
    {
        if (!refuse(s, "putSegment"))
            m_real->putSegment(s, length, buffer);
    }
    // Cannot be refused, which leaves a caller whose close was refused a way to end the blob.
    void cancel(Status *s)
    {
        m_real->cancel(s);
        ended(s);
    }
    void close(Status *s)
    {
        // On a refusal the real blob is not closed, and the proxy stays in the ledger until it is
        // cancelled or released.
        if (refuse(s, "closeBlob"))
            return;
        m_real->close(s);
        ended(s);
    }
    int seek(Status *s, int mode, int offset) { return m_real->seek(s, mode, offset); }
};

class Attachment final : public IAttachmentImpl<Attachment, Status>, public Held<IAttachment>
{
public:
    explicit Attachment(IAttachment *real) : Held(real, "attachment") {}
    KELMORA_REFERENCE_COUNTED
    void getInfo(Status *s, unsigned il, const unsigned char *items, unsigned bl, unsigned char *buffer)
    {
        m_real->getInfo(s, il, items, bl, buffer);
    }
    ITransaction *startTransaction(Status *s, unsigned length, const unsigned char *tpb)
    {
        if (refuse(s, "startTransaction"))
            return nullptr;
        return proxyFor<Transaction>(s, m_real->startTransaction(s, length, tpb));
    }
    // Not counted as a call, though the transaction it hands out is counted as held like one that
    // was started.
    ITransaction *reconnectTransaction(Status *s, unsigned length, const unsigned char *id)
    {
        return proxyFor<Transaction>(s, m_real->reconnectTransaction(s, length, id));
    }
    // Requests, arrays and events are not the program's: asked for, they are refused.
    IRequest *compileRequest(Status *s, unsigned, const unsigned char *) { return unsupported<IRequest>(s); }
    void transactRequest(Status *s, ITransaction *, unsigned, const unsigned char *, unsigned, const unsigned char *,
                         unsigned, unsigned char *)
    {
        // Called for the error it puts in the status; there is no object to return, so the null
        // pointer is dropped.
        unsupported<void>(s);
    }
    IBlob *createBlob(Status *s, ITransaction *transaction, ISC_QUAD *id, unsigned length, const unsigned char *bpb)
    {
        // Refused before the real client can fill in the new blob's id, so the id keeps whatever
        // the caller had in it.
        if (refuse(s, "createBlob"))
            return nullptr;
        return proxyFor<Blob>(s, m_real->createBlob(s, realOf(transaction), id, length, bpb));
    }
    IBlob *openBlob(Status *s, ITransaction *transaction, ISC_QUAD *id, unsigned length, const unsigned char *bpb)
    {
        if (refuse(s, "openBlob"))
            return nullptr;
        return proxyFor<Blob>(s, m_real->openBlob(s, realOf(transaction), id, length, bpb));
    }
    int getSlice(Status *s, ITransaction *, ISC_QUAD *, unsigned, const unsigned char *, unsigned,
                 const unsigned char *, int, unsigned char *)
    {
        // The 0 returned below is no more than a filler: the error in the status is what tells the
        // caller that nothing was read.
        unsupported<void>(s);
        return 0;
    }
    void putSlice(Status *s, ITransaction *, ISC_QUAD *, unsigned, const unsigned char *, unsigned,
                  const unsigned char *, int, unsigned char *)
    {
        unsupported<void>(s);
    }
    void executeDyn(Status *s, ITransaction *, unsigned, const unsigned char *) { unsupported<void>(s); }
    IStatement *prepare(Status *s, ITransaction *transaction, unsigned length, const char *sql, unsigned dialect,
                        unsigned flags)
    {
        // This name counts statements prepared on the attachment; Transaction::prepare, the first
        // phase of a commit, is not counted under it.
        if (refuse(s, "prepare"))
            return nullptr;
        return proxyFor<Statement>(s, m_real->prepare(s, realOf(transaction), length, sql, dialect, flags));
    }
    ITransaction *execute(Status *s, ITransaction *transaction, unsigned length, const char *sql, unsigned dialect,
                          IMessageMetadata *in, void *inBuffer, IMessageMetadata *out, void *outBuffer)
    {
        if (refuse(s, "execute"))
            return nullptr;
        return sameTransaction(transaction, m_real->execute(s, realOf(transaction), length, sql, dialect, realOf(in),
                                                            inBuffer, realOf(out), outBuffer));
    }
    IResultSet *openCursor(Status *s, ITransaction *transaction, unsigned length, const char *sql, unsigned dialect,
                           IMessageMetadata *in, void *inBuffer, IMessageMetadata *out, const char *name,
                           unsigned flags)
    {
        // Counted together with Statement::openCursor, as both pass the same name.
        if (refuse(s, "openCursor"))
            return nullptr;
        return proxyFor<Cursor>(s, m_real->openCursor(s, realOf(transaction), length, sql, dialect, realOf(in),
                                                      inBuffer, realOf(out), name, flags));
    }
    IEvents *queEvents(Status *s, IEventCallback *, unsigned, const unsigned char *) { return unsupported<IEvents>(s); }
    void cancelOperation(Status *s, int option) { m_real->cancelOperation(s, option); }
    void ping(Status *s) { m_real->ping(s); }
    void detach(Status *s)
    {
        if (refuse(s, "detach"))
            return;
        m_real->detach(s);
        ended(s);
    }
    // A successful drop ends the attachment as a detach does, so the proxy goes too; after an
    // error the caller still holds it.
    void dropDatabase(Status *s)
    {
        m_real->dropDatabase(s);
        ended(s);
    }
};

class Service final : public IServiceImpl<Service, Status>, public Held<IService>
{
public:
    explicit Service(IService *real) : Held(real, "service") {}
    KELMORA_REFERENCE_COUNTED
    void detach(Status *s)
    {
        // Named apart from the attachment's "detach", so each can be refused and numbered by
        // itself.
        if (refuse(s, "detachService"))
            return;
        m_real->detach(s);
        ended(s);
    }
    void query(Status *s, unsigned sendLength, const unsigned char *send, unsigned receiveLength,
               const unsigned char *receive, unsigned bufferLength, unsigned char *buffer)
    {
        // On a refusal the service is not asked and the buffer is left as it was, so its contents
        // mean nothing until the status has been checked.
        if (!refuse(s, "queryService"))
            m_real->query(s, sendLength, send, receiveLength, receive, bufferLength, buffer);
    }
    void start(Status *s, unsigned length, const unsigned char *spb)
    {
        if (!refuse(s, "startService"))
            m_real->start(s, length, spb);
    }
};

class Provider final : public IProviderImpl<Provider, Status>, public Held<IProvider>
{
public:
    explicit Provider(IProvider *real) : Held(real, "provider") {}
    KELMORA_REFERENCE_COUNTED
    void setOwner(IReferenceCounted *owner) { m_real->setOwner(owner); }
    IReferenceCounted *getOwner() { return m_real->getOwner(); }
    IAttachment *attachDatabase(Status *s, const char *file, unsigned length, const unsigned char *dpb)
    {
        if (refuse(s, "attachDatabase"))
            return nullptr;
        return proxyFor<Attachment>(s, m_real->attachDatabase(s, file, length, dpb));
    }
    IAttachment *createDatabase(Status *s, const char *file, unsigned length, const unsigned char *dpb)
    {
        if (refuse(s, "createDatabase"))
            return nullptr;
        return proxyFor<Attachment>(s, m_real->createDatabase(s, file, length, dpb));
    }
    IService *attachServiceManager(Status *s, const char *service, unsigned length, const unsigned char *spb)
    {
        if (refuse(s, "attachServiceManager"))
            return nullptr;
        return proxyFor<Service>(s, m_real->attachServiceManager(s, service, length, spb));
    }
    // Does not end the proxy: the provider stays counted until its last reference is released.
    void shutdown(Status *s, unsigned timeout, const int reason) { m_real->shutdown(s, timeout, reason); }
    void setDbCryptCallback(Status *s, ICryptKeyCallback *callback) { m_real->setDbCryptCallback(s, callback); }
};

// Not a Held, since the master interface has no reference count: a single one serves the process.
// Of what it hands out, providers and metadata builders go through the ledger; the status,
// utility, plugin, timer and configuration interfaces are the real ones.
class Master final : public IMasterImpl<Master, Status>
{
public:
    explicit Master(IMaster *real) : m_real(real) {}
    IStatus *getStatus() { return m_real->getStatus(); }
    // Each call makes a new proxy counted under "provider", which takes over the reference that
    // came with the call; the caller has to release every provider it asks for.
    IProvider *getDispatcher() { return new Provider(m_real->getDispatcher()); }
    IPluginManager *getPluginManager() { return m_real->getPluginManager(); }
    ITimerControl *getTimerControl() { return m_real->getTimerControl(); }
    IDtc *getDtc() { return m_real->getDtc(); }
    IAttachment *registerAttachment(IProvider *, IAttachment *attachment) { return attachment; }
    ITransaction *registerTransaction(IAttachment *, ITransaction *transaction) { return transaction; }
    // The builder is counted as held, but the call has no name in the ledger and cannot be
    // refused.
    IMetadataBuilder *getMetadataBuilder(Status *s, unsigned fieldCount)
    {
        return proxyFor<MetadataBuilder>(s, m_real->getMetadataBuilder(s, fieldCount));
    }
    int serverMode(int mode) { return m_real->serverMode(mode); }
    IUtil *getUtilInterface() { return m_real->getUtilInterface(); }
    IConfigManager *getConfigManager() { return m_real->getConfigManager(); }
    FB_BOOLEAN getProcessExiting() { return m_real->getProcessExiting(); }

private:
    IMaster *m_real;
};

// Finds the real client in three steps, each giving null if the one before it failed, so the
// single check below covers an unset variable, a library that does not load and a missing entry
// point.
IMaster *realMaster()
{
    const char *path = std::getenv(RefusingClient::RealClientVariable);
    // RTLD_LOCAL keeps the real client's symbols out of the global scope, where its
    // fb_get_master_interface would share a name with the one exported here. The handle is not
    // closed, because the real objects need the library's code for as long as the process runs.
    void *library = path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    // Looked up through the handle, so that the real client's function is found and not this
    // library's function of the same name.
    auto *entry = library ? reinterpret_cast<IMaster *(*)()>(dlsym(library, "fb_get_master_interface")) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "refusing client: no real client at %s=%s\n", RefusingClient::RealClientVariable,
                     path ? path : "");
        // The entry point has no status to carry an error, and a null master would only fail
        // later, far from the cause.
        std::abort();
    }
    return entry();
}

} // namespace

extern "C" {

RC_EXPORT IMaster *fb_get_master_interface()
{
    // Made on the first call, which is when the real client is loaded; later calls return the same
    // master. The environment variable must therefore be set before the first call, and changing
    // it afterwards has no effect.
    static Master master(realMaster());
    return &master;
}

// Replaces the earlier choice, so one name at a time is refused. The counts are left alone: after
// two commits, asking for commit 1 matches nothing until the calls are forgotten, while 3 hits the
// next one.
RC_EXPORT void kelmora_refuse(const char *call, int nth)
{
    // A std::string cannot be assigned from a null pointer, so null is turned into an empty name.
    ledger().refused = call ? call : "";
    ledger().refusedAt = nth;
}

// A name that was never called reads as 0. The name must not be null, as it becomes a std::string
// key.
RC_EXPORT int kelmora_calls(const char *call)
{
    return ledger().calls[call];
}

// Takes the kind as the proxies' constructors spell it. An unknown or misspelt kind also reads as
// 0, which looks the same as nothing held.
RC_EXPORT int kelmora_held(const char *kind)
{
    return ledger().held[kind];
}

// Numbering starts again at 1, while the objects held and the chosen refusal stay. A refusal that
// has already struck can therefore strike again at the same number, unless it is withdrawn through
// kelmora_refuse.
RC_EXPORT void kelmora_forget_calls()
{
    ledger().calls.clear();
}

} // extern "C"

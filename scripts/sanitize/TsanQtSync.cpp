// Linked into every test of the ThreadSanitizer build (ORVANT_TSAN_RUN) and
// into nothing else. Debian's Qt is not instrumented: its mutexes, wait
// conditions and semaphores are futexes and atomics ThreadSanitizer cannot
// see, and so is the posted-event queue that carries every queued call from
// one thread to another. Without this file each "lock, change, unlock" of
// ours under a Qt lock and each queued signal would be reported as a race.
// It tells ThreadSanitizer about that synchronisation, at Qt's own public
// entry points and nowhere else:
// - the lock, unlock and wait functions of QMutex, QBasicMutex,
//   QReadWriteLock, QWaitCondition and QSemaphore are interposed (the test
//   program's definitions come first in the dynamic linker's search order,
//   so calls from our libraries reach them; Qt's own calls inside libQt5Core
//   stay bound to Qt). Each forwards to Qt's function and adds an acquire
//   after taking and a release before giving back, on the lock's address;
//   the mutexes' inline fast paths are atomics on that same address, which
//   ThreadSanitizer already sees.
// - posted events: each allocation releases on its own address (the posting
//   thread allocates the event after everything it did before posting), and
//   each event delivery, in the receiving thread, acquires on the event's
//   address (Qt's event notification callback). A QMetaCallEvent or a
//   deleteLater's event thus orders the poster's earlier work before the
//   receiver's slot, as Qt's queue lock does in fact.
// - queued signals: Qt copies a queued signal's arguments into blocks of
//   their own after it has allocated the event, so the event's release above
//   comes before those copies. While a signal is emitted, the blocks its
//   thread allocates are noted (Qt's signal spy callbacks mark the emit's
//   begin and end) and released on at its end, after the copies; the
//   receiver acquires on the event's address. The receiving thread may take
//   the event before that end: until the end the blocks are listed as
//   pending, and another thread's delivery of a pending event waits for the
//   end (at most a quarter of a second: a slot called directly by the same
//   emit may itself wait for the receiver, as Qt's D-Bus calls do). A
//   nested emit, or an event loop, runs in a slot, only once the copies of
//   the outer emit's queued calls so far are made: they are released on
//   there.
//   A queued QMetaObject::invokeMethod by name is treated the same way.
// - blocking queued calls (QMetaObject::invokeMethod with
//   Qt::BlockingQueuedConnection, by functor or by name): the caller waits on
//   a semaphore inside Qt that the receiving thread releases after the slot.
//   The call is forwarded as a blocking functor that runs the slot and then
//   releases on a mark in the caller's frame, which the caller acquires when
//   Qt lets it go on: the slot's work is ordered before the caller's next step.
// - a thread's end: the thread releases on its QThread when it emits
//   finished(), and QThread::wait acquires on it once Qt lets the waiter go.
// - functions handed to a QThreadPool (QThreadPool::start with a function):
//   the pool gives them to a worker under its own lock. The function is
//   wrapped so that it first acquires on a mark the caller released on
//   before the call: the caller's work (the function's captured data) is
//   ordered before the function runs. A runnable started so (a
//   QtConcurrent::run task) is run inside such a function.
// - the results of a QFuture (QtConcurrent::run, QFutureWatcher): the task
//   and every QFuture copy share them, counted by an atomic inside
//   libQt5Core. Whoever lets go last deletes them, inline in our libraries:
//   often the watcher deleted on the GUI thread after the task reported its
//   result. QFutureInterfaceBase::derefT releases on the shared state before
//   letting go, and the last one acquires on it, as a shared pointer's count
//   does: the results' writes are ordered before their deletion.
// - the end of a QFuture's task (QFutureInterfaceBase::reportFinished,
//   called from the task's code in our libraries) releases on its shared
//   state, and a wait for the end (QFuture::waitForFinished) acquires on it
//   once Qt lets the waiter go: everything the task did is ordered before
//   the waiter's next step, as Qt's wait condition orders it in fact. A
//   QFutureWatcher's wait reaches its future inside libQt5Core, out of
//   sight: every task's end also releases on one mark that such a wait
//   acquires on.
#include <QtCore/qcoreevent.h>
#include <QtCore/qdeadlinetimer.h>
#include <QtCore/qnamespace.h>
#include <QtCore/qobject.h>
#include <QtCore/qrunnable.h>
#include <QtCore/qthread.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <thread>

class QBasicMutex;
class QMutex;
class QReadWriteLock;
class QSemaphore;
class QWaitCondition;

extern "C" {
void __tsan_acquire(void *addr);
void __tsan_release(void *addr);
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void *, size_t),
                                              void (*freeHook)(const volatile void *));
}

// Qt's signal spy callbacks (exported by libQt5Core, declared only in its
// private headers): called at the begin and the end of every signal emit,
// in the emitting thread.
struct QSignalSpyCallbackSet {
    using BeginCallback = void (*)(QObject *caller, int signalOrMethodIndex, void **argv);
    using EndCallback = void (*)(QObject *caller, int signalOrMethodIndex);
    BeginCallback signal_begin_callback;
    BeginCallback slot_begin_callback;
    EndCallback signal_end_callback;
    EndCallback slot_end_callback;
};
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet *callbacks);

namespace {

// Qt's own function of that (mangled) name, skipping this program's.
template <typename F>
F qtFunction(const char *name)
{
    return reinterpret_cast<F>(dlvsym(RTLD_NEXT, name, "Qt_5"));
}

void acquire(const void *lock)
{
    __tsan_acquire(const_cast<void *>(lock));
}

void release(const void *lock)
{
    __tsan_release(const_cast<void *>(lock));
}

// The blocks allocated by this thread during its signal emits, innermost
// emit last. Plain data: the malloc hook must not allocate, and the test
// program's own thread-local storage needs no set-up call.
struct EmitBlocks {
    static constexpr int kBlocks = 128;
    static constexpr int kDepth = 32;
    void *blocks[kBlocks];
    int count;
    int starts[kDepth];
    int depth;
};
thread_local EmitBlocks emitBlocks;

// The blocks of all threads' emits not yet released on: another thread's
// delivery of one of them waits. A fixed table of atomics (the malloc hook
// must not lock or allocate), each block at a place of its address's hash
// or a few after; a block with no room there is not noted, and at worst a
// report comes back.
// A block freed by another thread before the emit ends (a worker done with
// what a slot handed it) is dropped from the table by that free: releasing
// on freed memory, while the sanitizer takes it back, crashes the
// sanitizer. An emit's end claims each of its blocks (marks its slot) before
// it releases on it, and a free of a claimed block waits for that release.
// These atomics only guard the table itself: relaxed, so that they order
// nothing the program does (the sanitizer would take them for its own
// synchronisation).
constexpr int kPendingSlots = 4096;
constexpr int kProbes = 16;
std::atomic<std::uintptr_t> pendingBlocks[kPendingSlots];
// The emitting thread of each slot's block (its EmitBlocks): that thread's
// own deliveries never wait, as its emit may be waiting for them (a slot
// running a nested event loop).
std::atomic<const void *> pendingOwners[kPendingSlots];
// A slot's block being released on by its emit.
constexpr std::uintptr_t kClaimed = 1;

int slotOf(const void *block, int probe)
{
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(block) >> 4;
    return int((a * 0x9E3779B97F4A7C15ull >> 40) + std::uintptr_t(probe)) & (kPendingSlots - 1);
}

bool addPending(void *block)
{
    const auto b = reinterpret_cast<std::uintptr_t>(block);
    for (int probe = 0; probe < kProbes; ++probe) {
        const int i = slotOf(block, probe);
        std::uintptr_t free = 0;
        if (pendingBlocks[i].compare_exchange_strong(free, b, std::memory_order_relaxed)) {
            pendingOwners[i].store(&emitBlocks, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

// A block freed: out of the table, after its emit's release on it if that
// is under way.
void dropPending(void *block)
{
    const auto b = reinterpret_cast<std::uintptr_t>(block);
    for (int probe = 0; probe < kProbes; ++probe) {
        const int i = slotOf(block, probe);
        std::uintptr_t listed = b;
        if (pendingBlocks[i].compare_exchange_strong(listed, 0, std::memory_order_relaxed))
            return;
        while (pendingBlocks[i].load(std::memory_order_relaxed) == (b | kClaimed))
            std::this_thread::yield();
    }
}

// Whether another thread's emit holds the block.
bool isPending(void *block)
{
    const auto b = reinterpret_cast<std::uintptr_t>(block);
    for (int probe = 0; probe < kProbes; ++probe) {
        const int i = slotOf(block, probe);
        const std::uintptr_t listed = pendingBlocks[i].load(std::memory_order_relaxed) & ~kClaimed;
        if (listed == b && pendingOwners[i].load(std::memory_order_relaxed) != &emitBlocks)
            return true;
    }
    return false;
}

// Releases on the block if it is still this thread's and alive, and lets
// it go from the table.
void releasePending(void *block)
{
    const auto b = reinterpret_cast<std::uintptr_t>(block);
    for (int probe = 0; probe < kProbes; ++probe) {
        const int i = slotOf(block, probe);
        std::uintptr_t listed = b;
        if (pendingOwners[i].load(std::memory_order_relaxed) != &emitBlocks)
            continue;
        if (pendingBlocks[i].compare_exchange_strong(listed, b | kClaimed, std::memory_order_relaxed)) {
            __tsan_release(block);
            pendingBlocks[i].store(0, std::memory_order_relaxed);
            return;
        }
    }
}

// Releases on the noted blocks from `from` on (the copies into them are
// made) and forgets them.
void releaseNoted(EmitBlocks &e, int from)
{
    for (int i = from; i < e.count; ++i) {
        if (!e.blocks[i])
            continue;
        releasePending(e.blocks[i]);
        e.blocks[i] = nullptr;
    }
}

// Releases on every block noted by this thread's open emits and forgets
// them, so that the room they took serves the blocks that follow (a long
// slot of an outer emit allocates far more than the list holds).
void releaseAllNoted(EmitBlocks &e)
{
    const int from = e.starts[0];
    releaseNoted(e, from);
    e.count = from;
    for (int d = 1; d < e.depth && d < EmitBlocks::kDepth; ++d)
        e.starts[d] = from;
}

void onAllocation(const volatile void *block, size_t)
{
    __tsan_release(const_cast<void *>(block));
    EmitBlocks &e = emitBlocks;
    // Beyond the limits a block is not noted: at worst a report comes back.
    if (e.depth > 0 && e.count < EmitBlocks::kBlocks && addPending(const_cast<void *>(block)))
        e.blocks[e.count++] = const_cast<void *>(block);
}

void onFree(const volatile void *block)
{
    // A block freed during the emit (by this thread or another) may be
    // reused by another thread: no release on it at the end.
    void *freed = const_cast<void *>(block);
    dropPending(freed);
    EmitBlocks &e = emitBlocks;
    for (int i = e.depth > 0 ? e.starts[0] : e.count; i < e.count; ++i) {
        if (e.blocks[i] == freed)
            e.blocks[i] = nullptr;
    }
}

void onSignalBegin(QObject *sender, int, void **)
{
    // A QThread emits started() and finished() on the thread it runs; the
    // finished() emit comes after everything the thread did, and a wait for
    // the thread acquires on it.
    if (sender && sender == QThread::currentThread())
        release(sender);
    EmitBlocks &e = emitBlocks;
    // Called from a slot of an outer emit: the outer emit's queued calls so
    // far have their arguments copied.
    if (e.depth > 0)
        releaseAllNoted(e);
    if (e.depth < EmitBlocks::kDepth)
        e.starts[e.depth] = e.count;
    ++e.depth;
}

void onSignalEnd(QObject *, int)
{
    EmitBlocks &e = emitBlocks;
    if (e.depth == 0)
        return;
    --e.depth;
    if (e.depth >= EmitBlocks::kDepth)
        return;
    releaseNoted(e, e.starts[e.depth]);
    e.count = e.starts[e.depth];
}

// data: receiver, event, result.
bool onEventDelivery(void **data)
{
    // An event loop run from a slot of an emit of this thread: the emit's
    // queued calls so far have their arguments copied.
    EmitBlocks &own = emitBlocks;
    if (own.depth > 0)
        releaseAllNoted(own);
    // An event whose emit has not ended yet: its arguments' copies may not
    // be released on. Wait for the end, within reason.
    if (isPending(data[1])) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        while (isPending(data[1]) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        if (isPending(data[1]))
            std::fprintf(stderr, "TsanQtSync: event %d to a %s delivered before the emit that posted it ended\n",
                         static_cast<QEvent *>(data[1])->type(), static_cast<QObject *>(data[0])->metaObject()->className());
    }
    __tsan_acquire(data[1]);
    return false;
}

// Qt's QMetaObject::invokeMethodImpl (functor calls of every kind).
using InvokeImpl = bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *);
InvokeImpl realInvokeImpl()
{
    static const auto real =
        qtFunction<InvokeImpl>("_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    return real;
}

// Runs the caller's slot object, then releases on the caller's mark.
class ReleasingSlot : public QtPrivate::QSlotObjectBase
{
public:
    ReleasingSlot(QtPrivate::QSlotObjectBase *slot, void *mark)
        : QSlotObjectBase(&impl)
        , m_slot(slot)
        , m_mark(mark)
    {
    }

private:
    static void impl(int which, QSlotObjectBase *base, QObject *receiver, void **args, bool *ret)
    {
        auto *self = static_cast<ReleasingSlot *>(base);
        switch (which) {
        case Destroy:
            self->m_slot->destroyIfLastRef();
            delete self;
            break;
        case Call:
            self->m_slot->call(receiver, args);
            __tsan_release(self->m_mark);
            break;
        case Compare:
            *ret = false;
            break;
        }
    }

    QtPrivate::QSlotObjectBase *m_slot;
    void *m_mark;
};

// A blocking call of slot on receiver's thread, ordered before the return.
bool blockingCall(QObject *receiver, QtPrivate::QSlotObjectBase *slot, void *ret)
{
    char mark = 0;
    const bool sent = realInvokeImpl()(receiver, new ReleasingSlot(slot, &mark), Qt::BlockingQueuedConnection, ret);
    __tsan_acquire(&mark);
    return sent;
}

struct Install {
    Install()
    {
        static QSignalSpyCallbackSet callbacks = {onSignalBegin, nullptr, onSignalEnd, nullptr};
        qt_register_signal_spy_callbacks(&callbacks);
        __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree);
        QInternal::registerCallback(QInternal::EventNotifyCallback, onEventDelivery);
    }
} install;

} // namespace

// Lock functions: forward, then acquire on success; unlock functions: release,
// then forward. A wait gives the lock back and takes it again.
#define ORVANT_TSAN_LOCK(name, Type)                                                                               \
    void name(Type *lock)                                                                                          \
    {                                                                                                              \
        static const auto real = qtFunction<void (*)(Type *)>(#name);                                              \
        real(lock);                                                                                                \
        acquire(lock);                                                                                             \
    }
#define ORVANT_TSAN_TRY_LOCK(name, Type, Arg)                                                                      \
    bool name(Type *lock, Arg arg)                                                                                 \
    {                                                                                                              \
        static const auto real = qtFunction<bool (*)(Type *, Arg)>(#name);                                         \
        const bool taken = real(lock, arg);                                                                        \
        if (taken)                                                                                                 \
            acquire(lock);                                                                                         \
        return taken;                                                                                              \
    }
#define ORVANT_TSAN_UNLOCK(name, Type)                                                                             \
    void name(Type *lock)                                                                                          \
    {                                                                                                              \
        static const auto real = qtFunction<void (*)(Type *)>(#name);                                              \
        release(lock);                                                                                             \
        real(lock);                                                                                                \
    }
#define ORVANT_TSAN_WAIT(name, Lock, Limit)                                                                        \
    bool name(QWaitCondition *condition, Lock *lock, Limit limit)                                                  \
    {                                                                                                              \
        static const auto real = qtFunction<bool (*)(QWaitCondition *, Lock *, Limit)>(#name);                     \
        release(lock);                                                                                             \
        const bool woken = real(condition, lock, limit);                                                           \
        acquire(lock);                                                                                             \
        return woken;                                                                                              \
    }

extern "C" {
// QMutex::lock(), tryLock(int), unlock()
ORVANT_TSAN_LOCK(_ZN6QMutex4lockEv, QMutex)
ORVANT_TSAN_TRY_LOCK(_ZN6QMutex7tryLockEi, QMutex, int)
ORVANT_TSAN_UNLOCK(_ZN6QMutex6unlockEv, QMutex)
// QBasicMutex's slow paths (QBasicMutex and QRecursiveMutex locked inline)
ORVANT_TSAN_LOCK(_ZN11QBasicMutex12lockInternalEv, QBasicMutex)
ORVANT_TSAN_TRY_LOCK(_ZN11QBasicMutex12lockInternalEi, QBasicMutex, int)
ORVANT_TSAN_UNLOCK(_ZN11QBasicMutex14unlockInternalEv, QBasicMutex)
// QReadWriteLock: both lock kinds, with and without a time limit, unlock
ORVANT_TSAN_LOCK(_ZN14QReadWriteLock11lockForReadEv, QReadWriteLock)
ORVANT_TSAN_LOCK(_ZN14QReadWriteLock12lockForWriteEv, QReadWriteLock)
ORVANT_TSAN_TRY_LOCK(_ZN14QReadWriteLock14tryLockForReadEi, QReadWriteLock, int)
ORVANT_TSAN_TRY_LOCK(_ZN14QReadWriteLock15tryLockForWriteEi, QReadWriteLock, int)
ORVANT_TSAN_UNLOCK(_ZN14QReadWriteLock6unlockEv, QReadWriteLock)
// QWaitCondition::wait on either lock, with a deadline or milliseconds
ORVANT_TSAN_WAIT(_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer, QMutex, QDeadlineTimer)
ORVANT_TSAN_WAIT(_ZN14QWaitCondition4waitEP6QMutexm, QMutex, unsigned long)
ORVANT_TSAN_WAIT(_ZN14QWaitCondition4waitEP14QReadWriteLock14QDeadlineTimer, QReadWriteLock, QDeadlineTimer)
ORVANT_TSAN_WAIT(_ZN14QWaitCondition4waitEP14QReadWriteLockm, QReadWriteLock, unsigned long)

// QReadWriteLock::tryLockForRead() / tryLockForWrite() without a limit
bool _ZN14QReadWriteLock14tryLockForReadEv(QReadWriteLock *lock)
{
    static const auto real = qtFunction<bool (*)(QReadWriteLock *)>("_ZN14QReadWriteLock14tryLockForReadEv");
    const bool taken = real(lock);
    if (taken)
        acquire(lock);
    return taken;
}

bool _ZN14QReadWriteLock15tryLockForWriteEv(QReadWriteLock *lock)
{
    static const auto real = qtFunction<bool (*)(QReadWriteLock *)>("_ZN14QReadWriteLock15tryLockForWriteEv");
    const bool taken = real(lock);
    if (taken)
        acquire(lock);
    return taken;
}

// QSemaphore: acquire(n), tryAcquire(n), tryAcquire(n, ms), release(n)
void _ZN10QSemaphore7acquireEi(QSemaphore *semaphore, int n)
{
    static const auto real = qtFunction<void (*)(QSemaphore *, int)>("_ZN10QSemaphore7acquireEi");
    real(semaphore, n);
    acquire(semaphore);
}

ORVANT_TSAN_TRY_LOCK(_ZN10QSemaphore10tryAcquireEi, QSemaphore, int)

bool _ZN10QSemaphore10tryAcquireEii(QSemaphore *semaphore, int n, int ms)
{
    static const auto real = qtFunction<bool (*)(QSemaphore *, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool taken = real(semaphore, n, ms);
    if (taken)
        acquire(semaphore);
    return taken;
}

void _ZN10QSemaphore7releaseEi(QSemaphore *semaphore, int n)
{
    static const auto real = qtFunction<void (*)(QSemaphore *, int)>("_ZN10QSemaphore7releaseEi");
    release(semaphore);
    real(semaphore, n);
}

// QMetaObject::invokeMethodImpl(QObject *, QSlotObjectBase *, ConnectionType, void *ret)
bool _ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    QObject *receiver, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type, void *ret)
{
    if (type != Qt::BlockingQueuedConnection)
        return realInvokeImpl()(receiver, slot, type, ret);
    return blockingCall(receiver, slot, ret);
}

// QMetaObject::invokeMethod(QObject *, const char *, ConnectionType, QGenericReturnArgument, 10 x QGenericArgument)
bool _ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_(
    QObject *receiver, const char *member, Qt::ConnectionType type, QGenericReturnArgument ret, QGenericArgument a0,
    QGenericArgument a1, QGenericArgument a2, QGenericArgument a3, QGenericArgument a4, QGenericArgument a5,
    QGenericArgument a6, QGenericArgument a7, QGenericArgument a8, QGenericArgument a9)
{
    using Invoke = bool (*)(QObject *, const char *, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                            QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                            QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument);
    static const auto real = qtFunction<Invoke>("_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22"
                                                "QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
    if (type != Qt::BlockingQueuedConnection) {
        // A queued call copies its arguments after the event, as a queued
        // signal does: released on at the end in the same way.
        onSignalBegin(receiver, -1, nullptr);
        const bool sent = real(receiver, member, type, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
        onSignalEnd(receiver, -1);
        return sent;
    }
    // The named slot is called directly on the receiver's thread; the caller
    // waits, so its arguments stay valid.
    bool called = false;
    auto direct = [&] {
        called = real(receiver, member, Qt::DirectConnection, ret, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9);
    };
    const bool sent = blockingCall(receiver, new QtPrivate::QFunctorSlotObjectWithNoArgs<decltype(direct), void>(direct),
                                   nullptr);
    return sent && called;
}
}

extern "C" {
// QThreadPool::start(std::function<void()>, int). The function is passed by
// value, which the ABI passes as the address of the caller's copy.
void _ZN11QThreadPool5startESt8functionIFvvEEi(void *pool, std::function<void()> *function, int priority)
{
    using Start = void (*)(void *, std::function<void()> *, int);
    static const auto real = qtFunction<Start>("_ZN11QThreadPool5startESt8functionIFvvEEi");
    // One mark for every such call: the wrapper must acquire before it reads
    // anything the caller wrote, its own captures included.
    static char mark;
    std::function<void()> wrapped = [inner = std::move(*function)] {
        acquire(&mark);
        inner();
    };
    release(&mark);
    real(pool, &wrapped, priority);
}

// QThreadPool::start(QRunnable *, int), as QtConcurrent::run starts its
// task: the pool hands the runnable to an idle worker under its own lock,
// out of sight, and the task's run() (inline in our libraries) reads what
// the caller just wrote, the task itself included. The runnable is run
// inside a function handed to the overload above instead, which orders the
// caller's work before it; deleted after it when it deletes itself, as the
// pool would. (A waiter that would run a queued task itself, Qt's
// QFuture::waitForFinished, then finds it not queued and waits instead.)
void _ZN11QThreadPool5startEP9QRunnablei(void *pool, QRunnable *runnable, int priority)
{
    if (!runnable)
        return;
    const bool autoDelete = runnable->autoDelete();
    std::function<void()> wrapped = [runnable, autoDelete] {
        runnable->run();
        if (autoDelete)
            delete runnable;
    };
    _ZN11QThreadPool5startESt8functionIFvvEEi(pool, &wrapped, priority);
}

// QThread::wait(QDeadlineTimer) and wait(unsigned long): once the thread has
// ended, its work (to its finished() signal) is ordered before the waiter's
// next step, as Qt's wait condition orders it in fact. A queued call the
// thread posted and the receiver then discards unread (the receiver deleted
// after the wait) is so ordered too.
bool _ZN7QThread4waitE14QDeadlineTimer(QThread *thread, QDeadlineTimer deadline)
{
    static const auto real = qtFunction<bool (*)(QThread *, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(thread, deadline);
    if (ended)
        acquire(thread);
    return ended;
}

bool _ZN7QThread4waitEm(QThread *thread, unsigned long ms)
{
    static const auto real = qtFunction<bool (*)(QThread *, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = real(thread, ms);
    if (ended)
        acquire(thread);
    return ended;
}

// QFutureInterfaceBase::derefT() const: false when the caller held the last
// reference to the results. The key is a mark of each shared state: one byte
// into its mutex (the state's own address is private), so that the lock's
// ordering and this one stay apart.
bool _ZNK20QFutureInterfaceBase6derefTEv(const void *future)
{
    static const auto real = qtFunction<bool (*)(const void *)>("_ZNK20QFutureInterfaceBase6derefTEv");
    static const auto mutex = qtFunction<QMutex *(*)(const void *)>("_ZNK20QFutureInterfaceBase5mutexEv");
    char *mark = reinterpret_cast<char *>(mutex(future)) + 1;
    release(mark);
    const bool othersLeft = real(future);
    if (!othersLeft)
        acquire(mark);
    return othersLeft;
}

// One byte into the state's mutex, as above, and the next one for its end.
static char *finishMark(const void *future)
{
    static const auto mutex = qtFunction<QMutex *(*)(const void *)>("_ZNK20QFutureInterfaceBase5mutexEv");
    return reinterpret_cast<char *>(mutex(future)) + 2;
}

static char anyTaskFinished;

// QFutureInterfaceBase::reportFinished()
void _ZN20QFutureInterfaceBase14reportFinishedEv(void *future)
{
    static const auto real = qtFunction<void (*)(void *)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    release(finishMark(future));
    release(&anyTaskFinished);
    real(future);
}

// QFutureInterfaceBase::waitForFinished()
void _ZN20QFutureInterfaceBase15waitForFinishedEv(void *future)
{
    static const auto real = qtFunction<void (*)(void *)>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    real(future);
    acquire(finishMark(future));
}

// QFutureWatcherBase::waitForFinished()
void _ZN18QFutureWatcherBase15waitForFinishedEv(void *watcher)
{
    static const auto real = qtFunction<void (*)(void *)>("_ZN18QFutureWatcherBase15waitForFinishedEv");
    real(watcher);
    acquire(&anyTaskFinished);
}
}

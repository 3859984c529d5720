// Fatal-signal handling. The handler uses only async-signal-safe calls to
// write the report (open/write/backtrace_symbols_fd); the log line that
// follows is best effort, as the process is ending anyway.
#include "foundation/CrashDumpHandler.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr int kMaxFrames = 128;

// Prepared at install time so the handler needs no allocation.
char g_dumpFolder[4096];
struct sigaction g_previous[NSIG];
char g_altStack[64 * 1024];

void writeText(int fd, const char *text)
{
    ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

void writeNumber(int fd, unsigned long value)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 23);
    char out[24];
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = '\0';
    writeText(fd, out);
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
    }
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    // Report name: crash-<unix time>-<pid>.dmp.txt
    char path[sizeof g_dumpFolder + 64];
    std::strcpy(path, g_dumpFolder);
    char *end = path + std::strlen(path);
    std::strcpy(end, "/crash-");
    int fd = -1;
    {
        // build the rest of the name by hand: no snprintf in a signal handler
        char name[64];
        unsigned long parts[2] = {static_cast<unsigned long>(::time(nullptr)),
                                  static_cast<unsigned long>(::getpid())};
        int pos = 0;
        for (int p = 0; p < 2; ++p) {
            char digits[24];
            int n = 0;
            unsigned long v = parts[p];
            do {
                digits[n++] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v && n < 23);
            while (n)
                name[pos++] = digits[--n];
            name[pos++] = p == 0 ? '-' : '\0';
        }
        std::strcat(end, name);
        std::strcat(end, ".dmp.txt");
        fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }

    bool written = false;
    if (fd >= 0) {
        writeText(fd, "Orvant crash report\nsignal: ");
        writeText(fd, signalName(sig));
        writeText(fd, " (");
        writeNumber(fd, static_cast<unsigned long>(sig));
        writeText(fd, ")\nfault address: ");
        writeNumber(fd, info ? reinterpret_cast<unsigned long>(info->si_addr) : 0UL);
        writeText(fd, "\npid: ");
        writeNumber(fd, static_cast<unsigned long>(::getpid()));
        writeText(fd, "\nbacktrace:\n");
        void *frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
        written = true;
    }

    crashDumpCallback(path, written);

    // Let the default action end the process (and leave a core if enabled).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

CrashDumpHandler *CrashDumpHandler::instance()
{
    static CrashDumpHandler handler;
    return &handler;
}

CrashDumpHandler::~CrashDumpHandler()
{
    if (!m_installed)
        return;
    for (int sig : kFatalSignals)
        ::sigaction(sig, &g_previous[sig], nullptr);
}

void CrashDumpHandler::installCrashHandler(const QString &dumpFolder)
{
    QDir().mkpath(dumpFolder);
    purgeOldDumps(dumpFolder);
    if (m_installed)
        return;

    const QByteArray folder = QFile::encodeName(QDir(dumpFolder).absolutePath());
    if (folder.size() >= static_cast<int>(sizeof g_dumpFolder)) {
        qWarning() << "Dump path too long, crash reports disabled:" << dumpFolder;
        return;
    }
    std::memcpy(g_dumpFolder, folder.constData(), folder.size() + 1);

    // Stack overflows need a stack of their own to run the handler on.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);

    // Load the unwinder now: backtrace() may allocate on its first call.
    void *warmUp[1];
    ::backtrace(warmUp, 1);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals)
        ::sigaction(sig, &action, &g_previous[sig]);
    m_installed = true;
}

void purgeOldDumps(const QString &dumpFolder)
{
    QDir dir(dumpFolder);
    if (!dir.exists()) {
        qWarning() << "Dump path does not exist:" << dumpFolder;
        return;
    }
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
    const QDateTime now = QDateTime::currentDateTime();
    qDebug() << "QDateTime now = " << now.toString(Qt::TextDate);
    for (const QFileInfo &file : files) {
        if (file.lastModified().daysTo(now) <= 7)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            qDebug() << "Deleted old dump file:" << file.fileName();
        else
            qWarning() << "Failed to delete old dump file:" << file.fileName();
    }
}

bool crashDumpCallback(const char *, bool)
{
    qCritical("BreakpadQt crash");
    return true;
}

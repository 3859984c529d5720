// Program log set-up and the routing of Qt, FFmpeg and camera-library lines.
#include "foundation/Logger.h"

#include "foundation/SettingIni.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <ktcam.h>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/version.h>
}

#include <dlfcn.h>

#include <atomic>

namespace {
constexpr const char *kLinePattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";
constexpr const char *kEol = "\r\n";

std::unique_ptr<spdlog::formatter> makeFormatter(const std::string &pattern)
{
    return std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::local, kEol);
}

// FFmpeg's own prefix ("[component @ address] ") is put on each line through
// this flag, which av_log_format_line updates; shared by all FFmpeg threads.
int g_ffmpegPrintPrefix = 1;

// FFmpeg is opened on its first call (lazy-libraries/): its log level and
// callback are set then, once logging is set up.
std::atomic<bool> g_ffmpegLogWanted{false};

void applyFfmpegLog()
{
    av_log_set_level(AV_LOG_INFO);
    av_log_set_callback(ffmpegLogCallback);
}
} // namespace

// Run by the trampolines right after FFmpeg's first library is opened. Its
// level is then FFmpeg's default, the information level wanted here; only
// the callback is set, so that the camera library's own choice of level
// stands whichever of the two set-ups runs first.
extern "C" __attribute__((visibility("default"))) void orvant_ffmpeg_opened(void)
{
    if (g_ffmpegLogWanted.load())
        av_log_set_callback(ffmpegLogCallback);
}

Logger *Logger::instance()
{
    static Logger logger;
    return &logger;
}

Logger::Logger()
    : m_pattern(kLinePattern)
{
    try {
        auto console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
        // Linux has no debugger-output channel; a debugger sees the console.
        m_logger = std::make_shared<spdlog::logger>("orvant", console);
        m_logger->flush_on(spdlog::level::err);
        spdlog::register_logger(m_logger);
    } catch (const spdlog::spdlog_ex &e) {
        qDebug("Log initialization failed: %s", e.what());
        // Keep a usable logger without sinks so callers never get null.
        m_logger = std::make_shared<spdlog::logger>("orvant");
    }
}

int Logger::setLevel(int level)
{
    const int applied = isLevel(level) ? level : kDefaultLevel;
    spdlog::set_level(static_cast<spdlog::level::level_enum>(applied));
    return applied;
}

void Logger::setPattern(const std::string &pattern)
{
    m_pattern = pattern;
    spdlog::set_formatter(makeFormatter(pattern));
}

void Logger::addRotatingFileSink(const std::string &fileName, qint64 maxSize, int maxFiles)
{
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            fileName, static_cast<std::size_t>(maxSize), static_cast<std::size_t>(maxFiles), false);
        sink->set_level(spdlog::default_logger_raw()->level());
        sink->set_formatter(makeFormatter(m_pattern));
        m_logger->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex &e) {
        // No file log: the console still gets every line.
        m_logger->error("Cannot open log file {}: {}", fileName, e.what());
    }
}

void Logger::flushEvery(int milliseconds)
{
    // spdlog's flusher counts whole seconds
    spdlog::flush_every(std::chrono::seconds(std::max(1, milliseconds / 1000)));
}

void Logger::handleQtMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    spdlog::level::level_enum level;
    switch (type) {
    case QtDebugMsg: level = spdlog::level::debug; break;
    case QtInfoMsg: level = spdlog::level::info; break;
    case QtWarningMsg: level = spdlog::level::warn; break;
    case QtCriticalMsg: level = spdlog::level::err; break;
    case QtFatalMsg: level = spdlog::level::critical; break;
    default: return;
    }
    if (!m_logger->should_log(level))
        return;
    m_logger->log(level, "{}", text.toUtf8().toStdString());
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Logger::instance()->handleQtMessage(type, context, text);
}

int ffmpegLevelToLogLevel(int ffmpegLevel)
{
    switch (ffmpegLevel) {
    case AV_LOG_PANIC:
    case AV_LOG_FATAL: return spdlog::level::critical;
    case AV_LOG_ERROR: return spdlog::level::err;
    case AV_LOG_WARNING: return spdlog::level::warn;
    case AV_LOG_INFO: return spdlog::level::info;
    case AV_LOG_VERBOSE:
    case AV_LOG_DEBUG: return spdlog::level::debug;
    case AV_LOG_TRACE: return spdlog::level::trace;
    default: return -1;
    }
}

void ffmpegLogCallback(void *object, int level, const char *format, va_list args)
{
    if ((level & 0xff) > av_log_get_level())
        return;
    char line[1024];
    std::memset(line, 0, sizeof line);
    av_log_format_line(object, level, format, args, line, sizeof line, &g_ffmpegPrintPrefix);
    if (static_cast<unsigned>(level) > AV_LOG_TRACE)
        return;
    const int mapped = ffmpegLevelToLogLevel(level);
    if (mapped < 0)
        return;
    Logger::instance()->logger()->log(static_cast<spdlog::level::level_enum>(mapped), "{}", line);
}

void cameraSdkLogCallback(int level, const char *text)
{
    if (level < 0 || level > 5 || !text)
        return;
    Logger::instance()->logger()->log(static_cast<spdlog::level::level_enum>(level), "{}", text);
}

void setupLogging(const QString &logFilePath)
{
    Logger *log = Logger::instance();

    SettingIni *store = SettingIni::instance();
    QVariant level(0);
    store->getBaseProperty(BaseProperty::LogLevel, level);
    const int requestedLevel = level.toInt();
    const int appliedLevel = log->setLevel(requestedLevel);
    log->setPattern(kLinePattern);

    QDir().mkpath(QFileInfo(logFilePath).absolutePath());
    log->addRotatingFileSink(logFilePath.toLocal8Bit().toStdString());
    log->flushEvery(1000);
    qInstallMessageHandler(qtMessageHandler);

    // What went wrong before the log file existed is written into it now.
    if (appliedLevel != requestedLevel)
        log->logger()->warn("LogLevel {} in the settings is outside 0 to 6; using {}", requestedLevel, appliedLevel);
    for (const QString &problem : store->startUpProblems())
        log->logger()->warn("{}", problem.toStdString());

    // Set now only when FFmpeg is already there; otherwise when it is opened.
    g_ffmpegLogWanted = true;
    if (void *avutil = dlopen("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), RTLD_LAZY | RTLD_NOLOAD)) {
        dlclose(avutil);
        applyFfmpegLog();
    }

    ktcam_log_set_level(2);
    ktcam_log_set_pattern("[%n] %v");
    ktcam_log_set_callback(cameraSdkLogCallback);
}

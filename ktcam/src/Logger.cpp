// The library logger and the three ktcam_log_* interface functions.
#include "Logger.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>

namespace kt {

namespace {
// formatForCallback() cuts exactly two characters off each line, so its count must change along
// with this text.
constexpr const char *kEol = "\r\n";

// Hands each line to a host callback; base_sink's mutex keeps the callback
// from being entered twice at once by the same sink.
class CallbackSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    CallbackSink(Logger *owner, LogCallback callback) : m_owner(owner), m_callback(callback) {}

protected:
    // Runs with the sink's mutex held. The text is a local string, so the host has to copy it to
    // keep it after the callback returns.
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        const std::string text = m_owner->formatForCallback(msg);
        m_callback(static_cast<int>(msg.level), text.c_str());
    }
    void flush_() override {}

private:
    Logger *m_owner;
    LogCallback m_callback;
};

std::unique_ptr<spdlog::formatter> makeFormatter(const std::string &pattern)
{
    return std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::local, kEol);
}
} // namespace

// 2 and every number outside 0 to 6 give info.
spdlog::level::level_enum levelFromNumber(int level)
{
    switch (level) {
    case 0: return spdlog::level::trace;
    case 1: return spdlog::level::debug;
    case 3: return spdlog::level::warn;
    case 4: return spdlog::level::err;
    case 5: return spdlog::level::critical;
    case 6: return spdlog::level::off;
    default: return spdlog::level::info;
    }
}

Logger &Logger::instance()
{
    static Logger logger;
    return logger;
}

Logger::Logger()
{
    try {
        auto console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
        m_logger = std::make_shared<spdlog::logger>("ktcam", console);
        // Registration is what lets spdlog::set_level and spdlog::set_formatter reach this logger.
        spdlog::register_logger(m_logger);
        m_formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local, kEol);
    } catch (const spdlog::spdlog_ex &e) {
        std::printf("Log initialization failed: %s\n", e.what());
        // Without a logger addCallback() does nothing; the formatter is still made, so the pointer
        // is never left null.
        m_logger.reset();
        if (!m_formatter)
            m_formatter = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local, kEol);
    }
}

void Logger::setLevel(int level)
{
    spdlog::set_level(levelFromNumber(level));
}

void Logger::setPattern(const std::string &pattern)
{
    {
        // The lock ends before spdlog::set_formatter, which takes the sinks' mutexes. A logging
        // thread holds its sink's mutex and then takes this one, so keeping both here could
        // deadlock.
        std::lock_guard<std::mutex> lock(m_formatterMutex);
        m_formatter = makeFormatter(pattern);
    }
    spdlog::set_formatter(makeFormatter(pattern));
}

std::string Logger::formatForCallback(const spdlog::details::log_msg &msg)
{
    spdlog::memory_buf_t buf;
    {
        // Callback sinks each have their own mutex but share this formatter, which keeps state
        // between calls.
        std::lock_guard<std::mutex> lock(m_formatterMutex);
        m_formatter->format(msg, buf);
    }
    std::string text(buf.data(), buf.size());
    // Removes the line ending: "abc" arrives as 5 characters and leaves as 3. Anything shorter
    // than 2 becomes empty.
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    return text;
}

void Logger::addCallback(LogCallback callback)
{
    if (!m_logger)
        return;
    auto sink = std::make_shared<CallbackSink>(this, callback);
    // The sink keeps the level of this moment, and a message must pass both it and the logger's.
    sink->set_level(spdlog::get_level());
    // Adds to the earlier callbacks instead of replacing them; one registered twice is called
    // twice for each message.
    m_logger->sinks().push_back(sink);
}

} // namespace kt

extern "C" {

int ktcam_log_set_level(int level)
{
    kt::Logger::instance().setLevel(level);
    return KTCAM_OK;
}

int ktcam_log_set_pattern(const char *pattern)
{
    if (!pattern)
        return KTCAM_FAILED;
    kt::Logger::instance().setPattern(pattern);
    return KTCAM_OK;
}

int ktcam_log_set_callback(LogCallback callback)
{
    // Refused here because the sink calls its callback without a check.
    if (!callback)
        return KTCAM_FAILED;
    kt::Logger::instance().addCallback(callback);
    return KTCAM_OK;
}

} // extern "C"

// The library's one logger "ktcam" and the sinks that hand its lines to
// the host program's callbacks.
#pragma once

#include <spdlog/formatter.h>
#include <spdlog/logger.h>

#include <memory>
#include <mutex>

#include "ktcam.h"

namespace kt {

class Logger
{
public:
    static Logger &instance();

    // Null when spdlog refused to build the logger.
    std::shared_ptr<spdlog::logger> logger() const { return m_logger; }

    void setLevel(int level);
    void setPattern(const std::string &pattern);
    void addCallback(LogCallback callback);

    // Formats a message with the library pattern, without its CR LF.
    std::string formatForCallback(const spdlog::details::log_msg &msg);

private:
    Logger();

    std::mutex m_formatterMutex;
    std::unique_ptr<spdlog::formatter> m_formatter;
    std::shared_ptr<spdlog::logger> m_logger;
};

// Maps the interface's level numbers to spdlog's.
spdlog::level::level_enum levelFromNumber(int level);

} // namespace kt

// Trace line written by each interface function.
#define KT_TRACE(...) do { if (auto l = kt::Logger::instance().logger()) l->trace(__VA_ARGS__); } while (0)
#define KT_DEBUG(...) do { if (auto l = kt::Logger::instance().logger()) l->debug(__VA_ARGS__); } while (0)
#define KT_INFO(...) do { if (auto l = kt::Logger::instance().logger()) l->info(__VA_ARGS__); } while (0)
#define KT_WARN(...) do { if (auto l = kt::Logger::instance().logger()) l->warn(__VA_ARGS__); } while (0)
#define KT_ERROR(...) do { if (auto l = kt::Logger::instance().logger()) l->error(__VA_ARGS__); } while (0)

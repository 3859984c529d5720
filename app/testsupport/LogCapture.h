// Test helper that catches what the program logs: LogCapture holds the lines
// written to the program log while it lives ("level|text", every level let
// through meanwhile).
#pragma once

#include "foundation/Logger.h"

#include <QStringList>

#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>

class LogCapture
{
public:
    LogCapture()
        : m_sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64))
    {
        m_sink->set_pattern("%l|%v");
        auto logger = Logger::instance()->logger();
        m_level = logger->level();
        logger->set_level(spdlog::level::trace);
        logger->sinks().push_back(m_sink);
    }
    ~LogCapture()
    {
        auto logger = Logger::instance()->logger();
        auto &sinks = logger->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
        logger->set_level(m_level);
    }
    QStringList lines() const
    {
        QStringList result;
        for (const std::string &line : m_sink->last_formatted())
            result << QString::fromStdString(line).trimmed();
        return result;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_sink;
    spdlog::level::level_enum m_level;
};

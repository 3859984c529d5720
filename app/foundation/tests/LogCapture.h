// Test helpers that catch what the program logs: LogCapture holds the lines
// written to the program log while it lives ("level|text", every level let
// through meanwhile); MessageCatcher holds the Qt messages.
#pragma once

#include "foundation/Logger.h"

#include <QStringList>
#include <QtGlobal>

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

class MessageCatcher
{
public:
    MessageCatcher()
    {
        messageList().clear();
        m_previous = qInstallMessageHandler(&MessageCatcher::handle);
    }
    ~MessageCatcher() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return messageList(); }
    // The messages so far; the next call sees only later ones.
    QStringList take()
    {
        const QStringList out = messageList();
        messageList().clear();
        return out;
    }

private:
    static QStringList &messageList()
    {
        static QStringList messages;
        return messages;
    }
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { messageList() << message; }
    QtMessageHandler m_previous = nullptr;
};

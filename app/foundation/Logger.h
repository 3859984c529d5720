// The program log: one spdlog logger "orvant" writing to the console and,
// after setupLogging, to a rotating file in the data folder. Qt messages,
// FFmpeg lines and the camera library's lines are routed into it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <spdlog/spdlog.h>

#include <cstdarg>
#include <memory>
#include <string>

class Logger
{
public:
    static constexpr qint64 kMaxFileSize = 20000000;
    static constexpr int kMaxFiles = 5;

    static Logger *instance();

    std::shared_ptr<spdlog::logger> logger() const { return m_logger; }

    static constexpr int kDefaultLevel = 1; // debug, the store's default

    // Global level: every registered logger and those created later. Levels
    // are 0 (trace) to 6 (off); any other number, most likely a damaged
    // setting, gives the default level instead of silencing every line.
    // Returns the level that was set; setupLogging warns about the change.
    int setLevel(int level);
    static bool isLevel(int level) { return level >= 0 && level <= 6; }
    void setPattern(const std::string &pattern);
    void addRotatingFileSink(const std::string &fileName, qint64 maxSize = kMaxFileSize,
                             int maxFiles = kMaxFiles);
    void flushEvery(int milliseconds);
    void handleQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);

private:
    Logger();

    std::string m_pattern;
    std::shared_ptr<spdlog::logger> m_logger;
};

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
void ffmpegLogCallback(void *object, int level, const char *format, va_list args);
void cameraSdkLogCallback(int level, const char *text);

// Level for a line of the camera library / FFmpeg, or -1 when it is dropped.
int ffmpegLevelToLogLevel(int ffmpegLevel);

// Called once at start-up, before anything else that logs is set up.
void setupLogging(const QString &logFilePath);

// Log-in and request exchange over one camera connection.
#include "Connection.h"

#include <nlohmann/json.hpp>

#include "ReplyJson.h"
#include "SdkLog.h"
#include "l_sdk.h"

namespace netsdk {

// Stores the values and opens nothing; the connection is made by login() or by the first
// request().
Connection::Connection(std::string ip, int port, std::string user, std::string password, int timeoutMs)
    : m_ip(std::move(ip))
    , m_port(port)
    , m_user(std::move(user))
    , m_password(std::move(password))
    , m_timeoutMs(timeoutMs)
{
}

Connection::~Connection()
{
    closeFd(m_fd);
}

std::chrono::milliseconds Connection::lockWait() const
{
    // Another caller may hold the connection for one whole exchange (log-in
    // included); waiting for it is bounded too.
    return std::chrono::milliseconds(3 * m_timeoutMs);
}

std::string Connection::token()
{
    std::unique_lock<std::timed_mutex> lock(m_mutex, lockWait());
    // Empty when no log-in has succeeded yet, and also when the lock could not be had in time.
    return lock.owns_lock() ? m_token : std::string();
}

int Connection::login()
{
    std::unique_lock<std::timed_mutex> lock(m_mutex, lockWait());
    if (!lock.owns_lock())
        return L_SDK_E_NO_ANSWER;
    return loginLocked();
}

// The caller must hold m_mutex. On failure no connection is left open, so the next request starts
// with a new log-in.
int Connection::loginLocked()
{
    closeFd(m_fd);
    // Part of a message from the old connection may still be buffered and would be joined to the
    // first bytes of the new one.
    m_reader.reset();
    m_fd = connectTcp(m_ip, m_port, Clock::now() + std::chrono::milliseconds(m_timeoutMs));
    if (m_fd < 0)
        return L_SDK_E_NO_ANSWER;
    nlohmann::json req = {{"cmd", "login"}, {"login", {{"username", m_user}, {"passwd", m_password}}}};
    std::string reply;
    // By default dump throws on text that is not valid UTF-8; here such bytes in the user name or
    // password are replaced instead.
    int status = exchangeLocked(req.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), reply);
    if (status != L_SDK_OK) {
        closeFd(m_fd);
        return status;
    }
    // Text that is not JSON gives a discarded value instead of an exception.
    const auto j = nlohmann::json::parse(reply, nullptr, false);
    const nlohmann::json *login = replyObject(j, "login", "login reply");
    long long code = -1;
    if (!login || !replyInteger(*login, "code", "login reply", code)) {
        logLine("login reply of " + m_ip + " without an integer \"code\"");
        closeFd(m_fd);
        return L_SDK_E_NO_ANSWER;
    }
    if (code != 0) {
        closeFd(m_fd);
        return L_SDK_E_LOGIN;
    }
    std::string token;
    replyText(*login, "token", "login reply", token);
    // Replaced after an accepted log-in alone; a failed one leaves the earlier token in place.
    m_token = token;
    return L_SDK_OK;
}

// The caller must hold m_mutex and have an open m_fd. One deadline covers the writing and all
// reads, so skipped messages do not lengthen the wait.
int Connection::exchangeLocked(const std::string &text, std::string &reply)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    // The number is not reset by a new log-in, so it goes on rising across connections.
    Message out{MessageType::Request, ++m_seq, text};
    if (!writeMessage(m_fd, out, deadline)) {
        closeFd(m_fd);
        return L_SDK_E_NO_ANSWER;
    }
    for (;;) {
        Message in;
        // A reply cut by the deadline is read on by the next exchange and
        // dropped there by its number.
        IoResult r = m_reader.read(m_fd, in, deadline);
        if (r == IoResult::Timeout)
            return L_SDK_E_NO_ANSWER; // connection kept
        // After a bad header the start of the next message cannot be found, so the connection is
        // given up.
        if (r != IoResult::Ok) {
            logLine(r == IoResult::Closed ? "connection of " + m_ip + " closed while waiting for a reply"
                                          : "reply stream of " + m_ip + " out of step (bad type or length); closed");
            closeFd(m_fd);
            return L_SDK_E_NO_ANSWER;
        }
        if (in.type == MessageType::Reply && in.seq == out.seq) {
            reply = std::move(in.payload);
            return L_SDK_OK;
        }
    }
}

int Connection::request(const std::string &text, std::string &reply)
{
    std::unique_lock<std::timed_mutex> lock(m_mutex, lockWait());
    if (!lock.owns_lock())
        return L_SDK_E_NO_ANSWER;
    if (m_fd < 0) {
        int status = loginLocked();
        // A refused log-in is reported as no answer too; login() is the call that tells the two
        // apart.
        if (status != L_SDK_OK)
            return L_SDK_E_NO_ANSWER;
    }
    return exchangeLocked(text, reply);
}

bool Connection::send(MessageType type, const std::string &payload)
{
    std::unique_lock<std::timed_mutex> lock(m_mutex, lockWait());
    // Unlike request(), this does not log in again.
    if (!lock.owns_lock() || m_fd < 0)
        return false;
    Message out{type, ++m_seq, payload};
    if (!writeMessage(m_fd, out, Clock::now() + std::chrono::milliseconds(m_timeoutMs))) {
        // Part of the message may have been written, and anything sent after it would be misread
        // by the camera.
        closeFd(m_fd);
        return false;
    }
    return true;
}

void Connection::close()
{
    // A connection still busy past the wait is closed by its destructor,
    // once the call using it has returned.
    std::unique_lock<std::timed_mutex> lock(m_mutex, lockWait());
    if (lock.owns_lock())
        closeFd(m_fd);
}

} // namespace netsdk

// One logged-in TCP connection to a camera: log-in, then requests matched to
// their replies by sequence number (a late reply to a timed-out request is
// dropped). Used for sessions, stream attachment and firmware upload. One
// request at a time; every wait, including the wait for the lock, is bounded.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "Wire.h"

namespace netsdk {

class Connection
{
public:
    Connection(std::string ip, int port, std::string user, std::string password, int timeoutMs);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // L_SDK_OK, L_SDK_E_NO_ANSWER or L_SDK_E_LOGIN.
    int login();
    // Status 0 with the reply text, or L_SDK_E_NO_ANSWER. A lost connection
    // is logged into again on the next request.
    int request(const std::string &text, std::string &reply);
    // Writes one message without waiting for an answer (firmware chunks).
    bool send(MessageType type, const std::string &payload);
    void close();

    const std::string &ip() const { return m_ip; }
    int port() const { return m_port; }
    std::string token();
    int timeoutMs() const { return m_timeoutMs; }

private:
    std::chrono::milliseconds lockWait() const;
    int loginLocked();
    int exchangeLocked(const std::string &text, std::string &reply);

    const std::string m_ip;
    const int m_port;
    const std::string m_user;
    const std::string m_password;
    const int m_timeoutMs;
    std::timed_mutex m_mutex;
    int m_fd = -1;
    MessageReader m_reader;
    std::uint32_t m_seq = 0;
    std::string m_token;
};

} // namespace netsdk

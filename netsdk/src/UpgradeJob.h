// A firmware upload to one camera: its own logged-in connection, the file
// sent in chunks by a thread, and the status queries asked over the same
// connection.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace netsdk {

class Connection;

class UpgradeJob
{
public:
    UpgradeJob(std::shared_ptr<Connection> connection, std::string data);
    ~UpgradeJob();

    void start();
    int status(std::string &reply);

private:
    std::shared_ptr<Connection> m_connection;
    std::string m_data;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace netsdk

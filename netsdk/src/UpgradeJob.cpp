// Chunked firmware upload.
#include "UpgradeJob.h"

#include "Connection.h"
#include "SdkLog.h"

namespace netsdk {

namespace {
// 64 KiB, well below the 1 MiB that kMaxUploadChunk allows for one message.
constexpr std::size_t kChunk = 64 * 1024;
}

UpgradeJob::UpgradeJob(std::shared_ptr<Connection> connection, std::string data)
    : m_connection(std::move(connection))
    , m_data(std::move(data))
{
}

UpgradeJob::~UpgradeJob()
{
    // The flag is read between chunks, so the join waits out a send in progress; only then is the
    // connection closed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_connection->close();
}

void UpgradeJob::start()
{
    m_thread = std::thread([this] {
        try {
            // substr shortens the last chunk: 150000 bytes go out as 65536, 65536 and 18928.
            for (std::size_t at = 0; at < m_data.size() && !m_stop; at += kChunk) {
                if (!m_connection->send(MessageType::UploadChunk, m_data.substr(at, kChunk)))
                    return;
            }
        } catch (const std::exception &e) {
            logLine(std::string("firmware upload ended: ") + e.what());
        }
    });
}

int UpgradeJob::status(std::string &reply)
{
    return m_connection->request("{\"cmd\":\"status_upgrade\"}", reply);
}

} // namespace netsdk

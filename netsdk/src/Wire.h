// The TCP framing shared by the SDK layer and the simulated camera: every
// message is a 9-byte header (payload length, type, sequence number, all
// big-endian) and its payload. Lengths are checked against a per-type limit
// before anything is allocated. Socket helpers with deadlines sit here too.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace netsdk {

enum class MessageType : std::uint8_t {
    Request = 1,      // JSON text
    Reply = 2,        // JSON text (or whatever the camera sends)
    StreamPacket = 3, // codec byte, 8-byte time stamp, 4-byte frame number, data
    UploadChunk = 4,  // raw firmware bytes
};

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kMaxJsonPayload = 1u << 20;   // 1 MiB
constexpr std::uint32_t kMaxStreamPayload = 64u << 20; // 64 MiB
constexpr std::uint32_t kMaxUploadChunk = 1u << 20;

struct Message
{
    MessageType type = MessageType::Request;
    std::uint32_t seq = 0;
    std::string payload;
};

enum class IoResult { Ok, Timeout, Closed, TooLarge, BadType };

std::uint32_t maxPayload(MessageType type);

// Whole message written before the deadline, or false.
bool writeMessage(int fd, const Message &message, Clock::time_point deadline);
// One whole message, read with a fresh reader: a time-out loses the bytes
// read so far, so only a caller that drops the connection then may use it.
IoResult readMessage(int fd, Message &message, Clock::time_point deadline);

// Reads messages from one connection across deadlines: a time-out keeps the
// bytes of a message read so far, and the next call goes on where this one
// stopped, so a message slower than one deadline still arrives whole. The
// payload grows as its bytes arrive (never allocated from the announced
// length alone). After Closed, TooLarge or BadType the stream is out of step:
// the caller closes the connection (and resets the reader for a new one).
class MessageReader
{
public:
    IoResult read(int fd, Message &message, Clock::time_point deadline);
    // Forgets a partly read message (a new connection).
    void reset();
    // Whether part of a message has been read.
    bool inMessage() const { return m_headerDone > 0; }

    // Frames are cut from bytes handed in, without a socket (the same state
    // machine; used by tests and fuzzing). Returns the bytes taken; a whole
    // message is moved to `message` and `complete` set. An error stops
    // taking bytes.
    std::size_t feed(const char *data, std::size_t size, Message &message, bool &complete, IoResult &error);

private:
    // A header byte or payload bytes taken; false with `error` set when the
    // header is refused.
    bool takeHeader(IoResult &error);

    char m_header[9] = {};
    std::size_t m_headerDone = 0;
    std::uint32_t m_length = 0;
    Message m_message;
};

// IPv4 text address (dotted quad) that this layer may reach: 127.0.0.0/8.
bool isLoopbackAddress(const std::string &ip);
// Non-blocking connect with a deadline; -1 on failure.
int connectTcp(const std::string &ip, int port, Clock::time_point deadline);
void closeFd(int &fd);

// Stream packet payload helpers.
enum class Codec : std::uint8_t { Mjpeg = 0, H264 = 1 };
std::string packStreamPacket(Codec codec, std::int64_t ptsUs, std::uint32_t frameNumber, const std::uint8_t *data,
                             std::size_t size);
bool unpackStreamHeader(const std::string &payload, Codec &codec, std::int64_t &ptsUs, std::uint32_t &frameNumber);
constexpr std::size_t kStreamHeaderSize = 13;

std::int64_t steadyMicros();

} // namespace netsdk

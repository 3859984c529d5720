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
IoResult readMessage(int fd, Message &message, Clock::time_point deadline);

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

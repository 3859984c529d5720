// Framing, deadline-bounded socket I/O and small address helpers.
#include "Wire.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netsdk {

namespace {

// Milliseconds left for poll. A passed deadline gives 0, so poll still looks once without waiting;
// a negative value would make it wait forever. The cap of one minute also keeps the result within
// int.
int remainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 60000 ? 60000 : static_cast<int>(left);
}

IoResult waitFd(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        // Worked out again on each turn, so interrupted waits do not add up beyond the deadline.
        int ms = remainingMs(deadline);
        int r = ::poll(&p, 1, ms);
        // A hang-up or error also counts as Ok: the send, recv or SO_ERROR query that follows then
        // tells what happened, and bytes that came before a hang-up can still be read.
        if (r > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) ? IoResult::Ok : IoResult::Closed;
        if (r == 0)
            return IoResult::Timeout;
        if (errno != EINTR)
            return IoResult::Closed;
    }
}

// Loops because send may take only part of the data. A size of 0 succeeds without touching the
// socket, which is how an empty payload goes out. After false, part of the data may already be
// sent.
bool writeExact(int fd, const char *data, std::size_t size, Clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < size) {
        if (waitFd(fd, POLLOUT, deadline) != IoResult::Ok)
            return false;
        // MSG_DONTWAIT keeps the deadline with waitFd, also on a blocking socket; MSG_NOSIGNAL
        // turns a closed peer into an error return instead of SIGPIPE.
        ssize_t n = ::send(fd, data + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void putU32(char *p, std::uint32_t v)
{
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
}

std::uint32_t getU32(const char *p)
{
    // Read as unsigned: a plain char of 0xFF could be sign-extended and spoil the higher bytes.
    auto b = reinterpret_cast<const unsigned char *>(p);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

} // namespace

// A type outside the enum gives 0, which takeHeader reads as an unknown type; a new MessageType
// therefore needs its own case here.
std::uint32_t maxPayload(MessageType type)
{
    switch (type) {
    case MessageType::Request:
    case MessageType::Reply:
        return kMaxJsonPayload;
    case MessageType::StreamPacket:
        return kMaxStreamPayload;
    case MessageType::UploadChunk:
        return kMaxUploadChunk;
    }
    return 0;
}

bool writeMessage(int fd, const Message &message, Clock::time_point deadline)
{
    // Checked before the size is narrowed to the 32-bit length field; the largest limit, 64 MiB,
    // fits.
    if (fd < 0 || message.payload.size() > maxPayload(message.type))
        return false;
    // Example: a Request with 300 payload bytes and seq 7 starts with 00 00 01 2C, 01, 00 00 00
    // 07. Header and payload share one deadline.
    char header[9];
    putU32(header, static_cast<std::uint32_t>(message.payload.size()));
    header[4] = static_cast<char>(message.type);
    putU32(header + 5, message.seq);
    return writeExact(fd, header, sizeof header, deadline)
        && writeExact(fd, message.payload.data(), message.payload.size(), deadline);
}

IoResult readMessage(int fd, Message &message, Clock::time_point deadline)
{
    MessageReader reader;
    return reader.read(fd, message, deadline);
}

void MessageReader::reset()
{
    m_headerDone = 0;
    m_length = 0;
    // A fresh Message, since feed has moved the old one away and its payload is then in an
    // unspecified state.
    m_message = Message();
}

// Needs all nine header bytes. Type and length are both checked before m_message is touched; after
// a refusal the reader keeps the bad header until reset.
bool MessageReader::takeHeader(IoResult &error)
{
    m_length = getU32(m_header);
    const auto type = static_cast<MessageType>(static_cast<unsigned char>(m_header[4]));
    const std::uint32_t limit = maxPayload(type);
    if (limit == 0) {
        error = IoResult::BadType;
        return false;
    }
    if (m_length > limit) {
        error = IoResult::TooLarge;
        return false;
    }
    m_message.type = type;
    m_message.seq = getU32(m_header + 5);
    m_message.payload.clear();
    return true;
}

// Takes bytes up to the end of one message at most. With 20 bytes in hand and an announced length
// of 4 it uses 9 for the header and 4 for the payload and returns 13; the caller hands in the
// other 7 again.
std::size_t MessageReader::feed(const char *data, std::size_t size, Message &message, bool &complete,
                                IoResult &error)
{
    complete = false;
    error = IoResult::Ok;
    std::size_t used = 0;
    if (size == 0)
        return 0;
    if (m_headerDone < sizeof m_header) {
        const std::size_t n = std::min(size, sizeof m_header - m_headerDone);
        std::memcpy(m_header + m_headerDone, data, n);
        m_headerDone += n;
        used += n;
        if (m_headerDone < sizeof m_header)
            return used;
        if (!takeHeader(error))
            return used;
    }
    // Also reached with no bytes left after the header: for a length of 0 nothing is missing, so
    // the message completes at once.
    const std::size_t missing = m_length - m_message.payload.size();
    const std::size_t n = std::min(size - used, missing);
    m_message.payload.append(data + used, n);
    used += n;
    if (m_message.payload.size() == m_length) {
        // Moved out before reset, which would otherwise clear it.
        message = std::move(m_message);
        complete = true;
        reset();
    }
    return used;
}

IoResult MessageReader::read(int fd, Message &message, Clock::time_point deadline)
{
    if (fd < 0)
        return IoResult::Closed;
    for (;;) {
        // What is missing of the header, else of the payload, in bounded
        // steps: the payload grows only by bytes that arrived.
        std::size_t want = m_headerDone < sizeof m_header ? sizeof m_header - m_headerDone
                                                           : m_length - m_message.payload.size();
        char buffer[64 * 1024];
        // Never asks beyond the current message, so feed uses up whatever arrived and its return
        // value can be ignored. A payload of 100000 bytes is asked for as at most 65536, then the
        // rest.
        want = std::min(want, sizeof buffer);
        IoResult w = waitFd(fd, POLLIN, deadline);
        if (w != IoResult::Ok)
            return w;
        ssize_t n = ::recv(fd, buffer, want, MSG_DONTWAIT);
        if (n == 0)
            return IoResult::Closed;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return IoResult::Closed;
        }
        bool complete = false;
        IoResult error = IoResult::Ok;
        feed(buffer, static_cast<std::size_t>(n), message, complete, error);
        if (error != IoResult::Ok)
            return error;
        if (complete)
            return IoResult::Ok;
    }
}

bool isLoopbackAddress(const std::string &ip)
{
    in_addr a{};
    if (::inet_pton(AF_INET, ip.c_str(), &a) != 1)
        return false;
    return (ntohl(a.s_addr) >> 24) == 127;
}

// The returned descriptor stays non-blocking and belongs to the caller, who ends it with closeFd.
int connectTcp(const std::string &ip, int port, Clock::time_point deadline)
{
    if (!isLoopbackAddress(ip) || port <= 0 || port > 65535)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, ip.c_str(), &addr.sin_addr);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    // Turns off the gathering of small segments, as writeMessage sends the short header separately
    // from the payload.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS || waitFd(fd, POLLOUT, deadline) != IoResult::Ok) {
            ::close(fd);
            return -1;
        }
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Setting fd to -1 makes a second call do nothing.
void closeFd(int &fd)
{
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    fd = -1;
}

std::string packStreamPacket(Codec codec, std::int64_t ptsUs, std::uint32_t frameNumber, const std::uint8_t *data,
                             std::size_t size)
{
    std::string out(kStreamHeaderSize + size, '\0');
    out[0] = static_cast<char>(codec);
    // Shifted as unsigned, so a negative time stamp keeps its bit pattern and comes back unchanged
    // from unpackStreamHeader.
    auto pts = static_cast<std::uint64_t>(ptsUs);
    putU32(&out[1], static_cast<std::uint32_t>(pts >> 32));
    putU32(&out[5], static_cast<std::uint32_t>(pts));
    putU32(&out[9], frameNumber);
    if (size)
        std::memcpy(&out[kStreamHeaderSize], data, size);
    return out;
}

// The outputs are written only once length and codec byte are accepted. A payload of exactly 13
// bytes, a header without data, passes.
bool unpackStreamHeader(const std::string &payload, Codec &codec, std::int64_t &ptsUs, std::uint32_t &frameNumber)
{
    if (payload.size() < kStreamHeaderSize)
        return false;
    auto c = static_cast<unsigned char>(payload[0]);
    // Mjpeg (0) and H264 (1) are the known codecs; a further one must raise this bound.
    if (c > 1)
        return false;
    codec = static_cast<Codec>(c);
    std::uint64_t pts = (std::uint64_t(getU32(&payload[1])) << 32) | getU32(&payload[5]);
    ptsUs = static_cast<std::int64_t>(pts);
    frameNumber = getU32(&payload[9]);
    return true;
}

// Microseconds of a monotonic clock with an arbitrary start: differences mean something, the value
// alone is no time of day.
std::int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

} // namespace netsdk

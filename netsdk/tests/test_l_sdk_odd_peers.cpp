// The SDK functions against a scripted loopback peer that answers oddly:
// reply members of the wrong type, messages cut across time-outs, a stream
// packet that trickles in slower than the reader's deadline and a stream
// the peer closes. No call may throw, crash or lose step.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "NetSdkTestSupport.h"
#include "Wire.h"

using namespace netsdktest;
using nlohmann::json;

namespace {

// A TCP peer on a loopback address; every request is handed to the script,
// which writes what it likes to the connection. Each connection has its own
// thread.
class OddPeer
{
public:
    using Script = std::function<void(int fd, const netsdk::Message &request)>;

    // Binds with port 0, since the address struct starts zeroed, so the kernel picks a free port
    // and getsockname reads it back. The socket listens before the thread starts, so a client may
    // connect as soon as the constructor returns.
    OddPeer(const std::string &ip, Script script)
        : m_script(std::move(script))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, ip.c_str(), &a.sin_addr);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listen, 8);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_accept = std::thread([this] { acceptLoop(); });
    }
    // The order matters. The flag and the shutdowns wake threads blocked on a socket; joining the
    // accept thread first means the two vectors can no longer grow, so they are walked without the
    // lock. Descriptors are closed only after their threads have ended, as the kernel could
    // otherwise give the same number to another socket while a thread still uses it.
    ~OddPeer()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int fd : m_fds)
                ::shutdown(fd, SHUT_RDWR);
        }
        m_accept.join();
        for (auto &t : m_threads)
            t.join();
        for (int fd : m_fds)
            ::close(fd);
        ::close(m_listen);
    }
    int port() const { return m_port; }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            // Any accept failure ends the loop, including the one the destructor provokes by
            // shutting the listener down.
            if (fd < 0)
                return;
            // Held until the thread is stored too, because the destructor may be walking m_fds at
            // this moment.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fds.push_back(fd);
            m_threads.emplace_back([this, fd] { serve(fd); });
        }
    }
    void serve(int fd)
    {
        // Lives outside the loop so that the part of a message read before a time-out is kept for
        // the next read.
        netsdk::MessageReader reader;
        while (!m_stop) {
            netsdk::Message in;
            // The short deadline bounds how long an idle connection takes to notice m_stop.
            const auto r = reader.read(fd, in, netsdk::Clock::now() + std::chrono::milliseconds(100));
            if (r == netsdk::IoResult::Timeout)
                continue;
            if (r != netsdk::IoResult::Ok)
                return;
            // Runs on this connection's own thread, so the next request is not read until the
            // script returns. A script that sleeps thereby delays later answers on the same
            // connection.
            m_script(fd, in);
        }
    }

    Script m_script;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_accept;
    // Guards m_fds and m_threads while the accept thread runs.
    std::mutex m_mutex;
    std::vector<int> m_fds;
    std::vector<std::thread> m_threads;
};

// Echoes the request's sequence number, by which the caller matches a reply to its request. The
// result of the write is ignored, as a caller may already have hung up.
void reply(int fd, std::uint32_t seq, const std::string &text)
{
    netsdk::writeMessage(fd, {netsdk::MessageType::Reply, seq, text},
                         netsdk::Clock::now() + std::chrono::seconds(5));
}

std::string commandOf(const netsdk::Message &m)
{
    // With exceptions switched off, bad JSON gives a discarded value that is no object, so it ends
    // as an empty command like a missing or non-text "cmd".
    const auto j = json::parse(m.payload, nullptr, false);
    return j.is_object() && j.contains("cmd") && j["cmd"].is_string() ? j["cmd"].get<std::string>() : std::string();
}

// The whole message (header and payload) as it travels.
std::string wireBytes(netsdk::MessageType type, std::uint32_t seq, const std::string &payload)
{
    // Nine header bytes: payload length (4, big-endian), type (1), sequence number (4,
    // big-endian). The length leaves out the header, so a 7-byte payload with number 7 starts 00
    // 00 00 07, type, 00 00 00 07.
    std::string out(9, '\0');
    const auto n = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>(n >> (24 - 8 * i));
        out[5 + i] = static_cast<char>(seq >> (24 - 8 * i));
    }
    out[4] = static_cast<char>(type);
    return out + payload;
}

// Rounds the piece size up, so at most the given number of pieces is sent: 10 bytes in 4 pieces go
// as 3, 3, 3 and 1. The pause follows the last piece as well, which keeps the calling script busy
// that much longer. The number of pieces must be above zero.
void sendSlowly(int fd, const std::string &bytes, int pieces, int pauseMs)
{
    const std::size_t step = (bytes.size() + pieces - 1) / pieces;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        // MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of ending
        // the test program by SIGPIPE.
        const std::string piece = bytes.substr(at, step);
        ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs)); // slower than the reader's deadline
    }
}

// One grey 64x48 JPEG picture, encoded here.
std::string jpegPicture()
{
    // An encoder that does not open or yields no packet leaves the result empty, which the caller
    // has to check.
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    ctx->width = 64;
    ctx->height = 48;
    ctx->time_base = AVRational{1, 25};
    ctx->pix_fmt = AV_PIX_FMT_YUVJ420P;
    std::string out;
    if (avcodec_open2(ctx, codec, nullptr) == 0) {
        AVFrame *frame = av_frame_alloc();
        frame->format = ctx->pix_fmt;
        frame->width = 64;
        frame->height = 48;
        av_frame_get_buffer(frame, 32);
        // In 4:2:0 the two chroma planes have half the rows, 24 against 48. Whole lines including
        // their padding are filled, hence linesize and not the width.
        for (int p = 0; p < 3; ++p)
            std::memset(frame->data[p], 128, static_cast<std::size_t>(frame->linesize[p]) * (p ? 24 : 48));
        AVPacket *packet = av_packet_alloc();
        if (avcodec_send_frame(ctx, frame) == 0 && avcodec_receive_packet(ctx, packet) == 0)
            out.assign(reinterpret_cast<const char *>(packet->data), static_cast<std::size_t>(packet->size));
        av_packet_free(&packet);
        av_frame_free(&frame);
    }
    avcodec_free_context(&ctx);
    return out;
}

const char *kGoodLogin = R"({"login":{"code":0,"token":"t-1"}})";

class OddPeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 400 ms time-out is what the scripts' pauses are measured against: a reply held back
        // for 600 ms misses it. Changing it means checking those pauses too.
        json config = {{"request_timeout_ms", 400}, {"discovery_port", freeUdpPort()}};
        ASSERT_EQ(l_sdk_init(config.dump().c_str()), 0);
    }
    void TearDown() override { l_sdk_quit(); }

    // The address must be the one the tests give their OddPeer; only the port differs from peer to
    // peer.
    static std::string loginFor(int port)
    {
        return json({{"cmd", "login"}, {"ip", "127.0.0.9"}, {"port", port},
                     {"login", {{"username", "admin"}, {"passwd", "x"}}}})
            .dump();
    }
};

struct LoginCase
{
    const char *name;
    const char *reply;
    // The expected return value of l_sdk_login.
    int status;
    const char *logged; // a part of the expected log line, or "" for none
};

// Log-in replies: a member of the wrong type is absent (with a log line),
// never an exception through the C function.
TEST_F(OddPeerTest, LogInRepliesOfAnyShapeGiveAStatus)
{
    // An odd token still logs in, because the integer code 0 decides. A code that is not a usable
    // integer counts as no answer, while a proper non-zero code is a refusal with its own status.
    // The largest value listed is 2^64 - 1, which no signed 64-bit integer holds.
    const LoginCase cases[] = {
        {"token a number", R"({"login":{"code":0,"token":12345}})", L_SDK_OK, "\"token\" is number"},
        {"token an object", R"({"login":{"code":0,"token":{"a":1}}})", L_SDK_OK, "\"token\" is object"},
        {"code a text", R"({"login":{"code":"0","token":"t"}})", L_SDK_E_NO_ANSWER, "\"code\" is string"},
        {"code a float", R"({"login":{"code":1e300}})", L_SDK_E_NO_ANSWER, "\"code\" is number"},
        {"code beyond 64 bits", R"({"login":{"code":18446744073709551615}})", L_SDK_E_NO_ANSWER, "\"code\""},
        {"code null", R"({"login":{"code":null}})", L_SDK_E_NO_ANSWER, "\"code\" is null"},
        {"login a list", R"({"login":[0]})", L_SDK_E_NO_ANSWER, "\"login\" is array"},
        {"reply a list", R"([1,2])", L_SDK_E_NO_ANSWER, "without an integer"},
        {"not JSON", "{\"login\":", L_SDK_E_NO_ANSWER, "without an integer"},
        {"refused", R"({"login":{"code":3}})", L_SDK_E_LOGIN, ""},
    };
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new peer for each case; it is destroyed at the end of the pass, so its threads are
        // gone before the captured case reference changes.
        OddPeer peer("127.0.0.9", [&](int fd, const netsdk::Message &m) { reply(fd, m.seq, c.reply); });
        // Captures only what the log-in writes: the peer already stands, and the log-out below
        // comes after the capture has ended.
        testing::internal::CaptureStderr();
        int session = -1;
        EXPECT_EQ(l_sdk_login(&session, loginFor(peer.port()).c_str()), c.status);
        const std::string log = testing::internal::GetCapturedStderr();
        // An empty expectation is strict: the log must then have no text at all, so an ordinary
        // refusal may not complain about the reply's shape.
        if (*c.logged)
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
        if (c.status == L_SDK_OK)
            EXPECT_EQ(l_sdk_logout(session), 0);
    }
}

// Attach and upgrade replies with a text or float "code" are refusals, not a
// crash: the decoder stays unbound and no upload starts.
TEST_F(OddPeerTest, AttachAndUpgradeRepliesWithOddCodesAreRefusals)
{
    // The %s takes the name of the command being answered, so each reply fits both attach and
    // upgrade. None holds an integer code of 0: there is a text, a float, a bare text member, a
    // list, no code and a plain number. The last pattern has no %s, and snprintf ignores the spare
    // argument.
    const char *replies[] = {R"({"%s":{"code":"0"}})", R"({"%s":{"code":0.0}})", R"({"%s":"0"})",
                             R"({"%s":{"code":[0]}})", R"({"%s":{}})", R"(7)"};
    // A writable array, because mkstemp replaces the X characters in place.
    char firmware[] = "/tmp/orvant-odd-peer-XXXXXX";
    const int ffd = ::mkstemp(firmware);
    ASSERT_GE(ffd, 0);
    ASSERT_EQ(::write(ffd, "firmware", 8), 8);
    ::close(ffd);
    for (const char *pattern : replies) {
        SCOPED_TRACE(pattern);
        OddPeer peer("127.0.0.9", [&](int fd, const netsdk::Message &m) {
            const std::string cmd = commandOf(m);
            // The log-in has to succeed, or the odd replies to the later commands would never be
            // reached.
            if (cmd == "login") {
                reply(fd, m.seq, kGoodLogin);
            } else {
                char text[128];
                std::snprintf(text, sizeof text, pattern, cmd.c_str());
                reply(fd, m.seq, text);
            }
        });
        int session = 0;
        ASSERT_EQ(l_sdk_login(&session, loginFor(peer.port()).c_str()), 0);
        ASSERT_EQ(l_sdk_dec_open(3, R"({"md_fmt":"MJPEG"})"), 0);
        EXPECT_EQ(l_sdk_dec_bind(3, session, 0, 0, 0), L_SDK_E_LOGIN);
        EXPECT_EQ(l_sdk_dec_close(3), 0);

        const json upgrade = {{"cmd", "upgrade"}, {"ip", "127.0.0.9"}, {"port", peer.port()},
                              {"path", firmware}, {"upgrade", {{"username", "admin"}, {"passwd", "x"}}}};
        char *text = nullptr;
        // The request itself returns 0 even though the peer's answer is odd, so the refusal has to
        // be proved by the status query that follows.
        EXPECT_EQ(l_sdk_request(0, upgrade.dump().c_str(), &text), 0);
        l_sdk_free(text);
        const json status = {{"cmd", "status_upgrade"}, {"ip", "127.0.0.9"}, {"port", peer.port()}};
        text = nullptr;
        EXPECT_EQ(l_sdk_request(0, status.dump().c_str(), &text), L_SDK_E_NO_SUCH) << "no upload was started";
        EXPECT_EQ(l_sdk_logout(session), 0);
    }
    ::unlink(firmware);
}

// A reply cut by the request's deadline is read on by the next request and
// dropped by its number; the next reply is taken whole.
TEST_F(OddPeerTest, AReplyCutByTheDeadlineDoesNotPutTheSessionOutOfStep)
{
    // Atomic because the peer's thread counts while the test thread reads.
    std::atomic<int> requests{0};
    OddPeer peer("127.0.0.9", [&](int fd, const netsdk::Message &m) {
        if (commandOf(m) == "login")
            return reply(fd, m.seq, kGoodLogin);
        if (++requests == 1) {
            // 2 pieces, the second after the caller has given up.
            const std::string late = R"({"system":{"code":0,"late":")" + std::string(3000, 'x') + "\"}}";
            // The message is 9 + 3031 = 3040 bytes, so 1520 go out at once and 1520 after 600 ms.
            // The caller's 400 ms run out between the two, with header and half the payload
            // already read.
            sendSlowly(fd, wireBytes(netsdk::MessageType::Reply, m.seq, late), 2, 600);
        } else {
            reply(fd, m.seq, R"({"system":{"code":0,"n":2}})");
        }
    });
    int session = 0;
    ASSERT_EQ(l_sdk_login(&session, loginFor(peer.port()).c_str()), 0);
    char *text = nullptr;
    EXPECT_EQ(l_sdk_request(session, R"({"cmd":"system"})", &text), L_SDK_E_NO_ANSWER);
    ASSERT_TRUE(waitFor([&] { return requests == 1; }));
    // About 400 + 700 = 1100 ms after the first request, well past the second half at 600 ms. The
    // script sleeps until 1200 ms, then reads the second request, which leaves time to answer
    // within its own 400 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // the late half has arrived
    text = nullptr;
    ASSERT_EQ(l_sdk_request(session, R"({"cmd":"system"})", &text), 0);
    ASSERT_NE(text, nullptr);
    // Only the second reply has "n", so handing out the late one here would fail.
    EXPECT_EQ(json::parse(text)["system"]["n"], 2);
    l_sdk_free(text);
    EXPECT_EQ(requests, 2) << "answered on the same connection, without a new log-in";
}

// A stream packet that trickles in over several of the reader's 100 ms
// deadlines is decoded whole; when the peer closes the stream, the decoder
// says so and logs it.
TEST_F(OddPeerTest, ASlowStreamPacketArrivesWholeAndAClosedStreamIsReported)
{
    // Declared before the peer, like closeStream, because the script uses both by reference:
    // locals are destroyed in reverse order, so the peer's threads end first.
    const std::string picture = jpegPicture();
    ASSERT_FALSE(picture.empty());
    std::atomic<bool> closeStream{false};
    OddPeer peer("127.0.0.9", [&](int fd, const netsdk::Message &m) {
        const std::string cmd = commandOf(m);
        if (cmd == "login")
            return reply(fd, m.seq, kGoodLogin);
        if (cmd != "attach_stream")
            return;
        reply(fd, m.seq, R"({"attach_stream":{"code":0}})");
        const auto bytes = reinterpret_cast<const std::uint8_t *>(picture.data());
        for (std::uint32_t n = 1; n <= 2; ++n) {
            const std::string packet = netsdk::packStreamPacket(netsdk::Codec::Mjpeg, 1000 * n, n, bytes,
                                                                picture.size());
            // Pieces leave at 0, 150, 300 and 450 ms, so every gap is longer than one 100 ms
            // deadline and the reader has to resume the same packet several times.
            sendSlowly(fd, wireBytes(netsdk::MessageType::StreamPacket, n, packet), 4, 150);
        }
        // Without this wait the stream could end before the test has fetched both pictures.
        while (!closeStream)
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the peer holds the stream open
        ::shutdown(fd, SHUT_RDWR);
    });
    int session = 0;
    ASSERT_EQ(l_sdk_login(&session, loginFor(peer.port()).c_str()), 0);
    ASSERT_EQ(l_sdk_dec_open(4, R"({"md_fmt":"MJPEG"})"), 0);
    ASSERT_EQ(l_sdk_dec_bind(4, session, 0, 0, 0), 0);
    int pictures = 0;
    // Polled until the second picture is out. A non-zero status only means try again, except for
    // the lost-stream status, which fails the test at once.
    ASSERT_TRUE(waitFor([&] {
        l_sdk_md_data *p = nullptr;
        const int status = l_sdk_dec_get_md_data(4, &p);
        EXPECT_NE(status, L_SDK_E_NO_ANSWER) << "the stream may not be lost";
        if (status != 0)
            return false;
        // The unary plus passes a promoted copy of the value, so the macro binds no reference to
        // the struct member itself.
        EXPECT_EQ(+p->w, 64);
        EXPECT_EQ(+p->h, 48);
        l_sdk_dec_free_md_data(p);
        return ++pictures == 2;
    }));
    // Started before the close is allowed, so the line logged on closing cannot slip out ahead of
    // the capture.
    testing::internal::CaptureStderr();
    closeStream = true;
    ASSERT_TRUE(waitFor([&] {
        l_sdk_md_data *p = nullptr;
        return l_sdk_dec_get_md_data(4, &p) == L_SDK_E_NO_ANSWER;
    }));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("stream connection closed by the camera"), std::string::npos) << log;
    EXPECT_EQ(l_sdk_dec_unbind(4), 0);
    l_sdk_md_data *p = nullptr;
    // After unbinding, the lost-stream status must give way to the plain "no data" one.
    EXPECT_EQ(l_sdk_dec_get_md_data(4, &p), L_SDK_E_NO_DATA) << "unbound: nothing lost any more";
    EXPECT_EQ(l_sdk_dec_close(4), 0);
}

// The frame cutter takes messages from any split of the bytes.
TEST(MessageReaderTest, CutsMessagesFromAnySplitAndRefusesBadHeaders)
{
    const std::string a = wireBytes(netsdk::MessageType::Reply, 7, "{\"a\":1}");
    const std::string b = wireBytes(netsdk::MessageType::StreamPacket, 8, std::string(300, 'p'));
    // Complete with its header alone, so the reader must not wait for a payload byte.
    const std::string empty = wireBytes(netsdk::MessageType::Request, 9, "");
    const std::string all = a + empty + b;
    // The steps cut inside the header, exactly at its end (9), one byte past it (10), and not at
    // all: 16 + 9 + 309 = 334 bytes in one piece.
    for (std::size_t step : {std::size_t(1), std::size_t(2), std::size_t(9), std::size_t(10), all.size()}) {
        SCOPED_TRACE(step);
        netsdk::MessageReader reader;
        std::vector<netsdk::Message> got;
        for (std::size_t at = 0; at < all.size(); at += step) {
            std::size_t used = 0;
            const std::size_t n = std::min(step, all.size() - at);
            // One call hands out at most one message and returns the bytes it took, so the rest of
            // the piece is fed again. With all 334 bytes in one piece this takes several calls.
            while (used < n) {
                netsdk::Message m;
                bool complete = false;
                netsdk::IoResult error;
                used += reader.feed(all.data() + at + used, n - used, m, complete, error);
                ASSERT_EQ(error, netsdk::IoResult::Ok);
                if (complete)
                    got.push_back(m);
            }
        }
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].seq, 7u);
        EXPECT_EQ(got[0].payload, "{\"a\":1}");
        EXPECT_EQ(got[1].payload, "");
        EXPECT_EQ(got[2].type, netsdk::MessageType::StreamPacket);
        EXPECT_EQ(got[2].payload, std::string(300, 'p'));
        // No byte may be left over as the start of a further message.
        EXPECT_FALSE(reader.inMessage());
    }
    struct Bad
    {
        std::string header;
        netsdk::IoResult error;
    };
    // The explicit size 9 is needed because the literals contain zero bytes, at which the string
    // would otherwise end. Types 9 and 0 are refused with a valid length of 1; lengths 0x00100001
    // (1 MiB plus one) and 0xffffffff are refused by size, from the header alone.
    const Bad bad[] = {
        {std::string("\x00\x00\x00\x01\x09\x00\x00\x00\x01", 9), netsdk::IoResult::BadType},
        {std::string("\x00\x00\x00\x01\x00\x00\x00\x00\x01", 9), netsdk::IoResult::BadType},
        {std::string("\x00\x10\x00\x01\x02\x00\x00\x00\x01", 9), netsdk::IoResult::TooLarge},
        {std::string("\xff\xff\xff\xff\x03\x00\x00\x00\x01", 9), netsdk::IoResult::TooLarge},
    };
    for (const Bad &c : bad) {
        netsdk::MessageReader reader;
        netsdk::Message m;
        // Starts at the opposite of the expected value, as does error below, so the checks pass
        // only if feed sets both.
        bool complete = true;
        netsdk::IoResult error = netsdk::IoResult::Ok;
        reader.feed(c.header.data(), c.header.size(), m, complete, error);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(complete);
    }
}

} // namespace

// The sixteen SDK functions against simulated cameras on real sockets:
// discovery, log-in, request statuses and faults, decoders and the picture
// layout, several calling threads, and firmware upload.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "NetSdkTestSupport.h"

using namespace netsdktest;
using nlohmann::json;

namespace {

// Gives each test its own SDK start, discovery port and cameras. Cameras are added by the test
// itself, after the SDK is running, so discovery and log-in must cope with that order.
class LSdkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_discoveryPort = freeUdpPort();
        json config = {{"request_timeout_ms", 1000}, {"discovery_port", m_discoveryPort},
                       {"discovery_hosts", 12}, {"discovery_interval_ms", 50}};
        ASSERT_EQ(l_sdk_init(config.dump().c_str()), 0);
    }
    void TearDown() override
    {
        // The SDK ends first, while the cameras it may still be connected to exist.
        l_sdk_quit();
        m_cameras.clear();
    }

    // The edit runs on the configuration before the camera is built from it. The returned
    // reference stays valid when more cameras are added, because the vector moves its unique_ptrs
    // and not the cameras.
    netsim::SimNetCamera &addCamera(const std::string &ip, const std::function<void(netsim::SimCameraConfig &)> &edit = {})
    {
        auto c = cameraConfig(ip);
        if (edit)
            edit(c);
        auto cam = std::make_unique<netsim::SimNetCamera>(c, m_discoveryPort);
        std::string error;
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and so cannot stand
        // in a function that returns one. The same holds for login below.
        EXPECT_TRUE(cam->start(&error)) << error;
        m_cameras.push_back(std::move(cam));
        return *m_cameras.back();
    }

    int login(netsim::SimNetCamera &cam)
    {
        int session = 0;
        EXPECT_EQ(l_sdk_login(&session, loginText(cam, kTestPassword).c_str()), 0);
        return session;
    }

    // Status and parsed reply of one request.
    int request(int session, const json &req, json &reply)
    {
        char *text = nullptr;
        int status = l_sdk_request(session, req.dump().c_str(), &text);
        // Parsed without exceptions: a text that is not JSON gives a discarded value, and no text
        // at all gives null. The parse must come before the free, as reply is built from the SDK's
        // buffer.
        reply = text ? json::parse(text, nullptr, false) : json();
        l_sdk_free(text);
        return status;
    }

    int m_discoveryPort = 0;
    std::vector<std::unique_ptr<netsim::SimNetCamera>> m_cameras;
};

TEST_F(LSdkTest, DiscoveryListsTheAnsweringCamerasInOrderFound)
{
    auto &a = addCamera("127.0.0.2");
    // Model and version differ from the first camera's, so the checks below can tell whether each
    // entry carries its own camera's data.
    addCamera("127.0.0.5", [](auto &c) {
        c.model = "C674W_IPC";
        c.swVer = "1.6.3";
    });
    char *devs = nullptr;
    EXPECT_EQ(l_sdk_discover_get_devs(&devs), L_SDK_E_NOT_INIT); // not open yet
    ASSERT_EQ(l_sdk_discover_open(""), 0);
    ASSERT_EQ(l_sdk_discover_run(true), 0);
    json list;
    // Answers arrive in the background, so the list is polled. A missing or unreadable text is not
    // an array and simply leads to another try.
    ASSERT_TRUE(waitFor([&] {
        char *t = nullptr;
        l_sdk_discover_get_devs(&t);
        list = json::parse(t ? t : "null", nullptr, false);
        l_sdk_free(t);
        return list.is_array() && list.size() == 2;
    }));
    std::set<std::string> ips;
    for (const json &d : list) {
        ips.insert(d["ip"].get<std::string>());
        EXPECT_TRUE(d["discover"]["port"].is_number_integer());
        EXPECT_TRUE(d["discover"]["hw_ver"].is_string());
        if (d["ip"] == "127.0.0.2") {
            EXPECT_EQ(d["discover"]["model"], "B548_IPC");
            EXPECT_EQ(d["discover"]["port"], a.port());
        } else {
            EXPECT_EQ(d["discover"]["sw_ver"], "1.6.3");
        }
    }
    // Compared as a set: either camera may answer first.
    EXPECT_EQ(ips, (std::set<std::string>{"127.0.0.2", "127.0.0.5"}));

    // A camera that goes away drops out of the list.
    m_cameras.back()->stop();
    ASSERT_TRUE(waitFor([&] {
        char *t = nullptr;
        l_sdk_discover_get_devs(&t);
        list = json::parse(t ? t : "null", nullptr, false);
        l_sdk_free(t);
        return list.is_array() && list.size() == 1;
    }));
    EXPECT_EQ(l_sdk_discover_run(false), 0);
    EXPECT_EQ(l_sdk_discover_close(), 0);
    // Closing discovery brings back the state before it was opened, with the same status as the
    // first call of this test.
    EXPECT_EQ(l_sdk_discover_run(true), L_SDK_E_NOT_INIT);
}

TEST_F(LSdkTest, LogInChecksThePasswordAndSessionsAnswerRequests)
{
    auto &cam = addCamera("127.0.0.2");
    // A value that no log-in gives out, so the check after the refused password shows that a
    // failed log-in leaves the variable alone.
    int session = -1;
    EXPECT_EQ(l_sdk_login(&session, loginText(cam, "wrong").c_str()), L_SDK_E_LOGIN);
    EXPECT_EQ(session, -1);
    EXPECT_EQ(l_sdk_login(&session, "not json"), L_SDK_E_ARG);
    EXPECT_EQ(l_sdk_login(nullptr, loginText(cam, kTestPassword).c_str()), L_SDK_E_ARG);
    json outside = json::parse(loginText(cam, kTestPassword));
    outside["ip"] = "10.1.2.3";
    EXPECT_EQ(l_sdk_login(&session, outside.dump().c_str()), L_SDK_E_ARG);
    json closedPort = json::parse(loginText(cam, kTestPassword));
    // An address the SDK accepts but where this test has no camera, so the failure is a missing
    // answer instead of a bad argument.
    closedPort["ip"] = "127.0.0.9";
    EXPECT_EQ(l_sdk_login(&session, closedPort.dump().c_str()), L_SDK_E_NO_ANSWER);

    const int s1 = login(cam);
    // A second log-in to the same camera must give a session of its own, not the first one again.
    const int s2 = login(cam);
    EXPECT_GT(s1, 0);
    EXPECT_NE(s1, s2);
    json reply;
    ASSERT_EQ(request(s1, {{"cmd", "system"}}, reply), 0);
    EXPECT_EQ(reply["system"]["code"], 0);
    EXPECT_EQ(reply["system"]["model"], "B548_IPC");
    ASSERT_EQ(request(s1, {{"cmd", "set_img_drc"}, {"set_img_drc", {{"chnn", 0}, {"drc", 3}}}}, reply), 0);
    // Looks into the camera itself: a reply with code 0 alone would not show that the setting
    // arrived.
    EXPECT_EQ(cam.state("drc")["drc"], 3);
    // Status 0 means that a reply came back. The camera's own refusal is in the code member of
    // that reply, so callers have to check both.
    ASSERT_EQ(request(s2, {{"cmd", "no_such_command"}}, reply), 0);
    EXPECT_EQ(reply["no_such_command"]["code"], -1);
    // The request log holds what was received (log-ins not included).
    auto cmds = cam.requestedCommands();
    // Both sessions write to one log, in the order of the calls; s2 sent the last entry.
    EXPECT_EQ(cmds, (std::vector<std::string>{"system", "set_img_drc", "no_such_command"}));

    EXPECT_EQ(l_sdk_logout(s1), 0);
    EXPECT_EQ(l_sdk_logout(s1), L_SDK_E_NO_SUCH);
    EXPECT_EQ(request(s1, {{"cmd", "system"}}, reply), L_SDK_E_NO_SUCH);
    char *text = nullptr;
    EXPECT_EQ(l_sdk_request(s2, "{\"cmd\":\"system\"}", nullptr), L_SDK_E_ARG);
    // Session 0 is refused for an ordinary command. The upgrade tests use it for commands that
    // name their camera themselves.
    EXPECT_EQ(l_sdk_request(0, "{\"cmd\":\"system\"}", &text), L_SDK_E_ARG);
    EXPECT_EQ(text, nullptr);
    l_sdk_free(nullptr);
}

TEST_F(LSdkTest, InjectedFaultsGiveTheirStatusAndTheSessionRecovers)
{
    auto &cam = addCamera("127.0.0.2");
    const int s = login(cam);
    json reply;
    const json sys = {{"cmd", "system"}};

    // The fault hits a single request: the one after it must be answered again over the same
    // session.
    cam.setFault("system", {netsim::FaultKind::Drop, 0, 1});
    EXPECT_EQ(request(s, sys, reply), L_SDK_E_NO_ANSWER);
    EXPECT_EQ(request(s, sys, reply), 0) << "the next request is answered";

    // 1500 lies beyond the fixture's request limit of 1000, so the caller gives up before the
    // reply is sent.
    cam.setFault("system", {netsim::FaultKind::Delay, 1500, 1});
    EXPECT_EQ(request(s, sys, reply), L_SDK_E_NO_ANSWER);
    // The late reply of the delayed request is never taken for a later one
    // (the busy camera may make the first of them time out as well).
    ASSERT_TRUE(waitFor([&] { return request(s, {{"cmd", "img_drc"}, {"img_drc", {{"chnn", 0}}}}, reply) == 0; }));
    // A reply carries its command as a key. Asking for something other than "system" makes a late
    // reply visible, which a repeated "system" request would hide.
    EXPECT_TRUE(reply.contains("img_drc"));
    EXPECT_FALSE(reply.contains("system"));

    cam.setFault("system", {netsim::FaultKind::MalformedJson, 0, 1});
    char *text = nullptr;
    // Called directly, since the helper would parse and free the text. The SDK passes on what the
    // camera sent without judging it, so the status is 0 and the caller has to cope with text that
    // is not JSON.
    EXPECT_EQ(l_sdk_request(s, sys.dump().c_str(), &text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(json::parse(text, nullptr, false).is_discarded());
    l_sdk_free(text);

    cam.setFault("system", {netsim::FaultKind::WrongCode, 0, 1});
    ASSERT_EQ(request(s, sys, reply), 0);
    EXPECT_EQ(reply["system"]["code"], 7);

    cam.setFault("system", {netsim::FaultKind::Disconnect, 0, 1});
    EXPECT_EQ(request(s, sys, reply), L_SDK_E_NO_ANSWER);
    // The session number outlives its connection: the caller does not log in again after the
    // camera has hung up.
    ASSERT_EQ(request(s, sys, reply), 0) << "logged in again on a new connection";
    EXPECT_EQ(reply["system"]["code"], 0);

    cam.stop();
    EXPECT_EQ(request(s, sys, reply), L_SDK_E_NO_ANSWER);
}

// One stream format to test. Width and height must be even, since the chroma checks halve them.
struct StreamCase
{
    // The format's name in the set_stream command to the camera.
    const char *fmt;
    // The name of the same format in the decoder's settings, which spell it in capitals.
    const char *mdFmt;
    int width;
    int height;
    bool chroma422 = false; // an MJPEG camera that sends 4:2:2 pictures
};

class LSdkStreamTest : public LSdkTest, public ::testing::WithParamInterface<StreamCase>
{
};

TEST_P(LSdkStreamTest, DecodedPicturesAreYuv420PlanesWithCountersAndTimeStamps)
{
    const StreamCase sc = GetParam();
    auto &cam = addCamera("127.0.0.3", [&](netsim::SimCameraConfig &c) { c.mjpegChroma422 = sc.chroma422; });
    const int s = login(cam);
    // Decoder numbers are picked by the caller, unlike session numbers, which the log-in hands
    // out. That is why opening the same number twice has to be an error.
    const int dec = 501;
    json decoder = {{"md_fmt", sc.mdFmt}, {"pix_fmt", "YUV420P_SEPARATE"}};
    ASSERT_EQ(l_sdk_dec_open(dec, decoder.dump().c_str()), 0);
    EXPECT_EQ(l_sdk_dec_open(dec, decoder.dump().c_str()), L_SDK_E_STATE);
    EXPECT_EQ(l_sdk_dec_bind(dec, 999, 0, 0, 0), L_SDK_E_NO_SUCH);
    ASSERT_EQ(l_sdk_dec_bind(dec, s, 0, 0, 0), 0);
    json reply;
    const std::string wh = std::to_string(sc.width) + "*" + std::to_string(sc.height);
    ASSERT_EQ(request(s, {{"cmd", "set_stream"},
                          {"set_stream", {{"chnn", 0}, {"idx", 0}, {"fmt", sc.fmt}, {"wh", wh}, {"frame_rate", 30},
                                          {"bitrate", 8000}, {"i_interval", 30}, {"rc_mode", "cbr"},
                                          {"quality", "high"}}}},
                      reply),
              0);
    ASSERT_EQ(reply["set_stream"]["code"], 0);
    l_sdk_md_data *pic = nullptr;
    // The decoder is bound but the camera has not been told to send, so the call must report that
    // there is no picture yet.
    EXPECT_EQ(l_sdk_dec_get_md_data(dec, &pic), L_SDK_E_NO_DATA) << "nothing before the stream is opened";
    ASSERT_EQ(request(s, {{"cmd", "open_stream"}, {"open_stream", {{"chnn", 0}, {"idx", 0}}}}, reply), 0);

    std::vector<std::uint32_t> counters;
    std::int64_t lastPts = 0;
    // Takes at most one picture per turn, and each must pass the checks. The wait ends with the
    // fifth.
    ASSERT_TRUE(waitFor([&] {
        l_sdk_md_data *p = nullptr;
        if (l_sdk_dec_get_md_data(dec, &p) != 0)
            return false;
        // The record is packed: its members are read by value (unary +),
        // never bound to a reference.
        EXPECT_EQ(+p->fmt, L_SDK_PIX_YUV420P_SEPARATE);
        EXPECT_EQ(+p->w, sc.width);
        EXPECT_EQ(+p->h, sc.height);
        EXPECT_NE(+p->handle, 0u);
        // A row may be longer than the picture is wide, so pixels are addressed through the stride
        // and never through the width.
        EXPECT_GE(+p->stride0, sc.width);
        EXPECT_GE(+p->stride1, sc.width / 2);
        EXPECT_GE(+p->stride2, sc.width / 2);
        // Starting from 0, this asks for a positive first time stamp and a rising one from then
        // on.
        EXPECT_GT(+p->pts, lastPts);
        lastPts = p->pts;
        // The chroma planes are 4:2:0 to their last row: the camera's blue
        // difference rises from left to right, its red one from top to bottom.
        const int cw = sc.width / 2, ch = sc.height / 2;
        // For 640x480 the chroma planes are 320x240: the middle row, 120, is compared at columns
        // 319 and 0.
        EXPECT_GT(p->data1[(ch / 2) * p->stride1 + cw - 1] - p->data1[(ch / 2) * p->stride1], 100);
        // Compares the last row with the first. If the rows of a 4:2:2 picture were copied without
        // halving their number, the plane would hold only the upper part of the gradient.
        EXPECT_GT(p->data2[(ch - 1) * p->stride2 + cw - 1] - p->data2[cw / 2], 100);
        counters.push_back(netsim::SimNetCamera::readFrameCounter(p->data0, p->stride0));
        EXPECT_EQ(l_sdk_dec_free_md_data(p), 0);
        return counters.size() >= 5;
    }));
    // Strictly rising but not necessarily by one: pictures may be skipped when the reader is slow,
    // yet none may come twice or out of order.
    for (std::size_t i = 1; i < counters.size(); ++i)
        EXPECT_GT(counters[i], counters[i - 1]) << "frames in order";

    // The record layout is the packed one the program reads.
    static_assert(offsetof(l_sdk_md_data, pts) == 4 && offsetof(l_sdk_md_data, w) == 12
                      && offsetof(l_sdk_md_data, data0) == 20 && offsetof(l_sdk_md_data, stride0) == 28
                      && offsetof(l_sdk_md_data, data1) == 32 && offsetof(l_sdk_md_data, data2) == 44
                      && offsetof(l_sdk_md_data, stride2) == 52 && offsetof(l_sdk_md_data, handle) == 56,
                  "picture layout");

    // A picture taken before unbind and close stays valid until freed; a
    // second free is refused.
    ASSERT_TRUE(waitFor([&] { return l_sdk_dec_get_md_data(dec, &pic) == 0; }));
    EXPECT_EQ(l_sdk_dec_unbind(dec), 0);
    EXPECT_EQ(l_sdk_dec_close(dec), 0);
    // The picture is read after its decoder is gone, so it must own its planes or share in their
    // ownership.
    EXPECT_EQ(+pic->w, sc.width);
    EXPECT_EQ(l_sdk_dec_free_md_data(pic), 0);
    EXPECT_EQ(l_sdk_dec_free_md_data(pic), L_SDK_E_NO_SUCH);
    // Once closed, the number is unknown again, for a second close as well as for fetching
    // pictures.
    EXPECT_EQ(l_sdk_dec_close(dec), L_SDK_E_NO_SUCH);
    EXPECT_EQ(l_sdk_dec_get_md_data(dec, &pic), L_SDK_E_NO_SUCH);
}

// The second entry differs from the first only in its 4:2:2 source; the decoder still has to
// deliver 4:2:0 planes.
INSTANTIATE_TEST_SUITE_P(Formats, LSdkStreamTest,
                         ::testing::Values(StreamCase{"mjpeg", "MJPEG", 640, 480},
                                           StreamCase{"mjpeg", "MJPEG", 640, 480, true},
                                           StreamCase{"h264", "H264", 1280, 720}));

// A camera declared with a pattern period sends its first pictures again
// and again: each picture decodes exactly as the first time it came (an
// H.264 period that leaned on the previous one's pictures would not).
TEST_F(LSdkTest, RepeatedPeriodDecodesAsTheFirstOne)
{
    constexpr int kPeriod = 4;
    for (const char *fmt : {"h264", "mjpeg"}) {
        SCOPED_TRACE(fmt);
        auto &cam = addCamera(std::string("127.0.0.") + (fmt[0] == 'h' ? "6" : "7"),
                              [](netsim::SimCameraConfig &c) { c.patternPeriod = kPeriod; });
        const int s = login(cam);
        const int dec = fmt[0] == 'h' ? 601 : 602;
        // Opened without "md_fmt": the decoder has to work for both formats without being told
        // which one comes.
        ASSERT_EQ(l_sdk_dec_open(dec, R"({"pix_fmt":"YUV420P_SEPARATE"})"), 0);
        ASSERT_EQ(l_sdk_dec_bind(dec, s, 0, 0, 0), 0);
        json reply;
        ASSERT_EQ(request(s, {{"cmd", "set_stream"},
                              {"set_stream", {{"chnn", 0}, {"idx", 0}, {"fmt", fmt}, {"wh", "640*480"},
                                              {"frame_rate", 60}, {"bitrate", 2000}, {"i_interval", 30}}}},
                          reply),
                  0);
        ASSERT_EQ(request(s, {{"cmd", "open_stream"}, {"open_stream", {{"chnn", 0}, {"idx", 0}}}}, reply), 0);

        std::map<std::uint32_t, std::vector<std::uint8_t>> first; // luma of each counter's first picture
        std::vector<std::uint32_t> counters;
        std::vector<std::int64_t> stamps;
        int differing = 0;
        ASSERT_TRUE(waitFor([&] {
            l_sdk_md_data *p = nullptr;
            // Empties the queue on each turn, so that few pictures are dropped while the test
            // sleeps between polls.
            while (l_sdk_dec_get_md_data(dec, &p) == 0) {
                const std::uint32_t n = netsim::SimNetCamera::readFrameCounter(p->data0, p->stride0);
                std::vector<std::uint8_t> luma;
                // Copied row by row to leave out the bytes between width and stride, which are not
                // part of the picture and could differ between equal ones.
                for (int y = 0; y < p->h; ++y)
                    luma.insert(luma.end(), p->data0 + y * p->stride0, p->data0 + y * p->stride0 + p->w);
                // The first picture with a counter becomes the reference; later ones with that
                // counter are compared with it byte by byte. The comparison yields 0 or 1, so
                // differing counts the pictures that deviate.
                auto known = first.find(n);
                if (known == first.end())
                    first.emplace(n, std::move(luma));
                else
                    differing += known->second != luma;
                counters.push_back(n);
                stamps.push_back(+p->pts); // a copy: the packed field is not aligned for a reference
                l_sdk_dec_free_md_data(p);
            }
            // Sixteen pictures for a period of four, so the counters must repeat and the
            // comparison above really takes place.
            return counters.size() >= 4 * kPeriod;
        }));
        // Exactly the counters 0 to 3 may appear: four different ones, each below the period.
        EXPECT_EQ(first.size(), static_cast<std::size_t>(kPeriod));
        for (const auto &entry : first)
            EXPECT_LT(entry.first, static_cast<std::uint32_t>(kPeriod));
        EXPECT_EQ(differing, 0);
        // The decoder's queue drops its oldest pictures when the reader falls
        // behind, so a counter may follow itself after a whole period was
        // dropped; a picture handed out twice would repeat its time stamp.
        for (std::size_t i = 1; i < stamps.size(); ++i)
            EXPECT_GT(stamps[i], stamps[i - 1]) << "picture " << i << " came twice";
        // Closed while still bound and with the stream running; no unbind is needed first.
        EXPECT_EQ(l_sdk_dec_close(dec), 0);
    }
}

TEST_F(LSdkTest, StreamFaultsNeitherCrashNorHang)
{
    auto &cam = addCamera("127.0.0.2");
    const int s = login(cam);
    ASSERT_EQ(l_sdk_dec_open(7, R"({"md_fmt":"MJPEG","pix_fmt":"YUV420P_SEPARATE"})"), 0);
    ASSERT_EQ(l_sdk_dec_bind(7, s, 0, 0, 0), 0);
    EXPECT_EQ(l_sdk_dec_bind(7, s, 0, 0, 0), L_SDK_E_STATE);
    // Sets the format directly in the camera instead of sending set_stream; open_stream then
    // starts with these values.
    cam.setState("stream", {{"fmt", "mjpeg"}, {"wh", "320*240"}, {"frame_rate", 60}});
    json reply;
    ASSERT_EQ(request(s, {{"cmd", "open_stream"}, {"open_stream", {{"chnn", 0}, {"idx", 0}}}}, reply), 0);
    // Fetches and frees pictures until none is left and returns how many there were. It does not
    // wait, so 0 means the queue was empty at that moment.
    auto drain = [&] {
        int n = 0;
        l_sdk_md_data *p = nullptr;
        while (l_sdk_dec_get_md_data(7, &p) == 0) {
            l_sdk_dec_free_md_data(p);
            ++n;
        }
        return n;
    };
    ASSERT_TRUE(waitFor([&] { return drain() > 0; }));

    // Corrupt packets: skipped or decoded with damage, never a crash.
    cam.setStreamFault(netsim::StreamFault::Corrupt);
    const auto sent = cam.framesSent();
    // Twenty more packets give the decoder a good number of damaged ones to work through before
    // the fault is lifted.
    ASSERT_TRUE(waitFor([&] { return cam.framesSent() > sent + 20; }));
    drain();
    cam.setStreamFault(netsim::StreamFault::None);
    ASSERT_TRUE(waitFor([&] { return drain() > 0; }));

    // A stalled stream gives no picture; the call does not wait.
    cam.setStreamFault(netsim::StreamFault::Stall);
    const auto stalledAt = cam.framesSent();
    ASSERT_TRUE(waitFor([&] { return cam.framesSent() == stalledAt; }, 2000));
    // Pictures decoded before the stall may still be queued; without emptying the queue the next
    // call could return one of them instead of L_SDK_E_NO_DATA.
    drain();
    const auto t0 = std::chrono::steady_clock::now();
    l_sdk_md_data *p = nullptr;
    EXPECT_EQ(l_sdk_dec_get_md_data(7, &p), L_SDK_E_NO_DATA);
    // The bound lies far below the request limit of one second, so a call that waited for the
    // camera would be noticed.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));

    // The camera closes the stream: unbind and close still return.
    cam.setStreamFault(netsim::StreamFault::Disconnect);
    EXPECT_EQ(l_sdk_dec_unbind(7), 0);
    EXPECT_EQ(l_sdk_dec_close(7), 0);
    EXPECT_EQ(l_sdk_dec_open(8, R"({"md_fmt":"VP9"})"), L_SDK_E_ARG);
    // Unlike the SDK's settings, where text that is not JSON is ignored, a decoder's settings must
    // parse.
    EXPECT_EQ(l_sdk_dec_open(8, "][" ), L_SDK_E_ARG);
}

TEST_F(LSdkTest, TwoThreadsShareOneSession)
{
    auto &cam = addCamera("127.0.0.2");
    const int s = login(cam);
    std::atomic<int> failures{0};
    // Each thread sends its own command and looks for that key in the reply, so an answer handed
    // to the wrong thread counts as a failure. The counter is atomic because both threads add to
    // it.
    auto worker = [&](const char *cmd) {
        for (int i = 0; i < 50; ++i) {
            json req = {{"cmd", cmd}, {cmd, {{"chnn", 0}}}};
            char *text = nullptr;
            int status = l_sdk_request(s, req.dump().c_str(), &text);
            auto reply = json::parse(text ? text : "null", nullptr, false);
            l_sdk_free(text);
            if (status != 0 || !reply.contains(cmd))
                ++failures;
        }
    };
    std::thread a(worker, "img_drc");
    std::thread b(worker, "img_cac");
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // Two threads with 50 requests each: the camera must have seen every request once, with none
    // lost or repeated.
    EXPECT_EQ(cam.requests().size(), 100u);
}

// The parameter pairs the verdict set in the camera with the status text the SDK must report at
// the end.
class LSdkUpgradeTest : public LSdkTest, public ::testing::WithParamInterface<std::pair<netsim::UpgradeVerdict, const char *>>
{
};

TEST_P(LSdkUpgradeTest, FirmwareArrivesWholeAndTheStatusEndsWithTheVerdict)
{
    auto &cam = addCamera("127.0.0.4");
    cam.setUpgradeVerdict(GetParam().first);
    char pathTemplate[] = "/tmp/l_sdk_fw_update_XXXXXX";
    // mkstemp creates the file under a unique name, so parallel test runs do not share one. The
    // descriptor is not needed, as the file is written through its path.
    const int fd = ::mkstemp(pathTemplate);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string path = pathTemplate;
    // 307217 bytes: with chunks of 64 KiB that is four full ones and a last one of 45073, so the
    // shortened end of the upload is covered too.
    std::string firmware(300 * 1024 + 17, '\0');
    // The product runs through every byte value in 256 steps, zero bytes included, so code that
    // treated the data as C text would cut it short.
    for (std::size_t i = 0; i < firmware.size(); ++i)
        firmware[i] = static_cast<char>((i * 131) ^ (i >> 7));
    {
        // The inner block closes the stream, and so flushes it, before the SDK is asked to read
        // the file.
        std::ofstream out(path, std::ios::binary);
        out.write(firmware.data(), static_cast<std::streamsize>(firmware.size()));
    }
    json req = {{"cmd", "upgrade"}, {"ip", cam.ip()}, {"port", cam.port()}, {"path", path},
                {"upgrade", {{"username", "admin"}, {"passwd", kTestPassword}}}};
    json reply;
    // Session 0: the command brings its own address and log-in. Its reply confirms that the upload
    // has begun, not that it has finished.
    ASSERT_EQ(request(0, req, reply), 0);
    EXPECT_EQ(reply["upgrade"]["code"], 0);

    // Address and port are enough to find the running upload; the log-in is not repeated.
    const json status = {{"cmd", "status_upgrade"}, {"ip", cam.ip()}, {"port", cam.port()}};
    std::string last;
    int lastPct = 0;
    // Each poll must succeed while chunks are still being sent over the same connection. Leaving
    // "upgrading" ends the wait, whichever verdict follows.
    ASSERT_TRUE(waitFor([&] {
        EXPECT_EQ(request(0, status, reply), 0);
        last = reply["status_upgrade"]["status"];
        lastPct = reply["status_upgrade"]["percentage"];
        return last != "upgrading";
    }));
    EXPECT_EQ(last, GetParam().second);
    // A plain comparison, as EXPECT_EQ would print both 300 KiB strings on failure.
    EXPECT_TRUE(cam.receivedFirmware() == firmware) << "file arrives byte-identical";

    // Wrong password, missing file, unknown job.
    req["upgrade"]["passwd"] = "nope";
    EXPECT_EQ(request(0, req, reply), L_SDK_E_LOGIN);
    req["path"] = path + ".missing";
    // The password is still the wrong one, so this also shows that a missing file is reported
    // ahead of a refused log-in.
    EXPECT_EQ(request(0, req, reply), L_SDK_E_FILE);
    json other = status;
    // Same address but another port: an upload is told apart by both.
    other["port"] = 1;
    EXPECT_EQ(request(0, other, reply), L_SDK_E_NO_SUCH);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Verdicts, LSdkUpgradeTest,
                         ::testing::Values(std::make_pair(netsim::UpgradeVerdict::Success, "success"),
                                           std::make_pair(netsim::UpgradeVerdict::CrcError, "crc_error"),
                                           std::make_pair(netsim::UpgradeVerdict::Failed, "failed")));

// A plain TEST without the fixture, whose SetUp would start the SDK.
TEST(LSdkLifetime, CallsBeforeInitFailCleanly)
{
    int session = 0;
    char *devs = nullptr;
    EXPECT_EQ(l_sdk_discover_open(""), L_SDK_E_NOT_INIT);
    EXPECT_EQ(l_sdk_discover_get_devs(&devs), L_SDK_E_NOT_INIT);
    // The text has the form of a log-in, so the missing start is what gets reported and not a bad
    // argument.
    EXPECT_EQ(l_sdk_login(&session, R"({"cmd":"login","ip":"127.0.0.2","port":1,"login":{}})"), L_SDK_E_NOT_INIT);
    // A null picture is an argument error even before the start.
    EXPECT_EQ(l_sdk_dec_free_md_data(nullptr), L_SDK_E_ARG);
    // Ending an SDK that was never started must simply return.
    l_sdk_quit();
}

} // namespace

namespace {

TEST(SimCameraSet, BuiltInSetHoldsBothGenerations)
{
    netsim::SimCameraSetSpec set;
    std::string error;
    ASSERT_TRUE(netsim::loadCameraSet("default", set, error)) << error;
    // Fatal on a mismatch, because the checks below index cameras 3 and 4 directly.
    ASSERT_EQ(set.cameras.size(), 5u);
    std::vector<int> generations;
    for (const auto &c : set.cameras)
        generations.push_back(c.generation);
    EXPECT_EQ(generations, (std::vector<int>{1, 1, 1, 2, 2}));
    // One second-generation camera on Wi-Fi, reached over its wireless address;
    // one with LEDs, motor and distance sensor.
    EXPECT_TRUE(set.cameras[3].wifi);
    // The wireless address in the camera's state must be the one it really answers on, or a
    // program that follows it would not find the camera.
    EXPECT_EQ(set.cameras[3].state["wireless_ipv4"]["ip"], set.cameras[3].ip);
    EXPECT_FALSE(set.cameras[3].state.contains("led_ability"));
    for (const char *key : {"led_ability", "motor_ability", "led", "focus", "zoom", "tof"})
        EXPECT_TRUE(set.cameras[4].state.contains(key)) << key;
}

TEST(SimCameraSet, PasswordOfTheCameras)
{
    // Without a password of their own the cameras take the variable's, else
    // the program's default log-in, so the plain run opens with the program.
    struct Case
    {
        const char *variable;
        const char *expected;
    };
    // Null stands for an unset variable. The loop really unsets it, so a value from the
    // surrounding environment cannot influence the first case.
    for (const Case &c : {Case{nullptr, "870259"}, Case{"s3cret", "s3cret"}}) {
        if (c.variable)
            setenv("ORVANT_SIMULATED_NETCAMS_PASSWORD", c.variable, 1);
        else
            unsetenv("ORVANT_SIMULATED_NETCAMS_PASSWORD");
        netsim::SimCameraSetSpec set;
        std::string error;
        ASSERT_TRUE(netsim::loadCameraSet("default", set, error)) << error;
        for (const auto &camera : set.cameras)
            EXPECT_EQ(camera.password, c.expected) << camera.ip;
    }
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // run afterwards.
    unsetenv("ORVANT_SIMULATED_NETCAMS_PASSWORD");
}

} // namespace

// Shared pieces of the network-camera tests: the SDK started once per test
// program against simulated cameras on loopback addresses, cameras logged
// in, the request log of the simulated camera, and a log capture that shows
// what reached the program log.
#pragma once

#include <QtTest>

#include <QMutex>
#include <QStringList>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "SimCameraSet.h"
#include "SimNetCamera.h"
#include "camera/CameraMetaTypes.h"
#include "camera/NetCamera.h"
#include "camera/NewNetCamera.h"
#include "SimDefaultState.h"
#include "l_sdk.h"
#include "testsupport/NetSdkTestTimeout.h"

namespace nettest {

using nlohmann::json;

constexpr const char *kPassword = "t3st\"pass\\word";

inline int freeUdpPort()
{
    return netsim::freeLoopbackUdpPort();
}

// The SDK's request time-out in tests: requests wait for the simulated
// camera's reply however loaded the machine is; only a reply that never
// comes takes this long.
constexpr int kRequestTimeoutMs = kNetSdkTestTimeoutMs;

// Settings of the SDK layer for tests: a private discovery port, quick
// discovery rounds, requests that wait for their reply.
inline int configureSdkForTests()
{
    const int port = freeUdpPort();
    qputenv("ORVANT_NETSDK_DISCOVERY_PORT", QByteArray::number(port));
    qputenv("ORVANT_NETSDK_DISCOVERY_HOSTS", "12");
    qputenv("ORVANT_NETSDK_DISCOVERY_INTERVAL_MS", "50");
    useNetSdkTestTimeout();
    return port;
}

inline void setRequestTimeout(int ms)
{
    l_sdk_init(QByteArray("{\"request_timeout_ms\": " + QByteArray::number(ms) + "}").constData());
}

// A short request time-out for the sessions logged in while it lives, for a
// test whose simulated camera drops or delays replies on purpose.
class ShortRequestTimeout
{
public:
    explicit ShortRequestTimeout(int ms = 300) { setRequestTimeout(ms); }
    ~ShortRequestTimeout() { setRequestTimeout(kRequestTimeoutMs); }
    ShortRequestTimeout(const ShortRequestTimeout &) = delete;
    ShortRequestTimeout &operator=(const ShortRequestTimeout &) = delete;
};

// A first-generation camera whose device capabilities are read from 1.8.1 on.
class TestNetCamera : public NetCamera
{
public:
    explicit TestNetCamera(int legacyMax = 180) { m_rangeVersionThreshold = legacyMax; }
    void setRotate(int angle)
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.rotate = angle;
    }
    void setRoi(bool on, int x, int y, int w, int h)
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.roiRegion.check = on;
        m_camInfo.roiRegion.x = x;
        m_camInfo.roiRegion.y = y;
        m_camInfo.roiRegion.width = w;
        m_camInfo.roiRegion.height = h;
    }
    CameraInfo &state() { return m_camInfo; }
    void setIpState(const IpInfo &info) { m_ipInfo = info; }
};

// The meta types registered and the SDK started for the test program;
// returns the private discovery port.
inline int startSdkForTests()
{
    registerCameraMetaTypes();
    const int port = configureSdkForTests();
    NetCamera::startNetworkSdk();
    return port;
}

// A second-generation camera with its record and tables open to the test.
class TestNewNetCamera : public NewNetCamera
{
public:
    CameraInfo &state() { return m_camInfo; }
    void setIpState(const IpInfo &info) { m_ipInfo = info; }
    const CaptureCapabilityMap &table() const { return m_resolutionMap; }
    const std::vector<int> &rcModes() const { return m_rateControlModes; }
    const std::vector<int> &fpsList() const { return m_extendedFpsList; }
    const std::vector<int> &fpsListHighRes() const { return m_basicFpsList; }
};

inline std::unique_ptr<netsim::SimNetCamera> startCamera(const std::string &ip, int discoveryPort,
                                                         const std::function<void(netsim::SimCameraConfig &)> &edit = {})
{
    netsim::SimCameraConfig c;
    c.ip = ip;
    c.password = kPassword;
    if (edit)
        edit(c);
    auto cam = std::make_unique<netsim::SimNetCamera>(c, discoveryPort);
    std::string error;
    if (!cam->start(&error))
        qWarning() << "simulated camera did not start:" << QString::fromStdString(error);
    return cam;
}

// A second-generation simulated camera; withLedMotor adds motor, LED and
// distance-sensor abilities.
inline std::unique_ptr<netsim::SimNetCamera> startSecondGenCamera(const std::string &ip, int discoveryPort,
                                                                  bool withLedMotor = true,
                                                                  const std::function<void(netsim::SimCameraConfig &)> &edit = {})
{
    return startCamera(ip, discoveryPort, [&](netsim::SimCameraConfig &c) {
        c.generation = 2;
        c.swVer = "1.8.2";
        if (withLedMotor)
            c.state = netsim::ledMotorCameraState();
        if (edit)
            edit(c);
    });
}

inline netsim::Fault patchFault(const json &patch, int count = -1)
{
    netsim::Fault f;
    f.kind = netsim::FaultKind::Patch;
    f.patch = patch;
    f.count = count;
    return f;
}

inline CameraOpenParams openParams(const netsim::SimNetCamera &cam, const QString &password = QString::fromUtf8(kPassword))
{
    CameraOpenParams p(true);
    p.ip = QString::fromStdString(cam.ip());
    p.port = QString::number(cam.port());
    p.username = QStringLiteral("admin");
    p.password = password;
    return p;
}

// A second-generation camera logged into the simulated one, its request log cleared.
inline std::unique_ptr<TestNewNetCamera> loggedInNewNetCamera(netsim::SimNetCamera &sim)
{
    auto camera = std::make_unique<TestNewNetCamera>();
    if (!camera->connectCamera(openParams(sim)))
        return nullptr;
    sim.clearRequests();
    return camera;
}

// The commands received since the last clear, by name.
inline QStringList commands(const netsim::SimNetCamera &cam)
{
    QStringList out;
    for (const auto &c : cam.requestedCommands())
        out << QString::fromStdString(c);
    return out;
}

inline json lastRequest(const netsim::SimNetCamera &cam, const std::string &cmd)
{
    const auto all = cam.requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)["cmd"] == cmd)
            return *it;
    }
    return json();
}

// Everything written to the program log while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_self = this;
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    bool contains(const QString &text) const
    {
        for (const QString &l : lines())
            if (l.contains(text))
                return true;
        return false;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_self) {
            QMutexLocker lock(&s_self->m_mutex);
            s_self->m_lines << message;
        }
    }
    static inline LogCapture *s_self = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace nettest

// NetCamera: the first-generation network camera. It reaches the device
// through the network-camera SDK (l_sdk): discovery, log-in, the request
// channel with its failure back-off, the live stream through an SDK
// decoder, the first-generation JSON command set (queries, set commands,
// control slots), network settings and firmware upgrade. The second
// generation and the network models derive from it.
//
// The class is split over files by concern (camera/):
//   NetCamera.cpp               construction, SDK lifetime, discovery, the
//                               request channel, log-in, the live stream
//   NetCameraInfo.cpp           device information after log-in, the
//                               capture-capability table
//   NetCameraCommands.cpp       the first-generation command set
//   NetCameraSlots.cpp          the control slots
//   NetCameraNetwork.cpp        network settings and firmware upgrade
//   NetCameraJson.h             reading members of the replies
//   NetCameraPictureBuffer.h/.cpp  decoder pictures shared with the frames
#pragma once

#include "camera/BaseCamera.h"
#include "camera/DeviceValues.h"
#include "camera/control/ControlSupport.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One camera of the SDK's device list: address, model text, software
// version, hardware version, two empty texts, port.
struct DiscoveredCamera
{
    std::array<QString, 7> texts;
    const QString &ip() const { return texts[0]; }
    const QString &model() const { return texts[1]; }
    const QString &port() const { return texts[6]; }
};

class NetCamera : public BaseCamera
{
    Q_OBJECT
    // Its static grid focus-region bodies serve both generations.
    friend class B545NewNetCamera;

public:
    using Json = nlohmann::json;

    NetCamera();
    ~NetCamera() override;

    // SDK lifetime and discovery (no camera object needed).
    static void startNetworkSdk();
    static void restartNetworkDiscovery();
    static void stopNetworkSdk();
    static std::vector<DiscoveredCamera> searchAvailableCameras();

    // Why the last opening failed: the camera did not answer, refused the
    // log-in, or refused to start its stream.
    enum class OpenFailure { None, NoAnswer, LoginRefused, StreamRefused };
    OpenFailure openFailure() const { return m_openFailure.load(); }
    // The text id that tells the user the reason; empty for None.
    static QString openFailureTextId(OpenFailure failure);
    // The open record of a camera the search found: address, model, the
    // log-in port discovery reported and the factory user. The password
    // stays empty: the log-in reads its setting.
    static CameraOpenParams openParamsFor(const QString &ip, const QString &model, int port, int version);
    // Logs in and out again, without a camera object: what an opening with
    // these parameters would meet at the log-in.
    static OpenFailure probeLogin(const CameraOpenParams &params);

    CameraOpenParams getOpenParams() override;
    void setOpenParams(const CameraOpenParams &params) override;
    bool isSystemSupported() override;
    bool isUpgradeSupported() override;
    bool checkUpgradeFileName(const QString &fileName) override;
    QString getDeviceAddress() override;
    bool connectCamera(const CameraOpenParams &params) override;
    bool disconnectCamera() override;
    bool openStream(const CameraOpenParams &params, int &error) override;
    bool closeStream() override;
    bool changeStream(const CameraOpenParams &params, int &error) override;
    VideoFrame readFrame() override;
    int getNetConnectType() override;
    bool checkIpChanged(const IpInfo &info) override;
    bool fillCameraInfo(CameraInfo &info) override;
    void buildCaptureContext() override;
    void initModelCapabilities() override;
    void getCameraVideoCapabilities() override;
    void takePhoto() override;

    // Request channel: every device command goes through one of these.
    Json getRequest(const Json &request);
    bool setRequest(const Json &request);

    bool setStream(const QString &format, const QString &rcMode, const QString &size, const QString &quality,
                   int frameRate, int bitrate, int iInterval);
    bool openStreamRequest();

    // Device information (first generation).
    virtual QString getCameraModel();
    virtual void getNetSoftwareVer(CameraInfo &info);
    virtual void getRoiMode(CameraInfo &info);
    virtual void getNetCameraInfo(CameraInfo &info);
    virtual void initNetCaptureCapabilities(CameraInfo &info);
    virtual void getMaxFrameRate(CameraInfo &info);
    virtual CameraResolution getStreamResolution();
    static int toStreamFormat(const QString &name);
    static int toRcMode(const QString &name);
    static int firmwareVersionNumber(const QString &softwareVersion);

    // Value getters.
    virtual int getFocusMode();
    virtual int getFocusValue();
    virtual int getExpMode();
    virtual int getExpCompValue();
    virtual int getExpGainValue();
    virtual int getExpTime();
    virtual int getWbRedValue();
    virtual int getWbGreenValue();
    virtual int getWbBlueValue();
    virtual bool getMirrorStatus();
    virtual bool getFlipStatus();
    virtual int getHueValue();
    virtual int getSaturationValue();
    virtual int getContrastValue();
    virtual int getSharpnessValue();
    virtual int getDZoomValue();
    virtual int getZoomValue();
    virtual bool getDefogStatus();
    virtual int getGammaValue();
    virtual bool getMonoChromeStatus();
    virtual bool getFlickStatus();
    virtual bool getEnhanceStatus();
    virtual int getSceneMode();
    virtual bool getCACStatus();
    virtual int getCACLevel();
    virtual int getDRCValue();
    virtual int getZoomSpeed();
    virtual int getContrastEnhancementValue();
    virtual QString getWbMode();

    // Range readers.
    virtual void getControlRangeInfo(CameraInfo &info);
    virtual void getFocusRegionRangeInfo(CameraInfo &info);
    virtual void getMExposureRangeInfo(CameraInfo &info);
    virtual void getWbRangeInfoJson(CameraInfo &info);
    virtual void getDRCRangeInfoJson(CameraInfo &info);
    virtual void getGammaRangeInfoJson(CameraInfo &info);
    virtual void getCACLevelRangeInfo(CameraInfo &info);
    virtual void getContrastEnhanceRangeInfo(CameraInfo &info);

    // Query builders.
    virtual Json getStreamJson();
    virtual Json getImageJson();
    // A member of the image group, by the control table's key (the reply's
    // warning named after the control's getter).
    int readImageMember(CameraControl id);
    // A switch by its on/off request (the control table names it): read, or
    // sent with the request's other switches as recorded.
    bool readSwitchMember(CameraControl id);
    bool sendSwitchRequest(CameraControl id);
    virtual Json getWirelessJson();
    virtual Json getWirelessIpv4Json();
    virtual Json getImgMeexposureJson();
    virtual Json getImgAwbJson();
    virtual Json getInfoImgAwbJson();
    virtual Json getImgMirrorFlipJson();
    virtual Json getImgFlickHzJson();
    virtual Json getImgHdrGammaJson();
    virtual Json getMotorDemistJson();
    virtual Json getIpv4Json();
    virtual Json getSystemJson();
    virtual Json getUpgradeStatusJson();
    virtual Json getImgRoiJson();
    virtual Json getFocusRegionJson();
    virtual Json getImgCacJson();
    virtual Json getImgCacLevelJson();
    virtual Json getImgDrcJson();
    virtual Json getImgModeJson();
    virtual Json getImgContrastEnhanceJson();
    virtual Json getDefaultStreamJson();
    virtual Json getDefaultIpv4Json();
    virtual Json getDefaultWirelessJson();
    virtual Json getDefaultWirelessIpv4Json();
    virtual Json getDefaultImageJson();
    virtual Json getDefaultImgRoiJson();
    virtual Json getDefaultImgMeexposureJson();
    virtual Json getDefaultImgAwbJson();
    virtual Json getDefaultImgHdrGammaJson();
    virtual Json getDefaultImgDrcJson();
    virtual Json getDefaultImgCacLevelJson();
    virtual Json getDefaultImgContrastEnhanceJson();
    virtual Json getDefaultImgExposureJson();

    // Set commands.
    bool setImage(int bright, int contrast, int saturation, int hue, int focusMode, int focusValue, int ezoomValue,
                  int sharpness);
    bool setImgMeexposure(int expoType, int gain, int exposureTime);
    bool setImgAwb(const QString &awbMode, int blue, int greenB, int greenR, int red);
    virtual bool setImgMirrorFlip(bool flip, bool mirror);
    virtual bool setImgFlickHz(bool flick);
    virtual bool setImgHdrGamma(int level);
    virtual bool setMotorDemist(bool demist);
    virtual bool setIpv4(bool dhcp, const QString &ip, const QString &gateway, const QString &netmask,
                         const QString &dns1, const QString &dns2, const QString &mac);
    virtual bool setWirelessIpv4(bool dhcp, const QString &ip, const QString &gateway, const QString &netmask,
                                 const QString &dns1, const QString &dns2, const QString &mac);
    virtual bool setWireless(const QString &type, const QString &net, const QString &ssid, const QString &passwd,
                             const QString &enc);
    virtual bool setWirelessWithAp(const QString &type, const QString &net, const QString &ssid,
                                   const QString &passwd, const QString &apSsid, const QString &apPasswd,
                                   const QString &staSsid, const QString &staPasswd, const QString &enc);
    virtual bool setFocusRegion(bool enable, int x, int y, int mode);
    virtual bool setFocusRegionV2(bool enable, int x, int y, int width, int height);
    virtual bool setImgMode(int mode);
    virtual bool setLed(int part, int level);
    virtual bool setImgCac(bool cac);
    virtual bool setImgCacLevel(int level);
    virtual bool setImgDrc(int drc);
    virtual bool setImgContrastEnhance(int value);

    // Packers for the second generation's grouped commands.
    ImageSwitches &imageBoolValues(ImageSwitches &values) const;
    ImageValues &imageIntValues(ImageValues &values) const;

    // Mode conversions between the protocol and the program.
    static int toNetFocusMode(int mode);
    static int fromNetFocusMode(int mode);
    static int toNetAutoMode(int mode);
    static int fromNetAutoMode(int mode);
    static int fromAutoManualText(const QString &text);

    // Firmware upgrade.
    bool requestUpgrade(const QString &filePath);

    // A request or reply as text with every password member masked.
    static QString maskedText(const Json &json);

    // Time source of the failure back-off, in ms; tests replace it.
    void setFailureClock(std::function<qint64()> clock);
    int failureCount() const;
    int decoderId() const { return m_decoderId; }
    IpInfo ipInfo() const { return m_ipInfo; }

public slots:
    void onSetFocusAdd() override;
    void onSetFocusSub() override;
    void onSetFocusOnce() override;
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetZoomRelativeValue(int value) override;
    void onReset() override;
    void onSaveCameraConfig() override;
    void onUpgrade(const QString &filePath) override;
    void onSetIp(const IpInfo &info) override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onSetWhiteBalanceOnce() override;
    void onSetMotorCenter() override;
    void onResetBasicSettings() override;
    void onResetAdvancedSettings() override;
    void onCalibrateCurve() override;
    void onValidateCurve() override;
    void onSetExpRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onSetWBRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onResetFocus() override;
    void onResetExp() override;
    void onResetWB() override;
    void onResetFunc() override;
    void onResetLed() override;
    void onSetLed(int partIndex, int level) override;
    void onSetAllLed(int up, int left, int right, int down) override;
    void onSetDeviceName(const QString &name) override;
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;
    void onGetZoomRelativeValue(int &value) override;
    void onGetIpInfo() override;
    void onGetUpgradeStatus() override;
    void onGetFocusRegionStatus() override;
    void onGetFocusRegion() override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
    void onGetTofDistance() override;
    void onGetExpRegion() override;
    void onGetWBRegion() override;
    void onGetLedInfo() override;
    void onGetGammaBezierCurve() override;
    void onGetAllInfo() override;

protected:
    // Formats (distinct, ascending) and sizes (ascending pixel count, one per
    // count) of a stream ability; refills the rate-control list. Throws the
    // JSON library's errors.
    struct StreamAbility
    {
        std::vector<int> formats;
        std::vector<CameraResolution> sizes;
    };
    StreamAbility readStreamAbility(const Json &ability);
    // Rebuilds the capability table from the ability, the rate and bitrate
    // lists cut at maxFps and maxBitrate; wantedBitrate gives each format's
    // preferred bitrate; keepOneBitrate leaves maxBitrate in an emptied list.
    void buildCapabilityTable(const StreamAbility &ability, int maxFps, int maxBitrate,
                              const std::function<int(int)> &wantedBitrate, bool keepOneBitrate);
    // The limits of a Wi-Fi link: H.264 only, rates up to maxFps, bitrates up to 30000.
    void applyWifiLimits(CameraInfo &info, int maxFps);

    // Names of the commands whose replies both generations read alike.
    virtual const char *streamCommand() const { return "stream"; }
    virtual const char *wirelessIpv4Command() const { return "wireless_ipv4"; }
    // The parts of onGetIpInfo that differ between the generations; false
    // ends the slot without emitting.
    virtual bool readWiredSettings();
    virtual bool readWirelessSettings();

    // The wireless address of a reply: the switch at once, the six texts
    // together once all were read. Throws the JSON library's errors.
    void storeWirelessAddress(const Json &wirelessIpv4);
    // Stores the wireless answer's type, network, names, passwords and
    // encryption (throws Json::exception when a field is missing). With
    // pairsOnly the answer always holds the access-point and station pairs
    // and the current network is the pair the type names; otherwise it holds
    // either those pairs or a single "ssid"/"passwd".
    void storeWirelessSettings(const Json &wireless, bool pairsOnly);

    // A query of the first generation: {"cmd":name, name:{"chnn"[, "idx"]}}.
    Json queryRequest(const char *command, bool withIndex) const;
    // A set command: {"cmd":name, name:{"chnn", members...}}.
    Json setCommand(const char *command, const Json &members) const;
    // Session-less request of the firmware upgrade (log-in id 0, no back-off).
    int sdkRequestWithoutSession(const std::string &text, std::string &reply, bool &gotReply);
    // The optical zoom, the digital zoom and the zoom speed read from the
    // camera, stored and reported.
    void reportZoom();
    void reportDigitalZoom();
    void reportZoomSpeed();
    // The scene mode read from the camera into the record, with the
    // scene's values (applySceneMode) where withSceneValues; the models
    // that have a scene mode answer it or not their own way.
    DisplayMode readSceneMode(bool withSceneValues = false);
    // A scene mode set the first generation's way: stored, with the
    // scene's values where withSceneValues, and sent; false when the record
    // holds it already. logged: the "onSetSceneMode:" line first.
    bool writeSceneMode(DisplayMode mode, bool logged, bool withSceneValues);
    // Calls a value getter; read says whether its answer came from the
    // camera's reply rather than being the getter's fallback. A getter that
    // does not say (a second-generation one) never counts as read.
    template <typename T>
    T askDevice(T (NetCamera::*getter)(), bool &read)
    {
        m_valueRead = false;
        const T value = (this->*getter)();
        read = m_valueRead;
        return value;
    }
    // Reads member of a fill with getter; a value the reply carried counts
    // as the device's under the same member of the camera's record.
    template <typename T, typename M>
    void askDeviceInto(T (NetCamera::*getter)(), const CameraInfo &info, M &member)
    {
        bool read = false;
        member = askDevice(getter, read);
        if (read)
            deviceReadInto(this, m_camInfo, info, member);
    }
    // The image group's focus mode: reads the focus value for mode 3 when asked.
    int imageGroupFocusMode(bool readFocusForOnce);
    bool sendImageGroup(int focusMode);
    // The manual white-balance gains as the record holds them.
    void sendAwbGroup();
    // Logs the line of a control this generation lacks; false for the others.
    static bool logUnsupportedControl(CameraControl id, bool set);
    CameraOpenParams storedOpenParams() const;
    static QString streamFormatText(int format);
    static QString sizeText(const CameraResolution &resolution);

    int m_sessionId = 0;
    int m_streamIndex = 0;
    int m_channel = 0;
    int m_decoderId = 0;
    IpInfo m_ipInfo;
    CameraOpenParams m_netOpenParams{true};
    mutable std::mutex m_paramsMutex;
    // Set by the first-generation value getters when the reply held the value.
    bool m_valueRead = false;
    // Whether the command set names a control added after the camera
    // table's layout; the fill offers only those (the generation's own).
    bool (*m_keptControlNamed)(const ControlFacts &) = namedByFirstGeneration;

private:
    // The SDK's log-in with the parameters (an empty password is the
    // setting's); its status, with the session on success.
    static int login(const CameraOpenParams &params, int &session);
    static OpenFailure failureOfLoginStatus(int status);

    std::atomic<OpenFailure> m_openFailure{OpenFailure::None};
    bool sendRequest(const Json &request, std::string &replyText, bool &gotReply, int &status);
    bool backOffRefuses();
    void countStatus(int status);

    mutable std::mutex m_failureMutex;
    int m_failureCount = 0;
    qint64 m_failureSince = 0;
    std::function<qint64()> m_clock;
};

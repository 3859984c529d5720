// NewNetCamera: the second-generation network camera. It keeps NetCamera's
// request channel, session, stream, upgrade and network settings and talks
// to the device with the "get_"/"set_" command set: abilities become the
// capture table and the control ranges, image values and switches travel as
// groups, exposure and white balance with their regions, focus, zoom, ROI,
// demist, distance, LEDs, gamma curve and scene mode. Models of the second
// generation derive from it.
#pragma once

#include "camera/NetCamera.h"
#include "camera/models/SharedControlRows.h"

class NewNetCamera : public NetCamera
{
    Q_OBJECT
    // Its static slot bodies are shared by many network models.
    friend class B547NetCamera;
    friend class B545NewNetCamera;

public:
    NewNetCamera();
    ~NewNetCamera() override;

    // Abilities and capture capabilities.
    void getCameraVideoCapabilities() override;
    void getMaxFrameRate(CameraInfo &info) override;
    virtual void readImageAbility(CameraInfo &info);
    virtual void readMotorAbility(CameraInfo &info);
    virtual void readLedAbility(CameraInfo &info);

    // Value getters of the second command set (Net* getters keep their names).
    int getFocusMode() override;
    int getFocusValue() override;
    int getExpMode() override;
    int getExpCompValue() override;
    int getExpGainValue() override;
    int getExpTime() override;
    int getWbRedValue() override;
    int getWbGreenValue() override;
    int getWbBlueValue() override;
    bool getMirrorStatus() override;
    bool getFlipStatus() override;
    int getHueValue() override;
    int getSaturationValue() override;
    int getContrastValue() override;
    int getSharpnessValue() override;
    int getDZoomValue() override;
    int getZoomValue() override;
    bool getDefogStatus() override;
    int getGammaValue() override;
    bool getMonoChromeStatus() override;
    bool getFlickStatus() override;
    bool getEnhanceStatus() override;
    int getSceneMode() override;
    bool getCACStatus() override;
    int getCACLevel() override;
    int getDRCValue() override;
    int getZoomSpeed() override;
    // The white-balance mode as the protocol value ("awb"); NetCamera's
    // getWbMode answers the first generation's text and keeps its name.
    virtual int getNetWbMode();
    virtual int getWbTemperatureValue();
    virtual int getContrastEnhanceValue();
    virtual int getTofDistance();
    virtual int getFocusSpeed();
    virtual bool getLDCIStatus();

    // Update operations: one fresh reply copied into the record.
    virtual void updateImageValues(CameraInfo &info);
    virtual void updateImageBools(CameraInfo &info);
    virtual void updateExposure(CameraInfo &info);
    virtual void updateWhiteBalance(CameraInfo &info);
    virtual void updateLedInfo(CameraInfo &info);
    virtual void updateFocus(CameraInfo &info);
    virtual void updateRoi(CameraInfo &info);
    virtual void updateFocusRegion(CameraInfo &info);
    virtual void updateZoom(CameraInfo &info);
    virtual void updateWhiteBalanceRegion(CameraInfo &info);
    virtual void updateExposureRegion(CameraInfo &info);
    virtual void updateGamma(CameraInfo &info);

    // Query builders.
    Json getStreamJson() override;
    Json getWirelessJson() override;
    Json getWirelessIpv4Json() override;
    Json getIpv4Json() override;
    Json getImgRoiJson() override;
    Json getImgMeexposureJson() override;
    Json getInfoImgAwbJson() override;
    Json getImgModeJson() override;
    virtual Json getImageValueJson();
    // A member of the image-value group, by the control table's key.
    int readImageValueMember(CameraControl id);
    virtual Json getImageBoolJson();
    // A member of the image-switch group, by the control table's key.
    bool readImageSwitchMember(CameraControl id);
    virtual Json getFocusJson();
    virtual Json getZoomJson();
    virtual Json getLedJson();
    virtual Json getStreamAbilityJson();
    virtual Json getPicAbilityJson();
    virtual Json getImageAbilityJson();
    virtual Json getMotorAbilityJson();
    virtual Json getLedAbilityJson();
    virtual Json getExposureRegionJson();
    virtual Json getWhiteBalanceRegionJson();
    virtual Json getGammaJson();

    // Set commands: true when the camera answered with code 0.
    virtual bool setImageValue(const ImageValues &values);
    virtual bool setImageBool(const ImageSwitches &switches);
    virtual bool setExposure(int mode, int brightness, int gain, int time);
    virtual bool setWhiteBalance(int mode, int blue, int greenB, int greenR, int red);
    virtual bool setWhiteBalanceTemperature(int temperature);
    virtual bool setExposureRegion(bool enable, int x, int y, int width, int height);
    virtual bool setWhiteBalanceRegion(bool enable, int x, int y, int width, int height);
    virtual bool setFocus(int mode, int value, int speed);
    virtual bool setFocusRelative(int relative);
    virtual bool setZoom(int dZoom, int zoom, int speed, int mode);
    virtual bool setLeds(int led0, int led1, int led2, int led3);
    virtual bool setGamma(int mode, const QVector<QPointF> &points);
    bool setMotorDemist(bool on) override;
    bool setFocusRegion(bool roi, int x, int y, int mode) override;
    bool setLed(int index, int level) override;
    bool setImgMode(int mode) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onGetExpRegion() override;
    void onGetWBRegion() override;
    void onSetExpRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onSetWBRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onSetZoomRelativeValue(int value) override;

protected:
    const char *streamCommand() const override { return "get_stream"; }
    const char *wirelessIpv4Command() const override { return "get_wireless_ipv4"; }
    bool readWiredSettings() override;
    bool readWirelessSettings() override;

    // One command carrying the whole group as m_camInfo holds it.
    bool sendImageValues();
    void applyOtherControl(CameraControl id, const QVariant &value, ControlApply apply);
    void queryOtherControl(CameraControl id);
    // Logs the line of a control this generation lacks; false for the others.
    static bool logUnsupportedControl(CameraControl id, bool set);
    template <typename... Members>
    void sentGroup(bool ok, const Members &...members);
    bool sendImageSwitches();
    bool sendExposure(int protocolMode);
    bool sendWhiteBalance(int protocolMode);
    // Image values and switches a model's slots share: stored, then sent
    // with their whole group.
    void setCacStatus(bool enable);
    void setDrc(int value);
    void setContrastEnhancement(int value);
    void setCacLevel(int level);
    // The focus mode stored and sent; the switch to manual reads the lens
    // position first (stored, reported when sendValue) and sends it along.
    void setFocusModeWithValue(FocusMode mode, bool sendValue);
    // The same as a row, for the models that take the focus mode so.
    static const models::SharedSetter<NewNetCamera> kSetFocusModeWithValue;
    // The optical (or digital) zoom stored and sent as one absolute move
    // that keeps the other position and the speed; an unchanged value sends
    // nothing.
    void setZoomPosition(bool digital, int number);
};

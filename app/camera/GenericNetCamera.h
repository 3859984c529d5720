// GenericNetCamera: the second-generation network camera of a model no
// model class claims. It knows nothing of its device in advance: the
// device's product-ability words say which controls it has, and the model
// key derived from the discovered model text selects its stored
// configuration, zoom description, scene presets and firmware files.
#pragma once

#include "camera/NewNetCamera.h"

#include <QRect>

#include <functional>
#include <vector>

class GenericNetCamera : public NewNetCamera
{
    Q_OBJECT

public:
    // Only the first words carry bits the program reads; a device that
    // announces more has the rest ignored (never allocated or read).
    static constexpr int kMaxAbilityWords = 4;

    explicit GenericNetCamera(const QString &key);
    ~GenericNetCamera() override;

    // "abc" for "ABC_IPC"; "xyzNet" for a key without "_IPC"; "genericnet"
    // for an empty key.
    static QString modelKey(const QString &key);

    bool checkUpgradeFileName(const QString &fileName) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;
    void getNetCameraInfo(CameraInfo &info) override;

    // Loads the ability words from the device; false when it gave none.
    bool loadProductAbility();
    Json requestProductAbility();
    // Bit n of word k; words past the loaded list count as 0.
    bool abilityBit(int word, int bit) const;

    QString cameraName() const { return m_cameraName; }
    const std::vector<int> &productAbilities() const { return m_productAbilities; }

    // Quick changes of a region or of the gamma curve are collected for
    // these times and go out as one command with the last values.
    static constexpr int kRegionDelayMs = 300;
    static constexpr int kCurveDelayMs = 200;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusOnce() override;
    void onSetZoomRelativeValue(int value) override;
    void onSetFocusRegionStatus(bool check) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onSetMotorCenter() override;
    void onSetExpRegion(bool check, bool display, int x, int y, int width, int height) override;
    void onSetWBRegion(bool check, bool display, int x, int y, int width, int height) override;
    void onSetLed(int index, int level) override;
    void onSetAllLed(int up, int left, int right, int down) override;
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;
    void onGetFocusRegionStatus() override;
    void onGetFocusRegion() override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;
    void onGetExpRegion() override;
    void onGetWBRegion() override;
    void onGetLedInfo() override;
    void onGetGammaBezierCurve() override;

private:
    // The three regions whose settings are collected before they are sent.
    enum RegionSlot { FocusRegion, ExposureRegion, WhiteBalanceRegion };

    CameraControlRegion &storedRegion(RegionSlot slot);
    RegionDebounce *&regionTimer(RegionSlot slot);
    // Turns the rectangle into the camera's orientation; false when check,
    // display flag and turned rectangle equal the stored region.
    bool regionChanged(RegionSlot slot, bool check, bool display, QRect &turned);
    // Starts timer's collecting period of ms unless one is running; the
    // timer is made on first use, a single-shot child calling send.
    void startCollecting(QTimer *&timer, int ms, const std::function<void()> &send);
    void scheduleRegion(RegionSlot slot);
    void sendRegion(RegionSlot slot);
    // Reads one group into a copy of the record through update; copy takes
    // the group over into the record under the lock.
    template <typename Update, typename Copy>
    void refresh(Update update, Copy copy);

    // getNetCameraInfo's steps, one feature group each.
    void applyAbilityFlags(CameraInfo &info) const;
    void readFocus(CameraInfo &info, bool abilityLoaded);
    void readZoom(CameraInfo &info);
    void readScene(CameraInfo &info);

    bool m_suffixInserted = false;
    std::vector<int> m_productAbilities;
    QString m_cameraName;
    CameraInfo m_sceneBaseInfo;
};

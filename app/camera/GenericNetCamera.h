// GenericNetCamera: the second-generation network camera of a model no
// model class claims. It knows nothing of its device in advance: the
// device's product-ability words say which controls it has, and the model
// key derived from the discovered model text selects its stored
// configuration, zoom description, scene presets and firmware files.
#pragma once

#include "camera/NewNetCamera.h"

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

private:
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

// GenericNetCamera's construction, model defaults, product-ability loading,
// scene presets and firmware-file rule.
#include "camera/GenericNetCamera.h"

#include <QDebug>

#include "camera/GenericCamera.h"
#include "camera/NetCameraJson.h"
#include "camera/ScenePresets.h"

using namespace netjson;

namespace {

constexpr int kDefaultBitrate = 86000;

void setDefault(ControlRange &range, int defaultValue)
{
    range.defaultValue = defaultValue;
}

} // namespace

// The order matters: m_cameraName has to be set before it names the stored configuration, and the
// MJPEG entry has to be in m_resolutionMap before initModelCapabilities, which takes the front of
// that list. Called from a constructor, initModelCapabilities runs this class's version even if a
// subclass overrides it.
GenericNetCamera::GenericNetCamera(const QString &key)
{
    m_defaultRowSql = GenericCamera::defaultRowSql();
    // Its product-ability bits alone offer a control (applyAbilityFlags).
    m_keptControlNamed = [](const ControlFacts &) { return false; };
    m_cameraName = modelKey(key);
    m_jsonConfig.setName(m_cameraName);
    // Emptied first so that the capability pushed next is the front one, the one
    // initModelCapabilities picks.
    m_resolutionMap.clear();
    m_resolutionMap[StreamFormatMjpeg].push_back(CaptureCapability(
        StreamFormatMjpeg, CameraResolution(1920, 1080), m_extendedFpsList, 60, {kDefaultBitrate}, kDefaultBitrate));
    initModelCapabilities();
}

GenericNetCamera::~GenericNetCamera() = default;

QString GenericNetCamera::modelKey(const QString &key)
{
    // The first match counts and everything after it is dropped: "ABC_IPC_2" gives "abc". A key
    // that starts with "_IPC" has nothing in front to keep, hence the test for more than 0:
    // "_IPC5" takes the next rule and becomes "_ipc5Net".
    const int at = key.indexOf(QLatin1String("_IPC"), 0, Qt::CaseInsensitive);
    if (at > 0)
        return key.left(at).toLower();
    if (!key.isEmpty())
        return key.toLower() + QLatin1String("Net");
    return QStringLiteral("genericnet");
}

void GenericNetCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    d.captureCapability = m_resolutionMap[StreamFormatMjpeg].front();
    d.snapResolution = d.captureCapability.resolution;
    d.focus.value.supported = false;
    d.focus.mode = FocusModeAuto;
    setDefault(d.focus.value, 1);
    d.exposure.supported = true;
    d.exposure.mode = ExposureModeAuto;
    setDefault(d.exposure.brightness, 56);
    setDefault(d.exposure.time, 150);
    setDefault(d.exposure.gain, 0);
    d.whiteBalance.supported = true;
    d.whiteBalance.mode = WbModeManual;
    setDefault(d.whiteBalance.red, 628);
    setDefault(d.whiteBalance.green, 256);
    setDefault(d.whiteBalance.blue, 421);
    // The pointers lead into m_modelDefaults itself, so the loop below writes the model defaults
    // and not copies of them.
    const struct
    {
        ControlRange *range;
        int def;
    } pictures[] = {{&d.hue, 50}, {&d.saturation, 128}, {&d.contrast, 50}, {&d.sharpness, 8}, {&d.gamma, 1}};
    for (const auto &p : pictures) {
        p.range->supported = true;
        setDefault(*p.range, p.def);
    }
    d.flipMirrorSupported = true;
    d.powerlineFrequencySupported = true;
    d.monochromeSupported = true;
}

void GenericNetCamera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    // A model with its own preset returns early, so that the basic defaults do not overwrite what
    // the preset has set.
    if (hasScenePreset(m_cameraName)) {
        applyScenePreset(m_cameraName, info, mode, m_sceneBaseInfo);
        return;
    }
    applyBasicSceneDefaults(info, mode);
}

NetCamera::Json GenericNetCamera::requestProductAbility()
{
    return getRequest(queryRequest("get_product_ability", true));
}

bool GenericNetCamera::loadProductAbility()
{
    // Cleared before the request, so that after a failed one abilityBit answers false for each bit
    // instead of repeating an earlier reply.
    m_productAbilities.clear();
    const Json reply = requestProductAbility();
    if (reply.is_null())
        return false;
    std::string len;
    try {
        const Json &ability = body(reply, "get_product_ability");
        const Json &lenValue = ability.at("len");
        const double announced = lenValue.is_boolean() ? toInt(lenValue) : toNumber(lenValue);
        // Written as a negation so that NaN is refused too; "announced < 1.0" would let it
        // through.
        if (!(announced >= 1.0))
            return false;
        len = lenValue.dump();
        // The length comes from the device: only the words the program reads
        // are kept and read, whatever it announces.
        const int words = announced >= kMaxAbilityWords ? kMaxAbilityWords : static_cast<int>(announced);
        // A length of 2.7 gives two words and 10 gives four. The list is filled with zeros first:
        // if a word is missing, at() throws, the words read before it stay, the others count as 0
        // and the result is false.
        m_productAbilities.assign(static_cast<size_t>(words), 0);
        for (size_t i = 0; i < m_productAbilities.size(); ++i)
            m_productAbilities[i] = toInt(ability.at("ability" + std::to_string(i)));
    } catch (const Json::exception &e) {
        qDebug().noquote() << "GenericNetCamera loadProductAbility failed:" << e.what();
        return false;
    }
    qDebug().noquote() << "GenericNetCamera loadProductAbility success, len=" << QString::fromStdString(len);
    return true;
}

bool GenericNetCamera::abilityBit(int word, int bit) const
{
    if (word < 0 || static_cast<size_t>(word) >= m_productAbilities.size())
        return false;
    // The word is made unsigned so that its top bit shifts down like the others. bit has to be 0
    // to 31. For a word of 5, bits 0 and 2 are set and bit 1 is not.
    return (static_cast<quint32>(m_productAbilities[static_cast<size_t>(word)]) >> bit) & 1u;
}

bool GenericNetCamera::checkUpgradeFileName(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".update"), Qt::CaseInsensitive)) {
        qDebug().noquote() << "Invalid upgrade file suffix:" << fileName;
        return false;
    }
    // Both names have to be refused here: an empty one is contained in each file name, and
    // "genericnet", the key of a camera without model text, would be cut to "generic" below.
    if (m_cameraName.isEmpty() || m_cameraName == QLatin1String("genericnet")) {
        qWarning() << "Cannot validate upgrade file: camera name unknown";
        return false;
    }
    QString expected = m_cameraName;
    // Undoes the suffix added by modelKey: "xyzNet" is looked for as "xyz", which accepts
    // "fw_XYZ_2.update". A name such as "abc" is used whole.
    if (expected.endsWith(QLatin1String("Net"), Qt::CaseInsensitive))
        expected.chop(3);
    if (fileName.contains(expected, Qt::CaseInsensitive))
        return true;
    qDebug().noquote() << "Upgrade file" << fileName << "does not match expected model" << expected;
    return false;
}

#include "moc_GenericNetCamera.cpp"

// CameraSearcher: USB enumeration with display names and speed codes,
// network discovery with firmware version numbers, one map per search.
#include "camera/CameraSearcher.h"

#include "camera/DeviceNumbers.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <limits>

#include "camera/NetCamera.h"
#include "foundation/SettingIni.h"
#include "ktcam.h"

namespace {

struct SpeedRow
{
    int librarySpeed;
    const char *text;
    int code;
};

// Library value 3 (SuperSpeed) shows no text; unlisted values give code 0.
const SpeedRow kSpeedTable[] = {{0, "(USB 1.0)", 0}, {1, "(USB 1.1)", 2}, {2, "(USB 2.0)", 1}, {3, "", 3}};

const SpeedRow *speedRow(int librarySpeed)
{
    for (const SpeedRow &row : kSpeedTable)
        if (row.librarySpeed == librarySpeed)
            return &row;
    return nullptr;
}

} // namespace

bool CameraSearcher::SearchInfo::operator==(const SearchInfo &other) const
{
    return type == other.type && uniqueName == other.uniqueName && displayName == other.displayName &&
           model == other.model && bulkTransfer == other.bulkTransfer && usbSpeed == other.usbSpeed &&
           version == other.version && port == other.port;
}

CameraSearcher::CameraSearcher(QObject *parent)
    : CameraSearcher(SettingIni::instance()->getCameraModelMap(), parent)
{
}

CameraSearcher::CameraSearcher(const QMap<QString, QString> &cameraModelMap, QObject *parent)
    : QObject(parent)
    , m_cameraModelMap(cameraModelMap)
{
}

CameraSearcher::~CameraSearcher() = default;

int CameraSearcher::usbSpeedCode(int librarySpeed)
{
    const SpeedRow *row = speedRow(librarySpeed);
    return row ? row->code : 0;
}

QString CameraSearcher::usbSpeedText(int librarySpeed)
{
    const SpeedRow *row = speedRow(librarySpeed);
    return row ? QString::fromLatin1(row->text) : QString();
}

int CameraSearcher::versionFromText(const QString &swVer)
{
    return DeviceNumbers::foldVersionText(swVer);
}

void CameraSearcher::onSearchCameras()
{
    QMap<QString, SearchInfo> result;
    searchUsbCameras(result);
    searchNetworkCameras(result);
    emit sendSearchResult(result);
}

void CameraSearcher::searchUsbCameras(QMap<QString, SearchInfo> &result)
{
    const int mapSize = m_cameraModelMap.size();
    int counter = 0;
    DeviceList list;
    std::memset(&list, 0, sizeof list);
    // A failed enumeration leaves the list empty.
    ktcam_enum_devices(&list);
    const int count = std::min<int>(list.count, KTCAM_MAX_DEVICES);
    for (int i = 0; i < count; ++i) {
        const DeviceInfo &device = list.devices[i];
        const QString speedText = usbSpeedText(device.usbSpeed);
        const QString pidText = QStringLiteral("%1").arg(device.pid, 4, 16, QLatin1Char('0'));
        QString displayName;
        if (mapSize > 0 && m_cameraModelMap.contains(pidText))
            displayName = QStringLiteral("%1 %2").arg(m_cameraModelMap.value(pidText), speedText);
        else if (mapSize > 0)
            displayName = QStringLiteral("Cam_%1 %2").arg(++counter).arg(speedText);
        else
            displayName = QStringLiteral("KTCam_%1 %2").arg(++counter).arg(speedText);

        SearchInfo info;
        info.type = 0;
        info.uniqueName = QString::fromUtf8(device.path, static_cast<int>(qstrnlen(device.path, sizeof device.path)));
        info.displayName = displayName;
        info.model = pidText;
        info.bulkTransfer = device.bulkTransfer;
        info.usbSpeed = usbSpeedCode(device.usbSpeed);
        info.version = 0;
        result.insert(info.uniqueName, info);
    }
}

void CameraSearcher::searchNetworkCameras(QMap<QString, SearchInfo> &result)
{
    for (const DiscoveredCamera &camera : NetCamera::searchAvailableCameras()) {
        SearchInfo info;
        info.type = 1;
        info.uniqueName = camera.ip();
        // The model tells the cameras of a list apart better than addresses.
        info.displayName = camera.model().isEmpty() ? camera.ip()
                                                    : QStringLiteral("%1 (%2)").arg(camera.model(), camera.ip());
        info.model = camera.model();
        info.version = versionFromText(camera.texts[2]);
        // Each camera listens on its own port; the log-in must use it.
        info.port = camera.port().toInt();
        result.insert(info.uniqueName, info);
    }
}

#include "moc_CameraSearcher.cpp"

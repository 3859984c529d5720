// BaseCamera's stored state: the JSON configuration read at every state
// query, and the camera's row of the table `camera` in "setting.db", read
// after it and written back column by column when the camera goes away.
#include "camera/BaseCamera.h"

#include <QDebug>
#include <QMutexLocker>
#include <QSqlRecord>
#include <QStandardPaths>

#include "camera/control/ControlSupport.h"
#include "foundation/SettingDB.h"

namespace {

// Where the model's default-row statement takes the camera key. The key is
// bound, never pasted: a network camera's key is text from the network.
const QString kKeyPlaceholder = QStringLiteral("'%1'");

// "1920x1080" split at 'x'; a part that is missing or not a number is 0.
CameraResolution resolutionFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    const unsigned width = parts.value(0).toUInt();
    const unsigned height = parts.value(1).toUInt();
    return CameraResolution(static_cast<int>(width), static_cast<int>(height));
}

// Switches are kept as 0/1 by the default rows and as true/false once saved.
bool switchFromColumn(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    return text.toInt() != 0;
}

} // namespace

void BaseCamera::getCameraConfig(CameraInfo &info)
{
    qDebug() << "getCameraConfig";
    m_jsonConfig.setDefaultCameraInfo(m_modelDefaults);
    m_jsonConfig.getCameraConfig(info);
    CameraControlRegion &bb = info.blackBalance.region;
    if (!(bb.check && bb.x >= 0 && bb.y >= 0 && bb.width > 0 && bb.height > 0))
        defaultBlackBalanceRegion(bb);
    m_configLoaded = true;
}

bool BaseCamera::getCameraInfoFromDb(CameraInfo &info)
{
    const QString uniqueName = getUniqueName();
    if (uniqueName.isEmpty() || m_defaultRowSql.isEmpty())
        return false;

    SettingDB *db = SettingDB::instance();
    // A file made before a control was added lacks that control's column.
    db->addMissingCameraColumns();
    SettingDB::Result found = db->selectCameraRows(uniqueName);
    bool haveRow = found.query.next();
    if (!haveRow) {
        found.query.finish();
        const QString key = SettingDB::cameraKey(uniqueName);
        if (m_defaultRowSql.count(kKeyPlaceholder) == 1) {
            QString insert = m_defaultRowSql;
            insert.replace(kKeyPlaceholder, QStringLiteral("?"));
            db->exec(insert, {key});
        } else {
            qWarning() << "getCameraInfoFromDb: the default row statement has no single key place, no row made";
        }
        db->close();
        db->setDatabaseName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                            QStringLiteral("/setting.db"));
        db->open();
        found = db->selectCameraRows(uniqueName);
        haveRow = found.query.next();
    }
    // Without a row every column reads as an empty value.
    const auto column = [&](const char *name) {
        return haveRow ? found.query.value(QLatin1String(name)) : QVariant();
    };

    const int exposureMode = column("exposureMode").toInt();
    info.exposure.supported = exposureMode != -1;
    if (exposureMode != -1) {
        info.exposure.mode = exposureMode == 1 ? ExposureModeAuto : ExposureModeManual;
        const auto readControl = [&](const char *name, ControlRange &range) {
            const int v = column(name).toInt();
            range.supported = v != -1;
            if (v != -1)
                range.value = v;
        };
        readControl("exposureGain", info.exposure.gain);
        readControl("exposureCompensation", info.exposure.brightness);
        readControl("exposureTime", info.exposure.time);
    }

    info.zoom.value = column("Zoom").toInt();

    const int wbMode = column("whiteBalanceMode").toInt();
    info.whiteBalance.supported = wbMode != -1;
    if (wbMode != -1) {
        info.whiteBalance.mode = wbMode == 1 ? WbModeAuto : WbModeManual;
        if (wbMode != 1) {
            info.whiteBalance.red.value = column("whiteBalanceR").toInt();
            info.whiteBalance.green.value = column("whiteBalanceG").toInt();
            info.whiteBalance.blue.value = column("whiteBalanceB").toInt();
        }
    }

    info.blackBalance.red.max = 255;
    info.blackBalance.green.max = 255;
    info.blackBalance.blue.max = 255;

    // The controls whose column reads back the same way every time; the
    // others are read beside their mode or neighbour.
    for (std::size_t i = 0; i < controlFactsCount(); ++i) {
        const ControlFacts &f = controlFactsRows()[i];
        if (!f.column.name)
            continue;
        if (f.kept) {
            // The fill says whether the camera has it; the value waits for that.
            const int v = column(f.column.name).toInt();
            if (v != -1)
                m_savedKeptValues[f.id] = v;
            continue;
        }
        switch (f.column.read) {
        case ColumnRead::Plain:
        case ColumnRead::Whole: {
            const int v = column(f.column.name).toInt();
            ControlRange &range = *f.range(info);
            range.supported = v != -1;
            if (v != -1 || f.column.read == ColumnRead::Whole)
                range.value = v;
            break;
        }
        case ColumnRead::Switch:
            *f.status(info) = switchFromColumn(column(f.column.name));
            break;
        case ColumnRead::Own:
            break;
        }
    }
    info.monochromeSupported = info.saturation.supported;
    info.monochrome = info.saturation.value == 0;
    info.flipMirrorSupported = true;

    const int focusValue = column("focusValue").toInt();
    info.focus.value.supported = focusValue != -1;
    if (focusValue != -1) {
        info.focus.autoSupported = true;
        info.focus.manualSupported = true;
        info.focus.onceSupported = false;
        info.focus.region.enable = false;
        info.focus.value.value = focusValue;
        info.focus.mode = column("focusMode").toInt();
    }

    info.gamma.value = column("HDRValue").toInt();

    info.snapResolution = resolutionFromText(column("pictureResolution").toString());

    CaptureCapability capability;
    capability.format = column("decodeWay").toInt();
    capability.resolution = resolutionFromText(column("resolution").toString());
    const int fps = column("fps").toInt();
    const int bitrate = column("bitrate").toInt();
    const int usedBitrate = capability.format == StreamFormatMjpeg ? 86000 : std::max(bitrate, 10000);
    capability.fpsList = {fps};
    capability.curFps = fps;
    capability.bitrateList = {usedBitrate};
    capability.curBitrate = usedBitrate;
    capability.superResolution = false;
    info.captureCapability = capability;
    found.query.finish();

    qDebug() << "getCameraInfoFromDb selectCap" << info.captureCapability;
    return true;
}

void BaseCamera::saveCameraInfoToDb()
{
    qDebug() << "saveCameraInfoToDb";
    if (!m_configLoaded)
        return;
    CameraInfo c;
    {
        QMutexLocker lock(&m_mutex);
        c = m_camInfo;
    }
    const std::pair<const char *, QVariant> columns[] = {
        {"decodeWay", c.captureCapability.format},
        {"resolution", c.captureCapability.resolution.text},
        {"fps", c.captureCapability.curFps},
        {"bitrate", c.captureCapability.curBitrate},
        {"pictureResolution", c.snapResolution.text},
        {"focusMode", c.focus.mode},
        {"exposureMode", c.exposure.mode},
        {"whiteBalanceMode", c.whiteBalance.mode},
        {"Zoom", c.zoom.value + c.dzoom.value},
    };
    const QString uniqueName = getUniqueName();
    for (const auto &entry : columns)
        SettingDB::instance()->saveCameraProperty(uniqueName, QLatin1String(entry.first), entry.second);
    for (std::size_t i = 0; i < controlFactsCount(); ++i) {
        const ControlFacts &f = controlFactsRows()[i];
        if (!f.column.name)
            continue;
        // -1 keeps a kept control the camera lacks out of the next read.
        const QVariant value = f.kept && !f.range(c)->supported ? QVariant(-1) : recordedValue(c, f);
        SettingDB::instance()->saveCameraProperty(uniqueName, QLatin1String(f.column.name), value);
    }
}

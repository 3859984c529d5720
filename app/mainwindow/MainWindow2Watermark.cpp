// The main window's watermark: the four overlay texts of the "watermask"
// settings (date and time, camera resolution, magnification, the user's own
// text), the date and time renewed once a second, and all four sent to the
// camera tab's view, whose renderer draws the enabled ones over the picture
// (and into pictures taken with the watermark burnt in).
#include "mainwindow/MainWindow2.h"

#include "foundation/SettingIni.h"

#include <QDateTime>

namespace {

enum WatermarkKind : int { DateTimeText = 0, ResolutionText = 1, MagnificationText = 2, CustomText = 3 };

QVariant watermarkValue(const QMap<int, QVariant> &settings, WatermarkProperty property)
{
    return settings.value(int(property));
}

// A stored colour as a QColor; a value that is none gives an invalid colour.
QColor watermarkColor(const QMap<int, QVariant> &settings, WatermarkProperty property)
{
    const QVariant value = watermarkValue(settings, property);
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor();
}

} // namespace

void MainWindow2::setupWatermark()
{
    initWatermarkInfos();
    connect(&m_watermarkTimer, &QTimer::timeout, this, &MainWindow2::onUpdateWatermarkInfos);
    // The capture thread's resolution is entry 1's text.
    connect(this, &MainWindow2::signalResolutionUpdated, this, [this](CameraResolution resolution) {
        m_watermarkInfos[ResolutionText].text = QStringLiteral("%1x%2").arg(resolution.width).arg(resolution.height);
    });
    m_watermarkTimer.start();
}

RenderTextInfo MainWindow2::watermarkInfo(int kind) const
{
    return kind >= 0 && kind < WatermarkEntryCount ? m_watermarkInfos[kind] : RenderTextInfo();
}

void MainWindow2::initWatermarkInfos()
{
    const QMap<int, QVariant> settings = SettingIni::instance()->getWatermarkProperties();
    const auto flag = [&settings](WatermarkProperty property) { return watermarkValue(settings, property).toBool(); };
    const auto number = [&settings](WatermarkProperty property) { return watermarkValue(settings, property).toInt(); };
    const int fontSize = number(WatermarkProperty::FontSize);

    const bool date = flag(WatermarkProperty::EnableDate);
    const bool time = flag(WatermarkProperty::EnableTime);
    m_dateTimeFormat.clear();
    if (date)
        m_dateTimeFormat += QStringLiteral("yyyy/MM/dd ");
    if (time)
        m_dateTimeFormat += QStringLiteral("hh:mm:ss ");

    // Kind, font size, switch, colour and corner of one entry.
    const auto fill = [&](int kind, bool enabled, WatermarkProperty colour, WatermarkProperty position) -> RenderTextInfo & {
        RenderTextInfo &entry = m_watermarkInfos[kind];
        entry.id = kind;
        entry.fontSize = fontSize;
        entry.enabled = enabled;
        entry.color = watermarkColor(settings, colour);
        entry.position = number(position);
        return entry;
    };
    fill(DateTimeText, date || time, WatermarkProperty::TextColor, WatermarkProperty::Position);
    // Entry 1's text is the capture resolution, set when it changes.
    fill(ResolutionText, flag(WatermarkProperty::EnableResolution), WatermarkProperty::ResolutionColor,
         WatermarkProperty::ResolutionPosition);
    fill(MagnificationText, flag(WatermarkProperty::EnableMagnification), WatermarkProperty::MagnificationColor,
         WatermarkProperty::MagnificationPosition)
        .text = watermarkMagnificationText();
    fill(CustomText, flag(WatermarkProperty::EnableCustomText), WatermarkProperty::CustomTextColor,
         WatermarkProperty::CustomTextPosition)
        .text = watermarkValue(settings, WatermarkProperty::CustomText).toString();
}

QString MainWindow2::watermarkMagnificationText() const
{
    // The camera's own magnification (its zoom reports it), else the current
    // calibration's, else the default objective.
    if (m_zoomMagnification)
        return m_cameraMagnificationText;
    if (!m_currentCalibration.magnification.isEmpty())
        return m_currentCalibration.magnification;
    return QStringLiteral("4X");
}

void MainWindow2::refreshWatermarkMagnification()
{
    m_watermarkInfos[MagnificationText].text = watermarkMagnificationText();
    Q_EMIT updateWatermarkInfo(m_watermarkInfos[MagnificationText]);
}

void MainWindow2::onUpdateWatermarkInfos()
{
    m_watermarkInfos[DateTimeText].text = QDateTime::currentDateTime().toString(m_dateTimeFormat);
    // Disabled entries are sent too: the renderer replaces its entry of the
    // same kind, so a text switched off disappears.
    for (int kind : {DateTimeText, ResolutionText, CustomText, MagnificationText})
        Q_EMIT updateWatermarkInfo(m_watermarkInfos[kind]);
}

void MainWindow2::onWatermarkSettingsChanged()
{
    initWatermarkInfos();
    onUpdateWatermarkInfos();
}

// GammaCurveSection: the gamma-curve section.
#include "camsettings/GammaCurveSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVariant>

#include "camera/BaseCamera.h"
#include "camsettings/CamSettingsForm.h"
#include "camera/CameraInfo.h"
#include "camsettings/PanelMessage.h"
#include "dialogs/SColorCurveChartView.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

GammaCurveSection::GammaCurveSection(QObject *parent, CamSettingsForm *form, const PanelState &state)
    : QObject(parent), m_form(form), m_state(state)
{
    setObjectName(QStringLiteral("gammaCurveSection"));
    QVariant value;
    if (SettingIni::instance()->getBaseProperty(BaseProperty::exportGammaCurveFilePath, value))
        m_directory = value.toString();
}

void GammaCurveSection::enableValueControls(bool enabled)
{
    for (QWidget *control : {static_cast<QWidget *>(m_form->gamma_label()),
                             static_cast<QWidget *>(m_form->gamma_horizontalSlider()),
                             static_cast<QWidget *>(m_form->gamma_spinBox())})
        control->setEnabled(enabled);
}

void GammaCurveSection::enableCurveControls(bool enabled)
{
    for (QWidget *control :
         {static_cast<QWidget *>(m_form->gammaReset_btn()), static_cast<QWidget *>(m_form->gammaCurveImport_btn()),
          static_cast<QWidget *>(m_form->gammaCurveExport_btn()), static_cast<QWidget *>(m_form->gamma_graphicsView())})
        control->setEnabled(enabled);
}

void GammaCurveSection::setControlsEnabled(bool curve)
{
    enableValueControls(!curve);
    enableCurveControls(curve);
}

void GammaCurveSection::applyRecord(const CameraInfo &info)
{
    if (!info.gammaModeSupported) {
        m_form->gammaCurve_line()->hide();
        m_form->gamma_btn()->hide();
        m_form->gamma_widget()->hide();
        return;
    }
    const bool curve = info.gammaMode == GammaModeCurve;
    enableValueControls(!curve);
    auto *box = m_form->gammaCurveEnable_cBox();
    box->setEnabled(true);
    box->setChecked(curve);
    enableCurveControls(curve);
    if (curve)
        m_form->gamma_graphicsView()->setCurvePoints(info.gammaCurve);
}

void GammaCurveSection::enableToggled(bool checked)
{
    setControlsEnabled(checked);
    // While a scheme or record is applied the camera keeps quiet: its curve,
    // answered later from its own thread, would replace the points applied.
    Q_EMIT setGammaMode(checked ? GammaModeCurve : GammaModeValue, m_state.sendValue);
}

void GammaCurveSection::pointsChanged(const QVector<QPointF> &points)
{
    if (m_form->gammaCurveEnable_cBox()->isChecked() && points.size() >= 2)
        Q_EMIT setCameraGammaBezierCurve(points);
}

void GammaCurveSection::receiveCurve(const QVector<QPointF> &points)
{
    m_form->gamma_graphicsView()->setCurvePoints(points);
}

void GammaCurveSection::receiveMode(int mode)
{
    const bool highDynamic = m_state.record.sceneSupported
        && m_form->scene_comboBox()->currentData().toInt() == DisplayModeHighDynamic;
    auto *box = m_form->gammaCurveEnable_cBox();
    if (highDynamic) {
        // The high-dynamic scene owns the tone: the whole section is off;
        // a changed check state re-enables what belongs to it (toggled).
        enableValueControls(false);
        enableCurveControls(false);
        box->setEnabled(false);
        box->setChecked(mode == GammaModeCurve);
        return;
    }
    box->setEnabled(true);
    box->setChecked(mode == GammaModeCurve);
    setControlsEnabled(mode == GammaModeCurve);
}

void GammaCurveSection::resetCurve() { m_form->gamma_graphicsView()->resetCurve(true); }

QString GammaCurveSection::startDirectory() const
{
    return m_directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : m_directory;
}

void GammaCurveSection::rememberDirectory(const QString &path)
{
    m_directory = QFileInfo(path).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::exportGammaCurveFilePath, m_directory);
}

void GammaCurveSection::exportCurve()
{
    const QSharedPointer<BaseCamera> camera = m_state.camera;
    if (!camera)
        return;
    QString filter = translated("id_json_files_filter");
    const QString path =
        getSaveFileName(nullptr, translated("id_export_gamma_curve"), startDirectory(), filter, &filter);
    if (path.isEmpty())
        return;

    // The camera's own curve, not the editor's.
    const CameraInfo info = camera->getCameraInfo();
    QJsonArray points;
    for (const QPointF &p : info.gammaCurve)
        points.append(QJsonObject{{QStringLiteral("x"), p.x()}, {QStringLiteral("y"), p.y()}});
    const QByteArray json =
        QJsonDocument(QJsonObject{{QStringLiteral("gamma"), QJsonObject{{QStringLiteral("points"), points}}}})
            .toJson(QJsonDocument::Indented);

    // Whole or not at all: a failed write leaves an earlier file as it was.
    AtomicFileWriter file(path);
    if (!file.open()) {
        qWarning() << "Gamma curve export: cannot open" << path << file.errorString();
        camsettings::showPanelMessage(QMessageBox::Warning, "id_export_failure", "id_file_write_failed",
                                      file.errorString());
        return;
    }
    file.write(json);
    const bool written = file.commit();
    if (!written)
        qWarning() << "Gamma curve export: writing failed" << path << file.errorString();
    rememberDirectory(path);
    if (written)
        camsettings::showPanelMessage(QMessageBox::Information, "id_export_success", "id_export_gamma_curve_success");
    else
        camsettings::showPanelMessage(QMessageBox::Warning, "id_export_failure", "id_export_gamma_curve_failed",
                                      file.errorString());
}

void GammaCurveSection::importCurve()
{
    const QString path = getOpenFileName(nullptr, translated("id_import_gamma_curve"), startDirectory(),
                                         translated("id_json_files_filter"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Gamma curve import: cannot open" << path << file.errorString();
        camsettings::showPanelMessage(QMessageBox::Warning, "id_import_failure", "id_open_file_failed");
        return;
    }
    // A file that does not parse reads as an empty object.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    if (!root.contains(QStringLiteral("gamma"))) {
        qWarning() << "Gamma curve import: no gamma curve in" << path;
        camsettings::showPanelMessage(QMessageBox::Warning, "id_import_failure", "id_invalid_gamma_curve_file");
        return;
    }
    QVector<QPointF> points;
    const QJsonValue list = root.value(QStringLiteral("gamma")).toObject().value(QStringLiteral("points"));
    for (const QJsonValue &v : list.toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject p = v.toObject();
        points << QPointF(p.value(QStringLiteral("x")).toDouble(0.0), p.value(QStringLiteral("y")).toDouble(0.0));
    }
    // The editor drops points outside the chart and reports the rest,
    // which sends them to the camera while the curve is in use.
    m_form->gamma_graphicsView()->setCurvePoints(points);
    rememberDirectory(path);
    camsettings::showPanelMessage(QMessageBox::Information, "id_import_success", "id_import_gamma_curve_success");
}

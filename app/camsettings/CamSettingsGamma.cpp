// CamSettings: the gamma-curve section. A camera with a programmable tone
// curve takes either its gamma value or a curve of control points; the
// section switches between the two, edits the curve in the tone-curve
// editor (every change of its points goes to the camera while the curve is
// in use) and saves or loads the curve as a small JSON file.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QStandardPaths>

#include "camsettings/CamSettingsForm.h"
#include "dialogs/SColorCurveChartView.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

namespace {

// reason: the system's, for a failed write.
void showGammaMessage(QMessageBox::Icon icon, const char *title, const char *text, const QString &reason = QString())
{
    QMessageBox box(icon, translated(title), translated(text));
    box.setInformativeText(reason);
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

const char *const kValueControls[] = {"gamma_label", "gamma_horizontalSlider", "gamma_spinBox"};
const char *const kCurveControls[] = {"gammaReset_btn", "gammaCurveImport_btn", "gammaCurveExport_btn",
                                      "gamma_graphicsView"};

} // namespace

SColorCurveChartView *CamSettings::gammaCurveView() const { return ui->gamma_graphicsView(); }

void CamSettings::setGammaCurveControlsEnabled(bool curve)
{
    for (const char *name : kValueControls)
        w(name)->setEnabled(!curve);
    for (const char *name : kCurveControls)
        w(name)->setEnabled(curve);
}

void CamSettings::applyGammaCurveRecord(const CameraInfo &info)
{
    if (!info.gammaModeSupported) {
        hideControls({"gammaCurve_line", "gamma_btn", "gamma_widget"});
        return;
    }
    const bool curve = info.gammaMode == GammaModeCurve;
    for (const char *name : kValueControls)
        w(name)->setEnabled(!curve);
    auto *box = ui->gammaCurveEnable_cBox();
    box->setEnabled(true);
    box->setChecked(curve);
    for (const char *name : kCurveControls)
        w(name)->setEnabled(curve);
    if (curve)
        gammaCurveView()->setCurvePoints(info.gammaCurve);
}

void CamSettings::on_gammaCurveEnable_cBox_toggled(bool checked)
{
    setGammaCurveControlsEnabled(checked);
    // While a scheme or record is applied the camera keeps quiet: its curve,
    // answered later from its own thread, would replace the points applied.
    Q_EMIT setGammaMode(checked ? GammaModeCurve : GammaModeValue, m_sendValue);
}

void CamSettings::onGammaCurvePointsChanged(QVector<QPointF> points)
{
    if (ui->gammaCurveEnable_cBox()->isChecked() && points.size() >= 2)
        Q_EMIT setCameraGammaBezierCurve(points);
}

void CamSettings::onRecvCameraGammaBezierCurve(QVector<QPointF> points) { gammaCurveView()->setCurvePoints(points); }

void CamSettings::onRecvCameraGammaMode(GammaMode mode)
{
    const bool highDynamic = m_camInfo.sceneSupported
        && ui->scene_comboBox()->currentData().toInt() == DisplayModeHighDynamic;
    auto *box = ui->gammaCurveEnable_cBox();
    if (highDynamic) {
        // The high-dynamic scene owns the tone: the whole section is off;
        // a changed check state re-enables what belongs to it (toggled).
        for (const char *name : kValueControls)
            w(name)->setEnabled(false);
        for (const char *name : kCurveControls)
            w(name)->setEnabled(false);
        box->setEnabled(false);
        box->setChecked(mode == GammaModeCurve);
        return;
    }
    box->setEnabled(true);
    box->setChecked(mode == GammaModeCurve);
    setGammaCurveControlsEnabled(mode == GammaModeCurve);
}

void CamSettings::on_gammaReset_btn_clicked() { gammaCurveView()->resetCurve(true); }

void CamSettings::on_gammaCurveExport_btn_clicked()
{
    if (!m_camera)
        return;
    const QString start = m_gammaCurveDirectory.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : m_gammaCurveDirectory;
    QString filter = translated("id_json_files_filter");
    const QString path = getSaveFileName(nullptr, translated("id_export_gamma_curve"), start, filter, &filter);
    if (path.isEmpty())
        return;

    // The camera's own curve, not the editor's.
    const CameraInfo info = m_camera->getCameraInfo();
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
        showGammaMessage(QMessageBox::Warning, "id_export_failure", "id_file_write_failed", file.errorString());
        return;
    }
    file.write(json);
    const bool written = file.commit();
    if (!written)
        qWarning() << "Gamma curve export: writing failed" << path << file.errorString();
    m_gammaCurveDirectory = QFileInfo(path).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::exportGammaCurveFilePath, m_gammaCurveDirectory);
    if (written)
        showGammaMessage(QMessageBox::Information, "id_export_success", "id_export_gamma_curve_success");
    else
        showGammaMessage(QMessageBox::Warning, "id_export_failure", "id_export_gamma_curve_failed", file.errorString());
}

void CamSettings::on_gammaCurveImport_btn_clicked()
{
    const QString start = m_gammaCurveDirectory.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : m_gammaCurveDirectory;
    const QString path =
        getOpenFileName(nullptr, translated("id_import_gamma_curve"), start, translated("id_json_files_filter"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Gamma curve import: cannot open" << path << file.errorString();
        showGammaMessage(QMessageBox::Warning, "id_import_failure", "id_open_file_failed");
        return;
    }
    // A file that does not parse reads as an empty object.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    if (!root.contains(QStringLiteral("gamma"))) {
        qWarning() << "Gamma curve import: no gamma curve in" << path;
        showGammaMessage(QMessageBox::Warning, "id_import_failure", "id_invalid_gamma_curve_file");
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
    gammaCurveView()->setCurvePoints(points);
    m_gammaCurveDirectory = QFileInfo(path).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::exportGammaCurveFilePath, m_gammaCurveDirectory);
    showGammaMessage(QMessageBox::Information, "id_import_success", "id_import_gamma_curve_success");
}

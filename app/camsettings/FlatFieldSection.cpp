// CamSettings: the flat-field section. The camera averages a number of
// frames of an empty, evenly lit field into an average frame; the panel
// starts the capture, shows its progress, hands the frame back to the
// camera (and the view) as the reference, switches the correction and
// saves or loads the frame as a ".ffc" file.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>

#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

namespace {

void showMessage(QMessageBox::Icon icon, const char *title, const char *text)
{
    QMessageBox box(icon, translated(title), translated(text));
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void CamSettings::on_captureForFFC_btn_clicked()
{
    const int count = ui->get<QSpinBox>("ffcNum_spinbox")->value();
    Q_EMIT startFFCCapture(count);
    SettingIni::instance()->setFFCProperty(FFCProperty::FFCNum, count);
}

void CamSettings::onRecvFFCCurrentCaptureNum(int ffcNum)
{
    // The wanted count is read at each reply, so a count changed during a
    // capture moves the point at which the progress hides.
    const int wanted = ui->get<QSpinBox>("ffcNum_spinbox")->value();
    auto *progress = ui->get<QLabel>("ffcCurrentNum_lab");
    progress->setText(QStringLiteral("%1/%2").arg(ffcNum).arg(wanted));
    progress->setVisible(ffcNum != wanted);
}

void CamSettings::onRecvFFCAverageFrame(VideoFrame frame)
{
    w("exportFFCData_btn")->setEnabled(true);
    w("ffcEnable_cBox")->setEnabled(true);
    m_ffcAverageFrame = frame;
    Q_EMIT setFFCAverageFrame(frame);
}

void CamSettings::on_ffcEnable_cBox_stateChanged(int state) { Q_EMIT setFFCStatus(state == Qt::Checked); }

void CamSettings::onChangeFFCStatus(bool enable)
{
    // The camera or the view switched the correction (a new stream size,
    // for instance): the box follows, and off is confirmed to the camera.
    m_ffcAvailable = enable;
    auto *box = ui->get<QCheckBox>("ffcEnable_cBox");
    box->setEnabled(enable);
    if (!enable) {
        box->setChecked(false);
        w("exportFFCData_btn")->setEnabled(false);
        Q_EMIT setFFCStatus(false);
    }
}

void CamSettings::on_exportFFCData_btn_clicked()
{
    if (m_ffcAverageFrame.isEmpty())
        return;
    QString filter = translated("id_ffc_files_filter");
    QString path = getSaveFileName(nullptr, translated("id_export_ffc_data"),
                                   m_ffcDirectory.isEmpty() ? QDir::homePath() : m_ffcDirectory, filter, &filter);
    if (path.isEmpty())
        return;
    m_ffcDirectory = QFileInfo(path).absolutePath();
    SettingIni::instance()->setFFCProperty(FFCProperty::SavePath, m_ffcDirectory);
    qDebug() << "lastUsedDirectory export = " << m_ffcDirectory;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".ffc");
    if (SettingIni::instance()->writeFFCAverageFrameToFile(m_ffcAverageFrame, path))
        showMessage(QMessageBox::Information, "id_export_success", "id_export_ffc_success");
    else
        showMessage(QMessageBox::Warning, "id_export_failure", "id_export_ffc_failed");
}

void CamSettings::on_importFFCData_btn_clicked()
{
    const QString path = getOpenFileName(nullptr, translated("id_import_ffc_data"),
                                         m_ffcDirectory.isEmpty() ? QDir::homePath() : m_ffcDirectory,
                                         translated("id_ffc_files_filter"));
    if (path.isEmpty())
        return;
    m_ffcDirectory = QFileInfo(path).absolutePath();
    SettingIni::instance()->setFFCProperty(FFCProperty::SavePath, m_ffcDirectory);
    qDebug() << "lastUsedDirectory import = " << m_ffcDirectory;

    const VideoFrame frame = SettingIni::instance()->readFFCAverageFrameFromFile(path);
    if (frame.isEmpty()) {
        qWarning() << "Flat-field import: no frame in" << path;
        showMessage(QMessageBox::Warning, "id_import_failure", "id_import_ffc_data_failed");
        return;
    }
    // A reference of another size than the live picture would correct the
    // wrong pixels: refused, the previous frame stays.
    if (frame.width() != m_previewResolution.width || frame.height() != m_previewResolution.height) {
        qDebug().nospace() << "Current resolution: " << m_previewResolution.width << "x" << m_previewResolution.height
                           << ", ffc average frame resolution " << frame.width() << "x" << frame.height();
        showMessage(QMessageBox::Warning, "id_import_failure", "id_ffc_size_mismatch");
        return;
    }
    m_ffcAverageFrame = frame;
    showMessage(QMessageBox::Information, "id_import_success", "id_import_ffc_success");
    w("exportFFCData_btn")->setEnabled(true);
    w("ffcEnable_cBox")->setEnabled(true);
    Q_EMIT setFFCAverageFrame(frame);
}

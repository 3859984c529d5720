// FlatFieldSection: the flat-field section.
#include "camsettings/FlatFieldSection.h"

#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <QVariant>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/PanelMessage.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

FlatFieldSection::FlatFieldSection(QObject *parent, CamSettingsForm *form, const CameraResolution &preview)
    : QObject(parent), m_form(form), m_preview(preview)
{
    setObjectName(QStringLiteral("flatFieldSection"));
    QVariant value;
    if (SettingIni::instance()->getFFCProperty(FFCProperty::SavePath, value))
        m_directory = value.toString();
}

void FlatFieldSection::rememberDirectory(const QString &path, const char *what)
{
    m_directory = QFileInfo(path).absolutePath();
    SettingIni::instance()->setFFCProperty(FFCProperty::SavePath, m_directory);
    qDebug() << QByteArray("lastUsedDirectory ").append(what).append(" = ").constData() << m_directory;
}

void FlatFieldSection::capture()
{
    const int count = m_form->ffcNum_spinbox()->value();
    Q_EMIT startFFCCapture(count);
    SettingIni::instance()->setFFCProperty(FFCProperty::FFCNum, count);
}

void FlatFieldSection::captureProgress(int ffcNum)
{
    // The wanted count is read at each reply, so a count changed during a
    // capture moves the point at which the progress hides.
    const int wanted = m_form->ffcNum_spinbox()->value();
    auto *progress = m_form->ffcCurrentNum_lab();
    progress->setText(QStringLiteral("%1/%2").arg(ffcNum).arg(wanted));
    progress->setVisible(ffcNum != wanted);
}

void FlatFieldSection::receiveAverageFrame(const VideoFrame &frame)
{
    m_form->exportFFCData_btn()->setEnabled(true);
    m_form->ffcEnable_cBox()->setEnabled(true);
    m_averageFrame = frame;
    Q_EMIT setFFCAverageFrame(frame);
}

void FlatFieldSection::enableChanged(int state) { Q_EMIT setFFCStatus(state == Qt::Checked); }

void FlatFieldSection::statusChanged(bool enable)
{
    // The camera or the view switched the correction (a new stream size,
    // for instance): the box follows, and off is confirmed to the camera.
    m_available = enable;
    auto *box = m_form->ffcEnable_cBox();
    box->setEnabled(enable);
    if (!enable) {
        box->setChecked(false);
        m_form->exportFFCData_btn()->setEnabled(false);
        Q_EMIT setFFCStatus(false);
    }
}

void FlatFieldSection::exportFrame()
{
    if (m_averageFrame.isEmpty())
        return;
    QString filter = translated("id_ffc_files_filter");
    QString path = getSaveFileName(nullptr, translated("id_export_ffc_data"),
                                   m_directory.isEmpty() ? QDir::homePath() : m_directory, filter, &filter);
    if (path.isEmpty())
        return;
    rememberDirectory(path, "export");
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1String(".ffc");
    if (SettingIni::instance()->writeFFCAverageFrameToFile(m_averageFrame, path))
        camsettings::showPanelMessage(QMessageBox::Information, "id_export_success", "id_export_ffc_success");
    else
        camsettings::showPanelMessage(QMessageBox::Warning, "id_export_failure", "id_export_ffc_failed");
}

void FlatFieldSection::importFrame()
{
    const QString path = getOpenFileName(nullptr, translated("id_import_ffc_data"),
                                         m_directory.isEmpty() ? QDir::homePath() : m_directory,
                                         translated("id_ffc_files_filter"));
    if (path.isEmpty())
        return;
    rememberDirectory(path, "import");

    const VideoFrame frame = SettingIni::instance()->readFFCAverageFrameFromFile(path);
    if (frame.isEmpty()) {
        qWarning() << "Flat-field import: no frame in" << path;
        camsettings::showPanelMessage(QMessageBox::Warning, "id_import_failure", "id_import_ffc_data_failed");
        return;
    }
    // A reference of another size than the live picture would correct the
    // wrong pixels: refused, the previous frame stays.
    const CameraResolution preview = m_preview;
    if (frame.width() != preview.width || frame.height() != preview.height) {
        qDebug().nospace() << "Current resolution: " << preview.width << "x" << preview.height
                           << ", ffc average frame resolution " << frame.width() << "x" << frame.height();
        camsettings::showPanelMessage(QMessageBox::Warning, "id_import_failure", "id_ffc_size_mismatch");
        return;
    }
    m_averageFrame = frame;
    camsettings::showPanelMessage(QMessageBox::Information, "id_import_success", "id_import_ffc_success");
    m_form->exportFFCData_btn()->setEnabled(true);
    m_form->ffcEnable_cBox()->setEnabled(true);
    Q_EMIT setFFCAverageFrame(frame);
}

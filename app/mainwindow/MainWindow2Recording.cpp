// Recording control of the main window: "record_btn" starts and stops the
// live view's recorder under a name from the record settings (or a save
// dialog), with an optional start delay and fixed duration counted by one
// timer, the elapsed time shown while recording, and the stream controls
// locked while it runs.
#include "mainwindow/MainWindow2.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtDebug>

#include "camsettings/CamSettings.h"
#include "files/RecordSettings.h"
#include "files/SnapshotFileName.h"
#include "foundation/SettingIni.h"
#include "foundation/ShellText.h"
#include "foundation/Utilities.h"
#include "mainwindow/MainWindow2Ui.h"
#include "video/CameraPlayThread.h"

using ShellText::translated;
using ShellText::timeMs;

namespace {
QVariant record(RecordProperty p)
{
    QVariant value;
    SettingIni::instance()->getRecordProperty(p, value);
    return value;
}
} // namespace

void MainWindow2::on_record_btn_toggled(bool checked)
{
    if (!checked && m_recording->isCounting()) {
        m_recording->stopCounting();
        ui->info_lab->clear();
    }
    if (!m_cameraPlayThread || checked == m_recording->isRecording())
        return;

    CamSettings *device = ui->devicePage_widget;
    if (!checked) {
        m_recording->setRecording(false);
        m_recording->stopCounting();
        ui->info_lab->clear();
        device->setStreamControlsEnabled(true);
        Q_EMIT stopRecording();
        // The box says where the video went, as a saved picture is listed.
        const QString path = m_recording->filePath();
        QString text = translated("id_stop_recording");
        if (!path.isEmpty())
            text += QLatin1Char('\n') + translated("id_recording_saved_to").arg(QDir::toNativeSeparators(path));
        showPassingNotice(text);
        return;
    }

    if (!m_recording->isCounting()) {
        if (record(RecordProperty::EnableTiming).toBool()) {
            const qint64 durationMs = timeMs(record(RecordProperty::Duration));
            if (durationMs < 1) {
                qWarning("Record durationMs less than 0");
                ui->record_btn->setChecked(false);
                return;
            }
            m_recording->startTimed(timeMs(record(RecordProperty::RemainingTime)), durationMs);
            return;
        }
        m_recording->startElapsed();
    }

    const QString name = recordingFileName();
    if (name.isEmpty()) {
        ui->record_btn->setChecked(false);
        return;
    }
    if (QFileInfo::exists(name) && !record(RecordProperty::QuickSaveVideo).toBool()) {
        QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated("id_file_exists_overwrite"));
        QPushButton *yes = box.addButton(translated("id_yes"), QMessageBox::YesRole);
        box.addButton(translated("id_no"), QMessageBox::NoRole);
        box.exec();
        if (box.clickedButton() != yes) {
            ui->record_btn->setChecked(false);
            return;
        }
    }
    m_recording->setRecording(true);
    m_recording->setFilePath(QFileInfo(name).absoluteFilePath());
    qDebug().noquote() << "Start recording, fileName:" << name;
    device->setStreamControlsEnabled(false);
    Q_EMIT startRecording(name);
    m_recording->startTicks();
}

QString MainWindow2::recordingFileName()
{
    if (record(RecordProperty::QuickSaveVideo).toBool())
        return composeRecordingFileName();
    const QString extension = recordingExtension(record(RecordProperty::FileFormat).toInt());
    const QString filter = translated("id_file_filter_videos_generic").arg(extension);
    QString path;
    if (m_recording->saveFileDialog()) {
        path = m_recording->saveFileDialog()(filter);
    } else {
        QString selected = filter;
        path = getSaveFileName(this, translated("id_save_file"), m_lastOpenedVideoFolder, filter, &selected);
    }
    if (path.isEmpty())
        return QString();
    qDebug().noquote() << "getVideoSaveFile, path=" << path;
    m_lastOpenedVideoFolder = QFileInfo(path).absolutePath();
    SettingIni::instance()->setBaseProperty(BaseProperty::OpenedVideoPath, m_lastOpenedVideoFolder);
    QDir().mkpath(m_lastOpenedVideoFolder);
    return path;
}

void MainWindow2::onRecordTimerTick()
{
    QString text;
    switch (m_recording->tick(text)) {
    case RecordingController::TickAction::ShowText:
        ui->info_lab->setText(text);
        break;
    case RecordingController::TickAction::StopRecording:
        ui->record_btn->setChecked(false);
        break;
    case RecordingController::TickAction::StartRecording:
        on_record_btn_toggled(true);
        break;
    case RecordingController::TickAction::None:
        break;
    }
}

void MainWindow2::onRecordBtntoggled()
{
    if (ui->record_btn->isEnabled())
        ui->record_btn->toggle();
}

void MainWindow2::onStopRecordingForLackOfSpace()
{
    if (ui->record_btn->isChecked())
        ui->record_btn->setChecked(false);
}

void MainWindow2::on_recordSettings_btn_clicked()
{
    if (!m_recordSettings) {
        m_recordSettings = new RecordSettings(this);
        connect(ui->devicePage_widget, &CamSettings::previewResChanged, m_recordSettings,
                &RecordSettings::onChangeRecordRes);
    }
    if (m_cameraInfoReceived) {
        const CameraResolution &res = m_camInfo.captureCapability.resolution;
        m_recordSettings->onChangeRecordRes(QStringLiteral("%1x%2").arg(res.width).arg(res.height));
    }
    m_recordSettings->exec();
}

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
#include <QTime>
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

QString MainWindow2::durationText(const char *id, qint64 ms)
{
    const qint64 s = ms / 1000;
    const qint64 m = s / 60;
    const qint64 h = m / 60;
    return translated(id).arg(h % 24).arg(m % 60).arg(s % 60);
}

void MainWindow2::on_record_btn_toggled(bool checked)
{
    if (!m_recordTimer) {
        m_recordTimer = new QTimer(this);
        connect(m_recordTimer, &QTimer::timeout, this, &MainWindow2::onRecordTimerTick);
    }
    if (!checked && m_recordTimer->isActive()) {
        m_recordTimer->stop();
        m_recordTick = RecordTick::None;
        ui->info_lab->clear();
    }
    if (!m_cameraPlayThread || checked == m_recording)
        return;

    CamSettings *device = ui->devicePage_widget;
    if (!checked) {
        m_recording = false;
        m_recordTimer->stop();
        m_recordTick = RecordTick::None;
        ui->info_lab->clear();
        device->setStreamControlsEnabled(true);
        Q_EMIT stopRecording();
        auto *box = new QMessageBox(QMessageBox::Information, translated("id_info"), translated("id_stop_recording"));
        box->addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
        return;
    }

    if (!m_recordTimer->isActive()) {
        if (record(RecordProperty::EnableTiming).toBool()) {
            m_recordDelayMs = timeMs(record(RecordProperty::RemainingTime));
            m_recordDurationMs = timeMs(record(RecordProperty::Duration));
            if (m_recordDurationMs < 1) {
                qWarning("Record durationMs less than 0");
                ui->record_btn->setChecked(false);
                return;
            }
            // The recording itself starts when the delay has run out.
            m_recordTick = RecordTick::Timed;
            m_recordTimer->start(m_recordTickMs);
            return;
        }
        m_recordTick = RecordTick::Elapsed;
        m_recordElapsedMs = 0;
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
    m_recording = true;
    qDebug().noquote() << "Start recording, fileName:" << name;
    device->setStreamControlsEnabled(false);
    Q_EMIT startRecording(name);
    m_recordTimer->start(m_recordTickMs);
}

QString MainWindow2::recordingFileName()
{
    if (record(RecordProperty::QuickSaveVideo).toBool())
        return composeRecordingFileName();
    const QString extension = recordingExtension(record(RecordProperty::FileFormat).toInt());
    const QString filter = translated("id_file_filter_videos_generic").arg(extension);
    QString path;
    if (m_videoSaveFileDialog) {
        path = m_videoSaveFileDialog(filter);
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
    if (m_recordTick == RecordTick::Elapsed) {
        const qint64 s = m_recordElapsedMs / 1000;
        auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        ui->info_lab->setText(
            translated("id_recording_duration").arg(two(s / 3600 % 24)).arg(two(s / 60 % 60)).arg(two(s % 60)));
        m_recordElapsedMs += 1000;
        return;
    }
    if (m_recordTick != RecordTick::Timed)
        return;
    if (m_recording) {
        if (m_recordDurationMs > 0) {
            ui->info_lab->setText(durationText("id_stop_recording_after", m_recordDurationMs));
            m_recordDurationMs -= 1000;
        } else {
            ui->record_btn->setChecked(false);
        }
        return;
    }
    if (m_recordDelayMs > 0) {
        ui->info_lab->setText(durationText("id_start_recording_after", m_recordDelayMs));
        m_recordDelayMs -= 1000;
    } else {
        on_record_btn_toggled(true);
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

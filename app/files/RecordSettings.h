// RecordSettings: the recording settings dialog (group "record"): format,
// hardware encoding, save folder, automatic or manual naming, and a timed
// recording. Every control stores its setting the moment it changes; the
// resolution box only shows what the main window reports.
#pragma once

#include <QDialog>
#include <QTime>

#include <memory>

class RecordSettings : public QDialog
{
    Q_OBJECT

public:
    explicit RecordSettings(QWidget *parent = nullptr);
    ~RecordSettings() override;

    void retranslateTexts();

public Q_SLOTS:
    // Shows the recording resolution, a text such as 1920x1080.
    void onChangeRecordRes(const QString &text);

private Q_SLOTS:
    void on_savePath_lineEdit_textChanged(const QString &text);
    void on_enableTiming_checkBox_stateChanged(int state);
    void on_remainingTime_timeEdit_timeChanged(const QTime &time);
    void on_duration_timeEdit_timeChanged(const QTime &time);
    void on_openSavePath_btn_clicked();
    void on_autoNaming_rBtn_toggled(bool checked);
    void on_manualNaming_rBtn_toggled(bool checked);
    void on_timeNaming_checkBox_stateChanged(int arg1);
    void on_autoIndex_checkBox_stateChanged(int arg1);
    void on_prefix_lineEdit_textChanged(const QString &arg1);
    void on_timeNaming_comboBox_currentTextChanged(const QString &arg1);
    void on_autoIndexDigit_comboBox_currentTextChanged(const QString &arg1);
    void on_format_comboBox_currentIndexChanged(int index);
    void on_hardwareEncoding_checkBox_stateChanged(int state);
    void onPrefixLineEditInputError();

private:
    struct Form;
    void load();
    void updateSampleName();

    std::unique_ptr<Form> form;
    int m_naming = 1; // the naming mode shown (a "SaveTypeVideo" value)
};

// BurstModeSettings: the time-lapse settings dialog (group "burst_mode"):
// how many photos, the seconds between them and an optional delay before
// the series. Every field stores its setting the moment it changes.
#pragma once

#include <QDialog>
#include <QMap>
#include <QTime>
#include <QVariant>

#include "foundation/SettingGroups.h"

#include <memory>

class BurstModeSettings : public QDialog
{
    Q_OBJECT

public:
    explicit BurstModeSettings(QWidget *parent = nullptr);
    ~BurstModeSettings() override;

    void retranslateTexts();

private Q_SLOTS:
    void on_burstModeNumber_lineEdit_textChanged(const QString &text);
    void on_burstModeInterval_s_lineEdit_textChanged(const QString &text);
    void on_enableTiming_checkBox_stateChanged(int state);
    void on_remainingTime_timeEdit_timeChanged(const QTime &time);

private:
    struct Form;
    // Stores a number field's value when it differs from the copy.
    void storeNumber(BurstModeProperty property, const QString &text, const char *logText);

    std::unique_ptr<Form> form;
    // The settings as last read or stored by the number fields.
    QMap<int, QVariant> m_burstModeProperties;
};

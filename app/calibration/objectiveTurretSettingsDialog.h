// objectiveTurretSettingsDialog: where the user describes the objective
// nosepiece (positions, kind, model, port, magnification per position) and
// connects to it. It owns the serial port and the model's protocol, shows the
// nosepiece as a rotating panel, marks positions whose calibration no longer
// matches, clears the objective calibrations and opens their scale settings.
// Every change is stored at once; OK and Cancel only close the window.
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QVector>

#include "foundation/CalibrateData.h"
#include "calibration/SerialPortManager.h"
#include "constants/DrawType.h"

class MyComboBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QToolButton;
class SObjectRotPanel;
class TurntableProtocol;

class objectiveTurretSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    enum DeviceType { Manual = 0, Electric = 1 };
    Q_ENUM(DeviceType)

    explicit objectiveTurretSettingsDialog(QWidget *parent = nullptr);
    ~objectiveTurretSettingsDialog() override;

    void loadNosepieceData();
    void markRecalibration();
    void rotateToSlot(int index);
    int currentSlot() const;
    bool autoConnect();
    void retranslateTexts();

    // For the owner's tests: the parts the user works with.
    TurntableProtocol *currentProtocol() const { return m_currentProtocol; }
    SObjectRotPanel *rotPanel() const { return m_rotPanel; }
    QMap<int, double> nosepieceData() const { return m_nosepieceData; }
    bool isConnected() const;

Q_SIGNALS:
    void signalNosepieceCountChange(int count, QMap<int, qreal> nosepieceData);
    void signalSetDrawMode(DrawType type);
    void signalNosepieceSlotChange(int index);
    void signalNosepieceDeviceType(objectiveTurretSettingsDialog::DeviceType type);
    void signalCurIsNosepiece(bool isNosepiece);
    void signalCalibrateData(QString key, CalibrateData data);

public Q_SLOTS:
    void onCurCalibra(int curNosepieceSlot, bool success);
    void onRotPanelButtonClicked(int buttonIndex);
    void on_measure_Btn_clicked();
    void on_nosepieceType_Combox_currentIndexChanged(int index);
    void on_objectiveDoubleSpinBox_1_editingFinished() { onObjectiveValueEdited(0); }
    void on_objectiveDoubleSpinBox_2_editingFinished() { onObjectiveValueEdited(1); }
    void on_objectiveDoubleSpinBox_3_editingFinished() { onObjectiveValueEdited(2); }
    void on_objectiveDoubleSpinBox_4_editingFinished() { onObjectiveValueEdited(3); }
    void on_objectiveDoubleSpinBox_5_editingFinished() { onObjectiveValueEdited(4); }
    void on_objectiveDoubleSpinBox_6_editingFinished() { onObjectiveValueEdited(5); }
    void on_objectiveDoubleSpinBox_7_editingFinished() { onObjectiveValueEdited(6); }
    void on_open_btn_clicked();
    void updataPortNum();
    void on_deviceType_Combox_currentIndexChanged(int index);
    void onHandleError(SerialPortManager::SerialPortErrorType errorType);
    void checkCalibration(int index, bool enable);
    void on_clearAllmeasure_Btn_clicked();
    void on_cancel_btn_clicked() { reject(); }
    void on_ok_btn_clicked() { accept(); }
    void on_vendor_Combox_currentIndexChanged(int index);
    void onRecvSerialDate(QByteArray data);
    void onNosepieceSlotChange(int index);
    void onSetPresetMagnification(int slot, double magnification);
    void onConnectionError();
    void on_scaleSettings_btn_clicked();

private:
    void buildForm();
    void loadDeviceSettings();
    void saveDeviceSettings();
    void fillVendorList(int type);
    void createCurrentProtocol();
    void applyMagnificationRange();
    void showRows(int count);
    void setObjectiveOnPanel(int slot, double magnification);
    void onObjectiveValueEdited(int slot);
    void onSerialDataReceived(const QByteArray &data);
    void configurePort(const QString &name);
    // Connected / not connected: which connection controls are enabled.
    void setConnectedControls(bool connected);
    // Closes after a failure or loss: protocol stopped, port closed, idle.
    void dropConnection();
    void onScaleSettingsChanged();

    SObjectRotPanel *m_rotPanel = nullptr;
    QComboBox *m_deviceType = nullptr;
    QComboBox *m_vendor = nullptr;
    MyComboBox *m_serialPortBox = nullptr;
    QPushButton *m_openButton = nullptr;
    QComboBox *m_nosepieceType = nullptr;
    QToolButton *m_scaleSettings = nullptr;
    QPushButton *m_measure = nullptr;
    QPushButton *m_clearAll = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<QLabel *> m_textLabels;
    QVector<QLabel *> m_rowLabels;
    QVector<QDoubleSpinBox *> m_spinBoxes;

    QList<float> m_stepDurations;
    QMap<int, double> m_nosepieceData;
    SerialPortManager *m_serialPort = nullptr;
    bool m_presetPending = false;
    DeviceType m_deviceTypeValue = Manual;
    QString m_brand;
    QPointer<TurntableProtocol> m_currentProtocol;
    bool m_closedByUser = false;
};

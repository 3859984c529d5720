// NosepieceScaleSettingsDialog: sets the scale-bar style of the objective
// calibrations, for one nosepiece slot or for all slots at once. The style
// itself is edited in the scale-bar property dialog; this dialog chooses
// what the edit applies to and stores the result at once.
#pragma once

#include <QDialog>
#include <QList>
#include <QMap>

#include "foundation/CalibrateData.h"

class QComboBox;
class QListWidget;
class QPushButton;

class NosepieceScaleSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    enum ApplyMode { SingleSlot = 0, AllSlots = 1 };

    NosepieceScaleSettingsDialog(int objectiveCount, const QMap<int, double> &nosepieceData,
                                 QWidget *parent = nullptr);

    QListWidget *slotList() const { return m_slotList; }
    QComboBox *modeBox() const { return m_mode; }
    QPushButton *settingsButton() const { return m_settings; }

Q_SIGNALS:
    void signalScaleSettingsChanged();

public Q_SLOTS:
    void on_ok_btn_clicked() { accept(); }
    void on_settings_btn_clicked();
    void on_applyMode_comboBox_currentIndexChanged(int index);

private:
    void refreshSlotList();
    void applyToAllSlots();

    int m_objectiveCount;
    QMap<int, double> m_nosepieceData;
    QList<CalibrateData> m_slotRecords;
    QComboBox *m_mode = nullptr;
    QListWidget *m_slotList = nullptr;
    QPushButton *m_settings = nullptr;
};

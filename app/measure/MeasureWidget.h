// MeasureWidget: the measurement page of the main window (object name
// "mesurePage_widget"). For now the page's interface the main window wires:
// its signals, the settings load and save and its tab state; the tools,
// styles and calibration box arrive with the measurement page itself.
#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

#include "calibration/CalibrateData.h"
#include "foundation/DrawProperty.h"
#include "measure/MeasureTabState.h"
#include "shapes/DrawType.h"

class MeasureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeasureWidget(QWidget *parent = nullptr);

    // Reads the page's stored settings (unit, calibration).
    void loadSettings();
    // Stores the page's settings; the main window calls it at destruction.
    void saveSettings();
    MeasureTabState measureTabState() const { return m_tabState; }
    void setMeasureTabState(const MeasureTabState &state) { m_tabState = state; }
    void updateTranslations();

Q_SIGNALS:
    void signalSetDrawMode(DrawType mode);
    void signalExportData();
    void signalExportTemplate();
    void signalImportTemplate();
    void signalDrawChange(QMap<DrawProperty, QVariant> drawMap);
    void signalMeasureScaleChange(QMap<DrawProperty, QVariant> drawMap, CalibrateData calibration);
    void signalSetMeasureScaleInfo(bool scaleShown, bool magnificationShown);
    void signalSetAllInterfacesMeasureScaleInfo(bool scaleShown, bool magnificationShown);
    void signalSetMeasureScaleDefaultStyle();
    void signalAuxiliaryLineReset(DrawType kind);
    void signalUnitChange(QString unitText);
    void signalCalibrateData(QString text, CalibrateData calibration);
    void signalDelAllItem();
    void signalDrawChangeFromController();
    void signaladdNosepieceCalibration(double length, int index);
    void signalNosepieceSettingsClicked();
    void signalNosepieceSlotClicked(int index);
    void advWdigetUnlockStateChanged(bool isUnlock);

public Q_SLOTS:
    void slotClearDrawType();
    void onNosepieceUiChanged(int count, QMap<int, qreal> data, int currentIndex, bool selectable, bool visible);
    void on_calibrate_comboBox_currentTextChanged(const QString &text);

private:
    MeasureTabState m_tabState;
};

// MeasureWidget: the measurement page of the main window (object name
// "mesurePage_widget"). It draws nothing itself: tool buttons ask for a
// drawing mode, and every other request (delete all, export, scale bar,
// unit, calibration) leaves as a signal that the main window passes on to
// the current tab. The page owns the choice of the common tools, the
// edge-snapping switches and colour, the default line and text style, the
// calibration box with its automatic calibration, and the objective buttons.
// The page's state, settings and signals exist from construction; its form
// (widgets, tool panels, property panel) is built when the page is first
// shown or first needed, and reads the state then. Until then the slots
// keep the state only.
// Implementation: MeasureWidget.cpp (construction, tools, styles, texts),
// MeasureWidgetForm.cpp (the form built on first need and the state it
// mirrors), MeasureWidgetCalibration.cpp (calibrations, tab state,
// objectives), MeasureWidgetToolPanels.cpp (the chosen tool's property panel).
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "foundation/CalibrateData.h"
#include "camera/CameraInfo.h"
#include "foundation/DrawProperty.h"
#include "measure/MeasureTabState.h"
#include "calibration/NosepieceInfo.h"
#include "scene/EdgeDetectInfo.h"
#include "constants/DrawType.h"

#include <memory>

class DrawSetWidget;
class EdgeDetectSettingsDialog;
class GraphicsItemBase;
class MeasureItemController;
class MeasureSetDialog;
class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QScrollArea;
class SObjectiveButton;

namespace Ui {
class MeasureWidget;
}

class MeasureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeasureWidget(QWidget *parent = nullptr);
    ~MeasureWidget() override;

    // Restores the calibration and unit selection and the line and text
    // style; called once after the main window connected the signals.
    void loadSettings();
    // Stores the calibration and unit selection.
    void saveSettings();
    void updateTranslations();
    // Hands a finished objective calibration to the camera settings panel.
    void requestNosepieceCalibration(double value, DrawType drawType);
    // Builds the form now unless it exists (first show builds it too).
    void ensureForm();
    bool isFormBuilt() const { return ui != nullptr; }
    void setVisible(bool visible) override;

    // Calibration side.
    void addCalibration(const CalibrateData &record, bool store);
    void openCalibrationDialog(double pixelLength, DrawType drawType);
    NosepieceInfo nosepieceInfo() const { return m_nosepiece; }
    void setNosepieceInfo(const NosepieceInfo &info);
    void updateNosepieceCalibration(const NosepieceInfo &info);
    void setCameraInfo(const CameraInfo &info) { m_cameraInfo = info; }
    void setMagnification(const QString &text) { m_magnificationText = text; }
    void setResolution(const QString &text) { m_resolutionText = text; }
    MeasureTabState measureTabState() const;
    void setMeasureTabState(const MeasureTabState &state);
    void reloadCalibrations(const MeasureTabState &state);
    // (scale shown, magnification shown), read from the check boxes.
    QPair<bool, bool> scaleDisplayState() const;

    // The tool each common button stands for, by the button's object name.
    QMap<QString, QString> commonTools() const { return m_commonTools; }
    QColor edgeColor() const { return m_edgeColor; }
    // Where the property panel of the selected shape lives (builds the form).
    // The selected shape's property panel (builds the form).
    MeasureItemController *itemController();
    // The property panel of the last chosen drawing tool; null while no
    // tool with a panel was chosen.
    DrawSetWidget *toolPanel() const { return m_toolPanel; }

Q_SIGNALS:
    void signalSetDrawMode(DrawType mode);
    void signalExportData();
    void signalExportTemplate();
    void signalImportTemplate();
    void signalDrawChange(QMap<DrawProperty, QVariant> drawMap);
    void signalMeasureScaleChange(QMap<DrawProperty, QVariant> drawMap, CalibrateData calibrateData);
    void signalSetMeasureScaleInfo();
    void signalSetAllInterfacesMeasureScaleInfo();
    void signalSetMeasureScaleDefaultStyle();
    void signalDrawChangeFromController(GraphicsItemBase *item);
    void signalUnitChange(QString unit);
    void signalDelAllItem();
    void advWdigetUnlockStateChanged(bool isUnlock);
    void signalCalibrateData(QString key, CalibrateData calibrateData);
    void signalAuxiliaryLineReset(DrawType kind);
    // The drawing kind travels as its number (the camera panel's slot).
    void signaladdNosepieceCalibration(double value, int drawType);
    void signalNosepieceSettingsClicked();
    void signalNosepieceSlotClicked(int index);
    // Show last only: the stored choice ("OtherSetShowLastOnly") changed
    // in one tab; the main window hands it to every tab.
    void signalShowLastOnlyState(bool showLastOnly);

public Q_SLOTS:
    // Shows the panel of the chosen tool (created on first use), hides it
    // for a mode without one. Tools chosen elsewhere (the floating tool
    // panel over a tab) come here through the main window.
    void showToolPanel(DrawType mode);
    void slotClearDrawType();
    void slotItemPropertyClick(GraphicsItemBase *item);
    void slotItemPropertyMove(GraphicsItemBase *item);
    void onGetSelectionAvgColorForEdge(QColor color);
    void on_unit_comboBox_currentIndexChanged(int index);

    void initCalibrateComboBox();
    void on_calibrate_comboBox_currentTextChanged(const QString &text);
    void onCalibrateDataPropertyChanged();
    void removeCalibrateData(const QString &key);
    void slotCalibrateDel(int index);
    void on_calibrationPropertySet_btn_clicked();
    void on_calibrationSetBtn_btn_clicked();
    void onNosepieceButtonClicked(int index);
    void onNosepieceUiChanged(int count, QMap<int, qreal> data, int currentIndex, bool selectable, bool visible);

private Q_SLOTS:
    void on_commonSetBtn_btn_clicked();
    void on_edge_btn_toggled(bool checked);
    void on_edgeColor_checkBox_toggled(bool checked);
    void on_selectEdgeColor_btn_clicked();
    void on_edgePickColor_btn_toggled(bool checked);
    void on_edgeDetectSettings_btn_clicked();
    void on_measureSetBtn_btn_clicked();
    void on_graphicsDelAll_btn_clicked() { emit signalDelAllItem(); }
    void on_drawEdgeDel_btn_clicked() { emit signalDelAllItem(); }
    void on_measureScaleReset_btn_clicked() { emit signalAuxiliaryLineReset(DrawMeasureScale); }
    void on_showScale_checkBox_clicked(bool checked);
    void on_showMagnification_checkBox_clicked(bool) { emit signalSetMeasureScaleInfo(); }
    void on_applyAllInterfaces_btn_clicked() { emit signalSetAllInterfacesMeasureScaleInfo(); }
    void on_exportCSV_btn_clicked() { emit signalExportData(); }
    void on_exportTemplate_btn_clicked() { emit signalExportTemplate(); }
    void on_importTemplate_btn_clicked() { emit signalImportTemplate(); }
    void on_lineColor_tBtn_clicked();
    void on_lineSize_comboBox_currentIndexChanged(int index);
    void on_fontColor_tBtn_clicked();
    void on_font_comboBox_currentFontChanged(const QFont &f);
    void on_fontSize_comboBox_currentTextChanged(const QString &arg1);
    void onLineStylePic_Cbox_IndexChanged(Qt::PenStyle style);
    void onEdgeDetectModeChanged(EdgeDetectMode mode);
    void applyCommonTools(const QStringList &tools);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void initFormlessState();
    void initStyleProperties();
    void initTools();
    void initCommonTools();
    void initScaleOptions();
    void initObjectiveButtons();
    void connectToolButtons();
    void onCommonButtonClicked(QPushButton *common);
    void setCommonButtonIcon(QPushButton *button);
    void updateCommonToolTips();
    void updateToolPages();
    void loadStyleSettings();
    // The calibration box, or its entries and selection while the form is
    // not built; the box's own selection signal runs
    // on_calibrate_comboBox_currentTextChanged in both cases.
    int calibrationCount() const;
    int calibrationIndex() const;
    QString calibrationText(int index) const;
    QString currentCalibrationText() const { return calibrationText(calibrationIndex()); }
    void appendCalibrationEntry(const QString &text, const QVariant &value);
    void clearCalibrationEntries();
    void selectCalibration(int index);
    void selectCalibrationText(const QString &text);
    // Returns the previous state, as QObject::blockSignals does.
    bool blockCalibrationBox(bool block);
    // The unit box's index, or the kept index while the form is not built.
    int unitIndex() const;
    QString unitName() const;
    void selectUnit(int index);
    void setEdgeColor(const QColor &color);
    QPushButton *commonButton(const QString &name) const;
    void emitStoredDrawProperties();
    void initToolPanels();
    // Stores a panel's values in the drawing group and announces them.
    void storeToolPanel(DrawSetWidget *panel);
    // Every stored drawing setting, by number.
    static QMap<DrawProperty, QVariant> storedDrawProperties();

    std::unique_ptr<Ui::MeasureWidget> ui;
    // Common button object name -> tool name ("drawRect"); ordered by the
    // button's name, which is its number.
    QMap<QString, QString> m_commonTools;
    MeasureSetDialog *m_measureSetDialog = nullptr;
    // The shape property panel in drawProperty_scrollArea; owned here.
    std::unique_ptr<MeasureItemController> m_itemController;
    // Made once the event loop runs, or first by the form or its button:
    // it stores its mode and values normalised.
    EdgeDetectSettingsDialog *edgeDialog();
    std::unique_ptr<EdgeDetectSettingsDialog> m_edgeDialog;
    QColor m_edgeColor;
    // The chosen tool's property panel, below the measuring tools.
    QScrollArea *m_toolPanelArea = nullptr;
    QMap<int, DrawSetWidget *> m_toolPanels;
    DrawSetWidget *m_toolPanel = nullptr;

    // Calibration side.
    NosepieceInfo m_nosepiece;
    CameraInfo m_cameraInfo;
    QString m_magnificationText;
    QString m_resolutionText;
    MeasureTabState m_tabState;
    QString m_pendingKey;
    QString m_firstAddedKey;
    QButtonGroup *m_objectiveGroup = nullptr;
    QList<SObjectiveButton *> m_objectiveButtons;

    // What the form shows, kept while it is not built; the form starts
    // from it and is the state from then on.
    struct CalibrationEntry
    {
        QString text;
        QVariant value;
    };
    QList<CalibrationEntry> m_calibrationEntries;
    int m_calibrationIndex = -1;
    bool m_calibrationBoxBlocked = false;
    // The form's unit box starts on "Pixel".
    int m_unitIndex = 0;
    bool m_scaleShown = false;
    bool m_magnificationShown = true;
    bool m_calibrationUnlocked = false;
    // The line and text style controls restore their settings when built.
    bool m_styleSettingsPending = false;
    // The objective buttons' last full state and the panel's visibility.
    struct NosepieceUi
    {
        int count = 0;
        QMap<int, qreal> data;
        int currentIndex = -1;
        bool selectable = false;
    };
    NosepieceUi m_nosepieceUi;
    bool m_nosepieceUiPending = false;
    bool m_nosepiecePanelVisible = false;
    // The tool whose panel is to show once the form exists.
    bool m_toolPanelPending = false;
    int m_pendingToolPanel = 0;
};

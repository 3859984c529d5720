// CamSettingsForm: the widget tree of the camera settings panel, built from
// one table (CamSettingsFormTable.cpp): both tabs, the folding sections and
// every control under its object name and class, with the form's own
// source texts. The panel keeps one form for its lifetime; the widgets
// belong to their Qt parents.
//
// The folding sections' bodies start empty: their controls are made when a
// section is first needed (shown, or one of its controls asked for by
// name), because the theme's style sheet makes polishing every hidden
// control at the window's first show the largest part of start-up. The
// advanced tab's page starts empty the same way, up to its first showing
// or the first need of one of its controls or sections.
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class ECustomPlot;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class RoundButton;
class SColorCurveChartView;

// The controls the panel's code reaches, by class and object name: each
// has an accessor of that name on the form, resolved on first use (which
// makes its section when it is not made yet) and kept from then on.
#define CAMSETTINGS_CONTROLS(X) \
    X(QRadioButton, activeCAC_rBtn) \
    X(QRadioButton, activeDefog_rBtn) \
    X(QRadioButton, activeLDCI_rBtn) \
    X(QRadioButton, activeNegative_rBtn) \
    X(QWidget, advancedSettings_tab) \
    X(QPushButton, advancedSettingsSave_btn) \
    X(QCheckBox, auxiliaryObjectiveLens_checkBox) \
    X(QWidget, basicSettings_tab) \
    X(QPushButton, basicSettingsAdd_btn) \
    X(QPushButton, basicSettingsSave_btn) \
    X(QPushButton, bB_btn) \
    X(QWidget, bB_line) \
    X(QSlider, bBBlue_horizontalSlider) \
    X(QSlider, bBGreen_horizontalSlider) \
    X(QSlider, bBRed_horizontalSlider) \
    X(QWidget, bBSettings_widget) \
    X(QComboBox, bitrate_comboBox) \
    X(QSlider, brightness_horizontalSlider) \
    X(QSpinBox, brightness_spinBox) \
    X(QSlider, cacLevel_horizontalSlider) \
    X(QComboBox, camera_comboBox) \
    X(QPushButton, cameraOpen_btn) \
    X(QCheckBox, chooseRoi_checkBox) \
    X(QWidget, chooseRoi_widget) \
    X(QRadioButton, colorModeMono_rBtn) \
    X(QRadioButton, colorModeRGB_rBtn) \
    X(QSlider, contrast_horizontalSlider) \
    X(QSlider, contrastEnhance_horizontalSlider) \
    X(QSlider, digitalZoom_horizontalSlider) \
    X(QDoubleSpinBox, digitalZoom_spinBox) \
    X(QCheckBox, displayFocusRegion_checkBox) \
    X(QLabel, displayFocusRegion_label) \
    X(QSlider, dRC_horizontalSlider) \
    X(QRadioButton, enableGlobalBB_rBtn) \
    X(QRadioButton, enableGlobalExp_rBtn) \
    X(QRadioButton, enableGlobalFocus_rBtn) \
    X(QRadioButton, enableGlobalWB_rBtn) \
    X(QRadioButton, enableLocalBB_rBtn) \
    X(QRadioButton, enableLocalExp_rBtn) \
    X(QRadioButton, enableLocalFocus_rBtn) \
    X(QRadioButton, enableLocalWB_rBtn) \
    X(QPushButton, exp_btn) \
    X(QWidget, exp_line) \
    X(QRadioButton, expAuto_rBtn) \
    X(QRadioButton, expManual_rBtn) \
    X(QPushButton, exportFFCData_btn) \
    X(QWidget, expSettings_widget) \
    X(QWidget, ffc_line) \
    X(QWidget, ffc_widget) \
    X(QLabel, ffcCurrentNum_lab) \
    X(QCheckBox, ffcEnable_cBox) \
    X(QSpinBox, ffcNum_spinbox) \
    X(QPushButton, focus_btn) \
    X(QWidget, focus_line) \
    X(QPushButton, focusAdd_btn) \
    X(QRadioButton, focusAuto_rBtn) \
    X(QRadioButton, focusManual_rBtn) \
    X(QPushButton, focusOnce_btn) \
    X(QRadioButton, focusOnce_rBtn) \
    X(QWidget, focusOnce_widget) \
    X(QWidget, focusRegion_widget) \
    X(QComboBox, focusRegionArea_comboBox) \
    X(QSlider, focusRegionX_horizontalSlider) \
    X(QSpinBox, focusRegionX_spinBox) \
    X(QSlider, focusRegionY_horizontalSlider) \
    X(QSpinBox, focusRegionY_spinBox) \
    X(QWidget, focusSettings_widget) \
    X(QComboBox, focusSpeed_comboBox) \
    X(QPushButton, focusSub_btn) \
    X(QSlider, focusValue_horizontalSlider) \
    X(QSpinBox, focusValue_spinBox) \
    X(QComboBox, format_comboBox) \
    X(QComboBox, fps_comboBox) \
    X(QLabel, fps_label) \
    X(QPushButton, func_btn) \
    X(QWidget, func_line) \
    X(QWidget, func_widget) \
    X(QSlider, gain_horizontalSlider) \
    X(QSpinBox, gain_spinBox) \
    X(QComboBox, gainUnit_comboBox) \
    X(QPushButton, gamma_btn) \
    X(SColorCurveChartView, gamma_graphicsView) \
    X(QSlider, gamma_horizontalSlider) \
    X(QLabel, gamma_label) \
    X(QSpinBox, gamma_spinBox) \
    X(QWidget, gamma_widget) \
    X(QWidget, gammaCurve_line) \
    X(QCheckBox, gammaCurveEnable_cBox) \
    X(QPushButton, gammaCurveExport_btn) \
    X(QPushButton, gammaCurveImport_btn) \
    X(QPushButton, gammaReset_btn) \
    X(QPushButton, generalWB_btn) \
    X(QWidget, generalWBSettings_widget) \
    X(QCheckBox, highPerformance_checkBox) \
    X(QPushButton, histogram_btn) \
    X(ECustomPlot, histogram_customPlot) \
    X(QWidget, histogram_line) \
    X(QWidget, histogram_widget) \
    X(QComboBox, histogramChannel_comboBox) \
    X(QComboBox, histogramDisplayMode_comboBox) \
    X(QCheckBox, histogramEnable_checkBox) \
    X(QSpinBox, histogramLeft_spinBox) \
    X(QPushButton, histogramOnce_btn) \
    X(QSpinBox, histogramRight_spinBox) \
    X(QRadioButton, horizontalFlip_rBtn) \
    X(QSlider, hue_horizontalSlider) \
    X(QSlider, led_horizontalSlider) \
    X(QWidget, led_line) \
    X(QSpinBox, led_spinBox) \
    X(QWidget, led_widget) \
    X(QPushButton, ledControls_btn) \
    X(::RoundButton, ledControls_roundBtn) \
    X(QCheckBox, ledSelectAll_checkBox) \
    X(QToolButton, localFocusColor_tBtn) \
    X(QPushButton, montorCenter_btn) \
    X(QWidget, nosepiece_line) \
    X(QWidget, nosepiece_widget) \
    X(QPushButton, pause_btn) \
    X(QComboBox, photoRes_comboBox) \
    X(QRadioButton, pLF50Hz_rBtn) \
    X(QRadioButton, pLF60Hz_rBtn) \
    X(QComboBox, presetConfig_comboBox) \
    X(QPushButton, presetSettings_btn) \
    X(QComboBox, previewRes_comboBox) \
    X(QCheckBox, regionSizeEditable_checkBox) \
    X(QLabel, regionSizeEditable_label) \
    X(QWidget, roi_line) \
    X(QSpinBox, roiHeight_spinBox) \
    X(QComboBox, roiRegion_ComboBox) \
    X(QSpinBox, roiWidth_spinBox) \
    X(QSpinBox, roiX_spinBox) \
    X(QSpinBox, roiY_spinBox) \
    X(QPushButton, rotate_btn) \
    X(QWidget, rotate_line) \
    X(QWidget, rotate_widget) \
    X(QSlider, saturation_horizontalSlider) \
    X(QComboBox, scene_comboBox) \
    X(QRadioButton, shaEnhance_rBtn) \
    X(QSlider, sharpness_horizontalSlider) \
    X(QDoubleSpinBox, shutter_doubleSpinBox) \
    X(QSlider, shutter_horizontalSlider) \
    X(QPushButton, superResolution_btn) \
    X(QLabel, tof_lab) \
    X(QProgressBar, tof_progressBar) \
    X(QLabel, tofValue_lab) \
    X(QRadioButton, verticalFlip_rBtn) \
    X(QPushButton, wB_btn) \
    X(QWidget, wB_line) \
    X(QRadioButton, wBAuto_rBtn) \
    X(QSlider, wBBlue_horizontalSlider) \
    X(QSpinBox, wBBlue_spinBox) \
    X(QSlider, wBGreen_horizontalSlider) \
    X(QSpinBox, wBGreen_spinBox) \
    X(QRadioButton, wBManual_rBtn) \
    X(QSlider, wBRed_horizontalSlider) \
    X(QSpinBox, wBRed_spinBox) \
    X(QWidget, wBSettings_widget) \
    X(QSlider, wBTemperature_horizontalSlider) \
    X(QSpinBox, wBTemperature_spinBox) \
    X(QPushButton, zoom_btn) \
    X(QSlider, zoom_horizontalSlider) \
    X(QWidget, zoom_line) \
    X(QDoubleSpinBox, zoom_spinBox) \
    X(QWidget, zoomSettings_widget) \
    X(QComboBox, zoomSpeed_comboBox)


class CamSettingsForm
{
public:
    enum Kind {
        Tab,           // a page of the tab widget
        Widget,        // plain container
        ScrollArea,    // frameless, resizes its content (the next row)
        Line,          // sunken horizontal separator
        Header,        // section header: bold 12 pt, fold arrow, 30 high
        Label,
        PushButton,
        ToolButton,
        RadioButton,
        CheckBox,
        ComboBox,
        ProgressBar,
        Slider,        // SliderIgnoreScroll, horizontal, tracking off
        SpinBox,       // SpinBoxIgnoreScroll
        PlainSpinBox,  // QSpinBox
        DoubleSpinBox, // DoubleSpinBoxIgnoreScroll
        Plot,          // ECustomPlot
        RoundButton,   // LED sector ring (RoundButton)
        CurveView,     // tone-curve editor (SColorCurveChartView)
        Objective,     // SObjectiveButton
    };

    enum Flag : unsigned {
        None = 0,
        Grid = 1u << 0,           // container layouts
        HBox = 1u << 1,
        VBox = 1u << 2,
        NoSideMargins = 1u << 3,  // container: no left and right margins
        NoMargins = 1u << 4,      // container: no margins, no spacing
        MinHeight30 = 1u << 5,
        IconButton = 1u << 6,     // at most 32 x 32, icon 26 x 26
        Checkable = 1u << 7,
        TrackingOn = 1u << 8,     // slider reports while dragged
        NotAutoExclusive = 1u << 9,
        NoStepButtons = 1u << 10, // spin box without arrows
        OneDecimal = 1u << 11,    // double spin box: 1 decimal, step 0.1
        Checked = 1u << 12,
        TextHidden = 1u << 13,    // progress bar
        RightAligned = 1u << 14,
        StrongFocus = 1u << 15,
    };

    struct Item
    {
        const char *name;
        Kind kind;
        const char *parent; // container object name; "" for the tab widget
        int row;            // grid cell; the order within a box layout
        int column;
        int rowSpan;
        int columnSpan;
        unsigned flags;
        const char *text;   // form source text (translation context "CamSettings")
        const char *icon;   // file in the icon folder
        // The camera control the widget shows and sets (a CameraControl as
        // int); -1 when the widget is no plain control of the camera.
        int control = -1;
    };

    // The table, in building order (every container before its children).
    static const std::vector<Item> &items();

    // Builds the tree on panel (the section bodies empty), names the panel
    // "CamSettings" when it has no name, sets the source texts, selects tab
    // 1 and connects the on_<objectName>_<signal> slots of the panel by name.
    void setupUi(QTabWidget *panel);
    // The form's fixed source texts, window title and tab titles.
    void retranslateUi(QTabWidget *panel);

    // The control called name; a control of a section not built yet is
    // made first, with the rest of its section.
    QWidget *widget(const QString &name) const;
    template <class T>
    T *get(const char *name) const
    {
        return qobject_cast<T *>(widget(QLatin1String(name)));
    }
#define CAMSETTINGS_CONTROL_ACCESSOR(Type, name) Type *name() const;
    CAMSETTINGS_CONTROLS(CAMSETTINGS_CONTROL_ACCESSOR)
#undef CAMSETTINGS_CONTROL_ACCESSOR

    // The control only when it exists already (never builds).
    QWidget *existing(const QString &name) const { return m_widgets.value(name); }
    // Every control, all sections built first.
    const QHash<QString, QWidget *> &widgets() const;

    // Sections whose controls are made on first need, by body name.
    static const QStringList &lazySections();
    bool isSectionBuilt(const QString &body) const { return !m_pending.contains(body); }
    QStringList unbuiltSections() const { return m_pending; }
    // Makes the section's controls, its texts, sizes and slot connections,
    // then hands the body to the built handler (the panel's own set-up).
    void buildSection(const QString &body);
    void buildAllSections();

    // Tab pages whose contents are made on first need: shown, or one of
    // their controls or sections asked for.
    static const QStringList &lazyPages();
    bool isPageBuilt(const QString &page) const { return !m_pendingPages.contains(page); }
    // Makes the page's contents (its sections' bodies empty), styled and
    // with their texts, sizes and slot connections, then hands the page to
    // the built handler.
    void buildPage(const QString &page);

    // The icon of an image file, made once per file: an SVG icon parses its
    // file when made, and many buttons share one.
    static QIcon icon(const QString &file);
    void setSectionBuiltHandler(std::function<void(QWidget *body)> handler) { m_builtHandler = std::move(handler); }

    // Whether w lies inside scope, scope itself excluded (a set-up step run
    // on the panel reaches every control made so far).
    static bool inScope(const QWidget *w, const QWidget *scope);
    // The control called name when it exists and lies in scope.
    QWidget *scoped(const char *name, const QWidget *scope) const;
    // QMetaObject::connectSlotsByName limited to senders (no warning for
    // slots whose control is not made yet).
    static void connectSlotsByName(QObject *receiver, const QList<QObject *> &senders);

    // The rotation buttons' exclusive group (parent: the panel).
    QButtonGroup *buttonGroup = nullptr;

private:
#define CAMSETTINGS_CONTROL_INDEX(Type, name) name##_index,
    enum ControlIndex { CAMSETTINGS_CONTROLS(CAMSETTINGS_CONTROL_INDEX) ControlCount };
#undef CAMSETTINGS_CONTROL_INDEX
    // The control of an accessor, looked up once.
    QWidget *resolved(ControlIndex index, const char *name) const;
    mutable std::array<QWidget *, ControlCount> m_resolved{};

    // Connects a page or section made later to the panel's slots and tells the panel.
    void connectBuilt(QWidget *scope);
    QWidget *create(const Item &item, QWidget *parent);
    // Makes the items owned by body ("" for the always-built ones).
    void createItems(const QString &owner);
    // Sizes and layout details the table's columns do not carry.
    void applyDetails(QWidget *scope);
    void retranslateItems(QWidget *scope);

    QTabWidget *m_panel = nullptr;
    QHash<QString, QWidget *> m_widgets;
    // Item name -> the lazy section body or page it belongs to.
    QHash<QString, QString> m_owner;
    QStringList m_pending;
    QStringList m_pendingPages;
    // Set once the form is set up: from then on showing a page makes it.
    bool m_pagesOnShow = false;
    std::function<void(QWidget *body)> m_builtHandler;
};

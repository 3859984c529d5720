// CamSettingsForm: the widget tree of the camera settings panel, built from
// one table (CamSettingsFormTable.cpp): both tabs, the folding sections and
// every control under its object name and class, with the form's own
// source texts. The panel keeps one form for its lifetime; the widgets
// belong to their Qt parents.
//
// The folding sections' bodies start empty: their controls are made when a
// section is first needed (shown, or one of its controls asked for),
// because the theme's style sheet makes polishing every hidden control at
// the window's first show the largest part of start-up. The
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
#include <initializer_list>
#include <vector>

struct ControlRange;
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
class SObjectiveButton;

// The controls the panel's code reaches, by class and object name: each
// has an accessor of that name on the form and an id in Ctl, resolved on
// first use (which makes its section when it is not made yet) and kept
// from then on. The panel's code names controls only through these, so a
// control missing from the table is caught by the form's test, not at a
// camera's first record.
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
    X(QSpinBox, bBBlue_spinBox) \
    X(QSlider, bBGreen_horizontalSlider) \
    X(QSpinBox, bBGreen_spinBox) \
    X(QPushButton, bBOnce_btn) \
    X(QSlider, bBRed_horizontalSlider) \
    X(QSpinBox, bBRed_spinBox) \
    X(QPushButton, bBReset_btn) \
    X(QWidget, bBSettings_widget) \
    X(QComboBox, bitrate_comboBox) \
    X(QLabel, bitrate_label) \
    X(QSlider, brightness_horizontalSlider) \
    X(QSpinBox, brightness_spinBox) \
    X(QLabel, cAC_label) \
    X(QSlider, cacLevel_horizontalSlider) \
    X(QLabel, cacLevel_label) \
    X(QSpinBox, cacLevel_spinBox) \
    X(QComboBox, camera_comboBox) \
    X(QPushButton, cameraOpen_btn) \
    X(QPushButton, cameraUpgrade_btn) \
    X(QPushButton, captureForFFC_btn) \
    X(QPushButton, changeIP_btn) \
    X(QCheckBox, chooseRoi_checkBox) \
    X(QLabel, chooseRoi_lab) \
    X(QWidget, chooseRoi_widget) \
    X(QLabel, colorMode_label) \
    X(QRadioButton, colorModeMono_rBtn) \
    X(QRadioButton, colorModeRGB_rBtn) \
    X(QLabel, config_label) \
    X(QSlider, contrast_horizontalSlider) \
    X(QLabel, contrast_label) \
    X(QSpinBox, contrast_spinBox) \
    X(QSlider, contrastEnhance_horizontalSlider) \
    X(QLabel, contrastEnhance_label) \
    X(QSpinBox, contrastEnhance_spinBox) \
    X(QPushButton, crop_btn) \
    X(QLabel, defog_label) \
    X(QSlider, digitalZoom_horizontalSlider) \
    X(QLabel, digitalZoom_label) \
    X(QDoubleSpinBox, digitalZoom_spinBox) \
    X(QCheckBox, displayBBRegion_checkBox) \
    X(QLabel, displayBBRegion_label) \
    X(QCheckBox, displayExpRegion_checkBox) \
    X(QLabel, displayExpRegion_label) \
    X(QCheckBox, displayFocusRegion_checkBox) \
    X(QLabel, displayFocusRegion_label) \
    X(QCheckBox, displaylWBRegion_checkBox) \
    X(QLabel, displaylWBRegion_label) \
    X(QSlider, dRC_horizontalSlider) \
    X(QLabel, dRC_label) \
    X(QSpinBox, dRC_spinBox) \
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
    X(QPushButton, expReset_btn) \
    X(QWidget, expSettings_widget) \
    X(QPushButton, ffc_btn) \
    X(QWidget, ffc_line) \
    X(QWidget, ffc_widget) \
    X(QLabel, ffcCurrentNum_lab) \
    X(QCheckBox, ffcEnable_cBox) \
    X(QLabel, ffcNum_label) \
    X(QSpinBox, ffcNum_spinbox) \
    X(QLabel, flip_label) \
    X(QPushButton, focus_btn) \
    X(QWidget, focus_line) \
    X(QPushButton, focusAdd_btn) \
    X(QRadioButton, focusAuto_rBtn) \
    X(QRadioButton, focusManual_rBtn) \
    X(QPushButton, focusOnce_btn) \
    X(QRadioButton, focusOnce_rBtn) \
    X(QWidget, focusOnce_widget) \
    X(QLabel, focusRegion_label) \
    X(QWidget, focusRegion_widget) \
    X(QComboBox, focusRegionArea_comboBox) \
    X(QSlider, focusRegionX_horizontalSlider) \
    X(QLabel, focusRegionX_label) \
    X(QSpinBox, focusRegionX_spinBox) \
    X(QSlider, focusRegionY_horizontalSlider) \
    X(QLabel, focusRegionY_label) \
    X(QSpinBox, focusRegionY_spinBox) \
    X(QPushButton, focusReset_btn) \
    X(QWidget, focusSettings_widget) \
    X(QComboBox, focusSpeed_comboBox) \
    X(QLabel, focusSpeed_label) \
    X(QPushButton, focusSub_btn) \
    X(QSlider, focusValue_horizontalSlider) \
    X(QSpinBox, focusValue_spinBox) \
    X(QComboBox, format_comboBox) \
    X(QLabel, format_label) \
    X(QComboBox, fps_comboBox) \
    X(QLabel, fps_label) \
    X(QPushButton, func_btn) \
    X(QWidget, func_line) \
    X(QWidget, func_widget) \
    X(QPushButton, funcReset_btn) \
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
    X(QLabel, histogramLeft_label) \
    X(QSpinBox, histogramLeft_spinBox) \
    X(QPushButton, histogramOnce_btn) \
    X(QLabel, histogramRight_label) \
    X(QSpinBox, histogramRight_spinBox) \
    X(QRadioButton, horizontalFlip_rBtn) \
    X(QSlider, hue_horizontalSlider) \
    X(QLabel, hue_label) \
    X(QSpinBox, hue_spinBox) \
    X(QPushButton, importFFCData_btn) \
    X(QLabel, label) \
    X(QLabel, label_10) \
    X(QLabel, label_13) \
    X(QLabel, label_14) \
    X(QLabel, label_15) \
    X(QLabel, label_16) \
    X(QLabel, label_17) \
    X(QLabel, label_18) \
    X(QLabel, label_4) \
    X(QLabel, label_8) \
    X(QLabel, label_9) \
    X(QLabel, lDCI_label) \
    X(QSlider, led_horizontalSlider) \
    X(QLabel, led_label) \
    X(QWidget, led_line) \
    X(QSpinBox, led_spinBox) \
    X(QWidget, led_widget) \
    X(QPushButton, ledControls_btn) \
    X(::RoundButton, ledControls_roundBtn) \
    X(QPushButton, ledReset_btn) \
    X(QCheckBox, ledSelectAll_checkBox) \
    X(QToolButton, localBBColor_tBtn) \
    X(QToolButton, localExpColor_tBtn) \
    X(QToolButton, localFocusColor_tBtn) \
    X(QToolButton, localWBColor_tBtn) \
    X(QPushButton, localWBReset_btn) \
    X(QPushButton, lockAdvSettings_btn) \
    X(QPushButton, montorCenter_btn) \
    X(QLabel, negative_label) \
    X(QPushButton, nosepiece_btn) \
    X(QWidget, nosepiece_line) \
    X(QWidget, nosepiece_widget) \
    X(QPushButton, nosepieceSetting_tBtn) \
    X(SObjectiveButton, objectiveBtn1) \
    X(SObjectiveButton, objectiveBtn2) \
    X(SObjectiveButton, objectiveBtn3) \
    X(SObjectiveButton, objectiveBtn4) \
    X(SObjectiveButton, objectiveBtn5) \
    X(SObjectiveButton, objectiveBtn6) \
    X(SObjectiveButton, objectiveBtn7) \
    X(QPushButton, pause_btn) \
    X(QComboBox, photoRes_comboBox) \
    X(QLabel, photoRes_label) \
    X(QRadioButton, pLF50Hz_rBtn) \
    X(QRadioButton, pLF60Hz_rBtn) \
    X(QLabel, powerLineFrequency_label) \
    X(QComboBox, presetConfig_comboBox) \
    X(QPushButton, presetSettings_btn) \
    X(QComboBox, previewRes_comboBox) \
    X(QLabel, previewRes_label) \
    X(QCheckBox, regionSizeEditable_checkBox) \
    X(QLabel, regionSizeEditable_label) \
    X(QPushButton, roi_btn) \
    X(QWidget, roi_line) \
    X(QWidget, roi_widget) \
    X(QPushButton, roiApply_btn) \
    X(QPushButton, roiDefaults_btn) \
    X(QLabel, roiHeight_lab) \
    X(QSpinBox, roiHeight_spinBox) \
    X(QComboBox, roiRegion_ComboBox) \
    X(QLabel, roiWidth_lab) \
    X(QSpinBox, roiWidth_spinBox) \
    X(QSpinBox, roiX_spinBox) \
    X(QSpinBox, roiY_spinBox) \
    X(QRadioButton, rotate1_rbtn) \
    X(QRadioButton, rotate2_rbtn) \
    X(QRadioButton, rotate3_rbtn) \
    X(QRadioButton, rotate4_rbtn) \
    X(QPushButton, rotate_btn) \
    X(QWidget, rotate_line) \
    X(QWidget, rotate_widget) \
    X(QSlider, saturation_horizontalSlider) \
    X(QLabel, saturation_label) \
    X(QSpinBox, saturation_spinBox) \
    X(QComboBox, scene_comboBox) \
    X(QLabel, scene_lab) \
    X(QLabel, shaEnhance_label) \
    X(QRadioButton, shaEnhance_rBtn) \
    X(QSlider, sharpness_horizontalSlider) \
    X(QLabel, sharpness_label) \
    X(QSpinBox, sharpness_spinBox) \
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
    X(QPushButton, wBOnce_btn) \
    X(QSlider, wBRed_horizontalSlider) \
    X(QSpinBox, wBRed_spinBox) \
    X(QPushButton, wBReset_btn) \
    X(QWidget, wBSettings_widget) \
    X(QSlider, wBTemperature_horizontalSlider) \
    X(QLabel, wBTemperature_label) \
    X(QSpinBox, wBTemperature_spinBox) \
    X(QPushButton, zoom_btn) \
    X(QSlider, zoom_horizontalSlider) \
    X(QLabel, zoom_label) \
    X(QWidget, zoom_line) \
    X(QDoubleSpinBox, zoom_spinBox) \
    X(QWidget, zoomSettings_widget) \
    X(QComboBox, zoomSpeed_comboBox) \
    X(QLabel, zoomSpeed_label)


// A control of the form, by its object name.
#define CAMSETTINGS_CONTROL_ID(Type, name) name,
enum class Ctl { None = -1, CAMSETTINGS_CONTROLS(CAMSETTINGS_CONTROL_ID) Count };
#undef CAMSETTINGS_CONTROL_ID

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
        // A control of the image functions whose being offered and enabled
        // by its display option shows the section's header and reset buttons.
        ShowsFunctions = 1u << 16,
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
        // On a plain control's slider: the display option that shows its
        // row (label, slider, spin box) when the camera offers the control.
        int option = -1;
    };

    // The table, in building order (every container before its children).
    static const std::vector<Item> &items();

    // A plain control's row of the form, made from the table: its slider
    // (which names the display option), the spin box of the same control and
    // the label of its grid row.
    struct PlainControl
    {
        int control; // a CameraControl as int
        int option;
        const Item *label = nullptr;
        const Item *slider = nullptr;
        const Item *spin = nullptr;
        std::vector<const Item *> widgets; // all of the row, label first
    };
    // In the table's order; the sliders that name a control and an option.
    static const std::vector<PlainControl> &plainControls();

    // Builds the tree on panel (the section bodies empty), names the panel
    // "CamSettings" when it has no name, sets the source texts, selects tab
    // 1 and connects the on_<objectName>_<signal> slots of the panel by name.
    void setupUi(QTabWidget *panel);
    // The form's fixed source texts, window title and tab titles.
    void retranslateUi(QTabWidget *panel);

    // The control of an id; a control of a section not built yet is made
    // first, with the rest of its section.
    QWidget *control(Ctl id) const;
    template <class T>
    T *control(Ctl id) const
    {
        return qobject_cast<T *>(control(id));
    }
#define CAMSETTINGS_CONTROL_ACCESSOR(Type, name) Type *name() const;
    CAMSETTINGS_CONTROLS(CAMSETTINGS_CONTROL_ACCESSOR)
#undef CAMSETTINGS_CONTROL_ACCESSOR
    // The control only when it exists already (never builds).
    QWidget *existing(Ctl id) const;
    // The control when it exists and lies in scope (never builds).
    QWidget *scoped(Ctl id, const QWidget *scope) const;
    // The control of a table row: made first with its section, or only
    // when it exists already.
    QWidget *control(const Item &item) const { return widget(QLatin1String(item.name)); }
    QWidget *existing(const Item &item) const { return m_widgets.value(QLatin1String(item.name)); }
    static const char *objectName(Ctl id);
    // The table row of id.
    static const Item *item(Ctl id);

    // Shows or hides the control now when it is made, else as soon as its
    // section is made and the built handler applies it: hiding a control of
    // a folded section does not make the section.
    void setControlVisible(Ctl id, bool visible);
    void setControlVisible(const Item &item, bool visible);
    // Applies the visibility asked for before the scope's controls were made.
    void applyPendingVisibility(QWidget *scope);
    // Whether a check box or radio button is checked; unmade when it is not made yet.
    bool isChecked(Ctl id, bool unmade) const;
    // Hides each control now (making its section when needed).
    void hideControls(std::initializer_list<Ctl> ids);
    // A slider's range (and its spin box's when spin is not None) from a
    // record's range, the value set too when asked.
    void fillRange(Ctl slider, Ctl spin, const ControlRange &range, bool setValue);
    // The same for a plain control's row, making its section when needed;
    // an unsupported range hides the row instead.
    void fillRange(const PlainControl &row, const ControlRange &range, bool setValue);

    // By object name, for tests that reach a control as a user would see
    // it; the panel's own code uses the ids above.
    QWidget *widget(const QString &name) const;
    template <class T>
    T *get(const char *name) const
    {
        return qobject_cast<T *>(widget(QLatin1String(name)));
    }
    QWidget *existing(const QString &name) const { return m_widgets.value(name); }
    // Every control, all sections built first.
    const QHash<QString, QWidget *> &widgets() const;

    // Sections whose controls are made on first need, by body name.
    static const QStringList &lazySections();
    bool isSectionBuilt(const QString &body) const { return !m_pending.contains(body); }
    bool isSectionBuilt(Ctl body) const { return isSectionBuilt(QLatin1String(objectName(body))); }
    // The folded sections not made yet, by body name, for tests.
    QStringList unbuiltSections() const { return m_pending; }
    bool allSectionsBuilt() const { return m_pending.isEmpty(); }
    // Makes the first section not made yet; false when none is left after it.
    bool buildNextSection();
    // Makes the section's controls, its texts, sizes and slot connections,
    // then hands the body to the built handler (the panel's own set-up).
    void buildSection(const QString &body);
    void buildSection(Ctl body) { buildSection(QLatin1String(objectName(body))); }
    void buildAllSections();

    // Tab pages whose contents are made on first need: shown, or one of
    // their controls or sections asked for.
    static const QStringList &lazyPages();
    bool isPageBuilt(const QString &page) const { return !m_pendingPages.contains(page); }
    // Whether the widget the built handler got is a tab page.
    static bool isLazyPage(const QWidget *body) { return lazyPages().contains(body->objectName()); }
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
    // QMetaObject::connectSlotsByName limited to senders (no warning for
    // slots whose control is not made yet).
    static void connectSlotsByName(QObject *receiver, const QList<QObject *> &senders);

    // The rotation buttons' exclusive group (parent: the panel).
    QButtonGroup *buttonGroup = nullptr;

private:
    // The control called name when it exists and lies in scope.
    QWidget *scoped(const char *name, const QWidget *scope) const;
    mutable std::array<QWidget *, size_t(Ctl::Count)> m_resolved{};
    QHash<QString, bool> m_pendingVisible; // by object name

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

// The measurement page's form: the widget tree of the two tabs with every
// object name the page's code and the theme's style sheets look up, the
// exclusive group of the tool buttons and the English design texts.
#pragma once

#include <QString>

// Gathers the page's widgets as public pointers that all start as null, with setup methods that
// each take the widget they work on. The classes are only declared ahead, because this header
// holds nothing but pointers to them, so a source file that calls into one of these widgets has to
// include its class itself.
class ComboBox;
class LineStyleCombobox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace Ui {

// The pointers are raw and the class has no destructor of its own, so destroying this object
// deletes no widget; in Qt that is the job of the parent widget. A copy would point at the same
// widgets.
class MeasureWidget
{
public:
    // A look-up by object name can only succeed once the form exists, which is why the test helper
    // child() calls ensureForm before findChild.
    void setupUi(QWidget *page);
    // English design texts (translation context "MeasureWidget").
    void retranslateUi(QWidget *page);

    QGridLayout *gridLayout_6 = nullptr;
    QTabWidget *measure_tWid = nullptr;
    QWidget *tab = nullptr;
    QWidget *tab_2 = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents_2 = nullptr;

    QWidget *nosepiece_panel = nullptr;
    QLabel *nosepiece_lab = nullptr;
    QToolButton *nosepieceSetting_tBtn = nullptr;
    QWidget *nosepiece_widget = nullptr;
    QHBoxLayout *nosepieceButtons_layout = nullptr;

    QWidget *mode_wid = nullptr;
    QLabel *mode_lab = nullptr;
    QPushButton *edge_btn = nullptr;
    QCheckBox *edgeColor_checkBox = nullptr;
    QPushButton *selectEdgeColor_btn = nullptr;
    QPushButton *edgePickColor_btn = nullptr;
    QPushButton *edgeDetectSettings_btn = nullptr;

    QWidget *commonTool_wid = nullptr;
    QLabel *drawCommonTool_lab = nullptr;
    QPushButton *commonSetBtn_btn = nullptr;
    QStackedWidget *commonTool_stackedWidget = nullptr;
    QWidget *commToolPage_widget = nullptr;
    QWidget *edgeToolPage_widget = nullptr;

    QWidget *calibrationTool_wid = nullptr;
    QLabel *calibrationTool_lab = nullptr;
    QPushButton *calibrationSetBtn_btn = nullptr;
    QLabel *label = nullptr;
    QPushButton *calibrationPropertySet_btn = nullptr;
    QCheckBox *showScale_checkBox = nullptr;
    QCheckBox *showMagnification_checkBox = nullptr;
    QPushButton *applyAllInterfaces_btn = nullptr;
    QPushButton *measureScaleReset_btn = nullptr;
    // This is the project's own ComboBox, unlike the unit box below. The tests look it up under
    // that type and call isDeleteGuarded on it, so a plain QComboBox would not be found.
    ComboBox *calibrate_comboBox = nullptr;
    // The order of the entries matters: the page tests expect "mm" at index 5 and index 0 for an
    // unknown unit key.
    QComboBox *unit_comboBox = nullptr;

    QWidget *measureTool_wid = nullptr;
    QLabel *measureTool_lab = nullptr;
    QPushButton *measureSetBtn_btn = nullptr;
    QStackedWidget *measureTool_stackedWidget = nullptr;
    QWidget *measureToolPage_widget = nullptr;
    QWidget *measureEdgeToolPage_widget = nullptr;
    QPushButton *graphicsDelAll_btn = nullptr;
    // The page tests find this button checked when the drawing mode returns to DrawSelect after a
    // calibration shape.
    QPushButton *clear_btn = nullptr;

    QWidget *measureResult_wid = nullptr;
    QLabel *measureResult_lab = nullptr;
    QPushButton *exportCSV_btn = nullptr;
    QPushButton *exportTemplate_btn = nullptr;
    QPushButton *importTemplate_btn = nullptr;

    QScrollArea *scrollArea_2 = nullptr;
    QWidget *lineSet_wid = nullptr;
    QLabel *line_lab = nullptr;
    QToolButton *lineColor_tBtn = nullptr;
    QComboBox *lineSize_comboBox = nullptr;
    // Stands in for the line-style combo box: items carry the pen style
    // number as user data.
    LineStyleCombobox *lineStylePic_comboBox = nullptr;
    QWidget *fontSet_wid = nullptr;
    QLabel *font_lab = nullptr;
    QToolButton *fontColor_tBtn = nullptr;
    QFontComboBox *font_comboBox = nullptr;
    QComboBox *fontSize_comboBox = nullptr;
    QScrollArea *drawProperty_scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents_5 = nullptr;

    // A QButtonGroup is no widget: it takes no place in a layout, and deleting it leaves its
    // buttons alive.
    QButtonGroup *buttonGroup = nullptr;

private:
    void setupEdgeRow(QWidget *parent);
    void setupCommonTools(QWidget *parent);
    void setupCalibration(QWidget *parent);
    void setupMeasureTools(QWidget *parent);
    void setupExport(QWidget *parent);
    void setupStyleTab(QWidget *page);
};

} // namespace Ui

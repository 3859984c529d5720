// CamSettingsForm: the widget tree of the camera settings panel, built from
// one table (CamSettingsFormTable.cpp): both tabs, the folding sections and
// every control under its object name and class, with the form's own
// source texts. The panel keeps one form for its lifetime; the widgets
// belong to their Qt parents.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <vector>

class QButtonGroup;
class QTabWidget;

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
    };

    // The table, in building order (every container before its children).
    static const std::vector<Item> &items();

    // Builds the tree on panel, names the panel "CamSettings" when it has no
    // name, sets the source texts, selects tab 1 and connects the
    // on_<objectName>_<signal> slots of the panel by name.
    void setupUi(QTabWidget *panel);
    // The form's fixed source texts, window title and tab titles.
    void retranslateUi(QTabWidget *panel);

    QWidget *widget(const QString &name) const { return m_widgets.value(name); }
    template <class T>
    T *get(const char *name) const
    {
        return qobject_cast<T *>(m_widgets.value(QLatin1String(name)));
    }
    const QHash<QString, QWidget *> &widgets() const { return m_widgets; }

    // The rotation buttons' exclusive group (parent: the panel).
    QButtonGroup *buttonGroup = nullptr;

private:
    QWidget *create(const Item &item, QWidget *parent);

    QHash<QString, QWidget *> m_widgets;
};

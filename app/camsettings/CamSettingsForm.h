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

#include <functional>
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

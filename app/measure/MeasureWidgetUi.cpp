// The measurement page's widget tree, built the way a generated form is.
#include "measure/MeasureWidgetUi.h"

#include "calibration/ComboBox.h"
#include "dialogs/LineStyleCombobox.h"
#include "constants/MeasureWidgetTools.h"
#include "foundation/SvgIcon.h"
#include "foundation/Theme.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands back the same pointer with its concrete type, so creation, naming
// and assignment to a member fit in one expression. It works for layouts as well as widgets. The
// names matter at run time: buildForm calls connectSlotsByName after setupUi, which binds slots
// such as on_unit_comboBox_currentIndexChanged by object name, so a renamed widget loses its slot
// without a compile error.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A null file name gives an empty icon, so a table row may leave its icon out. Other names are
// looked up under the theme's icon path.
QIcon formIcon(const char *file) { return file ? SvgIcon::fromFile(ThemeIconPath + QLatin1String(file)) : QIcon(); }

QPushButton *settingsButton(QWidget *parent, const char *name)
{
    auto *b = named(new QPushButton(parent), name);
    b->setFixedSize(32, 32);
    b->setIcon(formIcon("set.svg"));
    b->setIconSize(QSize(24, 24));
    return b;
}

// Starts from a fresh font that names only the family and the weight, so section titles keep Segoe
// UI whatever family the page uses. boldLabel instead copies the label's own font and changes the
// weight alone.
QLabel *sectionLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    l->setFont(font);
    return l;
}

QLabel *boldLabel(QWidget *parent, const char *name)
{
    auto *l = named(new QLabel(parent), name);
    QFont font = l->font();
    font.setBold(true);
    l->setFont(font);
    return l;
}

// The tool buttons of one grid, each a checkable 32 x 32 member of the group.
template <size_t N>
void addToolButtons(QWidget *parent, QGridLayout *grid, const MeasureToolButton (&table)[N], QButtonGroup *group)
{
    // Name, icon and grid cell come from the table row, and N is deduced from the array, so adding
    // a button takes only a new row. No member is set here; a caller that needs a pointer has to
    // look the button up by its object name afterwards.
    for (const MeasureToolButton &row : table) {
        auto *b = named(new QPushButton(parent), row.name);
        b->setFixedSize(32, 32);
        b->setIcon(formIcon(row.icon));
        b->setIconSize(QSize(26, 26));
        grid->addWidget(b, row.row, row.column);
        // The button already has its icon and its grid cell at this point; only the tool part is
        // skipped. As a checkable member of the exclusive group, a click on it would uncheck the
        // tool in use.
        if (qstrcmp(row.name, "graphicsDelAll_btn") == 0)
            continue; // a plain push button, not a tool
        b->setCheckable(true);
        group->addButton(b);
    }
}

// Puts one label in column 0 for each table row, so buttons sharing the grid have to use the
// columns to its right. The labels get no text here or in retranslateUi, only an object name to
// find them by.
template <size_t N>
void addRowLabels(QWidget *parent, QGridLayout *grid, const MeasureRowLabel (&table)[N])
{
    for (const MeasureRowLabel &row : table)
        grid->addWidget(named(new QLabel(parent), row.name), row.row, 0);
}

} // namespace

namespace Ui {

// Builds the whole tree once on a page that has no layout yet; Qt refuses a second layout on the
// same widget. The button group comes first because the tool sections add to it, then the sections
// in their order on screen, and the texts last because retranslateUi touches widgets from both
// tabs.
void MeasureWidget::setupUi(QWidget *page)
{
    // A name the owner gave the page earlier is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("MeasureWidget"));
    // This also sets WA_Resized on the page, which is why buildForm reads that attribute and the
    // current size before calling setupUi, and puts the size back afterwards if the page had
    // already been sized.
    page->resize(475, 779);
    page->setMinimumSize(0, 0);
    page->setMaximumSize(100000, 100000);
    // One group serves the common, calibration and measuring grids, including the pages for edge
    // mode. Being exclusive, it keeps at most one tool checked across all of them: checking a
    // measuring tool unchecks a calibration tool. It must exist before any section is set up.
    buttonGroup = new QButtonGroup(page);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    buttonGroup->setExclusive(true);

    gridLayout_6 = named(new QGridLayout(page), "gridLayout_6");
    gridLayout_6->setContentsMargins(0, 0, 0, 0);
    measure_tWid = named(new QTabWidget(page), "measure_tWid");
    measure_tWid->setDocumentMode(false);
    gridLayout_6->addWidget(measure_tWid, 0, 0);

    // Top-down: every widget is made inside its parent, which is already
    // in the page. A finished subtree reparented into a styled page is
    // polished again, widget by widget.
    tab = named(new QWidget(measure_tWid), "tab");
    // The tab is added without a title; retranslateUi finds it through indexOf and names it.
    measure_tWid->addTab(tab, QString());
    auto *verticalLayout_2 = named(new QVBoxLayout(tab), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    scrollArea = named(new QScrollArea(tab), "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    verticalLayout_2->addWidget(scrollArea);
    scrollAreaWidgetContents_2 = named(new QWidget(scrollArea), "scrollAreaWidgetContents_2");
    scrollArea->setWidget(scrollAreaWidgetContents_2);
    auto *verticalLayout_6 = named(new QVBoxLayout(scrollAreaWidgetContents_2), "verticalLayout_6");
    // Only the right margin is dropped; the other three stay as the style gives them.
    QMargins margins = verticalLayout_6->contentsMargins();
    margins.setRight(0);
    verticalLayout_6->setContentsMargins(margins);
    QWidget *content = scrollAreaWidgetContents_2;

    // 1. Objectives.
    nosepiece_panel = named(new QWidget(content), "nosepiece_panel");
    auto *nosepieceLayout = new QVBoxLayout(nosepiece_panel);
    auto *nosepiece_title_layout = named(new QHBoxLayout(), "nosepiece_title_layout");
    nosepiece_lab = named(new QLabel(nosepiece_panel), "nosepiece_lab");
    QFont titleFont = nosepiece_lab->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    nosepiece_lab->setFont(titleFont);
    nosepiece_title_layout->addWidget(nosepiece_lab);
    // The expanding spacer takes the spare width and pushes the settings button to the right edge.
    nosepiece_title_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    nosepieceSetting_tBtn = named(new QToolButton(nosepiece_panel), "nosepieceSetting_tBtn");
    nosepieceSetting_tBtn->setFixedSize(32, 32);
    nosepieceSetting_tBtn->setIcon(formIcon("set.svg"));
    nosepieceSetting_tBtn->setIconSize(QSize(20, 20));
    nosepiece_title_layout->addWidget(nosepieceSetting_tBtn);
    nosepieceLayout->addLayout(nosepiece_title_layout);
    nosepiece_widget = named(new QWidget(nosepiece_panel), "nosepiece_widget");
    // The row starts with nothing but a stretch, since the number of objectives is not known here;
    // buildForm calls initObjectiveButtons once setupUi returns. Buttons inserted before the
    // stretch stay packed to the left, those appended after it move right.
    nosepieceButtons_layout = named(new QHBoxLayout(nosepiece_widget), "nosepieceButtons_layout");
    nosepieceButtons_layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    nosepieceLayout->addWidget(nosepiece_widget);
    verticalLayout_6->addWidget(nosepiece_panel);

    // Each setup call creates its section's container and stores it in the member that the
    // following line adds to the layout, so the pairs must stay together: adding first would pass
    // a pointer not yet set. The order of the pairs is the order on the page.
    setupEdgeRow(content);
    verticalLayout_6->addWidget(mode_wid);
    setupCommonTools(content);
    verticalLayout_6->addWidget(commonTool_wid);
    setupCalibration(content);
    verticalLayout_6->addWidget(calibrationTool_wid);
    setupMeasureTools(content);
    verticalLayout_6->addWidget(measureTool_wid);
    setupExport(content);
    verticalLayout_6->addWidget(measureResult_wid);
    // Takes the height left over, so the sections stay together at the top of a tall page instead
    // of spreading out.
    verticalLayout_6->addItem(new QSpacerItem(20, 50, QSizePolicy::Minimum, QSizePolicy::Expanding));

    tab_2 = named(new QWidget(measure_tWid), "tab_2");
    measure_tWid->addTab(tab_2, QString());
    setupStyleTab(tab_2);

    // Has to follow both tabs: it sets titles and texts through members that the setup calls fill
    // in.
    retranslateUi(page);
    measure_tWid->setCurrentIndex(0);
}

void MeasureWidget::setupEdgeRow(QWidget *parent)
{
    mode_wid = named(new QWidget(parent), "mode_wid");
    auto *layout = new QVBoxLayout(mode_wid);
    mode_lab = sectionLabel(mode_wid, "mode_lab");
    layout->addWidget(mode_lab);
    auto *horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    edge_btn = named(new QPushButton(mode_wid), "edge_btn");
    // Checkable but left out of buttonGroup, as is edgePickColor_btn below, so toggling either one
    // leaves the chosen drawing tool checked.
    edge_btn->setCheckable(true);
    edge_btn->setMinimumSize(120, 30);
    edge_btn->setIcon(formIcon("edge.svg"));
    edge_btn->setIconSize(QSize(30, 30));
    edgeColor_checkBox = named(new QCheckBox(mode_wid), "edgeColor_checkBox");
    selectEdgeColor_btn = named(new QPushButton(mode_wid), "selectEdgeColor_btn");
    selectEdgeColor_btn->setMaximumWidth(50);
    edgePickColor_btn = named(new QPushButton(mode_wid), "edgePickColor_btn");
    edgePickColor_btn->setCheckable(true);
    edgeDetectSettings_btn = settingsButton(mode_wid, "edgeDetectSettings_btn");
    horizontalLayout->addWidget(edge_btn);
    horizontalLayout->addWidget(edgeColor_checkBox);
    horizontalLayout->addWidget(selectEdgeColor_btn);
    horizontalLayout->addWidget(edgePickColor_btn);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(edgeDetectSettings_btn);
    layout->addLayout(horizontalLayout);
}

void MeasureWidget::setupCommonTools(QWidget *parent)
{
    commonTool_wid = named(new QWidget(parent), "commonTool_wid");
    auto *gridLayout = named(new QGridLayout(commonTool_wid), "gridLayout");
    drawCommonTool_lab = sectionLabel(commonTool_wid, "drawCommonTool_lab");
    gridLayout->addWidget(drawCommonTool_lab, 0, 0, 1, 2);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    commonSetBtn_btn = settingsButton(commonTool_wid, "commonSetBtn_btn");
    gridLayout->addWidget(commonSetBtn_btn, 0, 4);
    // The stack holds two pages and shows one at a time. The order of the addWidget calls fixes
    // the indexes: 0 for the common tools, 1 for their edge counterpart. Code that switches by
    // index depends on that order.
    commonTool_stackedWidget = named(new QStackedWidget(commonTool_wid), "commonTool_stackedWidget");
    commonTool_stackedWidget->setMinimumHeight(32);
    gridLayout->addWidget(commonTool_stackedWidget, 1, 0, 1, 5);

    // Made without a parent; the stack takes ownership when the page is added below.
    commToolPage_widget = named(new QWidget(), "commToolPage_widget");
    auto *gridLayout_2 = named(new QGridLayout(commToolPage_widget), "gridLayout_2");
    addToolButtons(commToolPage_widget, gridLayout_2, CommonToolButtons, buttonGroup);
    // The stretch in column 7 keeps the buttons to the left. A table row placed at row 0, column 7
    // would share its cell, so a wider table needs the stretch moved.
    gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 7);
    commonTool_stackedWidget->addWidget(commToolPage_widget);

    edgeToolPage_widget = named(new QWidget(), "edgeToolPage_widget");
    auto *gridLayout_8 = named(new QGridLayout(edgeToolPage_widget), "gridLayout_8");
    addToolButtons(edgeToolPage_widget, gridLayout_8, EdgeCommonToolButtons, buttonGroup);
    gridLayout_8->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
    commonTool_stackedWidget->addWidget(edgeToolPage_widget);
}

void MeasureWidget::setupCalibration(QWidget *parent)
{
    calibrationTool_wid = named(new QWidget(parent), "calibrationTool_wid");
    auto *gridLayout_3 = named(new QGridLayout(calibrationTool_wid), "gridLayout_3");
    calibrationTool_lab = sectionLabel(calibrationTool_wid, "calibrationTool_lab");
    gridLayout_3->addWidget(calibrationTool_lab, 0, 0, 1, 3);
    calibrationSetBtn_btn = settingsButton(calibrationTool_wid, "calibrationSetBtn_btn");
    gridLayout_3->addWidget(calibrationSetBtn_btn, 0, 7);
    // These buttons go straight into the section's own grid, not onto a stack page, so the table's
    // cells share it with the title in row 0, the scale heading in row 3, the check boxes in row 4
    // and the two boxes in row 5. A new table row must avoid those.
    addToolButtons(calibrationTool_wid, gridLayout_3, CalibrationToolButtons, buttonGroup);
    label = boldLabel(calibrationTool_wid, "label");
    gridLayout_3->addWidget(label, 3, 0, 1, 3);
    calibrationPropertySet_btn = settingsButton(calibrationTool_wid, "calibrationPropertySet_btn");
    gridLayout_3->addWidget(calibrationPropertySet_btn, 3, 7);

    auto *horizontalLayout_3 = named(new QHBoxLayout(), "horizontalLayout_3");
    showScale_checkBox = named(new QCheckBox(calibrationTool_wid), "showScale_checkBox");
    showMagnification_checkBox = named(new QCheckBox(calibrationTool_wid), "showMagnification_checkBox");
    applyAllInterfaces_btn = named(new QPushButton(calibrationTool_wid), "applyAllInterfaces_btn");
    measureScaleReset_btn = named(new QPushButton(calibrationTool_wid), "measureScaleReset_btn");
    measureScaleReset_btn->setMaximumWidth(30);
    measureScaleReset_btn->setIcon(formIcon("auxiliaryLineReset.svg"));
    horizontalLayout_3->addWidget(showScale_checkBox);
    horizontalLayout_3->addWidget(showMagnification_checkBox);
    horizontalLayout_3->addWidget(applyAllInterfaces_btn);
    horizontalLayout_3->addWidget(measureScaleReset_btn);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_3->addLayout(horizontalLayout_3, 4, 0, 1, 8);

    // Left empty here. Once the form exists, the page's calibration methods read and change this
    // box directly instead of their own list.
    calibrate_comboBox = named(new ComboBox(calibrationTool_wid), "calibrate_comboBox");
    calibrate_comboBox->setMinimumSize(100, 24);
    gridLayout_3->addWidget(calibrate_comboBox, 5, 0, 1, 6);
    unit_comboBox = named(new QComboBox(calibrationTool_wid), "unit_comboBox");
    unit_comboBox->setMinimumHeight(24);
    // Adds one blank item per entry of UnitTextIds, the same array that gives UnitCount on the
    // page, so an index means the same unit before and after the form is built. The first item
    // added becomes current, but no slot hears of it because buildForm connects the slots later.
    // Texts come from retranslateUi; no item data is set here.
    for (int i = 0; i < int(std::size(UnitTextIds)); ++i)
        unit_comboBox->addItem(QString());
    // The grid is eight columns wide: the calibration box covers columns 0 to 5 and the unit box
    // columns 6 and 7.
    gridLayout_3->addWidget(unit_comboBox, 5, 6, 1, 2);
}

void MeasureWidget::setupMeasureTools(QWidget *parent)
{
    measureTool_wid = named(new QWidget(parent), "measureTool_wid");
    auto *gridLayout_4 = named(new QGridLayout(measureTool_wid), "gridLayout_4");
    measureTool_lab = sectionLabel(measureTool_wid, "measureTool_lab");
    gridLayout_4->addWidget(measureTool_lab, 0, 0, 1, 2);
    measureSetBtn_btn = settingsButton(measureTool_wid, "measureSetBtn_btn");
    gridLayout_4->addWidget(measureSetBtn_btn, 0, 5);
    // Works like the common tools' stack: index 0 is the ordinary page and index 1 the edge page,
    // and the buttons of both belong to the same exclusive group.
    measureTool_stackedWidget = named(new QStackedWidget(measureTool_wid), "measureTool_stackedWidget");
    gridLayout_4->addWidget(measureTool_stackedWidget, 1, 0, 1, 6);

    measureToolPage_widget = named(new QWidget(), "measureToolPage_widget");
    auto *gridLayout_9 = named(new QGridLayout(measureToolPage_widget), "gridLayout_9");
    addRowLabels(measureToolPage_widget, gridLayout_9, MeasureRowLabels);
    addToolButtons(measureToolPage_widget, gridLayout_9, MeasureToolButtons, buttonGroup);
    gridLayout_9->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 6);
    // addToolButtons returns no pointers, so these two members are fetched by object name. The
    // lookup must come after the buttons are made, and it gives null if MeasureToolButtons has no
    // row of that name.
    graphicsDelAll_btn = measureToolPage_widget->findChild<QPushButton *>(QStringLiteral("graphicsDelAll_btn"));
    clear_btn = measureToolPage_widget->findChild<QPushButton *>(QStringLiteral("clear_btn"));
    measureTool_stackedWidget->addWidget(measureToolPage_widget);

    measureEdgeToolPage_widget = named(new QWidget(), "measureEdgeToolPage_widget");
    auto *gridLayout_12 = named(new QGridLayout(measureEdgeToolPage_widget), "gridLayout_12");
    addRowLabels(measureEdgeToolPage_widget, gridLayout_12, MeasureEdgeRowLabels);
    addToolButtons(measureEdgeToolPage_widget, gridLayout_12, MeasureEdgeToolButtons, buttonGroup);
    gridLayout_12->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 3);
    // The stretch in row 5 takes the spare height, so the rows above keep their spacing when this
    // page is shorter than the stack.
    gridLayout_12->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
    measureTool_stackedWidget->addWidget(measureEdgeToolPage_widget);
}

void MeasureWidget::setupExport(QWidget *parent)
{
    measureResult_wid = named(new QWidget(parent), "measureResult_wid");
    auto *layout = new QVBoxLayout(measureResult_wid);
    measureResult_lab = sectionLabel(measureResult_wid, "measureResult_lab");
    layout->addWidget(measureResult_lab);
    auto *horizontalLayout_2 = named(new QHBoxLayout(), "horizontalLayout_2");
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Holds the addresses of the members, not their values, because the buttons do not exist yet.
    // The loop creates each button and writes it through the address, so exportCSV_btn and the
    // others are set when it ends.
    const std::pair<QPushButton **, std::pair<const char *, const char *>> buttons[] = {
        {&exportCSV_btn, {"exportCSV_btn", "exportCSV.svg"}},
        {&exportTemplate_btn, {"exportTemplate_btn", "exportTemplate.svg"}},
        {&importTemplate_btn, {"importTemplate_btn", "importTemplate.svg"}}};
    for (const auto &b : buttons) {
        *b.first = named(new QPushButton(measureResult_wid), b.second.first);
        (*b.first)->setFixedSize(46, 32);
        (*b.first)->setIcon(formIcon(b.second.second));
        (*b.first)->setIconSize(QSize(30, 30));
        horizontalLayout_2->addWidget(*b.first);
    }
    // Together with the equal stretch at the start of the row, this centres the three buttons.
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(horizontalLayout_2);
}

void MeasureWidget::setupStyleTab(QWidget *page)
{
    auto *verticalLayout = named(new QVBoxLayout(page), "verticalLayout");
    scrollArea_2 = named(new QScrollArea(page), "scrollArea_2");
    scrollArea_2->setWidgetResizable(true);
    verticalLayout->addWidget(scrollArea_2);
    auto *contents = named(new QWidget(scrollArea_2), "scrollAreaWidgetContents_4");
    scrollArea_2->setWidget(contents);
    auto *verticalLayout_7 = named(new QVBoxLayout(contents), "verticalLayout_7");

    // The line and font sections are built in full, though buildForm hides both after setup, which
    // leaves the property scroll area as the visible part of this tab.
    lineSet_wid = named(new QWidget(contents), "lineSet_wid");
    auto *gridLayout_5 = named(new QGridLayout(lineSet_wid), "gridLayout_5");
    line_lab = boldLabel(lineSet_wid, "line_lab");
    gridLayout_5->addWidget(line_lab, 0, 0);
    // This label and the other numbered ones in the two sections are kept in no member and get no
    // text in retranslateUi, so the object name is the way to reach them.
    gridLayout_5->addWidget(named(new QLabel(lineSet_wid), "label_16"), 1, 0);
    lineColor_tBtn = named(new QToolButton(lineSet_wid), "lineColor_tBtn");
    gridLayout_5->addWidget(lineColor_tBtn, 1, 1);
    gridLayout_5->addWidget(named(new QLabel(lineSet_wid), "label_10"), 2, 0);
    lineSize_comboBox = named(new QComboBox(lineSet_wid), "lineSize_comboBox");
    lineSize_comboBox->setMaxVisibleItems(9);
    // Items run from 1 to 9, so the index is the width minus one: width 3 sits at index 2. The
    // nine visible items set above let the list open without scrolling.
    for (int width = 1; width <= 9; ++width)
        lineSize_comboBox->addItem(QString::number(width));
    gridLayout_5->addWidget(lineSize_comboBox, 2, 1);
    gridLayout_5->addWidget(named(new QLabel(lineSet_wid), "label_15"), 3, 0);
    lineStylePic_comboBox = named(new LineStyleCombobox(lineSet_wid), "lineStylePic_comboBox");
    gridLayout_5->addWidget(lineStylePic_comboBox, 3, 1);
    verticalLayout_7->addWidget(lineSet_wid);

    fontSet_wid = named(new QWidget(contents), "fontSet_wid");
    auto *gridLayout_7 = named(new QGridLayout(fontSet_wid), "gridLayout_7");
    font_lab = boldLabel(fontSet_wid, "font_lab");
    gridLayout_7->addWidget(font_lab, 0, 0);
    gridLayout_7->addWidget(named(new QLabel(fontSet_wid), "label_18"), 1, 0);
    fontColor_tBtn = named(new QToolButton(fontSet_wid), "fontColor_tBtn");
    gridLayout_7->addWidget(fontColor_tBtn, 1, 1);
    gridLayout_7->addWidget(named(new QLabel(fontSet_wid), "label_17"), 2, 0);
    font_comboBox = named(new QFontComboBox(fontSet_wid), "font_comboBox");
    gridLayout_7->addWidget(font_comboBox, 2, 1);
    gridLayout_7->addWidget(named(new QLabel(fontSet_wid), "label_19"), 3, 0);
    fontSize_comboBox = named(new QComboBox(fontSet_wid), "fontSize_comboBox");
    // Twenty sizes from 13 to 32, so the index is the size minus 13: size 20 is at index 7.
    // Changing the first size shifts every index.
    for (int size = 13; size <= 32; ++size)
        fontSize_comboBox->addItem(QString::number(size));
    gridLayout_7->addWidget(fontSize_comboBox, 3, 1);
    verticalLayout_7->addWidget(fontSet_wid);
    // The casts give the list a single element type; without them the differing pointer types
    // would not compile in a range-for.
    for (QWidget *w : {static_cast<QWidget *>(lineColor_tBtn), static_cast<QWidget *>(lineSize_comboBox),
                       static_cast<QWidget *>(lineStylePic_comboBox), static_cast<QWidget *>(fontColor_tBtn),
                       static_cast<QWidget *>(font_comboBox), static_cast<QWidget *>(fontSize_comboBox)})
        w->setMinimumHeight(30);

    drawProperty_scrollArea = named(new QScrollArea(contents), "drawProperty_scrollArea");
    drawProperty_scrollArea->setWidgetResizable(true);
    // Starts empty and without a layout; setWidget passes its ownership to the scroll area.
    scrollAreaWidgetContents_5 = named(new QWidget(), "scrollAreaWidgetContents_5");
    drawProperty_scrollArea->setWidget(scrollAreaWidgetContents_5);
    verticalLayout_7->addWidget(drawProperty_scrollArea);
}

// Only sets texts on existing widgets and creates nothing, so it can run again after a language
// change without disturbing selections.
void MeasureWidget::retranslateUi(QWidget *page)
{
    // The English text is the lookup key in the "MeasureWidget" context. Rewording a string here
    // therefore loses its translations until the translation files follow; a key with no
    // translation shows as written.
    auto text = [](const char *english) { return QCoreApplication::translate("MeasureWidget", english); };
    measure_tWid->setTabText(measure_tWid->indexOf(tab), text("Measurement"));
    measure_tWid->setTabText(measure_tWid->indexOf(tab_2), text("Property"));
    nosepiece_lab->setText(text("Nosepiece"));
    mode_lab->setText(text("Object Pattern"));
    edge_btn->setText(text("Edge"));
    edgeColor_checkBox->setText(text("Edge Color"));
    edgePickColor_btn->setText(text("Pick Color from Selected Area"));
    drawCommonTool_lab->setText(text("Common Tool"));
    calibrationTool_lab->setText(text("Calibration Tool"));
    label->setText(text("MeasureScale"));
    showScale_checkBox->setText(text("Show Scale"));
    showMagnification_checkBox->setText(text("Show Magnification"));
    applyAllInterfaces_btn->setText(text("Apply to All Interfaces"));
    measureTool_lab->setText(text("Measuring Tool"));
    measureResult_lab->setText(text("Export Data"));
    line_lab->setText(text("Line"));
    font_lab->setText(text("Font"));
    // The order is the unit box's index order, and unitName asks the converter for index + 1, so
    // "Pixel" at index 0 corresponds to unit 1 there. Moving an entry would show one unit's name
    // while another is selected. The octal escapes are UTF-8 bytes, which keeps the strings
    // independent of the source file's encoding.
    const char *units[] = {"Pixel", "pm",     "\303\205ngstr\303\266m(\303\205)", "nm", "\316\274m",
                           "mm",    "cm",     "m",                                  "mil", "inch(in)"};
    // Stops at the shorter of the two lists: items beyond the names stay blank, and names beyond
    // the items are ignored.
    for (int i = 0; i < unit_comboBox->count() && i < int(std::size(units)); ++i)
        unit_comboBox->setItemText(i, text(units[i]));
    Q_UNUSED(page);
}

} // namespace Ui

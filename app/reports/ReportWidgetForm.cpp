// The report page's form, built in code.
#include "reports/ReportWidgetForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the widget tree of the report page and sets its texts. setupUi stacks a template chooser,
// a hint text and a three-page stacked widget inside a scroll area, and keeps the widgets other
// code needs in the class members. The small helpers return the widget they were given, so
// creating, naming and sizing fit in one expression. Once the tree is complete, retranslateUi
// fills in the texts, and connectSlotsByName comes last because it looks up finished children by
// object name.
template<typename W>
W *named(W *widget, const char *name)
{
    // The name is more than a label: connectSlotsByName pairs it with slots called
    // on_<name>_<signal>. "rptFillToReport_btn" thus leads to on_rptFillToReport_btn_clicked, and
    // renaming one side alone breaks the link without a compile error.
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Sets a minimum height only; the minimum width of 0 leaves the width to the layout and the size
// policy.
template<typename W>
W *tall(W *widget, int height = 30)
{
    widget->setMinimumSize(0, height);
    return widget;
}

// Takes up spare width in a row. Each call makes a new item, which the layout it is added to then
// owns.
QSpacerItem *hSpacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }
// The vertical counterpart, which takes up spare height so that the widgets above it stay at the
// top.
QSpacerItem *vSpacer() { return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding); }

} // namespace

// Expects a non-null page that has no layout yet, as Qt does not install a second one on the same
// widget. Each call creates a new set of widgets and overwrites the members, so it is meant to run
// once per page.
void ReportWidgetForm::setupUi(QWidget *page)
{
    // A name the caller has already given the page is kept.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("ReportWidget"));
    page->resize(490, 1065);
    page->setStyleSheet(QString());
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("verticalLayout_6"));
    pageLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = named(new QScrollArea(page), "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setLineWidth(0);
    // Lets the contents follow the width of the viewport; without it they would keep their own
    // size when the page is resized.
    scrollArea->setWidgetResizable(true);
    // Created without a parent; the scroll area takes ownership in setWidget near the end.
    auto *contents = named(new QWidget, "scrollAreaWidgetContents_2");
    contents->setGeometry(0, 0, 490, 1065);
    auto *main = new QVBoxLayout(contents);
    main->setObjectName(QStringLiteral("verticalLayout_5"));
    main->setContentsMargins(9, 9, 9, 9);

    auto *titleRow = new QHBoxLayout;
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    reportTemplate_tBtn = tall(named(new QToolButton(contents), "reportTemplate_tBtn"));
    // Starts from a copy of the button's font, so the family stays and only size and weight
    // change.
    QFont bold = reportTemplate_tBtn->font();
    bold.setPointSize(12);
    bold.setBold(true);
    reportTemplate_tBtn->setFont(bold);
    reportTemplate_tBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    titleRow->addWidget(reportTemplate_tBtn);
    titleRow->addItem(hSpacer());
    // The row was made without a parent; addLayout hands it to the main layout. The other rows
    // below work the same way.
    main->addLayout(titleRow);

    auto *widget = named(new QWidget(contents), "widget");
    auto *widgetLayout = new QVBoxLayout(widget);
    widgetLayout->setObjectName(QStringLiteral("verticalLayout"));
    widgetLayout->setSpacing(5);
    widgetLayout->setContentsMargins(0, 0, 0, 5);
    reportTemplate_widget = named(new QWidget(widget), "reportTemplate_widget");
    // The vertical Minimum policy treats the size hint as the least height, so the chooser is not
    // squeezed below it by the text box underneath.
    reportTemplate_widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *templateLayout = new QVBoxLayout(reportTemplate_widget);
    templateLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    templateLayout->setContentsMargins(0, 0, 0, 0);
    auto *selectRow = new QHBoxLayout;
    selectRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    label = named(new QLabel(reportTemplate_widget), "label");
    templateList_comboBox = named(new QComboBox(reportTemplate_widget), "templateList_comboBox");
    // The box takes the free width of the row, while the label stays near its hint.
    templateList_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selectRow->addWidget(label);
    selectRow->addWidget(templateList_comboBox);
    templateLayout->addLayout(selectRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    add_btn = tall(named(new QPushButton(reportTemplate_widget), "add_btn"));
    delete_btn = tall(named(new QPushButton(reportTemplate_widget), "delete_btn"));
    open_btn = tall(named(new QPushButton(reportTemplate_widget), "open_btn"));
    reset_btn = tall(named(new QPushButton(reportTemplate_widget), "reset_btn"));
    // The order in this list is the order on screen, from left to right.
    for (QPushButton *b : {add_btn, delete_btn, open_btn, reset_btn})
        buttonRow->addWidget(b);
    templateLayout->addLayout(buttonRow);
    widgetLayout->addWidget(reportTemplate_widget);
    hint_textEdit = named(new QTextEdit(widget), "hint_textEdit");
    widgetLayout->addWidget(hint_textEdit);
    main->addWidget(widget);
    auto *emptyRow = new QHBoxLayout;
    emptyRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    main->addLayout(emptyRow);

    // Pages get their index from the order of the addWidget calls: pageLegacy is 0, pageNormal 1
    // and pageEdit 2. Moving one of these blocks changes what a numeric setCurrentIndex shows.
    bottomMode_stackedWidget = named(new QStackedWidget(contents), "bottomMode_stackedWidget");
    // Office templates: export and batch export.
    pageLegacy = named(new QWidget, "pageLegacy");
    auto *legacy = new QVBoxLayout(pageLegacy);
    legacy->setObjectName(QStringLiteral("verticalLayout_legacy"));
    legacy->setSpacing(5);
    legacy->setContentsMargins(0, 0, 0, 0);
    auto *exportRow = new QHBoxLayout;
    exportRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    // A spacer put in first pushes the boxes and the button to the right edge.
    exportRow->addItem(hSpacer());
    batchExport_checkBox = named(new QCheckBox(pageLegacy), "batchExport_checkBox");
    compressionEnabled_checkBox = named(new QCheckBox(pageLegacy), "compressionEnabled_checkBox");
    exportReportExcel_tBtn = tall(named(new QToolButton(pageLegacy), "exportReportExcel_tBtn"));
    exportReportExcel_tBtn->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    exportRow->addWidget(batchExport_checkBox);
    exportRow->addWidget(compressionEnabled_checkBox);
    exportRow->addWidget(exportReportExcel_tBtn);
    legacy->addLayout(exportRow);
    batchExport_widget = named(new QWidget(pageLegacy), "batchExport_widget");
    auto *grid = new QGridLayout(batchExport_widget);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(50);
    grid->setVerticalSpacing(5);
    grid->setContentsMargins(0, 0, 0, 0);
    batchExport_tableWidget = tall(named(new QTableWidget(batchExport_widget), "batchExport_tableWidget"), 60);
    exportToAFile_checkBox = named(new QCheckBox(batchExport_widget), "exportToAFile_checkBox");
    // Ticked by default. Slots bound by name do not hear of this change, as they are connected
    // only at the end.
    exportToAFile_checkBox->setChecked(true);
    batchExport_btn = tall(named(new QPushButton(batchExport_widget), "batchExport_btn"));
    refresh_btn = tall(named(new QPushButton(batchExport_widget), "refresh_btn"));
    // The table spans all three columns of row 0; the box and the two buttons share row 1 beneath
    // it.
    grid->addWidget(batchExport_tableWidget, 0, 0, 1, 3);
    grid->addWidget(exportToAFile_checkBox, 1, 0);
    grid->addWidget(batchExport_btn, 1, 1);
    grid->addWidget(refresh_btn, 1, 2);
    legacy->addWidget(batchExport_widget);
    legacy->addItem(vSpacer());
    // addWidget makes the stacked widget the parent of the page, which was created without one.
    bottomMode_stackedWidget->addWidget(pageLegacy);

    // Report templates: filling, PDF, printing.
    pageNormal = named(new QWidget, "pageNormal");
    auto *normal = new QVBoxLayout(pageNormal);
    normal->setObjectName(QStringLiteral("verticalLayout_3"));
    normal->setSpacing(5);
    normal->setContentsMargins(0, 0, 0, 0);
    report_widget = named(new QWidget(pageNormal), "report_widget");
    report_widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // setupUi adds no child to this layout.
    auto *reportLayout = new QVBoxLayout(report_widget);
    reportLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    reportLayout->setSpacing(0);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    normal->addWidget(report_widget);
    rptFillWindow_tableWidget = tall(named(new QTableWidget(pageNormal), "rptFillWindow_tableWidget"), 80);
    // Column 0 is for a cell widget holding the tick box, column 1 for the item that carries the
    // tab index; the fill code in ReportWidget reads both. No rows are made here.
    rptFillWindow_tableWidget->setColumnCount(2);
    // With NoFocus a click in the list leaves the keyboard focus where it is. The fill and edit
    // buttons below are set the same way.
    rptFillWindow_tableWidget->setFocusPolicy(Qt::NoFocus);
    rptFillWindow_tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    rptFillWindow_tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    normal->addWidget(rptFillWindow_tableWidget);
    auto *reloadRow = new QHBoxLayout;
    reloadRow->setObjectName(QStringLiteral("horizontalLayout_6"));
    // A value of -1 leaves that side at the layout's default, which is 0 for a layout nested in
    // another.
    reloadRow->setContentsMargins(-1, 0, -1, -1);
    reloadRow->addItem(hSpacer());
    rptFillRefresh_btn = tall(named(new QPushButton(pageNormal), "rptFillRefresh_btn"), 26);
    rptFillRefresh_btn->setFocusPolicy(Qt::NoFocus);
    reloadRow->addWidget(rptFillRefresh_btn);
    normal->addLayout(reloadRow);
    auto *options = new QHBoxLayout;
    options->setObjectName(QStringLiteral("rptFillOptions_hLayout"));
    options->setSpacing(4);
    // Neither option is ticked here. With both off, a fill places no images and no measurement
    // rows, only dates.
    rptMeasTable_checkBox = named(new QCheckBox(pageNormal), "rptMeasTable_checkBox");
    rptAddImage_checkBox = named(new QCheckBox(pageNormal), "rptAddImage_checkBox");
    options->addWidget(rptMeasTable_checkBox);
    options->addWidget(rptAddImage_checkBox);
    options->addItem(hSpacer());
    normal->addLayout(options);
    rptFillToReport_btn = tall(named(new QPushButton(pageNormal), "rptFillToReport_btn"));
    rptFillToReport_btn->setFocusPolicy(Qt::NoFocus);
    normal->addWidget(rptFillToReport_btn);
    auto *outputs = named(new QWidget(pageNormal), "widget_3");
    auto *outputGrid = new QGridLayout(outputs);
    outputGrid->setObjectName(QStringLiteral("gridLayout_2"));
    outputGrid->setContentsMargins(0, 5, 0, 5);
    exportReportPdfDoc_tBtn = tall(named(new QToolButton(outputs), "exportReportPdfDoc_tBtn"));
    Print_tBtn = tall(named(new QToolButton(outputs), "Print_tBtn"));
    printPreview_tBtn = tall(named(new QToolButton(outputs), "printPreview_tBtn"));
    reset_tBtn = tall(named(new QToolButton(outputs), "reset_tBtn"));
    int column = 0;
    for (QToolButton *b : {exportReportPdfDoc_tBtn, Print_tBtn, printPreview_tBtn, reset_tBtn}) {
        // The same stretch of 1 for all four buttons lets them share the spare width evenly,
        // whatever the length of their translated texts. column++ puts them in grid columns 0 to
        // 3.
        QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        policy.setHorizontalStretch(1);
        b->setSizePolicy(policy);
        outputGrid->addWidget(b, 0, column++);
    }
    normal->addWidget(outputs);
    normal->addItem(vSpacer());
    bottomMode_stackedWidget->addWidget(pageNormal);

    // Report templates in edit mode.
    pageEdit = named(new QWidget, "pageEdit");
    auto *edit = new QVBoxLayout(pageEdit);
    edit->setObjectName(QStringLiteral("verticalLayout_edit"));
    edit->setSpacing(5);
    edit->setContentsMargins(0, 5, 0, 5);
    editInsertImage_btn = tall(named(new QPushButton(pageEdit), "editInsertImage_btn"));
    editInsertDate_btn = tall(named(new QPushButton(pageEdit), "editInsertDate_btn"));
    editInsertTable_btn = tall(named(new QPushButton(pageEdit), "editInsertTable_btn"));
    editUpdateTable_btn = tall(named(new QPushButton(pageEdit), "editUpdateTable_btn"));
    editSave_btn = tall(named(new QPushButton(pageEdit), "editSave_btn"));
    editSaveAs_btn = tall(named(new QPushButton(pageEdit), "editSaveAs_btn"));
    // One loop gives the buttons the same focus rule and stacks them from top to bottom in list
    // order.
    for (QPushButton *b :
         {editInsertImage_btn, editInsertDate_btn, editInsertTable_btn, editUpdateTable_btn, editSave_btn, editSaveAs_btn}) {
        b->setFocusPolicy(Qt::NoFocus);
        edit->addWidget(b);
    }
    auto *backRow = new QHBoxLayout;
    backRow->setObjectName(QStringLiteral("horizontalLayout_7"));
    // Only the 20 on top has an effect here; it sets the Back button apart from the editing
    // buttons.
    backRow->setContentsMargins(-1, 20, -1, -1);
    backRow->addItem(hSpacer());
    editCancel_btn = tall(named(new QPushButton(pageEdit), "editCancel_btn"));
    editCancel_btn->setFocusPolicy(Qt::NoFocus);
    backRow->addWidget(editCancel_btn);
    edit->addLayout(backRow);
    edit->addItem(vSpacer());
    bottomMode_stackedWidget->addWidget(pageEdit);
    main->addWidget(bottomMode_stackedWidget);
    main->addItem(vSpacer());
    // Comes after the layout of the contents has been installed, as QScrollArea requires for the
    // widget to show properly. It also brings the whole subtree under the page, where the name
    // lookup can find it.
    scrollArea->setWidget(contents);
    pageLayout->addWidget(scrollArea);

    // Needs every member set, so it cannot move further up.
    retranslateUi(page);
    // Index 2 is the edit page. Being set before the name binding, this first switch does not
    // reach a slot bound by name.
    bottomMode_stackedWidget->setCurrentIndex(2);
    // Searches the children of the page recursively and connects their signals to matching slots
    // of the page. Widgets named or added after this call would stay unconnected.
    QMetaObject::connectSlotsByName(page);
}

// Only sets texts and creates nothing, so it can be called again after a language change. It must
// not run before setupUi, while the members are still null.
void ReportWidgetForm::retranslateUi(QWidget *page)
{
    // "ReportWidget" is the translation context and the English text is the key. Changing either
    // one loses the existing translation, and the English text is then shown as it is.
    auto tr = [](const char *text) { return QCoreApplication::translate("ReportWidget", text); };
    page->setWindowTitle(tr("Form"));
    reportTemplate_tBtn->setText(tr("Report Template"));
    label->setText(tr("Select Template:"));
    add_btn->setText(tr("Copy"));
    delete_btn->setText(tr("Delete"));
    open_btn->setText(tr("Editor"));
    reset_btn->setText(tr("Reset"));
    // The adjacent literals join into one string and so form a single key; a change to any part of
    // the hint affects the translation of all of it. The double braces are plain text here, not
    // something to be filled in.
    hint_textEdit->setHtml(
        tr("<p style=\"margin:0;font-size:9pt;\">1. Templates use placeholders to represent content that can be "
           "replaced.</p><p style=\"margin:0;font-size:9pt;\">2. {{YYYY}} {{mm}} {{DD}} {{HH}} {{MM}} {{SS}} "
           "respectively is a placeholder (date) (month) (year) hours, minutes to seconds.</p>"
           "<p style=\"margin:0;font-size:9pt;\">3. Images with titles or descriptions of optional (alternative) "
           "text as {{IP}} are regarded as image placeholders.</p><p style=\"margin:0;font-size:9pt;\">4. Tables "
           "with the content {{MH}} are regarded as measurement table placeholders; a cell with {{UNIT}} receives "
           "the unit.</p><p style=\"margin:0;font-size:9pt;\">5. The versions of Word and Excel must be 2007 or "
           "above.</p>"));
    batchExport_checkBox->setText(tr("Batch Export"));
    compressionEnabled_checkBox->setText(tr("Compression enabled"));
    exportReportExcel_tBtn->setText(tr("Export Report"));
    // Same context and same text as the check box above, so both share one translation. The same
    // goes for the two "Reset" and the two "Export Report" buttons.
    batchExport_btn->setText(tr("Batch Export"));
    refresh_btn->setText(tr("Refresh"));
    exportToAFile_checkBox->setText(tr("Export to a file"));
    rptFillRefresh_btn->setText(tr("Reload"));
    rptMeasTable_checkBox->setText(tr("Measurement Table"));
    rptAddImage_checkBox->setText(tr("Add Image"));
    rptFillToReport_btn->setText(tr("Fill to Report"));
    exportReportPdfDoc_tBtn->setText(tr("Export Report"));
    Print_tBtn->setText(tr("Print"));
    printPreview_tBtn->setText(tr("Print Preview"));
    reset_tBtn->setText(tr("Reset"));
    editInsertImage_btn->setText(tr("Insert Image Placeholder"));
    editInsertDate_btn->setText(tr("Insert Date Placeholder"));
    editInsertTable_btn->setText(tr("Insert Measurement Table"));
    editUpdateTable_btn->setText(tr("Update Measurement Table"));
    editSave_btn->setText(tr("Save Template"));
    editSaveAs_btn->setText(tr("Save As"));
    editCancel_btn->setText(tr("Back"));
}

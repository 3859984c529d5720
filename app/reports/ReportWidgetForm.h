// ReportWidgetForm: the report page's widget tree with its object names and
// English form texts; the page's slots are bound to it by name.
#pragma once

// Holds pointers to the widgets of the report page, which ReportWidget reaches through m_ui.
// setupUi has to run first, as it creates the widgets and fills the members; retranslateUi then
// only renews texts.
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;
class QWidget;

class ReportWidgetForm
{
public:
    // Members start as null, and the widgets belong to their Qt parents, not to this object. They
    // go away with the page, after which these pointers must not be used.
    QScrollArea *scrollArea = nullptr;
    QToolButton *reportTemplate_tBtn = nullptr;
    QWidget *reportTemplate_widget = nullptr;
    QLabel *label = nullptr;
    QComboBox *templateList_comboBox = nullptr;
    QPushButton *add_btn = nullptr;
    QPushButton *delete_btn = nullptr;
    QPushButton *open_btn = nullptr;
    QPushButton *reset_btn = nullptr;
    QTextEdit *hint_textEdit = nullptr;
    // Shows one of pageLegacy, pageNormal and pageEdit at a time.
    QStackedWidget *bottomMode_stackedWidget = nullptr;
    QWidget *pageLegacy = nullptr;
    QCheckBox *batchExport_checkBox = nullptr;
    QCheckBox *compressionEnabled_checkBox = nullptr;
    QToolButton *exportReportExcel_tBtn = nullptr;
    QWidget *batchExport_widget = nullptr;
    QTableWidget *batchExport_tableWidget = nullptr;
    QCheckBox *exportToAFile_checkBox = nullptr;
    QPushButton *batchExport_btn = nullptr;
    QPushButton *refresh_btn = nullptr;
    QWidget *pageNormal = nullptr;
    QWidget *report_widget = nullptr;
    // Its ticked rows choose the tabs for a fill.
    QTableWidget *rptFillWindow_tableWidget = nullptr;
    QPushButton *rptFillRefresh_btn = nullptr;
    QCheckBox *rptMeasTable_checkBox = nullptr;
    QCheckBox *rptAddImage_checkBox = nullptr;
    QPushButton *rptFillToReport_btn = nullptr;
    QToolButton *exportReportPdfDoc_tBtn = nullptr;
    QToolButton *Print_tBtn = nullptr;
    QToolButton *printPreview_tBtn = nullptr;
    QToolButton *reset_tBtn = nullptr;
    QWidget *pageEdit = nullptr;
    QPushButton *editInsertImage_btn = nullptr;
    QPushButton *editInsertDate_btn = nullptr;
    QPushButton *editInsertTable_btn = nullptr;
    QPushButton *editUpdateTable_btn = nullptr;
    QPushButton *editSave_btn = nullptr;
    QPushButton *editSaveAs_btn = nullptr;
    QPushButton *editCancel_btn = nullptr;

    // Also binds the page's slots by name, so the slots must belong to the object passed in.
    void setupUi(QWidget *page);
    // The page itself is used only for its window title.
    void retranslateUi(QWidget *page);
};

// ReportWidget: the report page of the main window (object name
// "reportPage_widget"): the template library (copy, delete, edit, restore
// the built-in templates), the lists of open tabs, and the exports that fill
// spreadsheet and word-processor templates with the tabs' measurement tables
// and pictures.
#pragma once

#include <QFuture>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <memory>

class OfficeWordDocument;
class OfficeWorkbook;
class QCheckBox;
class QTabWidget;
class QTableWidget;
class ReportEditorTab;
class ReportHost;
class ReportWidgetForm;
class VideoWidget;
struct MeasurementSource;
struct ReportTableData;

class ReportWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReportWidget(QWidget *parent = nullptr);
    ~ReportWidget() override;

    // Keeps the main window whose tabs the page reports on.
    void setMainWindow(ReportHost *window);
    ReportHost *mainWindow() const;
    void updateTranslations();
    // The tab text without its "*" marks.
    void setCurrentTabName(const QString &text);

    // The template library folder below the application-data folder.
    static QString templateFolder();
    // The built-in office files copied into the library, in copy order.
    static const QStringList &builtinTemplateFiles();
    // The selected template's path ("" when the list is empty).
    QString selectedTemplate() const;
    bool templateEditMode() const { return m_templateEditMode; }
    ReportWidgetForm *form() const { return m_ui; }

    // A missing file is not in use; otherwise the file is in use when it
    // cannot be renamed or another program holds its lock file.
    static bool isFileInUse(const QString &path);
    // Canonical (existing) or absolute path, cleaned; "" for "".
    static QString normalizedPath(const QString &path);
    // "yyyyMMdhhmmss" of the moment plus "." and suffix.
    static QString proposedExportName(const QDateTime &moment, const QString &suffix);
    // A copy name is refused when it is empty, holds white space, a path
    // separator or "..": the id of the warning, "" when the name is fine.
    static QString copyNameProblem(const QString &name);

    // Overwrite question and removal of an existing file (GUI thread).
    bool confirmOverwrite(const QString &path);
    // The open view of a batch-export row (asks when its tab is gone).
    VideoWidget *videoWidgetForBatchRow(int row, QString *name = nullptr);
    // Fills an opened office file with one view's table, unit, date and picture.
    bool fillExcelTable(OfficeWorkbook *book, VideoWidget *view);
    void fillExcelPictures(OfficeWorkbook *book, VideoWidget *view);
    void fillWordTable(OfficeWordDocument *doc, VideoWidget *view);
    void fillWordPictures(OfficeWordDocument *doc, VideoWidget *view);
    // The view's image with its shapes (the camera frame for the live tab).
    QPixmap tabImage(VideoWidget *view) const;
    // The layout of image slots to insert: rows 1 to 2, columns 1 to 4;
    // false (counts unchanged) when the dialog was not accepted.
    bool selectImageSlotLayout(int *rows, int *columns);
    // Rows (from 1) of a list whose check box is ticked.
    static QList<int> checkedRows(const QTableWidget *table);
    // The report-editor tab current in the main window, or none.
    ReportEditorTab *currentReportTab() const;
    // Fields of an inserted measurement table: number and name, then every
    // switched-on measurement-sheet column in ascending order.
    static QList<int> measurementTableFields();
    // Hands the measurement rows of the ticked fill-list tabs to the editor
    // of the current report-editor tab.
    void fillTablesFromTabs();
    // The item rows of view's results table, numbered from 1, the unit text
    // removed from the values.
    static MeasurementSource measurementSourceOf(VideoWidget *view, const QString &unit);

Q_SIGNALS:
    void exportFinished(QString path);
    void signalSetProgress(int value);
    // An export could not be written; the old target is untouched.
    void exportFailed(QString path, QString reason);

public Q_SLOTS:
    void on_refresh_btn_clicked();
    void openExportedFile(const QString &path);
    void refreshFillList();

private Q_SLOTS:
    void on_templateList_comboBox_currentIndexChanged(int index);
    void on_add_btn_clicked();
    void on_delete_btn_clicked();
    void on_open_btn_clicked();
    void on_reset_btn_clicked();
    void on_exportToAFile_checkBox_clicked(bool checked);
    void on_compressionEnabled_checkBox_clicked(bool checked);
    void on_rptMeasTable_checkBox_clicked(bool checked);
    void on_rptAddImage_checkBox_clicked(bool checked);
    void on_batchExport_checkBox_clicked(bool checked);
    void on_rptFillRefresh_btn_clicked();
    void on_exportReportExcel_tBtn_clicked();
    void on_batchExport_btn_clicked();
    void on_exportReportPdfDoc_tBtn_clicked();
    void on_Print_tBtn_clicked();
    void on_printPreview_tBtn_clicked();
    void on_reset_tBtn_clicked();
    void on_editInsertImage_btn_clicked();
    void on_editInsertDate_btn_clicked();
    void on_editInsertTable_btn_clicked();
    void on_editUpdateTable_btn_clicked();
    void on_editSave_btn_clicked();
    void on_editSaveAs_btn_clicked();
    void on_editCancel_btn_clicked();
    void onListCheckBoxStateChanged(QTableWidget *table, QCheckBox *box, int state);
    void on_rptFillToReport_btn_clicked();
    void onSlotReplacedManually(int slot);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initPage();
    void loadTemplateList();
    void restoreBuiltinTemplates(const QString &folder);
    void updateBottomMode();
    void enterEditMode();
    void leaveEditMode();
    // Switches the editors of all report-editor tabs together.
    void setEditorsEditMode(bool on);
    bool deleteTemplateFile(const QString &path);
    bool hasReportEditorTab() const;
    // The main window's tab widget, kept from setMainWindow: the window's
    // own accessors are gone while it is being destroyed.
    QTabWidget *tabWidget() const { return m_tabWidget; }
    void setCheckBoxCell(QTableWidget *table, int row, int column, const QString &text, Qt::CheckState state);
    void resetListToSelectAll(QTableWidget *table);
    void warn(const QString &titleId, const QString &textId, const QString &extra = QString());
    bool ask(const QString &textId, const QString &extra = QString());
    void exportCheckedRowsToOffice();
    void exportRowsToOneWorkbook(const QString &target, const QString &templatePath, const QList<int> &rows);
    // Fills a temporary copy of the template for every view and renames it
    // over target; false (with a message) when anything failed.
    bool exportViewsToOffice(const QString &templatePath, const QString &target, const QList<VideoWidget *> &views,
                             bool stopOnTableFailure);
    ReportTableData tableDataOf(VideoWidget *view) const;

    ReportWidgetForm *m_ui = nullptr;
    QString m_exportDir;
    ReportHost *m_mainWindow = nullptr;
    // Guards m_mainWindow: empty once that window is gone.
    QPointer<QObject> m_mainWindowObject;
    QPointer<QTabWidget> m_tabWidget;
    QString m_currentTabName;
    bool m_templateEditMode = false;
    QMap<QString, int> m_columnIndex;
    QProgressDialog m_progressDialog;
    // The running one-workbook export: the page outlives it.
    QFuture<void> m_batchFuture;
    // Image slot of the current report -> tab index that filled it.
    QMap<int, int> m_slotTabs;
    QList<QMetaObject::Connection> m_slotReplacedConnections;
};

// The report page: construction, template library, bottom modes, edit mode.
#include "reports/ReportWidget.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/BaseProperty.h"
#include "foundation/SettingGroups.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "reports/ReportEditor.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportTemplateFiles.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHost.h"
#include "reports/ReportTemplateNames.h"
#include "reports/ReportWidgetForm.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Spreadsheet placeholder key -> measurement field, in field order.
const QList<QPair<QString, int>> kColumnKeys = {
    {"#Nnumber", 0},   {"#Name", 1},   {"#Length", 2},  {"#Distance", 3},  {"#Perimeter", 4},   {"#Area", 5},
    {"#Angle", 6},     {"#Radian", 7}, {"#Width", 8},   {"#Height", 9},    {"#Radius", 10},     {"#Diameter", 11},
    {"#Position", 12}, {"#Count", 13}, {"#Eccentricity", 14}, {"#Center", 15}};

// Separates the report documents, which are edited in a tab of the main window, from the office
// files, which the desktop opens. An empty path is no report template, so a page without a
// selection counts as the office case.
bool isReportTemplate(const QString &path) { return path.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive); }

} // namespace

// The form comes first, since everything after it reaches into m_ui. The batch table and the page
// contents follow, then the connections and the progress dialog, and last updateTranslations,
// which writes into all of these.
ReportWidget::ReportWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new ReportWidgetForm)
{
    m_ui->setupUi(this);
    m_ui->batchExport_widget->hide();
    m_exportDir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Turns the list into a lookup by key: "#Area" gives 5.
    for (const auto &key : kColumnKeys)
        m_columnIndex.insert(key.first, key.second);

    QTableWidget *batch = m_ui->batchExport_tableWidget;
    batch->setColumnCount(2);
    batch->verticalHeader()->hide();
    batch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    batch->horizontalHeader()->setSectionsClickable(false);
    batch->setSelectionBehavior(QAbstractItemView::SelectRows);
    batch->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    batch->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    batch->setHorizontalHeaderLabels({QString(), translated("id_name")});
    resetListToSelectAll(batch);

    // No window has been set yet. It arrives later through setMainWindow, which refreshes the fill
    // list again.
    initPage();
    connect(this, &ReportWidget::exportFinished, this, &ReportWidget::openExportedFile);
    connect(this, &ReportWidget::exportFailed, this, [this](const QString &path, const QString &reason) {
        // By default a progress dialog that reaches its maximum resets and hides, so it does not
        // stand in front of the warning.
        m_progressDialog.setValue(m_progressDialog.maximum());
        qWarning() << "Report export failed:" << path << reason;
        warn(QStringLiteral("id_warning"), QStringLiteral("id_export_fail"), QStringLiteral("\n") + reason);
    });

    m_progressDialog.setValue(m_progressDialog.maximum());
    m_progressDialog.setWindowFlags(m_progressDialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_progressDialog.setCancelButton(nullptr);
    m_progressDialog.resize(400, 100);
    // While the dialog is visible, the other windows take no input, so the user cannot change the
    // template or the tables during an export.
    m_progressDialog.setWindowModality(Qt::ApplicationModal);
    if (auto *text = m_progressDialog.findChild<QLabel *>())
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_progressDialog.hide();
    // Going through a signal lets another thread report progress, because setValue then runs in
    // the dialog's own thread.
    connect(this, &ReportWidget::signalSetProgress, &m_progressDialog, &QProgressDialog::setValue);
    updateTranslations();
}

ReportWidget::~ReportWidget()
{
    // The worker signals this page: it ends first.
    m_batchFuture.waitForFinished();
    delete m_ui;
}

// Brings the page to its saved state. The template list has to be filled before the saved index
// can be applied, and the bottom mode is chosen after that because it depends on the selection.
void ReportWidget::initPage()
{
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setProperty("flag", QStringLiteral("LinearGradient"));
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b != m_ui->reportTemplate_tBtn)
            b->setProperty("flag", QStringLiteral("LinearGradient"));
    // This tool button serves as a heading only: it gets no theme flag, mouse input, focus or
    // frame.
    QToolButton *title = m_ui->reportTemplate_tBtn;
    title->setProperty("themeID", QString());
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    title->setFocusPolicy(Qt::NoFocus);
    title->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; "
                                        "text-align: left; }QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_ui->hint_textEdit->setReadOnly(true);
    m_ui->hint_textEdit->setUndoRedoEnabled(false);
    m_ui->hint_textEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    loadTemplateList();
    SettingIni *settings = SettingIni::instance();
    QVariant toAFile = false;
    settings->getBaseProperty(BaseProperty::BatchExportToAFile, toAFile);
    m_ui->exportToAFile_checkBox->setChecked(toAFile.toBool());
    QVariant compression = false;
    settings->getBaseProperty(BaseProperty::CompressionEnabled, compression);
    m_ui->compressionEnabled_checkBox->setChecked(compression.toBool());
    const QMap<int, QVariant> report = settings->getReportProperties();
    const int index = report.value(int(ReportProperty::ReportTemplateIndex), 0).toInt();
    // The saved index may come from a longer list or be -1. With three templates, 0 to 2 are
    // applied, and anything else leaves the combo box as it is.
    if (index >= 0 && index <= m_ui->templateList_comboBox->count() - 1)
        m_ui->templateList_comboBox->setCurrentIndex(index);
    updateBottomMode();

    QTableWidget *fill = m_ui->rptFillWindow_tableWidget;
    fill->setColumnCount(2);
    fill->verticalHeader()->hide();
    fill->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fill->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    fill->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_ui->rptMeasTable_checkBox->setChecked(report.value(int(ReportProperty::RptFillMeasTable), true).toBool());
    m_ui->rptAddImage_checkBox->setChecked(report.value(int(ReportProperty::RptFillAddImage), true).toBool());
    refreshFillList();
    // Hidden only on the screen: both boxes already hold the values read from the settings above.
    m_ui->exportToAFile_checkBox->hide();
    m_ui->compressionEnabled_checkBox->hide();
}

// Null is allowed: the page then has no tab widget, and the functions that walk the tabs find
// none.
void ReportWidget::setMainWindow(ReportHost *window)
{
    m_mainWindow = window;
    // ReportHost is not a QObject, so the cast goes across to the QObject side of the class that
    // implements it. mainWindow tests this pointer.
    m_mainWindowObject = dynamic_cast<QObject *>(window);
    m_tabWidget = window ? window->videoTabWidget() : nullptr;
    if (!m_tabWidget)
        return;
    QTabWidget *tabs = m_tabWidget;
    connect(tabs, &QTabWidget::currentChanged, this, [this] { updateBottomMode(); });
    connect(tabs, &QTabWidget::tabCloseRequested, this, [this] {
        // The signal only asks for a tab to be closed; the tab is still there when it fires. The
        // zero timer waits for the next turn of the event loop, so that the handlers can remove
        // the tab first. With this page as its context, the call is dropped if the page is
        // destroyed meanwhile.
        QTimer::singleShot(0, this, [this] {
            updateBottomMode();
            refreshFillList();
        });
    });
    refreshFillList();
}

// A window that is not a QObject counts as none. Callers in this file test the result for null
// before using it.
ReportHost *ReportWidget::mainWindow() const { return m_mainWindowObject ? m_mainWindow : nullptr; }

void ReportWidget::setCurrentTabName(const QString &text)
{
    m_currentTabName = text;
    // Removes every asterisk, not just a trailing one: "plan*" is kept as "plan".
    m_currentTabName.remove(QLatin1Char('*'));
}

void ReportWidget::updateTranslations()
{
    // Has to run before the loop below, which replaces the form's own texts for the listed
    // widgets; in the other order the form's texts would win.
    m_ui->retranslateUi(this);
    const QList<QPair<QWidget *, const char *>> texts = {
        {m_ui->reportTemplate_tBtn, "id_report_template"},
        {m_ui->label, "id_select_template"},
        {m_ui->add_btn, "id_add"},
        {m_ui->delete_btn, "id_del"},
        {m_ui->open_btn, "id_edit"},
        {m_ui->batchExport_checkBox, "id_batch_export"},
        {m_ui->compressionEnabled_checkBox, "id_compression_enabled"},
        {m_ui->exportReportExcel_tBtn, "id_export_report"},
        {m_ui->batchExport_btn, "id_batch_export"},
        {m_ui->refresh_btn, "id_refresh"},
        {m_ui->exportToAFile_checkBox, "id_export_to_file"},
        {m_ui->rptFillRefresh_btn, "id_reload"},
        {m_ui->rptMeasTable_checkBox, "id_meas_table_option"},
        {m_ui->rptAddImage_checkBox, "id_add_image_option"},
        {m_ui->rptFillToReport_btn, "id_fill_to_report"},
        {m_ui->exportReportPdfDoc_tBtn, "id_export_report"},
        {m_ui->Print_tBtn, "id_print"},
        {m_ui->printPreview_tBtn, "id_print_preview"},
        {m_ui->reset_tBtn, "id_reset"},
        {m_ui->editInsertImage_btn, "id_insert_image_placeholder"},
        {m_ui->editInsertDate_btn, "id_insert_date_placeholder"},
        {m_ui->editInsertTable_btn, "id_insert_measurement_table"},
        {m_ui->editUpdateTable_btn, "id_update_measurement_table"},
        {m_ui->editSave_btn, "id_save_template"},
        {m_ui->editSaveAs_btn, "id_save_as"},
        {m_ui->editCancel_btn, "id_back"},
        {m_ui->reset_btn, "id_reset"},
    };
    for (const auto &entry : texts) {
        const QString text = translated(entry.second);
        // The list holds plain widgets, so the real class decides how the text is set. One that is
        // neither a button nor a label is passed over.
        if (auto *button = qobject_cast<QAbstractButton *>(entry.first))
            button->setText(text);
        else if (auto *label = qobject_cast<QLabel *>(entry.first))
            label->setText(text);
    }
    for (QTableWidget *table : {m_ui->rptFillWindow_tableWidget, m_ui->batchExport_tableWidget})
        table->setHorizontalHeaderLabels({QString(), translated("id_name")});
    m_progressDialog.setWindowTitle(translated("id_export_progress"));
    m_progressDialog.setLabelText(translated("id_exporting_wait"));
    QString html;
    // The ids run from id_template_hint_1 to id_template_hint_5. Escaping lets a "<" or "&" in a
    // translation show as text instead of being read as markup, and since the translation is
    // inserted last, a "%1" inside it is not replaced.
    for (int i = 1; i <= 5; ++i)
        html += QStringLiteral("<p style=\"margin:0;font-family:'Microsoft YaHei UI';font-size:9pt;\">%1. %2</p>")
                    .arg(i)
                    .arg(translated(QStringLiteral("id_template_hint_%1").arg(i)).toHtmlEscaped());
    m_ui->hint_textEdit->setHtml(html);
}

QString ReportWidget::templateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/templates");
}

// Each name serves twice, as a resource below ":/templates/" and as a file in the library, so both
// have to carry the same name.
const QStringList &ReportWidget::builtinTemplateFiles()
{
    static const QStringList files = {"templates_1.docx", "templates_1.xlsx", "templates_2.docx",
                                      "templates_2.xlsx", "templates_4.xlsx", ReportTemplateFileName};
    return files;
}

// Gives an empty string when nothing is selected, because the combo box then returns an invalid
// value.
QString ReportWidget::selectedTemplate() const
{
    return m_ui->templateList_comboBox->currentData(Qt::UserRole).toString();
}

QString ReportWidget::normalizedPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // The canonical path resolves links but is empty for a file that does not exist, so a path
    // still to be created is only made absolute and cleaned. Two spellings of one existing file
    // therefore compare equal.
    return QDir::cleanPath(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
}

QString ReportWidget::proposedExportName(const QDateTime &moment, const QString &suffix)
{
    // The hours run from 00 to 23, so the names sort by time. Two moments within the same second
    // give the same name.
    return moment.toString(QStringLiteral("yyyyMMdhhmmss")) + QLatin1Char('.') + suffix;
}

// Returns the id of the message to show, or an empty string for a usable name. The caller trims
// the ends first; blanks inside are refused, so "my plan" fails just as "a/b" and "a..b" do, while
// "my_plan" passes.
QString ReportWidget::copyNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("id_filename_empty_tip");
    static const QRegularExpression space(QStringLiteral("\\s"));
    // A name is a file name in the library, never a path out of it.
    if (name.contains(space) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return QStringLiteral("id_filename_illegal_chars");
    return QString();
}

// Leaves the combo box empty; loadTemplateList fills it afterwards. A template that cannot be
// copied is logged and the loop goes on with the next.
void ReportWidget::restoreBuiltinTemplates(const QString &folder)
{
    m_ui->templateList_comboBox->clear();
    for (const QString &name : builtinTemplateFiles()) {
        // Never replaces a template of the user's; a copy is written whole
        // (with the user's mode: resource files are read-only).
        const QString target = folder + QLatin1Char('/') + name;
        QString error;
        if (!QFileInfo::exists(target)
            && !AtomicFileWriter::copyFile(QStringLiteral(":/templates/") + name, target, &error))
            qWarning().noquote() << "Built-in template not restored:" << error;
    }
}

// Creates the folder and the missing built-in files before listing, so they appear in the same
// call. The list is sorted by name without regard to case, which means an entry's index can change
// when files come or go.
void ReportWidget::loadTemplateList()
{
    const QString folder = templateFolder();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        qWarning() << "Failed to create backup directory:" << folder;
    restoreBuiltinTemplates(folder);
    // The two report documents are generated, never overwritten.
    ReportTemplateFiles::generateBuiltins(folder);
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Adding the first entry makes it current. With signals on, that would run the index handler,
    // which saves the index and can open an editor tab. Callers that want this call the handler
    // themselves.
    const QSignalBlocker blocker(m_ui->templateList_comboBox);
    for (const QFileInfo &file : files) {
        const QString suffix = file.suffix();
        if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("docx") && suffix != QLatin1String("rpt"))
            continue;
        if (file.fileName() == ReportTemplateFileName)
            continue;
        // The visible text is the bare file name and the data the full path: on_add_btn_clicked
        // searches by the first, selectedTemplate returns the second.
        m_ui->templateList_comboBox->addItem(file.fileName(), file.absoluteFilePath());
        qDebug() << file.absoluteFilePath();
    }
}

bool ReportWidget::hasReportEditorTab() const
{
    QTabWidget *tabs = tabWidget();
    // Testing the pointer in the condition makes a missing tab widget count as one without tabs.
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (qobject_cast<ReportEditorTab *>(tabs->widget(i)))
            return true;
    return false;
}

// Picks the bottom page from the selection and the edit flag: an office file or no selection shows
// the legacy page, a report template the edit page or the normal one. To be called after either of
// them changes.
void ReportWidget::updateBottomMode()
{
    // Edit mode does not outlast its editors: once the last editor tab is gone, the flag falls
    // here.
    if (!hasReportEditorTab())
        m_templateEditMode = false;
    QWidget *page = m_ui->pageLegacy;
    if (isReportTemplate(selectedTemplate()))
        page = m_templateEditMode ? m_ui->pageEdit : m_ui->pageNormal;
    m_ui->bottomMode_stackedWidget->setCurrentWidget(page);
}

// Reaches every open editor and not just the current one, so switching between tabs needs no
// further call.
void ReportWidget::setEditorsEditMode(bool on)
{
    QTabWidget *tabs = tabWidget();
    for (int i = 0; tabs && i < tabs->count(); ++i)
        if (auto *tab = qobject_cast<ReportEditorTab *>(tabs->widget(i)); tab && tab->editor())
            tab->editor()->setEditMode(on);
}

// An editor tab has to be open already. Without one, updateBottomMode would clear the flag again
// at once, which is why the callers open the tab first.
void ReportWidget::enterEditMode()
{
    m_templateEditMode = true;
    setEditorsEditMode(true);
    updateBottomMode();
    if (ReportEditorTab *tab = currentReportTab(); tab && tab->editor())
        tab->editor()->focusFirstImageSlot();
}

void ReportWidget::leaveEditMode()
{
    m_templateEditMode = false;
    setEditorsEditMode(false);
    updateBottomMode();
}

// Runs on a change of selection and is also called directly after the list was refilled with its
// signals blocked. An index of -1 gives an empty path, so no tab is opened and the legacy page
// shows; if it is saved, the range test in initPage passes over it.
void ReportWidget::on_templateList_comboBox_currentIndexChanged(int index)
{
    SettingIni::instance()->setReportProperty(ReportProperty::ReportTemplateIndex, index);
    const QString path = m_ui->templateList_comboBox->itemData(index, Qt::UserRole).toString();
    if (isReportTemplate(path) && mainWindow()) {
        mainWindow()->openReportEditorTab(path);
        // The tab may be new and its editor not yet in edit mode, so the mode is applied again to
        // all of them.
        if (m_templateEditMode)
            enterEditMode();
    }
    updateBottomMode();
}

void ReportWidget::on_open_btn_clicked()
{
    const QString path = selectedTemplate();
    if (isReportTemplate(path)) {
        if (mainWindow()) {
            mainWindow()->openReportEditorTab(path);
            enterEditMode();
        }
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// titleId and textId are translation ids, but extra is appended as it stands, so it must be ready
// to show and bring its own line break. Blocks until the box is closed.
void ReportWidget::warn(const QString &titleId, const QString &textId, const QString &extra)
{
    QMessageBox box(QMessageBox::Warning, translated(titleId), translated(textId) + extra);
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

// True only for the Yes button; No and closing the box both give false. Yes is the default, so the
// Enter key confirms.
bool ReportWidget::ask(const QString &textId, const QString &extra)
{
    QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated(textId) + extra);
    QPushButton *yes = box.addButton(translated("id_yes"), QMessageBox::YesRole);
    box.addButton(translated("id_no"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    // The buttons are custom ones, so the answer is read from the clicked button and not from the
    // result of exec.
    return box.clickedButton() == yes;
}

// Copies the selected template under a new name into the same folder, then selects and opens the
// copy. The suffix comes from the source: entering "plan" while a .docx is selected gives
// "plan.docx".
void ReportWidget::on_add_btn_clicked()
{
    QInputDialog input;
    input.setWindowTitle(translated("id_input"));
    input.setLabelText(translated("id_please_enter_file_name"));
    input.setTextEchoMode(QLineEdit::Normal);
    input.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    if (input.exec() != QDialog::Accepted)
        return;
    const QString name = input.textValue().trimmed();
    const QString problem = copyNameProblem(name);
    if (!problem.isEmpty()) {
        warn(QStringLiteral("id_warning"), problem);
        return;
    }
    const QString source = selectedTemplate();
    if (source.isEmpty())
        return;
    const QFileInfo sourceInfo(source);
    const QString target = sourceInfo.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + sourceInfo.suffix();
    // Asked before the overwrite question: entering the template's own name would otherwise offer
    // to replace it with itself.
    if (normalizedPath(source) == normalizedPath(target)) {
        warn(QStringLiteral("id_warning"), QStringLiteral("id_template_exists"));
        return;
    }
    if (QFile::exists(target) && !ask(QStringLiteral("id_file_exists_overwrite")))
        return;
    // The copy is written beside the target and renamed over it: an
    // existing file stays as it was until the copy is complete.
    QString error;
    const QString temp = ReportFiles::copyToTemporary(source, target, &error);
    // Nothing needs cleaning up here, as both functions remove the temporary file when they fail.
    // The second runs only if the first gave a path.
    if (temp.isEmpty() || !ReportFiles::replaceFile(temp, target, &error)) {
        qWarning() << "Template copy failed:" << target << error;
        warn(QStringLiteral("id_warning"), isFileInUse(target) ? QStringLiteral("id_file_occupied")
                                                                : QStringLiteral("id_save_failed"));
        return;
    }
    m_ui->templateList_comboBox->clear();
    loadTemplateList();
    // The refilled list is sorted, so the copy can be at any index and is looked up by its name.
    const int index = m_ui->templateList_comboBox->findText(QFileInfo(target).fileName());
    m_ui->templateList_comboBox->setCurrentIndex(index);
    // Called by hand because setCurrentIndex announces nothing when the copy is at index 0, which
    // is already current after the refill. If the handler has run before, the second run just
    // activates the same tab.
    if (isReportTemplate(target))
        on_templateList_comboBox_currentIndexChanged(m_ui->templateList_comboBox->currentIndex());
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

// Returns true only when the file is gone from the disk.
bool ReportWidget::deleteTemplateFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Only files of the library are ever deleted.
    const QString folder = normalizedPath(templateFolder());
    const QString file = normalizedPath(path);
    // Both sides are normalized, so a link in the library is judged by where it leads. The parent
    // must equal the folder, which refuses files in subfolders as well.
    if (QFileInfo(file).absolutePath() != folder) {
        qDebug() << "Del Fail" << path << "outside the template folder";
        return false;
    }
    QFile f(file);
    if (f.remove()) {
        qDebug() << "Del" << path;
        return true;
    }
    // Second attempt: a file that cannot be removed directly is moved aside, "plan.docx" to
    // "plan.docx.del", and removed under that name. If only the renaming works, the result is
    // false, but loadTemplateList no longer lists the file because of its suffix.
    const QString renamed = file + QStringLiteral(".del");
    if (QFile::rename(file, renamed) && QFile::remove(renamed)) {
        qDebug() << "Del" << path;
        return true;
    }
    qDebug() << "Del Fail" << path << f.errorString();
    return false;
}

void ReportWidget::on_delete_btn_clicked()
{
    const int index = m_ui->templateList_comboBox->currentIndex();
    if (index < 0)
        return;
    // Read before the entry is removed, since the index then belongs to another entry or to none.
    const QString path = m_ui->templateList_comboBox->itemData(index, Qt::UserRole).toString();
    if (!ask(QStringLiteral("id_confirm_delete_item"), QStringLiteral("\n") + QFileInfo(path).fileName()))
        return;
    deleteTemplateFile(path);
    m_ui->templateList_comboBox->removeItem(index);
    if (mainWindow())
        mainWindow()->closeReportEditorTab(path);
}

// Closes the editor tabs before deleting their files, so that no tab is left showing a deleted
// template, and then rebuilds the list. Only listed files are deleted, so the batch workbook,
// which loadTemplateList leaves out, stays.
void ReportWidget::on_reset_btn_clicked()
{
    if (!ask(QStringLiteral("id_operation_will_delete_all_templates_restore_original")))
        return;
    // The paths are copied out first, so the loops below do not depend on the combo box while tabs
    // are closed and edit mode ends.
    QStringList listed;
    for (int i = 0; i < m_ui->templateList_comboBox->count(); ++i)
        listed << m_ui->templateList_comboBox->itemData(i, Qt::UserRole).toString();
    if (mainWindow())
        for (const QString &path : qAsConst(listed))
            if (isReportTemplate(path))
                mainWindow()->closeReportEditorTab(path);
    leaveEditMode();
    for (const QString &path : qAsConst(listed))
        deleteTemplateFile(path);
    m_ui->templateList_comboBox->clear();
    // The built-in templates deleted above are now missing, so this call writes them again.
    loadTemplateList();
    // The refill sends no signal, so the handler is called to save the new index, open the tab of
    // a report template and choose the bottom page.
    on_templateList_comboBox_currentIndexChanged(m_ui->templateList_comboBox->currentIndex());
}

// The clicked signal follows user input only, so setChecked in initPage does not write the setting
// back.
void ReportWidget::on_exportToAFile_checkBox_clicked(bool checked)
{
    SettingIni::instance()->setBaseProperty(BaseProperty::BatchExportToAFile, checked);
}

void ReportWidget::on_compressionEnabled_checkBox_clicked(bool checked)
{
    SettingIni::instance()->setBaseProperty(BaseProperty::CompressionEnabled, checked);
}

// initPage reads this back and assumes true as long as nothing has been saved.
void ReportWidget::on_rptMeasTable_checkBox_clicked(bool checked)
{
    SettingIni::instance()->setReportProperty(ReportProperty::RptFillMeasTable, checked);
}

void ReportWidget::on_rptAddImage_checkBox_clicked(bool checked)
{
    SettingIni::instance()->setReportProperty(ReportProperty::RptFillAddImage, checked);
}

void ReportWidget::openExportedFile(const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

void ReportWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tabs may have changed while the page was hidden, so the list is read again at each showing.
    refreshFillList();
    const QString path = selectedTemplate();
    if (isReportTemplate(path) && mainWindow()) {
        // A report template selected during construction had no window to open its tab in; showing
        // the page makes up for that. Later showings activate the tab that is already open.
        mainWindow()->openReportEditorTab(path);
        if (m_templateEditMode)
            enterEditMode();
    }
}

#include "moc_ReportWidget.cpp"

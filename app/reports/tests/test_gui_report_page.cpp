// The report page under Xvfb: the template library (first start, what is
// listed, copies, deletion, restoring the built-in files), and the exports
// of open tabs into the built-in spreadsheet and word-processor templates
// and into one workbook, read back with outside readers; failures (file in
// use, a disk that fills up) leave the old file and tell the user.
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "reports/ReportEditor.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportHost.h"
#include "reports/ReportWidget.h"
#include "reports/ReportWidgetForm.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"
#include "testsupport/LanguageFiles.h"
#include "testsupport/ModalAnswers.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace {

// The fixed path wins over PATH, so another interpreter that comes first on PATH is not picked
// while /usr/bin/python3 exists. The bare name leaves the search to QProcess.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// Runs the script named by the OFFICE_FIXTURES macro and hands back its standard output. A null
// array means failure, so callers can skip a case when the "check" command gives null and can feed
// the output of the dump commands straight to the JSON parser.
QByteArray runFixtures(const QStringList &args)
{
    QProcess process;
    process.start(python(), QStringList{QStringLiteral(OFFICE_FIXTURES)} + args);
    // waitForFinished() is also false when the process could not be started. The exit status is
    // tested before the exit code, because the code means nothing after a crash.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return QByteArray();
    }
    // The added space keeps a successful run that prints nothing from looking like the null array
    // of a failed one. JSON allows white space at the end, so the dumps still parse.
    return process.readAllStandardOutput() + " ";
}

// The window the page reports on: a tab widget with image tabs.
class FakeHost : public QObject, public ReportHost
{
public:
    // The tab widget has no parent, so the host has to delete it. The tab pages are its children
    // and go with it, which is why the cases never delete the views they add.
    ~FakeHost() override { delete m_tabs; }
    // A null thread means that no camera is open. The cases that add a camera tab count on this
    // when they expect it to be left out of the page's lists.
    QSharedPointer<CameraPlayThread> cameraPlayThread() const override { return {}; }
    QTabWidget *videoTabWidget() const override { return m_tabs; }
    // Null when there is no current tab or when the current one is not a VideoWidget, for example
    // an editor tab.
    VideoWidget *currentVideoWidget() const override { return qobject_cast<VideoWidget *>(m_tabs->currentWidget()); }
    // As the main window: one editor tab per template path.
    void openReportEditorTab(const QString &path) override
    {
        // Recorded before the search for an existing tab, so a repeated request shows up in the
        // list even if it only brings a tab forward.
        opened << path;
        for (int i = 0; i < m_tabs->count(); ++i)
            if (auto *tab = qobject_cast<ReportEditorTab *>(m_tabs->widget(i)); tab && tab->templatePath() == path) {
                // Activating the tab that already shows the path keeps its unsaved edits and
                // leaves the number of tabs unchanged.
                m_tabs->setCurrentIndex(i);
                return;
            }
        // The title is the file name without its suffix, so "/x/a.rpt" gives a tab called "a".
        m_tabs->setCurrentIndex(m_tabs->addTab(new ReportEditorTab(path, m_tabs), QFileInfo(path).baseName()));
    }
    // Only notes the request and leaves the tab open. Cases that need a tab to go must delete it
    // themselves.
    void closeReportEditorTab(const QString &path) override { closed << path; }

    QTabWidget *m_tabs = new QTabWidget;
    QStringList opened;
    QStringList closed;
};

// Catches the files the page hands to the desktop instead of opening them.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    // The handler is found by the slot's name at run time, so "open" has to stay an invokable slot
    // taking one QUrl. Renaming it would still compile, but no path would be recorded.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // URL handlers are registered for the whole process. Without this, a file opened by a later
    // case would be sent to an object that no longer exists.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public Q_SLOTS:
    void open(const QUrl &url) { paths << url.toLocalFile(); }
};

// An image tab of size w x h with a line and a rectangle measured on it.
VideoWidget *imageTab(FakeHost &host, const QString &name, int w, int h, QColor colour)
{
    // Created without a parent; addTab() below makes the host's tab widget its owner.
    auto *view = new VideoWidget(nullptr, false);
    QPixmap picture(w, h);
    picture.fill(colour);
    view->setImage(picture, false);
    // Image tabs carry 1 here, while the cases give their camera tab 0.
    view->setProperty("OpenVideoWidgetType", 1);
    MainScene *scene = view->scene();
    scene->setImageRect(0, 0, w, h);
    // Two shapes under one layer give a fixed shape of result table that the export cases build
    // on: row 1 is the layer, rows 2 and 3 are the two items.
    for (int kind : {4, 17}) {
        GraphicsItemBase *shape = createGraphicsItem(kind, scene);
        shape->addPoint(QPointF(20, 20), 0.0);
        // The end point follows the image size, so tabs of different sizes get different lengths.
        // For 400 x 300 the line runs from (20,20) to (200,100), about 197 pixels; for 640 x 480
        // it ends at (320,160), about 331 pixels. The fill case tells its tabs apart by these
        // values.
        shape->setPointPos(shape->pointCount(), QPointF(w / 2.0, h / 3.0));
        // Some shapes may be complete once the second point is placed. A further point is added
        // only to those that are not.
        if (!shape->isComplete())
            shape->addPoint(QPointF(w / 2.0, h / 3.0), 0.0);
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        scene->addShape(shape, false);
    }
    host.m_tabs->addTab(view, name);
    return view;
}

// Returns the names in list order, so comparing the result checks the sorting as well as the
// content.
QStringList listed(ReportWidget &page)
{
    QStringList names;
    for (int i = 0; i < page.form()->templateList_comboBox->count(); ++i)
        names << page.form()->templateList_comboBox->itemText(i);
    return names;
}

// Replaces what the file held. The data is flushed when the QFile goes out of scope, so callers
// can read it back at once. A failed QVERIFY leaves only this helper: the case is marked as
// failed, but the caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A well-formed report document with one image slot.
void writeReport(const QString &path)
{
    ReportEditor editor;
    editor.buildSimpleTemplate();
    QVERIFY(editor.saveReport(path));
}

// A file that cannot be opened reads as empty. Comparisons against known, non-empty bytes
// therefore also prove that the file is there.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Picks an item as a user would. Selecting the item that is already current changes no index and
// emits no change signal, so a case that needs the page to react must come from a different item.
void selectTemplate(ReportWidget &page, const QString &name)
{
    QComboBox *list = page.form()->templateList_comboBox;
    // findText() gives -1 for an unknown name, which clears the selection; the comparison below
    // then fails with the missing name in its message.
    list->setCurrentIndex(list->findText(name));
    QCOMPARE(list->currentText(), name);
}

// Answers the input dialog of a copy with name.
ModalAnswers::Handler typeName(const QString &name)
{
    // The name is captured by value because the handler runs later, when the dialog is up and this
    // function has long returned.
    return [name](QWidget *w) {
        auto *input = qobject_cast<QInputDialog *>(w);
        // Any other kind of dialog is left alone, so a wrong dialog is not accepted by mistake.
        if (!input)
            return;
        input->setTextValue(name);
        input->accept();
    };
}

// A zip of named parts, each given as a repeated pattern and its count, so
// that a small file can inflate to far more than it holds.
struct ZipPart
{
    // The part's content is head, then pattern written repeat times, then tail. Fields left out of
    // a braced list stay empty, and a repeat of 0 writes no pattern.
    QString name;
    QByteArray head;
    QByteArray pattern;
    qint64 repeat = 0;
    QByteArray tail;
};

// Writes the parts in the given order and returns false at the first one that cannot be opened.
// The patterns are streamed in blocks, so a part of 1 GiB never has to fit in memory.
bool writeZip(const QString &path, const QList<ZipPart> &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipPart &part : parts) {
        QuaZipFile entry(&zip);
        // The highest deflate level shrinks the repeated patterns to almost nothing, which keeps
        // the archives under the 2 MiB that the refusal case checks.
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(part.name), nullptr, 0, Z_DEFLATED, 9))
            return false;
        entry.write(part.head);
        QByteArray block;
        // Number of patterns in a block of about 1 MiB. A 1024-byte pattern gives 1024 per block
        // and the 5 bytes of "<w:p>" give 209715. The inner max avoids dividing by zero for an
        // empty pattern, the outer one keeps the step above zero for a pattern larger than a
        // block, which would otherwise loop forever.
        const qint64 perBlock = std::max<qint64>(1, (1 << 20) / std::max(1, part.pattern.size()));
        for (qint64 done = 0; done < part.repeat; done += perBlock) {
            // The last round may be shorter: 300000 repeats of "<w:p>" are written as 209715 and
            // then 90285.
            const qint64 n = std::min(perBlock, part.repeat - done);
            // The block is built again only when its size changes, so that is done at most twice
            // per part, for the full blocks and for a shorter last one.
            if (block.size() != n * part.pattern.size())
                block = part.pattern.repeated(static_cast<int>(n));
            entry.write(block);
        }
        entry.write(part.tail);
        // One archive can have one entry open for writing at a time, so each is closed before the
        // next begins.
        entry.close();
    }
    // Closing writes the archive's central directory. The error is read afterwards so that a
    // failure in this last step counts too.
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// The parts of a minimal word-processor file around a document body.
QList<ZipPart> documentParts(const ZipPart &document)
{
    // The caller's part comes last, after the content types and the relationship that names
    // word/document.xml. Further parts can be appended to the returned list.
    return {{"[Content_Types].xml",
             "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
            {"_rels/.rels",
             "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
             "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
             "2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
            document};
}

} // namespace

// Lets QList<ZipPart> travel through a QVariant, as the data table of the refusal case needs. The
// macro has to stand outside any namespace and ahead of the first use of the type in a column or a
// QFETCH.
Q_DECLARE_METATYPE(ZipPart)

class ReportPageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the cases through these private slots. This one runs once, before the first
    // case.
    void initTestCase();
    // Runs before each case and again before each row of a case with data, so rows cannot see each
    // other's files in the library.
    void init();
    void firstStartFillsTheLibrary();
    void onlyTemplateFilesAreListed();
    void editModeFollowsTheEditorTabs();
    void textsFollowTheLanguage();
    void fillListKeepsTicksByTab();
    void imageSlotLayoutIsChosen();
    void officeBatchOfSeveralWindows();
    void resultOpensInLibreOffice();
    // The _data suffix ties this to copiesAreChecked(), which then runs once per row.
    void copiesAreChecked_data();
    void copiesAreChecked();
    void deleteAsksAndRemoves();
    void resetRestoresOnlyTheLibrary();
    void tabExportFillsTheWorkbook();
    void tabExportFillsTheDocument();
    void failedExportsKeepTheOldFile();
    void hostileTemplatesAreRefused_data();
    void hostileTemplatesAreRefused();
    void batchWritesOneWorkbook();
    void officeExportHandsOffToOneWorkbook();
    void reachedThroughTheMainWindow();
    void fillToReportFollowsTheTickedTabs();
    void measurementTableFields_data();
    void measurementTableFields();
    void editButtonsActOnTheCurrentReport();

private:
    // Asks the page for its folder, so the tests look where the page itself reads and writes.
    QString folder() const { return ReportWidget::templateFolder(); }
    // Kept for the whole run, unlike the library. Cases therefore use different target names, and
    // one that reuses a name must expect the question about replacing a file.
    QTemporaryDir m_out;
};

void ReportPageTest::initTestCase()
{
    // The expected dialog texts and labels are English, so the language is set before any page is
    // made.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QVERIFY(m_out.isValid());
    ::umask(022);
}

void ReportPageTest::init()
{
    // Every case starts without a library.
    QDir(folder()).removeRecursively();
    // The empty folder is put back because several cases write their own files into it before they
    // create a page.
    QVERIFY(QDir().mkpath(folder()));
    // The stored list position outlives a page. Without the reset, a case would begin on the item
    // that an earlier one had left selected.
    SettingIni::instance()->setReportProperty(ReportProperty::ReportTemplateIndex, 0);
}

// Simulates two program starts with two pages. The first finds an empty folder and fills it; the
// second finds a mix of changed and deleted built-in files.
void ReportPageTest::firstStartFillsTheLibrary()
{
    {
        // Creating the page is enough to fill the library. No host is set in this case.
        ReportWidget page;
        QCOMPARE(listed(page), QStringList({"report_template_simple.rpt", "report_template_specialty.rpt",
                                            "templates_1.docx", "templates_1.xlsx", "templates_2.docx",
                                            "templates_2.xlsx", "templates_4.xlsx"}));
        QCOMPARE(page.form()->templateList_comboBox->currentIndex(), 0);
        QCOMPARE(page.form()->bottomMode_stackedWidget->currentWidget(), page.form()->pageNormal);
        // The generated report templates read back as reports.
        for (const char *name : {"report_template_simple.rpt", "report_template_specialty.rpt"}) {
            ReportEditor editor;
            QVERIFY2(editor.loadReport(folder() + "/" + name), name);
            QVERIFY2(editor.slotCount() >= 1, name);
        }
        // The batch layout lies in the folder but is not listed.
        QVERIFY(QFile::exists(folder() + "/report_template1.xlsx"));
        // Copies follow the user's umask (022 here), not read-write for all.
        QCOMPARE(QFileInfo(folder() + "/templates_1.xlsx").permissions() & 0x0777, QFileDevice::Permissions(0x0644));
        // Owner and user bits are both expected because on Unix Qt reports the rights of the
        // current user next to those of the owner, and the test owns the file.
        QCOMPARE(QFile::permissions(folder() + "/templates_1.xlsx"),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Counting from 0, position 5 is templates_2.xlsx. The inner block ends here, so the page
        // is gone before the second start is tried.
        page.form()->templateList_comboBox->setCurrentIndex(5);
    }
    // A changed built-in file stays, a deleted one comes back, the stored
    // position selects the item again.
    writeFile(folder() + "/templates_1.docx", "changed");
    // This one is changed through the editor and not with plain text, so the file left in place is
    // still a readable report.
    writeReport(folder() + "/report_template_simple.rpt");
    // The bytes are kept for the comparison below, since the content of a saved report is not
    // known beforehand.
    const QByteArray editedReport = readFile(folder() + "/report_template_simple.rpt");
    QVERIFY(QFile::remove(folder() + "/report_template_specialty.rpt"));
    QVERIFY(QFile::remove(folder() + "/templates_2.xlsx"));
    // The second start, with the folder and the stored position as the first one left them.
    ReportWidget again;
    QCOMPARE(readFile(folder() + "/templates_1.docx"), QByteArray("changed"));
    QCOMPARE(readFile(folder() + "/report_template_simple.rpt"), editedReport);
    QVERIFY(QFile::exists(folder() + "/report_template_specialty.rpt"));
    QVERIFY(QFile::exists(folder() + "/templates_2.xlsx"));
    // This also proves the order of steps. Without the two deleted files the list would have five
    // items and position 5 would lie past its end, so the files must be back before the stored
    // position is applied.
    QCOMPARE(again.form()->templateList_comboBox->currentText(), QStringLiteral("templates_2.xlsx"));
}

void ReportPageTest::onlyTemplateFilesAreListed()
{
    // A folder with a template's suffix must not be listed, nor the files written below: a foreign
    // suffix, a suffix in capitals and a hidden file. Of the additions only a.rpt is expected in
    // the list.
    QVERIFY(QDir().mkpath(folder() + "/folder.rpt"));
    writeFile(folder() + "/notes.txt", "x");
    writeFile(folder() + "/UPPER.XLSX", "x");
    writeReport(folder() + "/a.rpt");
    writeFile(folder() + "/.hidden.xlsx", "x");
    // The list will hold eight items, positions 0 to 7, so 9 is out of range.
    SettingIni::instance()->setReportProperty(ReportProperty::ReportTemplateIndex, 9);
    ReportWidget page;
    QCOMPARE(listed(page), QStringList({"a.rpt", "report_template_simple.rpt", "report_template_specialty.rpt",
                                        "templates_1.docx", "templates_1.xlsx", "templates_2.docx",
                                        "templates_2.xlsx", "templates_4.xlsx"}));
    // A stored position past the end leaves the first item selected.
    QCOMPARE(page.form()->templateList_comboBox->currentIndex(), 0);
    // A report template shows the fill page and asks the window for its tab.
    FakeHost host;
    page.setMainWindow(&host);
    // a.rpt is first in the list and already current. Moving to another item first makes the next
    // selection a real change, which is what sends the request to the host.
    selectTemplate(page, "templates_1.xlsx");
    selectTemplate(page, "a.rpt");
    QCOMPARE(host.opened, QStringList{folder() + "/a.rpt"});
    QCOMPARE(page.form()->bottomMode_stackedWidget->currentWidget(), page.form()->pageNormal);
}

void ReportPageTest::editModeFollowsTheEditorTabs()
{
    // Both reports are written before the page exists, because the page reads the folder when it
    // is created.
    writeReport(folder() + "/a.rpt");
    writeReport(folder() + "/b.rpt");
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    QStackedWidget *bottom = page.form()->bottomMode_stackedWidget;
    selectTemplate(page, "a.rpt");
    QCOMPARE(bottom->currentWidget(), page.form()->pageNormal);
    // The edit mode starts with this button. Having a report template selected shows only the fill
    // page, as checked just above.
    page.form()->open_btn->click();
    QVERIFY(page.templateEditMode());
    QCOMPARE(bottom->currentWidget(), page.form()->pageEdit);
    // An office template shows the export page; the edit mode stays while
    // editor tabs exist and comes back with the next report template.
    selectTemplate(page, "templates_1.xlsx");
    QCOMPARE(bottom->currentWidget(), page.form()->pageLegacy);
    QVERIFY(page.templateEditMode());
    selectTemplate(page, "b.rpt");
    QCOMPARE(bottom->currentWidget(), page.form()->pageEdit);
    // a.rpt was already current, so selecting it asked for nothing and its one entry comes from
    // the Edit button. b.rpt was requested by the change of selection. The host also records
    // repeats, so an extra request would make this fail.
    QCOMPARE(host.opened, QStringList({folder() + "/a.rpt", folder() + "/b.rpt"}));
    // Closing the last editor tab ends the edit mode.
    while (host.m_tabs->count() > 0) {
        // Tabs are removed from the end, so the indexes of the remaining ones do not shift.
        const int last = host.m_tabs->count() - 1;
        // Deleting the page widget takes its tab out of the tab widget but emits no close request,
        // so the signal is sent by hand afterwards. By then the count is already down, and at the
        // last tab the page finds none left.
        delete host.m_tabs->widget(last);
        Q_EMIT host.m_tabs->tabCloseRequested(last);
    }
    // Polled with the event loop running, so the page may also react after the signal has
    // returned.
    QTRY_VERIFY_WITH_TIMEOUT(!page.templateEditMode(), 5000);
    QCOMPARE(bottom->currentWidget(), page.form()->pageNormal);
    // Output buttons need an editor tab: they say so.
    ModalAnswers answers;
    answers.add("Please select template first", ModalAnswers::press("OK"));
    page.form()->Print_tBtn->click();
    // No waiting is needed: the message box blocks inside click(), so it has been answered by the
    // time click() returns.
    QCOMPARE(answers.pending(), 0);
}

void ReportPageTest::textsFollowTheLanguage()
{
    ReportWidget page;
    // Form texts never stay: the translation pass replaces them.
    QCOMPARE(page.form()->add_btn->text(), QStringLiteral("Add"));
    QCOMPARE(page.form()->open_btn->text(), QStringLiteral("Edit"));
    QVERIFY(page.form()->hint_textEdit->toPlainText().startsWith(
        "1. Templates use placeholders to represent content that can be replaced."));
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_ja.xml")));
    // The page has no main window here to pass on the change of language, so the test calls the
    // update itself.
    page.updateTranslations();
    // The Japanese texts are only copied here and compared after English is loaded again. A
    // failing QCOMPARE leaves the function at once, and the following cases would otherwise run
    // with Japanese texts.
    const QString added = page.form()->add_btn->text();
    const QString header = page.form()->batchExport_tableWidget->horizontalHeaderItem(1)->text();
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QCOMPARE(added, languageFileText(QStringLiteral("ja"), QStringLiteral("id_add")));
    QCOMPARE(header, languageFileText(QStringLiteral("ja"), QStringLiteral("id_name")));
    // The comparisons with the language file would also pass if that file held the English words.
    // This makes sure that something really changed.
    QVERIFY(added != QStringLiteral("Add") && header != QStringLiteral("Name"));
    page.updateTranslations();
    QCOMPARE(page.form()->batchExport_tableWidget->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
    // The column of tick boxes has no title, and the translation pass must leave it that way.
    QCOMPARE(page.form()->batchExport_tableWidget->horizontalHeaderItem(0)->text(), QString());
}

void ReportPageTest::fillListKeepsTicksByTab()
{
    FakeHost host;
    // The plain widget at index 0 takes the place of the camera tab, so the image tabs sit at 1
    // and 2.
    host.m_tabs->addTab(new QWidget, "camera");
    host.m_tabs->widget(0)->setProperty("OpenVideoWidgetType", 0);
    imageTab(host, "one*", 80, 60, Qt::gray);
    imageTab(host, "two", 80, 60, Qt::gray);
    ReportWidget page;
    page.setMainWindow(&host);
    QTableWidget *list = page.form()->rptFillWindow_tableWidget;
    // No camera open: the camera tab is not listed; the modified mark goes.
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("one"));
    // The row keeps the index of its tab as user data. That is the link back to the tab, since the
    // camera tab can be missing from the rows.
    QCOMPARE(list->item(2, 1)->data(Qt::UserRole).toInt(), 2);
    // Looks the box up anew on each call, because a refresh may replace the cell widgets. Row 0 is
    // the select-all row.
    auto box = [list](int row) { return list->cellWidget(row, 0)->findChild<QCheckBox *>(); };
    // click() is used and not setChecked(), so the box also sends the signal of a user's click.
    box(0)->click();
    QVERIFY(box(1)->isChecked() && box(2)->isChecked());
    // Unticking one tab takes the tick off select-all as well, but leaves the other tab ticked.
    box(1)->click();
    QVERIFY(!box(0)->isChecked() && !box(1)->isChecked() && box(2)->isChecked());
    page.form()->rptFillRefresh_btn->click();
    // The refresh fills the rows again, and the ticks must come back at the same tabs: "one" stays
    // off, "two" stays on.
    QVERIFY(!box(1)->isChecked() && box(2)->isChecked());
}

void ReportPageTest::imageSlotLayoutIsChosen()
{
    ReportWidget page;
    struct Case
    {
        // Text of the layout button to press; empty leaves the dialog's own choice.
        QString click;
        bool accept;
        bool result;
        // Expected output values. For a cancelled dialog these are the 9 and 9 set before the
        // call.
        int rows;
        int columns;
        // Number of cells the dialog's preview should show, counted before it is closed.
        int previewCells;
    };
    // The default is one slot. "2x3" gives 2 rows of 3, so 6 cells. "1x4" is cancelled: the
    // preview has already changed to 4 cells, yet the caller's numbers stay as they were.
    const QList<Case> cases = {{"", true, true, 1, 1, 1},
                               {"2x3", true, true, 2, 3, 6},
                               {"1x4", false, false, 9, 9, 4}};
    for (const Case &c : cases) {
        // Starting values that no row expects from an accepted dialog, so an output left untouched
        // can be recognised.
        int rows = 9, columns = 9, cells = -1;
        // The answer is set up before the call because selectImageSlotLayout() blocks until its
        // dialog is closed. Capturing by reference works since the dialog is answered while these
        // variables are still alive.
        answerModal("Insert Image Placeholder", [&c, &cells](QWidget *w) {
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (!c.click.isEmpty() && b->text() == c.click)
                    b->click();
            cells = w->findChildren<QLabel *>().size() - 2; // less the two captions
            // A second pass over the buttons, since OK and Cancel close the dialog and the cells
            // must have been counted by then.
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->text() == (c.accept ? "OK" : "Cancel"))
                    b->click();
        });
        QCOMPARE(page.selectImageSlotLayout(&rows, &columns), c.result);
        QCOMPARE(rows, c.rows);
        QCOMPARE(columns, c.columns);
        QCOMPARE(cells, c.previewCells);
    }
}

void ReportPageTest::officeBatchOfSeveralWindows()
{
    // "check" asks the script whether its Python packages are there. Null means they are not, and
    // the case is skipped instead of failed.
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    host.m_tabs->addTab(new QWidget, "camera");
    host.m_tabs->widget(0)->setProperty("OpenVideoWidgetType", 0);
    VideoWidget *first = imageTab(host, "left", 120, 90, Qt::yellow);
    imageTab(host, "right", 120, 90, Qt::cyan);
    page.form()->batchExport_checkBox->click();
    // Row 0 is select-all, so this one click ticks both image tabs.
    page.form()->batchExport_tableWidget->cellWidget(0, 0)->findChild<QCheckBox *>()->click();
    // This template has two sets of placeholders, one for each of the ticked windows.
    selectTemplate(page, "templates_2.docx");
    const QString target = m_out.filePath("two-windows.docx");
    {
        ModalAnswers answers;
        answers.add("Save", ModalAnswers::chooseFile(target));
        page.form()->exportReportExcel_tBtn->click();
        // The path arrives when the page hands the finished file to the desktop, so waiting for it
        // is waiting for the end of the export.
        QTRY_COMPARE_WITH_TIMEOUT(opened.paths, QStringList{target}, 20000);
        QCOMPARE(answers.unexpected(), 0);
    }
    // Each window fills the next set of placeholders.
    const QJsonObject dump = QJsonDocument::fromJson(runFixtures({"dump-docx", target})).object();
    const QJsonArray tables = dump.value("tables").toArray();
    QCOMPARE(tables.size(), 2);
    // Both tabs come from imageTab() and have the same columns, so the first view's header text
    // serves for both tables.
    for (const QJsonValue &t : tables)
        QCOMPARE(t.toArray().at(0).toArray().at(0).toString(), first->tableWidget()->horizontalHeaderItem(0)->text());
    // A picture that still has the marker as its description was not replaced.
    for (const QJsonValue &p : dump.value("pictures").toArray())
        QVERIFY(p.toObject().value("descr").toString() != "{{IP}}");

    // A window closed after the list was made: the workbook export is
    // refused as a whole and the earlier file stays.
    selectTemplate(page, "templates_2.xlsx");
    const QString book = m_out.filePath("closed-window.xlsx");
    writeFile(book, "earlier");
    // Removes the tab "right" without telling the page, so the ticked row now refers to a window
    // that is gone.
    delete host.m_tabs->widget(2);
    // The expected dialogs: the file to write, the question about replacing it, the notice about
    // the closed window, and the failure itself. Answering the notice with Yes still does not lead
    // to a workbook with a gap.
    ModalAnswers answers;
    answers.add("Save", ModalAnswers::chooseFile(book));
    answers.add("already exists", ModalAnswers::press("&Yes"));
    answers.add("right window has been closed", ModalAnswers::press("Yes"));
    answers.add("Export failed", ModalAnswers::press("OK"));
    page.form()->exportReportExcel_tBtn->click();
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 10000);
    QCOMPARE(answers.unexpected(), 0);
    // Unchanged bytes show that replacing was agreed to in the dialog, but the old file was not
    // touched before the export had succeeded.
    QCOMPARE(readFile(book), QByteArray("earlier"));
    // The one path is the document from the first half; nothing was opened for the refused
    // workbook.
    QCOMPARE(opened.paths.size(), 1);
}

void ReportPageTest::resultOpensInLibreOffice()
{
    // The program may be installed under either name; "libreoffice" is preferred when both exist.
    const QString office = QStandardPaths::findExecutable("libreoffice").isEmpty()
                               ? QStandardPaths::findExecutable("soffice")
                               : QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed: the conversion of an export to PDF is not tried");
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    // Without the batch list, the export takes its content from the current tab, so the image tab
    // has to be brought forward.
    host.m_tabs->setCurrentWidget(imageTab(host, "photo", 160, 120, Qt::magenta));
    selectTemplate(page, "templates_4.xlsx");
    const QString target = m_out.filePath("for-office.xlsx");
    ModalAnswers answers;
    answers.add("Save", ModalAnswers::chooseFile(target));
    page.form()->exportReportExcel_tBtn->click();
    QTRY_COMPARE_WITH_TIMEOUT(opened.paths, QStringList{target}, 20000);
    QProcess convert;
    // The converter names its result after the input, so for-office.xlsx becomes for-office.pdf in
    // the output folder.
    convert.start(office, {"--headless", "--convert-to", "pdf", "--outdir", m_out.path(), target});
    QVERIFY(convert.waitForFinished(300000));
    // A file that does not exist also has size 0, so this covers both a missing and an empty PDF.
    QVERIFY(QFileInfo(m_out.filePath("for-office.pdf")).size() > 0);
}

void ReportPageTest::copiesAreChecked_data()
{
    // Each row gives the name typed, a part of the expected warning and the file that should
    // appear. An empty warning or file name means that none is expected.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("created");
    // Outer spaces are cut off and the suffix of the copied template is added, so "  new  "
    // becomes new.xlsx.
    QTest::newRow("trimmed") << "  new  " << "" << "new.xlsx";
    // Only outer spaces are forgiven; one inside the name is refused.
    QTest::newRow("white space") << "my report" << "Filename contains illegal characters!" << "";
    QTest::newRow("parent folder") << "../escape" << "Filename contains illegal characters!" << "";
    QTest::newRow("separator") << "sub/name" << "Filename contains illegal characters!" << "";
    // Three spaces are cut down to nothing, so this gives the message for an empty name and not
    // the one for illegal characters.
    QTest::newRow("empty") << "   " << "Filename cannot be empty" << "";
    // With the suffix added this is templates_1.xlsx, the very file being copied.
    QTest::newRow("itself") << "templates_1" << "The template name already exists!" << "";
}

void ReportPageTest::copiesAreChecked()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, created);
    OpenedFiles opened;
    ReportWidget page;
    selectTemplate(page, "templates_1.xlsx");
    // Taken after the page has filled the library, so the later comparison sees only what the copy
    // command did.
    const QStringList before = QDir(folder()).entryList(QDir::Files);
    ModalAnswers answers;
    answers.add("Please enter", typeName(typed));
    // The warning is awaited only in rows that name one. In the others any further box counts as
    // unexpected.
    if (!warning.isEmpty())
        answers.add(warning, ModalAnswers::press("OK"));
    page.form()->add_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 10000);
    QCOMPARE(answers.unexpected(), 0);
    // Checked in each row: whatever was typed, nothing may appear beside the library folder.
    QVERIFY(!QFileInfo::exists(QFileInfo(folder()).absolutePath() + "/escape.xlsx"));
    // A refused name must leave no file behind and must open nothing.
    if (created.isEmpty()) {
        QCOMPARE(QDir(folder()).entryList(QDir::Files), before);
        QVERIFY(opened.paths.isEmpty());
        return;
    }
    const QString path = folder() + "/" + created;
    QCOMPARE(readFile(path), readFile(folder() + "/templates_1.xlsx"));
    QCOMPARE(page.form()->templateList_comboBox->currentText(), created);
    // An office template has no editor tab, so the new copy is passed to the desktop for editing.
    QCOMPARE(opened.paths, QStringList{path});
    // The copy must not be writable for the group or others, in line with the umask set at the
    // start.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::WriteGroup | QFileDevice::WriteOther), QFileDevice::Permissions());
}

void ReportPageTest::deleteAsksAndRemoves()
{
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    // Item 4 of the seven, counting from 0. Once it is deleted, templates_2.xlsx moves up to
    // position 4, which the last check relies on.
    selectTemplate(page, "templates_2.docx");
    const QString path = folder() + "/templates_2.docx";
    {
        ModalAnswers answers;
        answers.add("delete this item", ModalAnswers::press("No"));
        page.form()->delete_btn->click();
        // The question blocks inside click(), so the answer has already been given here and the
        // file can be checked straight away.
        QCOMPARE(answers.pending(), 0);
        QVERIFY(QFile::exists(path));
        QVERIFY(listed(page).contains("templates_2.docx"));
    }
    ModalAnswers answers;
    answers.add("delete this item", ModalAnswers::press("Yes"));
    page.form()->delete_btn->click();
    QCOMPARE(answers.pending(), 0);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!listed(page).contains("templates_2.docx"));
    // The host is told the path even though no tab shows it. It is up to the host to find out
    // whether there is a tab to close.
    QCOMPARE(host.closed, QStringList{path});
    // The item now at that position is selected.
    QCOMPARE(page.form()->templateList_comboBox->currentText(), QStringLiteral("templates_2.xlsx"));
}

void ReportPageTest::resetRestoresOnlyTheLibrary()
{
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    // Three files with different fates: the user's own listed template is deleted, the edited
    // batch layout is kept, and the edited built-in template is restored.
    writeFile(folder() + "/mine.docx", "mine");
    writeFile(folder() + "/report_template1.xlsx", "edited layout");
    writeFile(folder() + "/templates_4.xlsx", "edited");
    // A report outside the library. Reset may drop it from the list and ask for its tab to be
    // closed, but must leave the file alone.
    const QString outside = m_out.filePath("saved-elsewhere.rpt");
    writeFile(outside, "outside");
    // A template saved under another folder is listed until the next reload.
    page.form()->templateList_comboBox->addItem("saved-elsewhere.rpt", outside);
    page.form()->templateList_comboBox->clear();
    page.form()->templateList_comboBox->addItem("mine.docx", folder() + "/mine.docx");
    page.form()->templateList_comboBox->addItem("templates_4.xlsx", folder() + "/templates_4.xlsx");
    page.form()->templateList_comboBox->addItem("saved-elsewhere.rpt", outside);
    {
        ModalAnswers answers;
        answers.add("restore them to the original", ModalAnswers::press("No"));
        page.form()->reset_btn->click();
        QCOMPARE(answers.pending(), 0);
        // Answering No must leave the library as it was.
        QCOMPARE(readFile(folder() + "/mine.docx"), QByteArray("mine"));
    }
    ModalAnswers answers;
    answers.add("restore them to the original", ModalAnswers::press("Yes"));
    page.form()->reset_btn->click();
    QCOMPARE(answers.pending(), 0);
    QVERIFY(!QFile::exists(folder() + "/mine.docx"));
    // "PK" begins a zip archive, so the text written above has been replaced by a real workbook
    // again.
    QVERIFY(readFile(folder() + "/templates_4.xlsx").startsWith("PK"));
    QCOMPARE(readFile(outside), QByteArray("outside"));
    QCOMPARE(readFile(folder() + "/report_template1.xlsx"), QByteArray("edited layout"));
    // Of the three listed entries only the report is named here; the two office templates lead to
    // no request to close a tab.
    QCOMPARE(host.closed, QStringList{outside});
    // Back to the seven built-in templates: neither mine.docx nor the outside report is listed any
    // more.
    QCOMPARE(listed(page).size(), 7);
    QVERIFY(!page.templateEditMode());
}

void ReportPageTest::tabExportFillsTheWorkbook()
{
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    VideoWidget *view = imageTab(host, "photo-1*", 320, 240, QColor(0x20, 0x80, 0x40));
    host.m_tabs->setCurrentWidget(view);
    selectTemplate(page, "templates_1.xlsx");
    const QString target = m_out.filePath("tab-export.xlsx");
    ModalAnswers answers;
    // Holds the name the dialog offers, so that it can be checked after the dialog is gone.
    QString proposed;
    // A handler of its own is needed because the proposed name must be read before the target is
    // typed over it.
    answers.add("Save", [&proposed, target](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        proposed = dialog->selectedFiles().value(0);
        typeFileName(dialog, target);
        // QFileDialog::accept() is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    page.form()->exportReportExcel_tBtn->click();
    QTRY_COMPARE_WITH_TIMEOUT(opened.paths, QStringList{target}, 20000);
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(QFileInfo(proposed).fileName().contains(QRegularExpression("^\\d{13,14}\\.xlsx$")));

    // The dump is an array of sheets, and the template's content is on the first one.
    const QJsonObject sheet = QJsonDocument::fromJson(runFixtures({"dump-xlsx", target})).array().at(0).toObject();
    const QJsonObject cells = sheet.value("cells").toObject();
    ExpandableTableWidget *table = view->tableWidget();
    // Header of the first exported column at the anchor C34, layer name and
    // the two items below it, unit and date filled in.
    QCOMPARE(cells.value("C34").toString(), table->horizontalHeaderItem(0)->text());
    QCOMPARE(cells.value("D34").toString(), table->horizontalHeaderItem(1)->text());
    // Row n of the result table lands in sheet row 34 + n: the layer in row 1 goes to 35, the
    // items in rows 2 and 3 go to 36 and 37.
    QCOMPARE(cells.value("C35").toString(), QStringLiteral("Layer 01"));
    QCOMPARE(cells.value("D36").toString(), table->item(2, 1)->text());
    QCOMPARE(cells.value("D37").toString(), table->item(3, 1)->text());
    QCOMPARE(cells.value("C31").toString(), QStringLiteral("Unit:") + view->unitText());
    // The parts of the date are not padded with zeros, hence one or two digits each, and this
    // template joins them all with dashes.
    QVERIFY(cells.value("I5").toString().contains(QRegularExpression("^\\d{4}-\\d{1,2}-\\d{1,2}-\\d{1,2}-\\d{1,2}-\\d{1,2}$")));
    // A sweep over the whole sheet that catches any placeholder the checks above do not name.
    for (const QString &key : cells.keys())
        QVERIFY2(!cells.value(key).toString().contains("{{"), qPrintable(key));
    // The marked picture became the tab's image in its box at B7; the logo stays.
    const QJsonArray pictures = sheet.value("pictures").toArray();
    QCOMPARE(pictures.size(), 2);
    bool found = false;
    for (const QJsonValue &p : pictures) {
        const QJsonObject picture = p.toObject();
        QVERIFY(picture.value("descr").toString() != "{{IP}}");
        // Row 7 and column 2 are cell B7.
        if (picture.value("row").toInt() == 7 && picture.value("col").toInt() == 2) {
            found = true;
            // The image is stored at its full width of 320 pixels, so it is not scaled down to the
            // size of its box.
            QCOMPARE(picture.value("size").toArray().at(0).toInt(), 320);
        }
    }
    // Without this the loop would also pass if no picture stood at B7.
    QVERIFY(found);
    QCOMPARE(QFile::permissions(target) & (QFileDevice::WriteGroup | QFileDevice::WriteOther), QFileDevice::Permissions());
}

void ReportPageTest::tabExportFillsTheDocument()
{
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    VideoWidget *view = imageTab(host, "photo-2", 200, 150, Qt::red);
    host.m_tabs->setCurrentWidget(view);
    selectTemplate(page, "templates_1.docx");
    const QString target = m_out.filePath("tab-export.docx");
    // An existing target brings up the dialog's question about replacing it, which is answered
    // below.
    writeFile(target, "an older export");
    ModalAnswers answers;
    answers.add("Save", ModalAnswers::chooseFile(target));
    // The dialog's own question before an existing file is replaced.
    answers.add("already exists", ModalAnswers::press("&Yes"));
    page.form()->exportReportExcel_tBtn->click();
    QTRY_COMPARE_WITH_TIMEOUT(opened.paths, QStringList{target}, 20000);

    const QJsonObject dump = QJsonDocument::fromJson(runFixtures({"dump-docx", target})).object();
    const QJsonArray table = dump.value("tables").toArray().at(0).toArray();
    ExpandableTableWidget *results = view->tableWidget();
    QCOMPARE(table.at(0).toArray().at(0).toString(), results->horizontalHeaderItem(0)->text());
    QCOMPARE(table.at(1).toArray().at(0).toString(), QStringLiteral("Layer 01"));
    // In the document the table starts with the header row, so row n of the results is row n here,
    // with no offset as in the workbook.
    QCOMPARE(table.at(2).toArray().at(1).toString(), results->item(2, 1)->text());
    // Header, layer and two items: the table has exactly as many rows as the results need.
    QCOMPARE(table.size(), 4);
    for (const QJsonValue &p : dump.value("paragraphs").toArray())
        QVERIFY2(!p.toString().contains("{{"), qPrintable(p.toString()));
    // Joined into one text, because the unit and the date may stand in any paragraph.
    const QString text = dump.value("paragraphs").toVariant().toStringList().join('\n');
    QVERIFY(text.contains(QStringLiteral("Unit:") + view->unitText()));
    // The document writes the time with colons after a space, unlike the workbook with its dashes.
    QVERIFY(text.contains(QRegularExpression("Date: \\d{4}-\\d{1,2}-\\d{1,2} \\d{1,2}:\\d{1,2}:\\d{1,2}")));
    for (const QJsonValue &p : dump.value("pictures").toArray())
        QVERIFY(p.toObject().value("descr").toString() != "{{IP}}");
}

// Tries two failures on the same target, one before writing starts and one during it. The result
// is never read with the Python script, so this case also runs without those packages.
void ReportPageTest::failedExportsKeepTheOldFile()
{
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    VideoWidget *view = imageTab(host, "photo-3", 200, 150, Qt::blue);
    host.m_tabs->setCurrentWidget(view);
    selectTemplate(page, "templates_1.xlsx");
    const QString target = m_out.filePath("kept.xlsx");
    writeFile(target, "the old export");

    // Open in another program: refused before anything is written.
    const QString lock = m_out.filePath(".~lock.kept.xlsx#");
    // The name follows LibreOffice's pattern for lock files, ".~lock." before the file name and
    // "#" after it. Its presence alone marks the workbook as being in use.
    writeFile(lock, "held");
    {
        ModalAnswers answers;
        answers.add("Save", ModalAnswers::chooseFile(target));
        answers.add("already exists", ModalAnswers::press("&Yes"));
        answers.add("already occupied", ModalAnswers::press("OK"));
        page.form()->exportReportExcel_tBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 10000);
        QCOMPARE(answers.unexpected(), 0);
    }
    // The lock has to go, or the second part would stop at the same early check and never reach
    // the writing.
    QVERIFY(QFile::remove(lock));
    QCOMPARE(readFile(target), QByteArray("the old export"));

    // The disk fills up while the result is written: the user is told.
    std::signal(SIGXFSZ, SIG_IGN);
    // The former limits are kept so that they can be put back.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Files can now grow to 4096 bytes, less than the export needs. Only the soft limit is
    // lowered, so the process may raise it again without special rights.
    small.rlim_cur = 4096;
    {
        ModalAnswers answers;
        answers.add("Save", [target, &small](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            typeFileName(dialog, target);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The limit is set at the last question before the writing, so it cannot disturb the steps
        // and dialogs that come earlier.
        answers.add("already exists", [&small](QWidget *w) {
            setrlimit(RLIMIT_FSIZE, &small);
            ModalAnswers::press("&Yes")(w);
        });
        answers.add("Export failed", ModalAnswers::press("OK"));
        page.form()->exportReportExcel_tBtn->click();
        // Put back as soon as the click returns. The limit holds for the whole process, and a
        // failing check below would leave the function with it still in force.
        setrlimit(RLIMIT_FSIZE, &old);
        QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 10000);
        QCOMPARE(answers.unexpected(), 0);
    }
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(readFile(target), QByteArray("the old export"));
    QVERIFY(opened.paths.isEmpty());
    // The pattern with hidden files included would also show a half-written temporary file or a
    // lock file next to the target.
    QCOMPARE(QDir(m_out.path()).entryList({"*kept*"}, QDir::Files | QDir::Hidden), QStringList{"kept.xlsx"});
}

// Each row goes past one bound and is meant to stay within the others, so the reason shown tells
// which check refused it.
void ReportPageTest::hostileTemplatesAreRefused_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<ZipPart>>("parts");
    QTest::addColumn<QString>("reason");
    // The body is left open here. Each row closes it in its tail or adds the closing tags itself.
    const QByteArray body = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                            "<w:body>";
    // One sheet inflating to 1 GiB out of a 1 MB file.
    QList<ZipPart> bigSheet = documentParts({"word/document.xml", body, QByteArray(1024, ' '), 1 << 20, "</w:body></w:document>"});
    // 1 << 20 repeats of 1024 spaces make 1 GiB in a single part, far beyond 32 MiB.
    QTest::newRow("part past its bound") << "docx" << bigSheet << "inflates past 32 MiB";
    QList<ZipPart> manyBig = documentParts({"word/document.xml", body + "</w:body></w:document>"});
    // Each filler inflates to 30720 x 1024 bytes, which is 30 MiB and below the bound for one
    // part. Six of them make 180 MiB, so only the bound for the whole archive is exceeded.
    for (int i = 0; i < 6; ++i)
        manyBig << ZipPart{QStringLiteral("word/media/filler%1.bin").arg(i), {}, QByteArray(1024, 'x'), 30 << 10, {}};
    QTest::newRow("archive past its bound") << "docx" << manyBig << "the parts inflate past 128 MiB";
    // 300000 opened paragraphs that are never closed take about 1.5 MB, so the nesting is the
    // limit reached and not the size.
    QTest::newRow("deep nesting") << "docx"
                                  << documentParts({"word/document.xml", body, "<w:p>", 300000, "</w:body></w:document>"})
                                  << "nested deeper than 256 levels";
    QList<ZipPart> many = documentParts({"word/document.xml", body + "</w:body></w:document>"});
    // One byte per part keeps the sizes tiny. With the three basic parts the archive holds 5003,
    // more than the 4096 allowed.
    for (int i = 0; i < 5000; ++i)
        many << ZipPart{QStringLiteral("word/part%1.bin").arg(i), "x"};
    QTest::newRow("many parts") << "xlsx" << many << "more than 4096 parts";
    // 1200000 empty elements side by side are about 4.8 MB and only two levels deep, so the number
    // of nodes is what goes too far.
    QTest::newRow("many nodes") << "xlsx"
                                << documentParts({"xl/workbook.xml", "<workbook>", "<a/>", 1200000, "</workbook>"})
                                << "more than 1000000 XML nodes";
}

void ReportPageTest::hostileTemplatesAreRefused()
{
    QFETCH(QString, suffix);
    QFETCH(QList<ZipPart>, parts);
    QFETCH(QString, reason);
    const QString name = QStringLiteral("hostile.") + suffix;
    // Written before the page is created, so that the page lists it.
    QVERIFY(writeZip(folder() + QLatin1Char('/') + name, parts));
    // The file itself is small. The refusal therefore has to come from what it inflates to or
    // contains, not from its size on disk.
    QVERIFY(QFileInfo(folder() + QLatin1Char('/') + name).size() < 2 * 1024 * 1024);
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    VideoWidget *view = imageTab(host, "photo-h", 200, 150, Qt::blue);
    host.m_tabs->setCurrentWidget(view);
    selectTemplate(page, name);
    // A folder of its own, so that the last check can demand that it is completely empty.
    QTemporaryDir out;
    const QString target = out.filePath("hostile-export." + suffix);
    QString shown;
    {
        ModalAnswers answers;
        answers.add("Save", ModalAnswers::chooseFile(target));
        // The text is read before the button is pressed, since pressing it closes the box.
        answers.add("Export failed", [&shown](QWidget *w) {
            shown = qobject_cast<QMessageBox *>(w)->text();
            ModalAnswers::press("OK")(w);
        });
        page.form()->exportReportExcel_tBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 30000);
        QCOMPARE(answers.unexpected(), 0);
    }
    // The reason names the template, not the copy it was read from.
    QVERIFY2(shown.contains(reason), qPrintable(shown));
    QVERIFY2(shown.contains(name), qPrintable(shown));
    QVERIFY(opened.paths.isEmpty());
    // Neither a result nor a temporary file, hidden ones included, may remain after a refusal.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void ReportPageTest::batchWritesOneWorkbook()
{
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    // Tab 0 is the camera's, listed only while a camera is open.
    host.m_tabs->addTab(new QWidget, "camera");
    host.m_tabs->widget(0)->setProperty("OpenVideoWidgetType", 0);
    VideoWidget *first = imageTab(host, "first*", 400, 300, QColor(0x10, 0x20, 0x30));
    VideoWidget *second = imageTab(host, "second", 400, 300, QColor(0x40, 0x50, 0x60));
    page.form()->batchExport_checkBox->click();
    QTableWidget *list = page.form()->batchExport_tableWidget;
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("first"));
    // Select all ticks every row; unticking one unticks select-all only.
    list->cellWidget(0, 0)->findChild<QCheckBox *>()->click();
    QVERIFY(list->cellWidget(1, 0)->findChild<QCheckBox *>()->isChecked());
    QVERIFY(list->cellWidget(2, 0)->findChild<QCheckBox *>()->isChecked());
    // Select-all is row 0 and is not reported, so the two windows come back as rows 1 and 2.
    QCOMPARE(ReportWidget::checkedRows(list), QList<int>({1, 2}));

    const QString target = m_out.filePath("batch.xlsx");
    ModalAnswers answers;
    // Typed without a suffix; the page adds ".xlsx", as the path awaited below shows.
    answers.add("Save", ModalAnswers::chooseFile(m_out.filePath("batch")));
    page.form()->batchExport_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(opened.paths, QStringList{target}, 30000);
    QCOMPARE(answers.unexpected(), 0);

    const QJsonObject sheet = QJsonDocument::fromJson(runFixtures({"dump-xlsx", target})).array().at(0).toObject();
    const QJsonObject cells = sheet.value("cells").toObject();
    // A 300-pixel image spans 15 rows of 20 pixels: the header row is the
    // fifth after it (row 20); layer name and two items follow; the next
    // block starts 40 rows plus the two item lines further down.
    const QJsonArray pictures = sheet.value("pictures").toArray();
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures.at(0).toObject().value("row").toInt(), 1);
    QCOMPARE(pictures.at(0).toObject().value("pixel").toString().size(), 6);
    QCOMPARE(pictures.at(1).toObject().value("row").toInt(), 27);
    // In both blocks the header stands 19 rows below the first row of the picture: 1 + 19 = 20
    // here and 27 + 19 = 46 in the second block.
    QCOMPARE(cells.value("A20").toString(), QStringLiteral("Nnumber"));
    QCOMPARE(cells.value("C20").toString(), QStringLiteral("Length"));
    QCOMPARE(sheet.value("fill").toObject().value("A20").toString(), QStringLiteral("FFFF00"));
    QCOMPARE(cells.value("A21").toString(), QStringLiteral("Layer 01"));
    QCOMPARE(cells.value("B22").toString(), first->tableWidget()->item(2, 1)->text());
    QCOMPARE(cells.value("B23").toString(), first->tableWidget()->item(3, 1)->text());
    // The results have two items, so nothing may follow them below row 23.
    QVERIFY(!cells.contains("A24") && !cells.contains("B24"));
    // Second block: image at row 27, header 46, rows 47 to 49.
    QCOMPARE(cells.value("A46").toString(), QStringLiteral("Nnumber"));
    QCOMPARE(cells.value("A47").toString(), QStringLiteral("Layer 01"));
    QCOMPARE(cells.value("B48").toString(), second->tableWidget()->item(2, 1)->text());
    QCOMPARE(cells.value("B49").toString(), second->tableWidget()->item(3, 1)->text());
    // No backup copy may be left next to a finished workbook.
    QVERIFY(!QFileInfo::exists(target + ".bak"));
}

void ReportPageTest::officeExportHandsOffToOneWorkbook()
{
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
    OpenedFiles opened;
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    host.m_tabs->addTab(new QWidget, "camera");
    host.m_tabs->widget(0)->setProperty("OpenVideoWidgetType", 0);
    imageTab(host, "only", 400, 300, Qt::green);
    selectTemplate(page, "templates_1.docx");
    // With this box ticked, the office export button writes all ticked windows into one workbook,
    // whichever template is selected.
    page.form()->exportToAFile_checkBox->setChecked(true);
    page.form()->batchExport_checkBox->click();
    // Row 1 is the image tab itself; here the window is ticked directly and not through
    // select-all.
    page.form()->batchExport_tableWidget->cellWidget(1, 0)->findChild<QCheckBox *>()->click();
    QString proposed;
    const QString target = m_out.filePath("handed-off.xlsx");
    ModalAnswers answers;
    answers.add("Save", [&proposed, target](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        proposed = dialog->selectedFiles().value(0);
        typeFileName(dialog, target);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    page.form()->exportReportExcel_tBtn->click();
    QTRY_COMPARE_WITH_TIMEOUT(opened.paths, QStringList{target}, 30000);
    // A word-processor template selected, yet a workbook is proposed.
    QVERIFY(proposed.endsWith(".xlsx"));
    const QJsonObject sheet = QJsonDocument::fromJson(runFixtures({"dump-xlsx", target})).array().at(0).toObject();
    // The image is 300 pixels high as in the batch case, so the header row is again row 20.
    QCOMPARE(sheet.value("cells").toObject().value("A20").toString(), QStringLiteral("Nnumber"));
    QCOMPARE(sheet.value("pictures").toArray().size(), 1);
}

void ReportPageTest::reachedThroughTheMainWindow()
{
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
    // Reports a fixed 4 GiB to the main window, so that the case does not depend on the memory of
    // the machine it runs on.
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    OpenedFiles opened;
    MainWindow2 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // openImageFile() takes a path, so the picture has to exist as a real file.
    const QString photo = m_out.filePath("sample.png");
    QVERIFY(image.save(photo));
    window.openImageFile(photo);
    QVERIFY(window.currentVideoWidget());
    window.findChild<QToolButton *>("report_tBtn")->click();
    auto *page = window.findChild<ReportWidget *>("reportPage_widget");
    QVERIFY(page && page->isVisible());
    // The open image is offered for the batch export.
    page->form()->batchExport_checkBox->click();
    // Select-all and the one image. The camera tab at index 0 is not offered, which is why the
    // image's tab has index 1 below.
    QCOMPARE(page->form()->batchExport_tableWidget->rowCount(), 2);
    QCOMPARE(page->form()->batchExport_tableWidget->item(1, 1)->text(), window.videoTabWidget()->tabText(1).remove('*'));
    // Switches the batch choice off again, so that the export below uses the current tab and not
    // the ticked rows.
    page->form()->batchExport_checkBox->click();
    // Showing the page brought the selected report template's tab forward;
    // the office export fills from the image tab.
    QVERIFY(qobject_cast<ReportEditorTab *>(window.videoTabWidget()->currentWidget()));
    selectTemplate(*page, "templates_2.docx");
    // Done after the template is selected, because the export reads the tab that is current when
    // the button is pressed.
    window.videoTabWidget()->setCurrentIndex(1);
    const QString target = m_out.filePath("from-window.docx");
    ModalAnswers answers;
    answers.add("Save", ModalAnswers::chooseFile(target));
    page->form()->exportReportExcel_tBtn->click();
    QTRY_COMPARE_WITH_TIMEOUT(opened.paths, QStringList{target}, 20000);
    const QJsonObject dump = QJsonDocument::fromJson(runFixtures({"dump-docx", target})).object();
    // Two picture places, the first filled; the second table keeps its
    // placeholder (one window fills one set).
    const QJsonArray pictures = dump.value("pictures").toArray();
    QCOMPARE(pictures.size(), 3);
    // A filled place loses its marker, so an empty description shows that the image was put in.
    // The next picture still carries the marker.
    QCOMPARE(pictures.at(0).toObject().value("descr").toString(), QString());
    QCOMPARE(pictures.at(1).toObject().value("descr").toString(), QStringLiteral("{{IP}}"));
    const QJsonArray tables = dump.value("tables").toArray();
    QCOMPARE(tables.size(), 2);
    QCOMPARE(tables.at(1).toArray().at(0).toArray().at(0).toString(), QStringLiteral("{{MH}}"));
}

// The first length value of a view's results table, as a plain number.
QString firstLength(VideoWidget *view)
{
    const ExpandableTableWidget *table = view->tableWidget();
    // Row 0 is skipped, and isItemRow() passes over the layer rows, which hold no length.
    for (int row = 1; row < table->rowCount(); ++row)
        if (table->isItemRow(row) && table->item(row, 2) && !table->item(row, 2)->text().trimmed().isEmpty())
            return ResultTableController::numericText(table->item(row, 2)->text());
    // Empty when no item has a length. The caller checks for this, because every text contains the
    // empty string and its later checks would prove nothing.
    return QString();
}

void ReportPageTest::fillToReportFollowsTheTickedTabs()
{
    FakeHost host;
    VideoWidget *small = imageTab(host, "small.png", 400, 300, Qt::darkRed);
    VideoWidget *large = imageTab(host, "large.png", 640, 480, Qt::darkBlue);
    const QString smallLength = firstLength(small);
    const QString largeLength = firstLength(large);
    // The checks below recognise a tab by its length in the report, so the two values must exist
    // and differ.
    QVERIFY(!smallLength.isEmpty() && !largeLength.isEmpty() && smallLength != largeLength);
    ReportWidget page;
    page.setMainWindow(&host);
    // Without a report tab current the fill does nothing, silently.
    page.form()->rptFillToReport_btn->click();
    selectTemplate(page, "report_template_simple.rpt");
    page.form()->open_btn->click();
    auto *tab = qobject_cast<ReportEditorTab *>(host.m_tabs->currentWidget());
    QVERIFY(tab && tab->editor());
    QCOMPARE(tab->editor()->slotCount(), 1);
    // The list is filled again now that the editor tab exists. It still has three rows, select-all
    // and the two images: a report tab is not something to fill from.
    page.refreshFillList();
    QTableWidget *list = page.form()->rptFillWindow_tableWidget;
    QCOMPARE(list->rowCount(), 3);
    for (int row : {1, 2})
        list->cellWidget(row, 0)->findChild<QCheckBox *>()->setChecked(true);
    page.form()->rptAddImage_checkBox->setChecked(true);
    page.form()->rptMeasTable_checkBox->setChecked(true);

    // One slot: the first ticked tab fills it and the table; plain numbers.
    page.form()->rptFillToReport_btn->click();
    // filledSlots() maps a slot to the place of its source among the ticked tabs. The single slot
    // holds source 0, the small image.
    QCOMPARE(tab->editor()->filledSlots(), (QMap<int, int>{{tab->editor()->imageSlotIndices().value(0), 0}}));
    QString text = tab->editor()->toPlainText();
    QVERIFY2(text.contains(smallLength), qPrintable(text));
    // The second ticked tab found no slot, so its rows must not appear in the table either.
    QVERIFY(!text.contains(largeLength));
    // With a single image the rows keep their plain names; the prefix is only needed to tell
    // several images apart.
    QVERIFY(!text.contains("Image1_1"));

    // Replacing the slot by hand unticks its tab; the table follows.
    Q_EMIT tab->editor()->slotReplacedManually(tab->editor()->imageSlotIndices().value(0));
    // Only the replaced tab loses its tick. The large image is then the only source, and the table
    // changes to its rows without another click on the fill button.
    QVERIFY(!list->cellWidget(1, 0)->findChild<QCheckBox *>()->isChecked());
    QVERIFY(list->cellWidget(2, 0)->findChild<QCheckBox *>()->isChecked());
    text = tab->editor()->toPlainText();
    QVERIFY2(text.contains(largeLength), qPrintable(text));
    QVERIFY(!text.contains(smallLength));

    // Two slots and two ticked tabs: rows are named per image.
    list->cellWidget(1, 0)->findChild<QCheckBox *>()->setChecked(true);
    // The new slot goes in at the cursor. Placed at the end, it comes after the first one, so the
    // ticked tabs fill the slots in their order.
    tab->editor()->moveCursor(QTextCursor::End);
    tab->editor()->insertImageSlots(1, 1);
    QCOMPARE(tab->editor()->slotCount(), 2);
    page.form()->rptFillToReport_btn->click();
    // QMap gives its values in the order of the keys, so the first slot holds the first ticked tab
    // and the second slot the second.
    QCOMPARE(tab->editor()->filledSlots().values(), (QList<int>{0, 1}));
    text = tab->editor()->toPlainText();
    QVERIFY2(text.contains("Image1_1") && text.contains("Image2_1"), qPrintable(text));
    QVERIFY(text.contains(smallLength) && text.contains(largeLength));
}

void ReportPageTest::measurementTableFields_data()
{
    // "shown" lists the columns switched on in the settings, "fields" the columns the report table
    // should then have.
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("fields");
    // Columns 0 and 1 are part of the result even when everything is switched off.
    QTest::newRow("all off") << QList<int>{} << QList<int>{0, 1};
    // Given out of order on purpose: 7, 3, 15 must come back ascending, after 0 and 1.
    QTest::newRow("some") << QList<int>{7, 3, 15} << QList<int>{0, 1, 3, 7, 15};
    QTest::newRow("all on") << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
                            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}

void ReportPageTest::measurementTableFields()
{
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, fields);
    QMap<int, QVariant> properties;
    // Each column from 2 to 15 gets an explicit true or false, so no choice from an earlier row
    // can remain in the settings.
    for (int column = 2; column <= 15; ++column)
        properties.insert(column, shown.contains(column));
    SettingIni::instance()->setMeasurementSheetProperties(properties);
    QCOMPARE(ReportWidget::measurementTableFields(), fields);
}

void ReportPageTest::editButtonsActOnTheCurrentReport()
{
    FakeHost host;
    ReportWidget page;
    page.setMainWindow(&host);
    // No report tab: the editing buttons do nothing at all.
    {
        // No answers are queued, so any box that one of the buttons opens would be counted as
        // unexpected.
        ModalAnswers none;
        for (QPushButton *button : {page.form()->editInsertDate_btn, page.form()->editSave_btn,
                                    page.form()->editSaveAs_btn, page.form()->editCancel_btn})
            button->click();
        page.form()->reset_tBtn->click();
        QCOMPARE(none.unexpected(), 0);
    }
    const QString simple = folder() + "/report_template_simple.rpt";
    // The bytes on disk before any editing, to show later that neither Discard nor Save As changed
    // the template.
    const QByteArray original = readFile(simple);
    page.form()->open_btn->click();
    auto *tab = qobject_cast<ReportEditorTab *>(host.m_tabs->currentWidget());
    QVERIFY(tab && page.templateEditMode());
    QCOMPARE(page.form()->bottomMode_stackedWidget->currentWidget(), page.form()->pageEdit);

    // Back with unsaved changes: Cancel stays, Discard reloads and leaves.
    page.form()->editInsertDate_btn->click();
    // Confirms that there is something to lose; without a change the button would have no reason
    // to ask.
    QVERIFY(tab->isModified());
    {
        ModalAnswers answers;
        answers.add("has been modified but not saved", ModalAnswers::press("Cancel"));
        page.form()->editCancel_btn->click();
        QCOMPARE(answers.pending(), 0);
        QVERIFY(page.templateEditMode());
        QCOMPARE(page.form()->bottomMode_stackedWidget->currentWidget(), page.form()->pageEdit);
    }
    {
        ModalAnswers answers;
        answers.add("has been modified but not saved", ModalAnswers::press("Discard"));
        page.form()->editCancel_btn->click();
        QCOMPARE(answers.pending(), 0);
        QVERIFY(!page.templateEditMode());
        QVERIFY(!tab->isModified());
        // Discard reads the file back into the tab and must not write to it.
        QCOMPARE(readFile(simple), original);
    }

    // Save As to another file: the tab and the list follow the new file,
    // the old template stays as it was.
    page.form()->open_btn->click();
    page.form()->editInsertDate_btn->click();
    const QString copy = m_out.filePath("copy.rpt");
    // Makes sure that the target is absent, so no question about replacing it can come up.
    QFile::remove(copy);
    {
        ModalAnswers answers;
        // The name is given without a suffix and ".rpt" is added, as the next check shows.
        answers.add("Save As", ModalAnswers::chooseFile(m_out.filePath("copy")));
        page.form()->editSaveAs_btn->click();
        QCOMPARE(answers.pending(), 0);
    }
    QVERIFY(QFile::exists(copy));
    QCOMPARE(readFile(simple), original);
    QCOMPARE(tab->templatePath(), copy);
    // The path is also kept as a property of the tab and has to move together with templatePath().
    QCOMPARE(tab->property("kt_template_path").toString(), copy);
    QCOMPARE(host.m_tabs->tabText(host.m_tabs->indexOf(tab)), QStringLiteral("copy"));
    QCOMPARE(page.form()->templateList_comboBox->currentData().toString(), copy);
    QVERIFY(!tab->isModified());

    // Save writes the tab's own file.
    page.form()->editInsertDate_btn->click();
    // Read after the edit and before saving, so the later difference can only come from the Save
    // button.
    const QByteArray before = readFile(copy);
    page.form()->editSave_btn->click();
    QVERIFY(!tab->isModified());
    QVERIFY(readFile(copy) != before);
    ReportEditor reread;
    QVERIFY(reread.loadReport(copy));

    // Save As onto the file another editor tab shows: asked, and that tab
    // goes; the same file again asks nothing.
    const QString specialty = folder() + "/report_template_specialty.rpt";
    // Opened through the host and not through the page's list, so the page's selection stays on
    // the copy.
    host.openReportEditorTab(specialty);
    auto *other = qobject_cast<ReportEditorTab *>(host.m_tabs->currentWidget());
    QVERIFY(other && other != tab);
    // The edit buttons act on the current tab, so the first one has to be in front again.
    host.m_tabs->setCurrentWidget(tab);
    // Turns null when the tab is deleted, where a plain pointer would be left dangling.
    QPointer<ReportEditorTab> watched(other);
    {
        ModalAnswers answers;
        answers.add("Save As", ModalAnswers::chooseFile(specialty));
        answers.add("already exists", ModalAnswers::press("Yes"));
        page.form()->editSaveAs_btn->click();
        QCOMPARE(answers.pending(), 0);
    }
    // Polled, because the tab may be deleted only when the event loop runs again.
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), 10000);
    QCOMPARE(tab->templatePath(), specialty);
    // The tab that saved must survive, although the closed tab had the same path.
    QCOMPARE(host.m_tabs->indexOf(tab) >= 0, true);
    {
        ModalAnswers answers;
        // The same file in another spelling, with "/./" in the path and no suffix. It has to be
        // recognised as the tab's own file, or the page would ask about replacing it.
        answers.add("Save As", ModalAnswers::chooseFile(folder() + "/./report_template_specialty"));
        page.form()->editSaveAs_btn->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    }
    QCOMPARE(tab->templatePath(), specialty);
}

// Creates the application object that widgets need and runs the slots. The generated file included
// after it supplies the meta-object code for the Q_OBJECT classes defined in this source file.
QTEST_MAIN(ReportPageTest)
#include "test_gui_report_page.moc"

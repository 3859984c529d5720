// The report-editor tab under Xvfb: what a new tab shows (template, file,
// damaged file with one warning), the page fitted to the tab's width, and
// the whole way through the main window: an image tab with shapes, the
// report page opening the built-in template's tab, its measurement table
// filled from the tab's results, PDF export from the page's button, and the
// modified report saved by the main window's close prompt.
#include "reports/ReportEditorTab.h"

#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "reports/ReportEditor.h"
#include "reports/ReportWidget.h"
#include "reports/ReportWidgetForm.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "measure/ExpandableTableWidget.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"

#include "testsupport/ModalAnswers.h"

#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

constexpr qint64 MiB = 1024 * 1024;

QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    return process.waitForFinished(120000) ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

// A line of 200 pixels drawn into the view's scene as the line tool does.
void drawLine(VideoWidget *view, QPointF from, QPointF to)
{
    MainScene *scene = view->scene();
    GraphicsItemBase *shape = createGraphicsItem(4, scene);
    shape->addPoint(from, scene->micronsPerPixel());
    shape->setPointPos(shape->pointCount(), to);
    if (!shape->isComplete())
        shape->addPoint(to, scene->micronsPerPixel());
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
}

// The view's result rows as the report page hands them to the editor: the
// values as numbers, the unit in the titles. (Digits next to letters in the
// CJK report fonts come out of the PDF as alternate glyphs that text
// extraction cannot read back.)
MeasurementSource measurementRows(VideoWidget *view)
{
    MeasurementSource source;
    source.unit = QStringLiteral("px");
    ExpandableTableWidget *table = view->tableWidget();
    for (GraphicsItemBase *shape : view->scene()->shapeList()) {
        const int row = view->findTableRowByItemId(shape);
        if (row <= 0)
            continue;
        QMap<int, QString> cells;
        for (int column = 0; column < 16 && column < table->columnCount(); ++column)
            if (const QTableWidgetItem *item = table->item(row, column))
                cells.insert(column, column >= 2 ? ResultTableController::numericText(item->text()) : item->text());
        source.rows.append(cells);
    }
    return source;
}

} // namespace

class ReportEditorTabTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void newTabShowsTheSpecialtyTemplate();
    void damagedFileGivesAnEmptyPageAndOneWarning();
    void pageFitsTheTabWidth();
    void outputButtonsWarnWithoutAReportTab();
    void fromShapesToPdfThroughTheMainWindow();

private:
    QTemporaryDir m_dir;
};

void ReportEditorTabTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    MainWindow2::setMemoryProbe([] { return qint64(4096) * MiB; });
}

void ReportEditorTabTest::newTabShowsTheSpecialtyTemplate()
{
    for (const QString &path : {QString(), m_dir.filePath(QStringLiteral("missing.rpt"))}) {
        ReportEditorTab tab(path);
        QCOMPARE(tab.property("kt_tab_kind").toString(), QStringLiteral("report_editor"));
        QVERIFY(tab.editor()->toPlainText().contains(QStringLiteral("Hospital Name (Editable)")));
        QCOMPARE(tab.editor()->slotCount(), 2);
        QCOMPARE(tab.editor()->size(), QSize(595, 842));
        QCOMPARE(tab.filePath(), path);
        QVERIFY(!tab.isModified());
    }
}

void ReportEditorTabTest::damagedFileGivesAnEmptyPageAndOneWarning()
{
    const QString path = m_dir.filePath(QStringLiteral("damaged.rpt"));
    {
        ReportEditor source;
        source.buildSimpleTemplate();
        QVERIFY(source.saveReport(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 3));
    }
    ModalAnswers answers;
    answers.add(QStringLiteral("Cannot open file: ") + path, ModalAnswers::press(QStringLiteral("OK")));
    ReportEditorTab tab(path);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(tab.editor()->toPlainText().isEmpty());
    QCOMPARE(tab.editor()->slotCount(), 0);
}

void ReportEditorTabTest::pageFitsTheTabWidth()
{
    ReportEditorTab tab{QString()};
    tab.resize(1300, 700);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QGraphicsView *view = tab.view();
    QTRY_VERIFY_WITH_TIMEOUT(tab.viewScale() > 2, 20000);
    // The page, now taller than the view, brings its scroll bar: the next
    // width is measured beside it.
    const auto expected = [view] { return view->viewport()->width() / 595.0; };
    tab.resize(1250, 700);
    QTRY_COMPARE_WITH_TIMEOUT(tab.viewScale(), expected(), 20000);
    QCOMPARE(view->transform().m11(), tab.viewScale());

    // Wider by a pixel: a new scale, shown from the top.
    view->verticalScrollBar()->setValue(300);
    const double before = tab.viewScale();
    tab.resize(tab.width() + 1, 700);
    QTRY_VERIFY_WITH_TIMEOUT(tab.viewScale() != before, 20000);
    QCOMPARE(tab.viewScale(), expected());
    QCOMPARE(view->verticalScrollBar()->value(), 0);

    // Shown again at the same width: the scroll position stays.
    view->verticalScrollBar()->setValue(250);
    tab.hide();
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // (The view's own centring may move it by a pixel.)
    QVERIFY(qAbs(view->verticalScrollBar()->value() - 250) <= 2);
}

void ReportEditorTabTest::outputButtonsWarnWithoutAReportTab()
{
    ReportWidget page;
    for (const char *name : {"exportReportPdfDoc_tBtn", "Print_tBtn", "printPreview_tBtn"}) {
        auto *button = page.findChild<QToolButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        ModalAnswers answers;
        answers.add(QStringLiteral("Please select template first"), ModalAnswers::press(QStringLiteral("OK")));
        button->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 20000);
    }
}

void ReportEditorTabTest::fromShapesToPdfThroughTheMainWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *view = new VideoWidget(window->videoTabWidget(), false);
    QVERIFY(window->addViewTab(view, QStringLiteral("sample.png"), MainWindow2::ImageTabKind));
    QPixmap picture(640, 480);
    picture.fill(Qt::darkGray);
    view->setImage(picture, true);
    drawLine(view, {100, 100}, {300, 100});
    drawLine(view, {50, 400}, {50, 250});
    const MeasurementSource rows = measurementRows(view);
    QCOMPARE(rows.rows.size(), 2);
    const QString length = rows.rows.first().value(2);
    QCOMPARE(length, QStringLiteral("200.00"));
    QCOMPARE(rows.rows.at(1).value(2), QStringLiteral("150.00"));

    // The report page opens the built-in template in its tab.
    window->form()->report_tBtn->click();
    auto *page = window->reportPage();
    QVERIFY(page && page->isVisible());
    page->form()->open_btn->click();
    QTabWidget *tabs = window->videoTabWidget();
    auto *tab = qobject_cast<ReportEditorTab *>(tabs->currentWidget());
    QVERIFY(tab);
    const QString templatePath = SettingIni::dataFolder() + QStringLiteral("/templates/report_template_simple.rpt");
    QCOMPARE(tab->templatePath(), templatePath);
    QVERIFY(QFile::exists(templatePath));
    QVERIFY(QFile::exists(SettingIni::dataFolder() + QStringLiteral("/templates/report_template_specialty.rpt")));
    QCOMPARE(tab->editor()->slotCount(), 1);
    // A second click activates the same tab.
    page->form()->open_btn->click();
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(tab));
    QCOMPARE(tabs->count(), 3);

    tab->editor()->setEditMode(true);
    tab->editor()->fillMeasurementTables({rows});
    tab->editor()->setSlotImage(view->grab().toImage(), 0);
    tab->editor()->fillDatePlaceholders();
    QTRY_VERIFY_WITH_TIMEOUT(tabs->tabText(tabs->currentIndex()).endsWith(QLatin1Char('*')), 20000);

    const QString pdf = m_dir.filePath(QStringLiteral("exported"));
    {
        ModalAnswers answers;
        answers.add(translated("id_save"), ModalAnswers::chooseFile(pdf));
        page->form()->exportReportPdfDoc_tBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf + QStringLiteral(".pdf")), 20000);
    const QString text = pdfText(pdf + QStringLiteral(".pdf"));
    QVERIFY2(text.contains(length), qPrintable(text));
    QVERIFY(text.contains(rows.rows.at(1).value(2)));
    QVERIFY(text.contains(QStringLiteral("Unit:px")));
    QVERIFY(!text.contains(QStringLiteral("{Y}")));

    // The preview shows the same pages before it is closed.
    {
        int previewPages = -1;
        ModalAnswers answers;
        answers.add(QStringLiteral("Report Preview"), [&previewPages](QWidget *w) {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(w)) {
                if (auto *widget = preview->findChild<QPrintPreviewWidget *>())
                    previewPages = widget->pageCount();
                preview->reject();
            }
        });
        page->form()->printPreview_tBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 20000);
        QCOMPARE(previewPages, 1);
    }

    // Closing the modified tab offers to save; the saved file reads back.
    ModalAnswers save;
    save.add(QStringLiteral("has been modified but not saved"), ModalAnswers::press(QStringLiteral("Save")));
    window->on_video_tabWidget_tabCloseRequested(tabs->indexOf(tab));
    QTRY_COMPARE_WITH_TIMEOUT(save.pending(), 0, 20000);
    ReportEditor reread;
    QVERIFY(reread.loadReport(templatePath));
    QVERIFY(reread.toPlainText().contains(length));
}

QTEST_MAIN(ReportEditorTabTest)
#include "test_gui_report_editor_tab.moc"

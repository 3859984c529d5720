// The measurement page driving an image tab end to end, connected the way
// the main window connects them: a tool chosen on the page draws on the
// tab, the shape's row appears in the tab's results table, the page's unit
// and calibration change the shape's values, selecting the scale bar fills
// the page's property panel, and the page's CSV and template export write
// the current tab's files.
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "calibration/UnitConverter.h"
#include "foundation/DisplayNames.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/MeasureItemController.h"
#include "measure/MeasureWidget.h"
#include "propertybrowser/QtTreePropertyBrowser.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

#include "testsupport/EventWait.h"
#include "testsupport/ViewMouse.h"
#include "testsupport/CalibrationRecords.h"

namespace {

// Stands in for the main window's relay: requests of the page reach the
// current tab (draw modes every tab), and a tab's selection reaches the
// page. The export paths replace the file dialogs.
class PageRelay : public QObject
{
public:
    PageRelay(MeasureWidget *page, QTabWidget *tabs)
        : m_page(page)
        , m_tabs(tabs)
    {
        connect(page, &MeasureWidget::signalSetDrawMode, this, [this](DrawType mode) {
            for (int i = 0; i < m_tabs->count(); ++i) {
                if (auto *view = qobject_cast<VideoWidget *>(m_tabs->widget(i)))
                    view->setMouseMode(mode);
            }
        });
        connect(page, &MeasureWidget::signalUnitChange, this, [this](const QString &unit) {
            if (VideoWidget *view = current())
                view->setUnit(UnitConverter::instance()->unitId(unit));
        });
        connect(page, &MeasureWidget::signalCalibrateData, this, [this](const QString &, const CalibrateData &data) {
            if (VideoWidget *view = current())
                view->setCalibration(data, true);
        });
        connect(page, &MeasureWidget::signalExportData, this, [this] {
            if (VideoWidget *view = current(); view && view->hasTableData())
                view->exportMeasurementCsv(csvPath);
        });
        connect(page, &MeasureWidget::signalExportTemplate, this, [this] {
            if (VideoWidget *view = current(); view && view->hasTableData())
                view->exportLayersJson(templatePath);
        });
    }
    void addTab(VideoWidget *view, const QString &title)
    {
        m_tabs->addTab(view, title);
        connect(view, &VideoWidget::signalItemPropertyClick, m_page, &MeasureWidget::slotItemPropertyClick);
        connect(view, &VideoWidget::signalItemPropertyMove, m_page, &MeasureWidget::slotItemPropertyMove);
    }
    VideoWidget *current() const { return qobject_cast<VideoWidget *>(m_tabs->currentWidget()); }

    QString csvPath;
    QString templatePath;

private:
    MeasureWidget *m_page;
    QTabWidget *m_tabs;
};

// Stored calibrations A (2 um per pixel, selected) and B (5 um per pixel);
// the unit box on its first unit.
void storeCalibrationsAB()
{
    SettingIni *settings = SettingIni::instance();
    settings->clearCalibrations();
    settings->addCalibration(millimetreCalibration(QStringLiteral("A"), 1.0, 500.0));
    settings->addCalibration(millimetreCalibration(QStringLiteral("B"), 2.0, 400.0));
    settings->setCalibrateProperty(CalibrateProperty::Index, 0);
    settings->setCalibrateProperty(CalibrateProperty::Unit, 0);
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // CSV files are UTF-8 behind a byte-order mark, layer documents GB18030.
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QTextCodec::codecForName("GB18030")->toUnicode(bytes);
}

// Graphics ids of the shape objects of one type anywhere in a layer document.
QList<int> shapesOfType(const QJsonValue &value, int type)
{
    QList<int> ids;
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            ids += shapesOfType(v, type);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("type")).toInt(-1) == type && object.contains(QStringLiteral("GraphicsID")))
            ids << object.value(QStringLiteral("GraphicsID")).toInt();
        for (const QJsonValue &v : object)
            ids += shapesOfType(v, type);
    }
    return ids;
}

template <typename T = QPushButton>
T *child(const QWidget &parent, const char *name)
{
    T *w = parent.findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

// The value cell of an item or statistics row in a column.
QString cell(ExpandableTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// The statistics rows of a group ("AllItem" or a layer), by statistic name.
QMap<QString, int> statisticsRows(ExpandableTableWidget *table, const QString &group)
{
    QMap<QString, int> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *name = table->item(row, 1);
        if (name && name->data(ExpandableTableWidget::StatisticsGroupRole).toString() == group)
            rows.insert(name->text(), row);
    }
    return rows;
}

} // namespace

class MeasurePageFlowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<DrawType>();
        qRegisterMetaType<CalibrateData>();
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
        // No statistics rows, whatever an earlier run stored.
        QMap<int, bool> none;
        for (int kind = 0; kind < 6; ++kind)
            none.insert(kind, false);
        SettingIni::instance()->setStatisticsProperties(
            {{QStringLiteral("AllItem"), none}, {QStringLiteral("AllLayer"), none}});
    }

    void shapeDrawnThroughThePage();
    void valuesAndStatisticsThroughTheMainWindow();
};

void MeasurePageFlowTest::shapeDrawnThroughThePage()
{
    SettingIni *settings = SettingIni::instance();
    storeCalibrationsAB();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    MeasureWidget page;
    QTabWidget tabs;
    PageRelay relay(&page, &tabs);
    relay.csvPath = dir.filePath(QStringLiteral("results.csv"));
    relay.templatePath = dir.filePath(QStringLiteral("shapes.tmp"));
    auto *view = new VideoWidget(nullptr, false);
    relay.addTab(view, QStringLiteral("picture"));
    view->setImage(QPixmap(640, 480), false);
    view->loadImageMetadata(); // the picture's scale bar
    tabs.resize(1000, 800);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    UnitConverter::instance()->setCurrentView(view);
    page.loadSettings(); // announces the stored calibration A
    QCOMPARE(view->calibration().real, 2.0);

    // The page's rectangle tool draws on the tab: two clicks, 200 x 100 pixels.
    page.ensureForm();
    child(page, "drawRect_btn")->click();
    clickAt(view, QPointF(100, 100));
    clickAt(view, QPointF(300, 200));
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->shapeList().size(), 1, kEventWaitMs);
    GraphicsItemBase *rect = view->scene()->shapeList().first();
    QCOMPARE(rect->typeId(), 17);

    ExpandableTableWidget *table = view->tableWidget();
    QCOMPARE(table->rowCount(), 3);
    QVERIFY(table->isLayerRow(1));
    QCOMPARE(table->layerName(1), TranslationManager::instance()->translate(QStringLiteral("id_layer01")));
    QVERIFY(table->isItemRow(2));
    QString name = rect->typeName();
    translateDisplayName(name);
    QCOMPARE(table->item(2, 1)->text(), name);
    QCOMPARE(table->item(2, 1)->data(Qt::UserRole).toInt(), rect->graphicsId());

    // Values follow the page's unit, then its calibration (width: kind 8).
    auto *unit = child<QComboBox>(page, "unit_comboBox");
    QCOMPARE(unit->currentIndex(), 0);
    QCOMPARE(rect->valueText(8), QStringLiteral("200.00"));
    const int mm = unit->findData(QStringLiteral("mm"), Qt::UserRole);
    QVERIFY(mm > 0);
    unit->setCurrentIndex(mm);
    QCOMPARE(view->unitText(), QStringLiteral("mm"));
    QCOMPARE(rect->valueText(8), QStringLiteral("0.40"));
    QCOMPARE(rect->valueText(9), QStringLiteral("0.20"));
    child<QComboBox>(page, "calibrate_comboBox")->setCurrentIndex(1);
    QCOMPARE(view->calibration().real, 5.0);
    QCOMPARE(rect->valueText(8), QStringLiteral("1.00"));
    QCOMPARE(rect->valueText(9), QStringLiteral("0.50"));

    // Selecting the tab's scale bar fills the page's property panel; a press
    // on empty picture empties it.
    view->setMeasureScaleInfo(true, false);
    GraphicsMeasureScaleItem *bar = view->scene()->measureScaleItem();
    QVERIFY(bar);
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kEventWaitMs);
    const QList<QPointF> ends = bar->scenePoints();
    QVERIFY(ends.size() >= 2);
    view->setMouseMode(DrawSelect);
    clickAt(view, ends.first());
    QTRY_COMPARE_WITH_TIMEOUT(page.itemController()->item(), static_cast<GraphicsItemBase *>(bar), kEventWaitMs);
    QCOMPARE(child<QTabWidget>(page, "measure_tWid")->currentIndex(), 1);
    QVERIFY(page.itemController()->keys().contains(QStringLiteral("Length")));
    clickAt(view, QPointF(600, 30));
    QTRY_COMPARE_WITH_TIMEOUT(page.itemController()->item(), nullptr, kEventWaitMs);
    QCOMPARE(child<QTabWidget>(page, "measure_tWid")->currentIndex(), 0);

    // CSV and template export through the page write the current tab.
    child(page, "exportCSV_btn")->click();
    const QString csv = readText(relay.csvPath);
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Header, layer, rectangle: one line per shape, its centre's two values
    // in one quoted field.
    QVERIFY2(lines.size() == 3, qPrintable(csv));
    QVERIFY2(lines.at(0).contains(QStringLiteral("(mm)")), qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).contains(table->layerName(1)));
    QVERIFY(lines.at(2).contains(name));
    QVERIFY2(lines.at(2).contains(QRegularExpression(QStringLiteral("\"[0-9.]+, [0-9.]+\""))), qPrintable(lines.at(2)));

    child(page, "exportTemplate_btn")->click();
    const QJsonDocument layers = QJsonDocument::fromJson(readText(relay.templatePath).toUtf8());
    QVERIFY(!layers.isNull());
    const QJsonValue root = layers.isObject() ? QJsonValue(layers.object()) : QJsonValue(layers.array());
    QCOMPARE(shapesOfType(root, 17), QList<int>{rect->graphicsId()});
}

// The same flow through the main window's relay: two rectangles drawn
// with the page's tool get value cells and the statistics rows the settings
// ask for (per layer and for the whole table); the page's unit and
// calibration change cells and statistics; the page's exports write the
// current tab's files with their value columns.
void MeasurePageFlowTest::valuesAndStatisticsThroughTheMainWindow()
{
    SettingIni *settings = SettingIni::instance();
    storeCalibrationsAB();
    settings->setDrawProperty(DrawProperty::OtherSetShowLastOnly, false);
    QMap<int, QVariant> columns;
    for (int column = 2; column < 16; ++column)
        columns.insert(column, true);
    settings->setMeasurementSheetProperties(columns);
    const QMap<int, bool> totalAndMean = {{0, true}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}};
    const QMap<int, bool> maximum = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {5, false}};
    settings->setStatisticsProperties({{QStringLiteral("AllItem"), totalAndMean}, {QStringLiteral("AllLayer"), maximum}});
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });

    MainWindow2 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString exportPath;
    window.setMeasureFileDialog([&exportPath](bool, const QString &, const QString &, const QString &) {
        return exportPath;
    });
    MeasureWidget &page = *window.form()->mesurePage_widget;
    page.ensureForm();
    auto *view = new VideoWidget(window.videoTabWidget(), false);
    QVERIFY(window.addViewTab(view, QStringLiteral("picture.png"), MainWindow2::ImageTabKind));
    QPixmap picture(640, 480);
    picture.fill(Qt::darkGray);
    view->setImage(picture, true);
    view->loadImageMetadata();
    view->fitImageToView(1.0); // one screen pixel per picture pixel: exact clicks
    view->scrollToOrigin();
    QCOMPARE(view->calibration().real, 2.0); // the page's stored calibration A
    const QString pix = UnitConverter::instance()->unitName(1);
    QCOMPARE(view->unitText(), pix);

    // Two rectangles, 200 x 100 and 100 x 50 pixels, drawn with the page's tool.
    child(page, "drawRect_btn")->click();
    QCOMPARE(view->scene()->drawType(), 17);
    clickAt(view, QPointF(100, 100));
    clickAt(view, QPointF(300, 200));
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->shapeList().size(), 1, kEventWaitMs);
    // The first row showed the table below the picture, which fitted the
    // picture again.
    view->fitImageToView(1.0);
    view->scrollToOrigin();
    clickAt(view, QPointF(350, 100));
    clickAt(view, QPointF(450, 150));
    QTRY_COMPARE_WITH_TIMEOUT(view->scene()->shapeList().size(), 2, kEventWaitMs);
    ExpandableTableWidget *table = view->tableWidget();
    const QString layer = table->layerName(1);
    const int first = view->findTableRowByItemId(view->scene()->shapeList().at(0));
    const int second = view->findTableRowByItemId(view->scene()->shapeList().at(1));
    QVERIFY(first > 1 && second > first);

    // Width column 8, height column 9: items, the layer's maximum, the
    // whole table's total and mean.
    const auto shownName = [](const char *name) {
        QString text = QLatin1String(name);
        translateDisplayName(text);
        return text;
    };
    const QString total = shownName("Total");
    const QString mean = shownName("Mean");
    const QString max = shownName("Maximun");
    struct Expected
    {
        const char *step;
        QString unit;
        QStringList widths;  // first, second, layer maximum, mean (with the unit)
        QStringList heights;
    };
    const auto check = [&](const Expected &e) {
        const QMap<QString, int> layerRows = statisticsRows(table, layer);
        const QMap<QString, int> wholeRows = statisticsRows(table, QStringLiteral("AllItem"));
        QVERIFY2(layerRows.keys() == QStringList{max}, e.step);
        QVERIFY2(wholeRows.size() == 2 && wholeRows.contains(total) && wholeRows.contains(mean), e.step);
        const QList<int> rows = {first, second, layerRows.value(max), wholeRows.value(mean)};
        // The total is the number of shapes, without a unit.
        QVERIFY2(cell(table, wholeRows.value(total), 8) == QLatin1String("2"), e.step);
        QVERIFY2(cell(table, wholeRows.value(total), 9) == QLatin1String("2"), e.step);
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY2(cell(table, rows[i], 8) == e.widths[i] + e.unit,
                     qPrintable(QStringLiteral("%1 row %2: %3").arg(e.step).arg(rows[i]).arg(cell(table, rows[i], 8))));
            QVERIFY2(cell(table, rows[i], 9) == e.heights[i] + e.unit,
                     qPrintable(QStringLiteral("%1 row %2: %3").arg(e.step).arg(rows[i]).arg(cell(table, rows[i], 9))));
        }
    };
    check({"pixels", pix, {"200.00", "100.00", "200.00", "150.00"}, {"100.00", "50.00", "100.00", "75.00"}});

    // The page's unit box, then its calibration box, through the relay.
    auto *unit = child<QComboBox>(page, "unit_comboBox");
    const int mm = unit->findData(QStringLiteral("mm"), Qt::UserRole);
    QVERIFY(mm > 0);
    unit->setCurrentIndex(mm);
    check({"millimetres, A", QStringLiteral("mm"), {"0.40", "0.20", "0.40", "0.30"}, {"0.20", "0.10", "0.20", "0.15"}});
    child<QComboBox>(page, "calibrate_comboBox")->setCurrentIndex(1);
    QCOMPARE(view->calibration().real, 5.0);
    check({"millimetres, B", QStringLiteral("mm"), {"1.00", "0.50", "1.00", "0.75"}, {"0.50", "0.25", "0.50", "0.38"}});

    // The page's exports reach the current tab: value columns in the CSV,
    // both rectangles in the template.
    exportPath = dir.filePath(QStringLiteral("results.csv"));
    child(page, "exportCSV_btn")->click();
    const QString csv = readText(exportPath);
    QVERIFY2(csv.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("(mm)")), qPrintable(csv));
    for (const char *value : {"1.00,0.50", "0.50,0.25"})
        QVERIFY2(csv.contains(QLatin1String(value)), qPrintable(csv));
    exportPath = dir.filePath(QStringLiteral("shapes.tmp"));
    child(page, "exportTemplate_btn")->click();
    const QJsonDocument layers = QJsonDocument::fromJson(readText(exportPath).toUtf8());
    QVERIFY(!layers.isNull());
    const QJsonValue root = layers.isObject() ? QJsonValue(layers.object()) : QJsonValue(layers.array());
    QCOMPARE(shapesOfType(root, 17).size(), 2);
}

QTEST_MAIN(MeasurePageFlowTest)
#include "test_gui_measure_page_flow.moc"

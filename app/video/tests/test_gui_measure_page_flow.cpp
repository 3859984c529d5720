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
#include "measure/ExpandableTableWidget.h"
#include "measure/MeasureItemController.h"
#include "measure/MeasureWidget.h"
#include "propertybrowser/QtTreePropertyBrowser.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "video/GraphicsView.h"
#include "video/VideoWidget.h"

#include "ViewMouse.h"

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

CalibrateData calibration(const QString &name, double lengthMm, double pixels)
{
    CalibrateData d;
    d.name = name;
    d.magnification = QStringLiteral("10X");
    d.length = lengthMm;
    d.unit = QStringLiteral("mm");
    d.pixel = pixels;
    d.real = lengthMm * 1000.0 / pixels; // micrometres per pixel
    return d;
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QTextCodec::codecForName("GB18030")->toUnicode(file.readAll());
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
    }

    void shapeDrawnThroughThePage();
};

void MeasurePageFlowTest::shapeDrawnThroughThePage()
{
    SettingIni *settings = SettingIni::instance();
    settings->clearCalibrations();
    settings->addCalibration(calibration(QStringLiteral("A"), 1.0, 500.0)); // 2 um per pixel
    settings->addCalibration(calibration(QStringLiteral("B"), 2.0, 400.0)); // 5 um per pixel
    settings->setCalibrateProperty(CalibrateProperty::Index, 0);
    settings->setCalibrateProperty(CalibrateProperty::Unit, 0);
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
    child(page, "drawRect_btn")->click();
    clickAt(view, QPointF(100, 100));
    clickAt(view, QPointF(300, 200));
    QTRY_COMPARE(view->scene()->shapeList().size(), 1);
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
    QTRY_VERIFY(bar->isVisible());
    const QList<QPointF> ends = bar->scenePoints();
    QVERIFY(ends.size() >= 2);
    view->setMouseMode(DrawSelect);
    clickAt(view, ends.first());
    QTRY_COMPARE(page.itemController()->item(), static_cast<GraphicsItemBase *>(bar));
    QCOMPARE(child<QTabWidget>(page, "measure_tWid")->currentIndex(), 1);
    QVERIFY(page.itemController()->keys().contains(QStringLiteral("Length")));
    clickAt(view, QPointF(600, 30));
    QTRY_COMPARE(page.itemController()->item(), nullptr);
    QCOMPARE(child<QTabWidget>(page, "measure_tWid")->currentIndex(), 0);

    // CSV and template export through the page write the current tab.
    child(page, "exportCSV_btn")->click();
    const QString csv = readText(relay.csvPath);
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Header, layer, rectangle; its centre cell holds two values on two lines.
    QVERIFY2(lines.size() == 4, qPrintable(csv));
    QVERIFY2(lines.at(0).contains(QStringLiteral("(mm)")), qPrintable(lines.at(0)));
    QVERIFY(lines.at(1).contains(table->layerName(1)));
    QVERIFY(lines.at(2).contains(QLatin1Char('"') + name + QLatin1Char('"')));

    child(page, "exportTemplate_btn")->click();
    const QJsonDocument layers = QJsonDocument::fromJson(readText(relay.templatePath).toUtf8());
    QVERIFY(!layers.isNull());
    const QJsonValue root = layers.isObject() ? QJsonValue(layers.object()) : QJsonValue(layers.array());
    QCOMPARE(shapesOfType(root, 17), QList<int>{rect->graphicsId()});
}

QTEST_MAIN(MeasurePageFlowTest)
#include "test_gui_measure_page_flow.moc"

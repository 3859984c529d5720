// The result table of a tab under Xvfb: rows following real shapes with the
// value cells cut from their measurement texts (per shape family), the
// selection mirrored between table and scene, "show last only", the
// result-sheet dialog reaching every tab's columns and statistics rows, the
// context menu's layer operations, the table's controller reached from
// the tab or from itself, and the table made on first need as it would have
// been made with the tab.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <functional>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/ZoomWidget.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "frame/I420Buffer.h"
#include "view/AddLayerCommand.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"
#include "testsupport/ModalAnswers.h"

// One step done to a tab.
using TabStep = std::function<void(VideoWidget &)>;
// Data rows below store whole steps as lambdas, and QTest::addColumn and QFETCH move them through
// QVariant, which needs the type registered. The macro has to stand at global scope, so it comes
// before the unnamed namespace opens.
Q_DECLARE_METATYPE(TabStep)

namespace {

// Points for the clicks of a shape, far enough apart for non-zero values.
const QList<QPointF> kClicks = {{100, 100}, {200, 110}, {150, 200}, {90, 180}, {120, 60}, {220, 220}};

// A shape of the kind drawn click by click (open kinds: four clicks) and
// put into the widget's scene, which gives it its result row.
GraphicsItemBase *draw(VideoWidget &widget, int kind, QPointF offset = QPointF())
{
    MainScene *scene = widget.scene();
    // The clicks stay inside this rectangle: of the four used, the lowest has y 200, and the
    // largest offset in these tests, 78, brings it to 278, below the height of 300. Keep that in
    // mind when adding more shapes or larger offsets.
    scene->setImageRect(0, 0, 400, 300);
    GraphicsItemBase *shape = createGraphicsItem(kind, scene);
    shape->addPoint(kClicks.at(0) + offset, 0.0);
    // A later click first places the point one past the stored ones, as a moving mouse would, and
    // stores it only if the shape is still incomplete. A kind that is complete at click 1
    // therefore leaves the loop at once; one that never reports complete ends with the four clicks
    // 0 to 3.
    for (int click = 1; click < 4; ++click) {
        shape->setPointPos(shape->pointCount(), kClicks.at(click) + offset);
        if (shape->isComplete())
            break;
        shape->addPoint(kClicks.at(click) + offset, 0.0);
    }
    // The row made during addShape() takes its cells from the shape's measurement text, so the
    // points must be final, the geometry updated and the drawing marked finished before the shape
    // goes into the scene.
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
    return shape;
}

// The value cells (columns 2 on) of a row as "column=text" joined by ";".
QString valueCells(ExpandableTableWidget *table, int row)
{
    // Columns 0 and 1 hold the row's box and its name, so values start at 2. Cells without an item
    // or without text leave no trace: a row with a length and two distances gives
    // "2=9.00mm;3=1.00mm, 2.00mm", a row without values gives an empty string.
    QStringList cells;
    for (int column = 2; column < table->columnCount(); ++column) {
        const QTableWidgetItem *item = table->item(row, column);
        if (item && !item->text().isEmpty())
            cells << QString::number(column) + QLatin1Char('=') + item->text();
    }
    return cells.join(QLatin1Char(';'));
}

// The shape's row (-1 for none).
int showRow(VideoWidget &widget, GraphicsItemBase *shape)
{
    // A shape that has no row gives -1 in either branch. A row that exists but has no box counts
    // as none too, so callers can read the box of whatever row they get back.
    const int row = widget.findTableRowByItemId(shape);
    return widget.tableWidget()->hasRowBox(row) ? row : -1;
}

// Runs the action on the modal dialog or box that shows text in its title
// or message, or is the title-less form of that object name (polled).
class ModalHandler : public QObject
{
public:
    // Build the handler before the click or trigger that opens the dialog: that call does not
    // return until the dialog closes, and the timer does its work from the event loop running
    // inside it. The text is captured by copy because the reference may not outlive the
    // constructor.
    ModalHandler(const QString &text, std::function<void(QWidget *)> handle)
        : m_handle(std::move(handle))
    {
        connect(&m_timer, &QTimer::timeout, this, [this, text] {
            if (handled)
                return;
            for (QWidget *modal : shownModals()) {
                if (modalShows(modal, text)) {
                    // Set before the action runs, because the action may spin the event loop again
                    // and a further tick must not answer a second time. The search ends right
                    // after it, since the action usually closes the modal and the list may then
                    // hold a dead pointer.
                    handled = true;
                    m_handle(modal);
                    return;
                }
            }
        });
        m_timer.start(10);
    }
    // Read by the test once the blocking call has returned. False then means that no shown modal
    // matched, for example because no dialog opened at all, so the checks after it would prove
    // nothing.
    bool handled = false;

private:
    std::function<void(QWidget *)> m_handle;
    QTimer m_timer;
};

// The text must match exactly, which is why the English texts are loaded before the first test.
// Without a match nothing is clicked, the dialog stays open and the call that opened it keeps
// waiting.
void clickButton(QWidget *modal, const QString &text)
{
    for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
        if (button->text() == text) {
            // The click can close the dialog and take its buttons with it, so the loop is left at
            // once instead of going on through the list.
            button->click();
            return;
        }
    }
}

} // namespace

// Qt Test runs the slots in the order declared here, in one process. Each test builds its own
// tabs, but the stored settings are shared: sheetDialogReachesEveryTab leaves column 3 off and
// some statistics on, so a new test that needs all columns belongs before it or must set them
// itself.
class ResultTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cellValuesFromMeasurementLines_data();
    void cellValuesFromMeasurementLines();
    void rowsFollowShapes_data();
    void rowsFollowShapes();
    void firstShapeMakesLayerAndShowsTable_data();
    void firstShapeMakesLayerAndShowsTable();
    void removedRowsGoFromTheBottom();
    void rowsFoundAgainAfterRowsMove();
    void selectionFromSceneToTable();
    void selectionFromTableToScene();
    void manyShapesSelectedInOneChange();
    void showLastOnly();
    void sheetDialogReachesEveryTab();
    void contextMenuClearsAllLayersAfterAsking();
    void controllerIsReachedFromTabOrItself();
    void tableMadeOnFirstNeed_data();
    void tableMadeOnFirstNeed();
};

void ResultTableTest::initTestCase()
{
    // The tests compare shown texts such as "Parallel Lines" and "Hide Data" and find dialog
    // buttons by theirs, so the language has to be in place before the first tab is made.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // Every column shown, no statistics rows, whatever an earlier run left.
    SettingIni *settings = SettingIni::instance();
    // A new tab takes its columns, statistics and "show last only" state from the stored settings,
    // so they must be written before a test makes its first tab.
    settings->setDrawProperty(DrawProperty::OtherSetShowLastOnly, false);
    QMap<int, QVariant> columns;
    for (int column = 2; column < 16; ++column)
        columns.insert(column, true);
    settings->setMeasurementSheetProperties(columns);
    QMap<int, bool> none;
    // The kinds are numbered 0 to 5; the checks further down show 0 as the total, 1 as the mean
    // and 3 as the maximum. "AllItem" and "AllLayer" are the keys of the entries that do not
    // belong to a single named layer.
    for (int kind = 0; kind < 6; ++kind)
        none.insert(kind, false);
    settings->setStatisticsProperties({{QStringLiteral("AllItem"), none}, {QStringLiteral("AllLayer"), none}});
}

void ResultTableTest::cellValuesFromMeasurementLines_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("lines");
    // The expected cells are written as valueCells() gives them, so they are ordered by column and
    // not by the order of the lines. The first line is the type name and yields no cell.
    QTest::addColumn<QString>("cells");

    // The key picks the column and the text after "=" becomes the cell: "Len" goes to column 2 as
    // "12.5mm". The bracketed label "[3]" must not turn up in a value cell.
    QTest::newRow("line") << 4 << QStringList{"Line", "[3] Len = 12.5mm"} << "2=12.5mm";
    // Keys that differ only in their number share one cell, joined by a comma without a space:
    // Len1 and Len2 become "1.50mm,2.25mm" in column 2.
    QTest::newRow("numbered values once") << 9 << QStringList{"Par", "[1] Len1 = 1.50mm", "[1] Len2 = 2.25mm"}
                                          << "2=1.50mm,2.25mm";
    QTest::newRow("numbered beside single") << 23
                                            << QStringList{"TwoPointEllipse", "[1] D1 = 3.00mm", "[1] D2 = 4.50mm",
                                                           "[1] Area = 10.60mm\u00b2"}
                                            << "5=10.60mm\u00b2;11=3.00mm,4.50mm";
    // The comma inside "(10.0, 20.0)" belongs to the value, so the pair must reach column 15
    // unsplit and with its space.
    QTest::newRow("centre keeps its text") << 21 << QStringList{"RadiusCir", "[1] R = 5.00mm", "[1] Center = (10.0, 20.0)"}
                                           << "10=5.00mm;15=(10.0, 20.0)";
    QTest::newRow("negative single value") << 16 << QStringList{"ThreeAng", "[1] Angle = -30.00\u00b0"} << "6=-30.00\u00b0";
    // The second line has no key and goes on with "Wid". Its value replaces the earlier one
    // instead of being added to it, so column 8 ends with 4.00mm and not with "3.00mm,4.00mm".
    QTest::newRow("line without key keeps the key") << 17 << QStringList{"Rect", "[1] Wid = 3.00mm", "= 4.00mm"}
                                                    << "8=4.00mm";
    // A key that has no column is dropped without an error and leaves the row empty, just as a
    // text with nothing but the type name does.
    QTest::newRow("unknown key") << 4 << QStringList{"Line", "[1] Foo = 3.00mm"} << "";
    QTest::newRow("type name only") << 4 << QStringList{"Line"} << "";
    QTest::newRow("segmented list") << 49 << QStringList{"SegmentedLine", "[1] Len = 1.50mm,2.25mm"} << "2=1.50mm,2.25mm";
    // A single number is cut off after its unit, so "7.25mm (sum)" leaves "7.25mm", while the list
    // in the row above is kept whole. The next row checks the same cut with the micron sign in the
    // unit.
    QTest::newRow("segmented single number") << 49 << QStringList{"SegmentedLine", "[1] Len = 7.25mm (sum)"}
                                             << "2=7.25mm";
    QTest::newRow("segmented in microns") << 49 << QStringList{"SegmentedLine", "[1] Len = 7.25\u00b5m (sum)"}
                                          << "2=7.25\u00b5m";
    // Here the list comes from one line and keeps its space after the comma, unlike the values
    // joined from the numbered keys above.
    QTest::newRow("any par pair") << 11 << QStringList{"AnyPar", "[1] Len = 9.00mm", "[1] Dis = 1.00mm, 2.00mm"}
                                  << "2=9.00mm;3=1.00mm, 2.00mm";
    // These two kinds have neither a label nor "=": the whole second line is the value, and the
    // column follows from the kind alone.
    QTest::newRow("position") << 35 << QStringList{"Position", "(12.00,34.00)"} << "12=(12.00,34.00)";
    QTest::newRow("serial number") << 36 << QStringList{"SerialNumber", "7"} << "13=7";
}

void ResultTableTest::cellValuesFromMeasurementLines()
{
    QFETCH(int, type);
    QFETCH(QStringList, lines);
    QFETCH(QString, cells);
    // The false makes an image-mode tab, which has no recorder and no OpenGL view, so these cases
    // depend on neither.
    VideoWidget widget(nullptr, false);
    ExpandableTableWidget *table = widget.tableWidget();
    // The rows are put in by hand and no shape exists: row 0 is the background row, the layer goes
    // to row 1 and the item to row 2. That leaves setItemData() alone to be tested, with nothing
    // but a kind, a row and the lines.
    table->insertLayerRow(QStringLiteral("L"), true, 1, ExpandableTableWidget::LayerRow);
    table->insertItemRow(2, 5, QStringLiteral("shape"));
    widget.setItemData(DrawType(type), 2, lines);
    QCOMPARE(valueCells(table, 2), cells);
}

// The name column shows each kind by its English text, never by its
// program name ("TwoPointEllipse").
void ResultTableTest::rowsFollowShapes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    // These must be listed in ascending order and without gaps in knowledge: the test collects the
    // filled columns from left to right and compares the whole list, so one extra or missing value
    // fails.
    QTest::addColumn<QList<int>>("columns");

    QTest::newRow("line") << 4 << "Line" << QList<int>{2};
    QTest::newRow("parallel") << 9 << "Parallel Lines" << QList<int>{2, 3};
    QTest::newRow("any parallel (list family)") << 11 << "Multiple Parallel Lines" << QList<int>{2, 3};
    QTest::newRow("three-point angle") << 16 << "Three-Point Angle" << QList<int>{6};
    QTest::newRow("rectangle") << 17 << "Rectangle" << QList<int>{4, 5, 8, 9, 15};
    QTest::newRow("ellipse (numbered)") << 23 << "Two-Point Ellipse" << QList<int>{4, 5, 11, 14};
    QTest::newRow("position (single line)") << 35 << "Position" << QList<int>{12};
    QTest::newRow("serial number (single line)") << 36 << "Serial Number" << QList<int>{13};
    QTest::newRow("segmented line (list family)") << 49 << "Segmented Line" << QList<int>{2};
}

void ResultTableTest::rowsFollowShapes()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QList<int>, columns);
    VideoWidget widget(nullptr, false);
    ExpandableTableWidget *table = widget.tableWidget();
    GraphicsItemBase *shape = draw(widget, kind);
    const int row = widget.findTableRowByItemId(shape);
    QCOMPARE(row, 2); // under "Layer 01"
    QCOMPARE(table->parentLayerName(row), QStringLiteral("Layer 01"));
    // The name cell carries the shape's id as user data, which ties a row to its shape even though
    // the shown name is the same for all shapes of a kind.
    QCOMPARE(table->item(row, 1)->data(Qt::UserRole).toInt(), shape->graphicsId());
    QCOMPARE(table->item(row, 1)->text(), name);
    QCOMPARE(table->item(row, 1)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    QCOMPARE(showRow(widget, shape), row);
    QVERIFY(table->isRowBoxChecked(row) && table->isRowBoxEnabled(row));
    const QString text = shape->measurementText();
    // The row's box shows the label between the first brackets: in "[3] Len = 12.5mm" they stand
    // at 0 and 2, so mid(1, 1) gives "3". A text without brackets, such as a position's, expects
    // an empty box text.
    const int open = text.indexOf(QLatin1Char('['));
    QCOMPARE(table->rowBoxText(row), open >= 0 ? text.mid(open + 1, text.indexOf(QLatin1Char(']')) - open - 1) : QString());

    // Exactly the family's columns carry values, each cut from the text.
    QList<int> filled;
    // A cell may join values from several lines, so it need not occur in the measurement text as a
    // whole. It is split at the commas and the parts are looked up one by one, trimmed because
    // some lists have a space after the comma.
    for (int column = 2; column < table->columnCount(); ++column) {
        const QTableWidgetItem *item = table->item(row, column);
        if (!item || item->text().isEmpty())
            continue;
        filled << column;
        for (const QString &part : item->text().split(QLatin1Char(',')))
            QVERIFY2(text.contains(part.trimmed()), qPrintable(item->text() + " not in " + text));
    }
    QCOMPARE(filled, columns);

    // A changed shape rewrites its cells from its new text.
    if (kind == 35 || kind == 36) // their text does not follow a moved point
        return;
    const QString before = valueCells(table, row);
    // Point 1 moves well away from its clicked place at (200, 110), so the measured values have to
    // change for the kinds that get this far.
    shape->setPointPos(1, QPointF(330, 280));
    shape->updateGeometry();
    // Guards the comparison below: had the text stayed the same, unchanged cells would be correct
    // and the test would say nothing about the table.
    QVERIFY(shape->measurementText() != text);
    // The signal is emitted by hand in place of an edit in the scene. The table is updated before
    // the emit returns, so the cells can be read on the next line without running the event loop.
    emit widget.scene()->itemUpdate(shape);
    QVERIFY(valueCells(table, row) != before);
    for (int column : qAsConst(columns)) {
        for (const QString &part : table->item(row, column)->text().split(QLatin1Char(',')))
            QVERIFY(shape->measurementText().contains(part.trimmed()));
    }
}

void ResultTableTest::firstShapeMakesLayerAndShowsTable_data()
{
    QTest::addColumn<bool>("videoMode");
    QTest::newRow("image") << false;
    QTest::newRow("video") << true;
}

void ResultTableTest::firstShapeMakesLayerAndShowsTable()
{
    QFETCH(bool, videoMode);
    VideoWidget widget(nullptr, videoMode);
    widget.resize(640, 480);
    widget.show();
    // The table's and the bar's isVisible() below can be true only while the tab itself is shown,
    // so the window must be up before the first shape is drawn.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    ExpandableTableWidget *table = widget.tableWidget();
    // The parts are looked up by object name. If a widget is renamed, the lookup gives null and
    // the test crashes at first use instead of failing a check.
    QWidget *bar = widget.findChild<QWidget *>(QStringLiteral("measurementResult_widget"));
    auto *showHide = widget.findChild<QPushButton *>(QStringLiteral("ShowHide_Btn"));
    QVERIFY(table->isHidden() && bar->isHidden());
    QSignalSpy modified(&widget, &VideoWidget::modified);
    QSignalSpy inserted(&widget, &VideoWidget::signalInsertFirstOrDelAllGraphics);
    // A frame takes the re-layout the showing asked for.
    widget.relayoutRegions(VideoFrame(I420Buffer::Create(64, 48), 0));
    // The flag must be down before the shape is drawn; otherwise the check after the drawing could
    // not tell a new request from the one made by the showing.
    QVERIFY(!widget.forceRelayoutPending());

    draw(widget, 4);
    QCOMPARE(table->layerNames(), QStringList{QStringLiteral("Layer 01")});
    QVERIFY(table->isVisible() && bar->isVisible());
    QCOMPARE(showHide->toolTip(), QStringLiteral("Hide Data"));
    // A video tab is never modified; it lays out again at its next frame.
    QCOMPARE(modified.count(), videoMode ? 0 : 1);
    QCOMPARE(widget.forceRelayoutPending(), videoMode);
    QCOMPARE(inserted.count(), 1);
    // The zoom buttons sit above the table and the bar.
    ZoomWidget *zoom = widget.zoomButtons();
    // In a tab 480 high, the lower edge of the buttons is at 420 less the heights of the table and
    // the bar. The bar and table must already have their shown sizes when this is read.
    QCOMPARE(zoom->y(), widget.height() - 60 - table->height() - bar->height() - zoom->height());
    // Layer and shape are two undo steps: undoing the shape keeps the layer.
    QCOMPARE(widget.undoStack()->count(), 2);

    // Only the first row shows the table: a further row in the same turn
    // of the event loop (a document's rows) asks no re-layout again.
    widget.relayoutRegions(VideoFrame(I420Buffer::Create(64, 48), 0));
    draw(widget, 4, QPointF(0, 50));
    QVERIFY(!widget.forceRelayoutPending());
    QCOMPARE(table->layerNames().size(), 1);
    QCOMPARE(table->layerItemCount(1), 2);
    // The second shape does not announce the change again: an image tab that is already modified
    // stays at one signal.
    QCOMPARE(modified.count(), videoMode ? 0 : 1);
    // Despite its name, this signal comes for the second shape as well and not just for the first.
    QCOMPARE(inserted.count(), 2);
}

void ResultTableTest::removedRowsGoFromTheBottom()
{
    VideoWidget widget(nullptr, false);
    ExpandableTableWidget *table = widget.tableWidget();
    QList<GraphicsItemBase *> shapes;
    // The five shapes stand in rows 2 to 6, under the background row and the layer row, so the
    // shape at index i is in row i + 2.
    for (int i = 0; i < 5; ++i)
        shapes << draw(widget, 4, QPointF(0, 10 * i));
    QList<int> ids;
    for (GraphicsItemBase *shape : shapes)
        ids << shape->graphicsId();
    QSignalSpy removed(table->model(), &QAbstractItemModel::rowsRemoved);
    // Ids out of row order, one without a row: rows 4, 6, 3 go as 6, 4, 3.
    emit widget.scene()->itemsRemoved({ids.at(2), ids.at(4), 999, ids.at(1)});
    // Four ids give three removals: 999 belongs to no row and is passed over. Argument 1 of
    // rowsRemoved is the first row removed, and here it is also the last, since the rows go one at
    // a time.
    QCOMPARE(removed.count(), 3);
    // Going from the bottom keeps the row numbers still to be removed valid. Taking row 3 first
    // would move row 4 to 3 and row 6 to 5, and the wrong rows would go next.
    QCOMPARE(removed.at(0).at(1).toInt(), 6);
    QCOMPARE(removed.at(1).at(1).toInt(), 4);
    QCOMPARE(removed.at(2).at(1).toInt(), 3);
    QCOMPARE(table->itemRowCount(), 2);
    QCOMPARE(widget.findTableRowByItemId(ids.at(0)), 2);
    // This shape was in row 5; rows 3 and 4 above it went, so it is now in row 3. The removal of
    // row 6 below it makes no difference.
    QCOMPARE(widget.findTableRowByItemId(ids.at(3)), 3);
    QCOMPARE(widget.findTableRowByItemId(ids.at(2)), -1);
}

// Every shape looked up, then a row above them removed: each shape is found
// in the row it moved to, not the one it was last found in.
void ResultTableTest::rowsFoundAgainAfterRowsMove()
{
    VideoWidget widget(nullptr, false);
    QList<int> ids;
    for (int i = 0; i < 5; ++i)
        ids << draw(widget, 4, QPointF(0, 10 * i))->graphicsId();
    QList<int> rows;
    for (int id : qAsConst(ids))
        rows << widget.findTableRowByItemId(id);
    QCOMPARE(rows, (QList<int>{2, 3, 4, 5, 6}));
    emit widget.scene()->itemsRemoved({ids.at(0)});
    // Row 2 went, so the other shapes move from rows 3 to 6 up to rows 2 to 5. The removed id must
    // give -1 and not row 2, which now belongs to its neighbour.
    for (int i = 1; i < 5; ++i)
        QCOMPARE(widget.findTableRowByItemId(ids.at(i)), rows.at(i) - 1);
    QCOMPARE(widget.findTableRowByItemId(ids.at(0)), -1);
}

void ResultTableTest::selectionFromSceneToTable()
{
    VideoWidget widget(nullptr, false);
    widget.resize(640, 480);
    widget.show();
    ExpandableTableWidget *table = widget.tableWidget();
    GraphicsItemBase *a = draw(widget, 4);
    GraphicsItemBase *b = draw(widget, 17, QPointF(0, 30));
    const int rowA = widget.findTableRowByItemId(a);
    const int rowB = widget.findTableRowByItemId(b);
    // The spies are made after the drawing, so the counts start at zero whatever the new shapes
    // and rows have sent.
    QSignalSpy changed(table, &QTableWidget::itemSelectionChanged);
    QSignalSpy property(&widget, &VideoWidget::signalItemPropertyClick);

    // The call stands for a selection made in the scene. It has to pass through the table: the row
    // is selected, and the highlight and the property signal for the shape follow.
    widget.onItemSelectedChanged({b->graphicsId()});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), rowB);
    QVERIFY(b->isSelectedHighlight() && !a->isSelectedHighlight());
    QCOMPARE(property.count(), 1);
    QCOMPARE(property.last().first().value<GraphicsItemBase *>(), b);

    // Already the only selected row: nothing changes, nothing is emitted.
    widget.onItemSelectedChanged({b->graphicsId()});
    QCOMPARE(changed.count(), 1);

    // One row was already selected and a second joins it, yet the table reports a single change
    // for the whole call.
    widget.onItemSelectedChanged({a->graphicsId(), b->graphicsId()});
    QCOMPARE(changed.count(), 2);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);

    // A shape in a folded layer unfolds it.
    table->onCellClicked(1, 0);
    // Makes sure the click on the layer row really folded it; if the row were still shown, the
    // unfolding below would not be tested.
    QVERIFY(table->isRowHidden(rowA));
    widget.onItemSelectedChanged({a->graphicsId()});
    QVERIFY(!table->isRowHidden(rowA));
    QVERIFY(table->isLayerExpanded(1));
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), rowA);

    // An empty list is a real request to deselect and must not be ignored as a call without work.
    widget.onItemSelectedChanged({});
    QVERIFY(!table->selectionModel()->hasSelection());
}

void ResultTableTest::selectionFromTableToScene()
{
    VideoWidget widget(nullptr, false);
    ExpandableTableWidget *table = widget.tableWidget();
    GraphicsItemBase *a = draw(widget, 4);
    GraphicsItemBase *b = draw(widget, 21, QPointF(0, 30));
    GraphicsItemBase *marker = draw(widget, 41, QPointF(0, 60));
    auto *deleteLayer = widget.findChild<QPushButton *>(QStringLiteral("deleteLayer_btn"));
    auto *rename = widget.findChild<QPushButton *>(QStringLiteral("modifyLayerName_btn"));
    QSignalSpy property(&widget, &VideoWidget::signalItemPropertyClick);

    struct Case
    {
        const char *name;
        QList<int> rows;
        QList<GraphicsItemBase *> highlighted;
        GraphicsItemBase *panel; // null: none, or any highlighted one when there are two
        bool buttons;
    };
    const int rowA = widget.findTableRowByItemId(a);
    const int rowB = widget.findTableRowByItemId(b);
    const int rowMarker = widget.findTableRowByItemId(marker);
    // The rows come from lookups, while the layer and background rows are the fixed 1 and 0. A
    // null panel for a case with fewer than two shapes means that the signal must still come,
    // carrying a null shape.
    const Case cases[] = {
        {"one shape", {rowA}, {a}, a, true},
        {"two shapes: one of them opens", {rowA, rowB}, {a, b}, nullptr, true},
        {"a marker opens no panel", {rowMarker}, {marker}, nullptr, true},
        {"the layer row", {1}, {}, nullptr, true},
        {"the background row only", {0}, {}, nullptr, false},
    };
    for (const Case &c : cases) {
        table->clearSelection();
        // Counted after the selection is cleared, because clearing can itself send the signal and
        // would otherwise satisfy the check below.
        const int before = property.count();
        // Rows are added one after the other and the Rows flag widens column 1 to the full row.
        // With two rows the signal may come twice, so the test asks only for more than before and
        // looks at the last one.
        for (int row : c.rows)
            table->selectionModel()->select(table->model()->index(row, 1),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY2(property.count() > before, c.name);
        GraphicsItemBase *opened = property.last().first().value<GraphicsItemBase *>();
        if (c.highlighted.size() > 1)
            QVERIFY2(c.highlighted.contains(opened), c.name);
        else
            QCOMPARE(opened, c.panel);
        for (GraphicsItemBase *shape : {a, b, marker})
            QVERIFY2(shape->isSelectedHighlight() == c.highlighted.contains(shape), c.name);
        // Both layer buttons are usable as soon as something other than the background row is
        // selected, a shape's row included, and go dead when the background row is alone.
        QVERIFY2(deleteLayer->isEnabled() == c.buttons && rename->isEnabled() == c.buttons, c.name);
    }
}

void ResultTableTest::manyShapesSelectedInOneChange()
{
    VideoWidget widget(nullptr, false);
    widget.resize(640, 480);
    widget.show();
    ExpandableTableWidget *table = widget.tableWidget();
    QList<GraphicsItemBase *> shapes;
    // Forty lines, 2 pixels apart, fill rows 2 to 41: enough for a selection made row by row to
    // show up in the number of changes.
    for (int i = 0; i < 40; ++i)
        shapes << draw(widget, 4, QPointF(0, 2 * i));
    QList<int> ids;
    for (GraphicsItemBase *shape : shapes)
        ids << shape->graphicsId();
    // Two things are counted: the changes of the selection model, of which one or two are allowed,
    // and the table's own signal, which must come exactly once however many rows are chosen.
    QSignalSpy changes(table->selectionModel(), &QItemSelectionModel::selectionChanged);
    QSignalSpy tableChanged(table, &QTableWidget::itemSelectionChanged);

    struct Case
    {
        const char *name;
        QList<int> chosen; // indices into shapes
    };
    // The order matters, as a case starts from the selection the one before it left: 11 rows, then
    // all 40, then down to 2 with 38 rows deselected.
    const Case cases[] = {
        {"a run and a lone shape", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 25}},
        {"all of them", [] {
             QList<int> all;
             for (int i = 0; i < 40; ++i)
                 all << i;
             return all;
         }()},
        {"two apart, the rest deselected", {3, 38}},
    };
    for (const Case &c : cases) {
        changes.clear();
        tableChanged.clear();
        QList<int> chosenIds;
        // Kept as a set because the order in which selectedRows() lists the rows is not part of
        // what is tested.
        QSet<int> expectedRows;
        for (int index : c.chosen) {
            chosenIds << ids.at(index);
            expectedRows << widget.findTableRowByItemId(shapes.at(index));
        }
        widget.onItemSelectedChanged(chosenIds);
        // At most one change that deselects and one that selects.
        QVERIFY2(changes.count() >= 1 && changes.count() <= 2, c.name);
        QCOMPARE(tableChanged.count(), 1);
        QSet<int> selectedRows;
        for (const QModelIndex &index : table->selectionModel()->selectedRows())
            selectedRows << index.row();
        QVERIFY2(selectedRows == expectedRows, c.name);
        // The last chosen row is scrolled into sight.
        const int last = widget.findTableRowByItemId(shapes.at(c.chosen.last()));
        // visualRect() is in viewport coordinates, so a row scrolled out of sight gives a
        // rectangle that misses the viewport. A partly visible cell is enough. For the first case
        // this is row 27, the lone shape at index 25.
        const QRect cell = table->visualRect(table->model()->index(last, 1));
        QVERIFY2(table->viewport()->rect().intersects(cell), c.name);
        // Every chosen shape is highlighted; none other.
        for (int i = 0; i < shapes.size(); ++i)
            QVERIFY2(shapes.at(i)->isSelectedHighlight() == c.chosen.contains(i), c.name);
    }
}

void ResultTableTest::showLastOnly()
{
    VideoWidget widget(nullptr, false);
    auto *check = widget.findChild<QCheckBox *>(QStringLiteral("showLast_cBox"));
    QList<GraphicsItemBase *> shapes;
    for (int i = 0; i < 3; ++i)
        shapes << draw(widget, 4, QPointF(0, 20 * i));
    // Gives one digit per shape in drawing order, so "001" means that of three shapes just the
    // last is visible. A shape without a row is left out and shortens the string. The list is
    // captured by reference, so shapes drawn later are included.
    const auto shown = [&] {
        QString state;
        for (GraphicsItemBase *shape : qAsConst(shapes)) {
            const int row = showRow(widget, shape);
            if (row < 0)
                continue;
            // "!" marks a box that disagrees with its shape.
            if (widget.resultTable()->isRowChecked(row) != shape->isVisible())
                state += QLatin1Char('!');
            state += shape->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        }
        return state;
    };
    QCOMPARE(shown(), QStringLiteral("111"));

    // click() also sends clicked(), as a user's click does; setChecked() would change the box
    // without that signal.
    check->click();
    QVERIFY(widget.showLastOnly());
    QCOMPARE(shown(), QStringLiteral("001"));
    QVariant stored;
    QVERIFY(SettingIni::instance()->getDrawProperty(DrawProperty::OtherSetShowLastOnly, stored));
    QCOMPARE(stored.toBool(), true);

    // The new shape takes over as the last one, and the shape that was visible until now is
    // hidden: "001" becomes "0001".
    shapes << draw(widget, 4, QPointF(0, 60));
    QCOMPARE(shown(), QStringLiteral("0001"));
    // Removing the last shape shows the one before.
    widget.undoStack()->undo();
    // The undo took this shape out of the scene, so its pointer must leave the list before shown()
    // goes through it again.
    shapes.removeLast();
    QCOMPARE(shown(), QStringLiteral("001"));

    // The last shape's hidden layer is shown again.
    widget.tableWidget()->setLayerVisible(QStringLiteral("Layer 01"), false);
    widget.applyShowLastOnly(widget.tableWidget());
    QVERIFY(widget.tableWidget()->isLayerVisible(QStringLiteral("Layer 01")));

    check->click();
    QVERIFY(!widget.showLastOnly());
    QCOMPARE(shown(), QStringLiteral("111"));
    // Switching the box off is stored as well, so the tabs made by later tests do not start with
    // the option on.
    QVERIFY(SettingIni::instance()->getDrawProperty(DrawProperty::OtherSetShowLastOnly, stored));
    QCOMPARE(stored.toBool(), false);

    // The measurement page's state: true applies at once, false changes
    // nothing shown and leaves the box alone.
    widget.onShowLastOnlyState(true);
    QCOMPARE(shown(), QStringLiteral("001"));
    widget.onShowLastOnlyState(false);
    QCOMPARE(shown(), QStringLiteral("001"));
    QVERIFY(!check->isChecked());
}

void ResultTableTest::sheetDialogReachesEveryTab()
{
    QTabWidget tabs;
    // addTab() makes the tab widget the parent of both, so they go with it at the end of the test
    // and are not deleted by hand.
    auto *first = new VideoWidget(nullptr, false);
    auto *second = new VideoWidget(nullptr, false);
    tabs.addTab(first, QStringLiteral("one"));
    tabs.addTab(second, QStringLiteral("two"));
    tabs.resize(800, 600);
    tabs.show();
    // The unit the shapes measure in (the main window sets it per tab).
    first->setUnit(1);
    second->setUnit(1);
    draw(*first, 4);
    draw(*first, 4, QPointF(0, 40));
    draw(*second, 4);
    auto *button = first->findChild<QPushButton *>(QStringLiteral("dataDisplay_btn"));
    // Four rows: background, layer and two shapes. The later counts build on this number.
    const int rowsBefore = first->tableWidget()->rowCount();

    // Cancelled: nothing changes, in no tab.
    {
        ModalHandler cancel(QStringLiteral("DataDisplayDialog"), [](QWidget *modal) {
            modal->findChild<QCheckBox *>(QStringLiteral("distance_checkBox"))->setChecked(false);
            clickButton(modal, QStringLiteral("Cancel"));
        });
        // The box was cleared before Cancel was pressed, so an unchanged table shows that the
        // dialog's edits were dropped and not merely that none were made.
        button->click();
        QVERIFY(cancel.handled);
    }
    for (VideoWidget *view : {first, second})
        QVERIFY(!view->tableWidget()->isColumnHidden(3));
    QCOMPARE(first->tableWidget()->rowCount(), rowsBefore);

    // Accepted: the distance column goes in both tabs; "All Item" gets
    // Total and Mean rows, then "Layer 01" a Maximum row.
    QStringList layerChoices;
    {
        // The choices are copied while the dialog is open, as its combo box cannot be relied on
        // once OK is pressed; the comparison waits until the click has returned.
        ModalHandler accept(QStringLiteral("DataDisplayDialog"), [&layerChoices](QWidget *modal) {
            modal->findChild<QCheckBox *>(QStringLiteral("distance_checkBox"))->setChecked(false);
            auto *layers = modal->findChild<QComboBox *>(QStringLiteral("layer_comBobox"));
            for (int i = 0; i < layers->count(); ++i)
                layerChoices << layers->itemText(i);
            modal->findChild<QCheckBox *>(QStringLiteral("statisticsTotal_checkBox"))->setChecked(true);
            modal->findChild<QCheckBox *>(QStringLiteral("statisticsMean_checkBox"))->setChecked(true);
            clickButton(modal, QStringLiteral("OK"));
        });
        button->click();
        QVERIFY(accept.handled);
    }
    QCOMPARE(layerChoices, (QStringList{"All Item", "All Layer", "Layer 01"}));
    for (VideoWidget *view : {first, second}) {
        QVERIFY(view->tableWidget()->isColumnHidden(3));
        QVERIFY(!view->tableWidget()->isColumnHidden(2));
        QCOMPARE(view->sheetProperties().value(3).toBool(), false);
        QCOMPARE(view->tableWidget()->statisticsRowCount(), 2);
    }
    // The dialog's result is also stored, not just handed to the open tabs; the tab made at the
    // end of this test depends on it.
    QCOMPARE(SettingIni::instance()->getMeasurementSheetProperties().value(3).toBool(), false);
    QCOMPARE(SettingIni::instance()->getStatisticsProperties().value(QStringLiteral("AllItem")).value(0), true);
    QCOMPARE(first->tableWidget()->rowCount(), rowsBefore + 2);

    {
        ModalHandler layer(QStringLiteral("DataDisplayDialog"), [](QWidget *modal) {
            auto *layers = modal->findChild<QComboBox *>(QStringLiteral("layer_comBobox"));
            // The layer is chosen before the box is ticked, because a ticked box counts for the
            // entry shown at that moment. The kinds set earlier for "All Item" stay as they are.
            layers->setCurrentIndex(layers->findText(QStringLiteral("Layer 01")));
            modal->findChild<QCheckBox *>(QStringLiteral("statisticsMaximun_checkBox"))->setChecked(true);
            clickButton(modal, QStringLiteral("OK"));
        });
        button->click();
        QVERIFY(layer.handled);
    }
    const QMap<int, bool> layerKinds =
        StatisticsInfo::decode(first->tableWidget()->layerStatistics().value(QStringLiteral("Layer 01")));
    QCOMPARE(layerKinds.value(3), true);
    // Four rows at the start, two for "All Item" and one for the layer make seven.
    QCOMPARE(first->tableWidget()->rowCount(), rowsBefore + 3);
    // The layer's maximum row follows its two item rows.
    QVERIFY(!first->tableWidget()->isItemRow(4));
    // Background is row 0, the layer row 1 and its shapes rows 2 and 3, so row 4 is the layer's
    // maximum; a name cell in it shows that the row was really filled.
    QVERIFY(first->tableWidget()->item(4, 1));
    // A new tab starts with the stored columns and statistics.
    VideoWidget third(nullptr, false);
    QVERIFY(third.tableWidget()->isColumnHidden(3));
    QCOMPARE(StatisticsInfo::decode(third.tableWidget()->layerStatistics().value(QStringLiteral("AllItem"))).value(1),
             true);
}

void ResultTableTest::contextMenuClearsAllLayersAfterAsking()
{
    VideoWidget widget(nullptr, false);
    draw(widget, 4);
    draw(widget, 4, QPointF(0, 40));
    QAction *clearAll = widget.tableMenu()->actions().last();
    // The action is taken by its place in the menu, so its text is checked before it is triggered.
    // An entry added after it fails here instead of running something else.
    QCOMPARE(clearAll->text(), QStringLiteral("Delete all layer"));
    {
        ModalHandler no(QStringLiteral("Notice"), [](QWidget *modal) { clickButton(modal, QStringLiteral("No")); });
        clearAll->trigger();
        QVERIFY(no.handled);
    }
    QCOMPARE(widget.scene()->shapeList().size(), 2);
    {
        ModalHandler yes(QStringLiteral("Notice"), [](QWidget *modal) { clickButton(modal, QStringLiteral("Yes")); });
        clearAll->trigger();
        QVERIFY(yes.handled);
    }
    QCOMPARE(widget.scene()->shapeList().size(), 0);
    QCOMPARE(widget.tableWidget()->rowCount(), 1);
    // Deleting all layers cannot be undone: the steps that made the layer and the shapes are gone
    // from the stack too, and only the background row remains.
    QCOMPARE(widget.undoStack()->count(), 0);
}

// The tab's result table is one object: found from the tab or from itself
// (nothing else), and a layer step given it works on the tab's table and
// scene and marks the tab modified.
void ResultTableTest::controllerIsReachedFromTabOrItself()
{
    VideoWidget widget(nullptr, false);
    ResultTableController *results = widget.resultTable();
    QVERIFY(results);
    QCOMPARE(ResultTableController::of(&widget), results);
    QCOMPARE(ResultTableController::of(results), results);
    QCOMPARE(ResultTableController::of(widget.scene()), nullptr);
    QCOMPARE(ResultTableController::of(nullptr), nullptr);
    QCOMPARE(results->table(), widget.tableWidget());

    ExpandableTableWidget *table = widget.tableWidget();
    const int rows = table->rowCount();
    QSignalSpy modified(&widget, &VideoWidget::modified);
    // push() runs the command at once and the stack then owns it, so the layer can be looked for
    // on the next line.
    widget.undoStack()->push(new AddLayerCommand(QStringLiteral("Cells"), results));
    // Row 0 is the background row and -1 means not found, so a real layer has a row above 0.
    QVERIFY(table->findLayerRow(QStringLiteral("Cells")) > 0);
    QString current;
    QMap<QString, bool> visibility;
    widget.scene()->layerState(current, visibility);
    QVERIFY(visibility.contains(QStringLiteral("Cells")));

    GraphicsItemBase *shape = draw(widget, 4);
    // With a layer already there, the first shape joins it and no "Layer 01" is made. That is why
    // the stack holds two steps, the layer and the shape, and not three.
    QCOMPARE(table->parentLayerName(widget.findTableRowByItemId(shape)), QStringLiteral("Cells"));
    QCOMPARE(widget.undoStack()->count(), 2);
    QCOMPARE(modified.count(), 1);
    QVERIFY(widget.isModified());

    // The steps come back in reverse order, so the layer is empty when its own step is undone and
    // the table returns to the row count it started with.
    widget.undoStack()->undo(); // the shape
    widget.undoStack()->undo(); // the layer
    QCOMPARE(table->findLayerRow(QStringLiteral("Cells")), -1);
    QCOMPARE(table->rowCount(), rows);
}

namespace {

// What a tab's table shows and how it is set up and placed, line by line.
QStringList tableState(VideoWidget &widget)
{
    // This call makes the table if there is none yet, so the state may be read only after the
    // checks that the table was not built too early.
    ExpandableTableWidget *table = widget.tableWidget();
    QStringList state;
    QStringList headers, hidden;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(column);
        headers << (header ? header->text() : QString());
        if (table->isColumnHidden(column))
            hidden << QString::number(column);
    }
    state << QStringLiteral("headers ") + headers.join(QLatin1Char('|'))
          << QStringLiteral("hidden ") + hidden.join(QLatin1Char(','));
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            // A missing item and one with empty text look alike in the state; the two tabs may
            // differ in that without failing the comparison.
            cells << (item ? item->text() : QString());
        }
        state << QStringLiteral("row ") + cells.join(QLatin1Char('|'));
    }
    // isHidden() and isVisibleTo() ask for the widget's own state, so these lines do not change
    // with the tab that happens to be in front.
    state << QStringLiteral("layers ") + table->layerNames().join(QLatin1Char(','))
          << QStringLiteral("statistics %1").arg(table->statisticsRowCount())
          << QStringLiteral("hidden table %1").arg(table->isHidden())
          << QStringLiteral("setup %1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(int(table->selectionMode()))
                 .arg(int(table->selectionBehavior()))
                 .arg(int(table->editTriggers()))
                 .arg(int(table->focusPolicy()))
                 .arg(int(table->contextMenuPolicy()))
                 .arg(table->verticalHeader()->isVisibleTo(table))
                 .arg(table->verticalHeader()->defaultSectionSize())
                 .arg(table->horizontalHeader()->stretchLastSection());
    // Below the layer bar, last in the data area.
    QLayout *layout = table->parentWidget()->layout();
    // indexOf() gives -1 for a widget that is not in this layout, so a table put in the wrong
    // place changes the line. With the table last, its index is one less than the count.
    const int barIndex = layout->indexOf(widget.findChild<QWidget *>(QStringLiteral("layerBar_widget")));
    state << QStringLiteral("place %1 %2 %3").arg(barIndex).arg(layout->indexOf(table)).arg(layout->count());
    return state;
}

} // namespace

void ResultTableTest::tableMadeOnFirstNeed_data()
{
    // What happens to the tab before its table is first needed.
    QTest::addColumn<TabStep>("before");
    // What then needs the table (after which its state is compared).
    QTest::addColumn<TabStep>("need");
    const TabStep nothing = [](VideoWidget &) {};
    const TabStep ask = [](VideoWidget &widget) { widget.tableWidget(); };
    QMap<int, QVariant> fewerColumns;
    for (int column = 2; column < 16; ++column)
        fewerColumns.insert(column, column != 3 && column != 7);
    QMap<int, bool> totalOnly;
    for (int kind = 0; kind < 6; ++kind)
        totalOnly.insert(kind, kind == 0);
    QMap<int, bool> none;
    for (int kind = 0; kind < 6; ++kind)
        none.insert(kind, false);
    const QMap<QString, QMap<int, bool>> statistics = {{QStringLiteral("AllItem"), totalOnly},
                                                       {QStringLiteral("AllLayer"), none}};

    // A "before" step must not make the table, which the test checks right after it. Whatever such
    // a step sets has to be kept by the tab and applied once the table is made.
    QTest::newRow("asked for") << nothing << ask;
    QTest::newRow("first shape") << nothing
                                 << TabStep([](VideoWidget &w) { draw(w, 4); });
    QTest::newRow("show button") << nothing << TabStep([](VideoWidget &w) {
        w.findChild<QPushButton *>(QStringLiteral("ShowHide_Btn"))->click();
    });
    QTest::newRow("texts renewed first") << TabStep(
        [](VideoWidget &w) { w.retranslateContextMenu(); }) << ask;
    QTest::newRow("unit set first, then a shape")
        << TabStep([](VideoWidget &w) { w.setUnit(2); })
        << TabStep([](VideoWidget &w) { draw(w, 4); });
    // The maps are captured by value because the steps run long after this function has returned.
    QTest::newRow("columns and statistics changed first, then a shape")
        << TabStep([fewerColumns, statistics](VideoWidget &w) {
               // As the result-sheet dialog hands them to every tab.
               w.applyDataDisplaySettings(fewerColumns, statistics);
           })
        << TabStep([](VideoWidget &w) { draw(w, 4); });
}

void ResultTableTest::tableMadeOnFirstNeed()
{
    QFETCH(TabStep, before);
    QFETCH(TabStep, need);
    QTabWidget tabs;
    // Made at once, as every tab's table used to be.
    auto *eager = new VideoWidget(nullptr, false);
    eager->tableWidget();
    auto *lazy = new VideoWidget(nullptr, false);
    tabs.addTab(eager, QStringLiteral("eager"));
    tabs.addTab(lazy, QStringLiteral("lazy"));
    tabs.resize(800, 600);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // The tab is brought to the front and pending events are handled, so its show, resize and
    // layout have really happened before the test claims that they made no table.
    tabs.setCurrentWidget(lazy);
    QCoreApplication::processEvents();
    // Shown, resized and laid out: still no table.
    QVERIFY(lazy->isVisible());
    // builtTable() only reports the table, while tableWidget() would make it and spoil the test.
    // The two questions after it must likewise be answered without making one.
    QVERIFY(!lazy->resultTable()->builtTable());
    QVERIFY(!lazy->hasTableData());
    QCOMPARE(lazy->findTableRowByItemId(1), -1);

    // Both tabs get the same step, each while it is in front. One has its table already and takes
    // the change at once; the other has to remember it.
    for (VideoWidget *widget : {eager, lazy}) {
        tabs.setCurrentWidget(widget);
        before(*widget);
    }
    QVERIFY(!lazy->resultTable()->builtTable());
    for (VideoWidget *widget : {eager, lazy}) {
        tabs.setCurrentWidget(widget);
        need(*widget);
    }
    QVERIFY(lazy->resultTable()->builtTable());
    // Each tab is in front when its state is read, so sizes or visibility that depend on being
    // shown cannot make the two differ.
    tabs.setCurrentWidget(eager);
    const QStringList expected = tableState(*eager);
    tabs.setCurrentWidget(lazy);
    QCOMPARE(tableState(*lazy), expected);
    // A row picked in the table reaches the tab as it did.
    ExpandableTableWidget *table = lazy->tableWidget();
    // Only the first shape row is tried. The cases that draw nothing have no such row and pass
    // through the loop without a check.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isItemRow(row))
            continue;
        QSignalSpy property(lazy, &VideoWidget::signalItemPropertyClick);
        table->selectRow(row);
        QCOMPARE(property.count(), 1);
        QVERIFY(property.first().first().value<GraphicsItemBase *>());
        break;
    }
    // The settings the tabs share are as the test case started.
    QMap<int, QVariant> columns;
    for (int column = 2; column < 16; ++column)
        columns.insert(column, true);
    QMap<int, bool> none;
    for (int kind = 0; kind < 6; ++kind)
        none.insert(kind, false);
    SettingIni::instance()->setMeasurementSheetProperties(columns);
    SettingIni::instance()->setStatisticsProperties({{QStringLiteral("AllItem"), none}, {QStringLiteral("AllLayer"), none}});
}

// The tests build widgets, so the main function made here has to create a QApplication before the
// first slot runs.
QTEST_MAIN(ResultTableTest)
#include "test_gui_result_table.moc"

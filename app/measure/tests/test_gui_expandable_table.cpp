// The result table's row structure: layer and item rows with the layer
// index, the Current and Show boxes, folding, value cells the user edited,
// the new-layer dialog and clearing.
#include <QtTest>

#include "testsupport/ModalAnswers.h"

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

namespace {

// Checks an ExpandableTableWidget through its public calls and signals, mostly on one fixture: a
// background row, two layer rows and three item rows. fill builds that table with the help of
// addItem, and box reads the check boxes that sit in cells as widgets. DialogAnswer queues its
// replies before the call that opens a dialog, because that call returns only after the dialog has
// closed. Each test makes its own tables, so the tests share no state beyond the language texts
// loaded in initTestCase.
QCheckBox *box(ExpandableTableWidget &table, int row, int column)
{
    return ExpandableTableWidget::singleCheckBox(table.cellWidget(row, column));
}

// An item row with the view's show-data box in column 0.
void addItem(ExpandableTableWidget &table, int row, int id)
{
    table.insertItemRow(row, id, QStringLiteral("Line"));
    // The box starts checked; currentAndShowBoxes counts on that when it asks
    // layerHasCheckedItems.
    table.setRowBox(row, QString(), Qt::Checked, true);
}

// Background, "Layer 01" with ids 1 and 2, "Layer 02" with id 3.
void fill(ExpandableTableWidget &table)
{
    // Columns run from 0 to 15. editedCells uses column 40 as one outside the table, and
    // clearAndScroll uses column 15 as the one farthest right.
    table.setColumnCount(16);
    table.setLayerNameSpan(16);
    // The position -1 in the next calls appends a row, while item rows go in at fixed numbers, so
    // the order of these calls matters. The result is background 0, "Layer 01" 1 with items 2 and
    // 3, "Layer 02" 4 with item 5; the tests rely on these numbers.
    table.insertLayerRow(translated("id_background"), true, 0, ExpandableTableWidget::BackgroundRow);
    table.insertLayerRow(QStringLiteral("Layer 01"), true, -1, ExpandableTableWidget::LayerRow);
    addItem(table, 2, 1);
    addItem(table, 3, 2);
    table.insertLayerRow(QStringLiteral("Layer 02"), true, -1, ExpandableTableWidget::LayerRow);
    addItem(table, 5, 3);
}

// Answers the layer-name dialog, then records the text of a notice box
// that follows (and closes it).
struct DialogAnswer
{
    ModalAnswers modals;
    QString notice;
    QString suggestion;
    // The handlers capture this and write into notice and suggestion, so the object must stay
    // where it is until the dialogs have closed.
    void answer(const QString &text, bool accept)
    {
        modals.add(translated("id_layer_name"), [this, text, accept](QWidget *w) {
            auto *dialog = qobject_cast<QInputDialog *>(w);
            if (!dialog)
                return;
            // The proposed name has to be read before setTextValue overwrites it.
            suggestion = dialog->textValue();
            dialog->setTextValue(text);
            accept ? dialog->accept() : dialog->reject();
        });
        // This reply may stay unused: an accepted or cancelled name brings no notice. That is why
        // the tests check unexpected() and not pending(), and why notice then stays empty.
        modals.add(translated("id_info"), [this](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            notice = box->text();
            box->buttons().first()->click();
        });
    }
};

} // namespace

class ExpandableTableTest : public QObject
{
    Q_OBJECT

private slots:
    // The tests compare translated texts with English literals, so the language must be loaded
    // first. If this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void rowsAndIndex();
    void currentAndShowBoxes();
    void folding();
    void editedCells();
    void valueCellsShownWhole();
    void promptNewLayer_data();
    void promptNewLayer();
    void clearAndScroll();
};

void ExpandableTableTest::rowsAndIndex()
{
    ExpandableTableWidget table;
    fill(table);
    QCOMPARE(table.rowCount(), 6);
    QCOMPARE(table.rowKind(0), 1);
    QVERIFY(!table.isLayerRow(0));
    QVERIFY(table.isLayerRow(1) && table.isLayerRow(4));
    // The keys are layer rows and the values their item rows; the background row has no entry.
    QCOMPARE(table.layerIndexMap(), (QMap<int, QList<int>>{{1, {2, 3}}, {4, {5}}}));
    QCOMPARE(table.itemRowCount(), 3);
    QCOMPARE(table.layerItemCount(1), 2);
    // Row 2 is an item row, and asking it for a layer's item count gives 0.
    QCOMPARE(table.layerItemCount(2), 0);
    QCOMPARE(table.parentLayerName(5), QStringLiteral("Layer 02"));
    QCOMPARE(table.parentLayerName(1), QString());
    QCOMPARE(table.layerName(3), QString());
    QCOMPARE(table.findLayerRow(QStringLiteral("Layer 02")), 4);
    // The background is no layer to the look-ups by name: no row is found for it, and it is
    // missing from layerNames below.
    QCOMPARE(table.findLayerRow(translated("id_background")), -1);
    QVERIFY(!table.isCurrentLayer(translated("id_background")));
    QCOMPARE(table.layerNames(), (QStringList{"Layer 01", "Layer 02"}));
    // Layers are numbered from 0 without the background, so row 4, the second layer, has index 1.
    // An item row has no index and gives -1.
    QCOMPARE(table.layerIndex(4), 1);
    QCOMPARE(table.layerIndex(3), -1);
    // The position lies behind the block that the given row belongs to: 1 after the background, 4
    // after "Layer 01" with its two items, 6 after the item in row 5. A layer inserted there does
    // not split another one.
    QCOMPARE(table.layerInsertPosition(0), 1);
    QCOMPARE(table.layerInsertPosition(1), 4);
    QCOMPARE(table.layerInsertPosition(5), 6);
    // Row 3 is an item row and adds nothing; only layer row 4 is resolved, to its item in row 5.
    QCOMPARE(table.itemRowsOfLayers({4, 3}), QList<int>{5});
    QVERIFY(table.isValueCell(2, 2));
    QVERIFY(!table.isValueCell(1, 2));
    QVERIFY(!table.isValueCell(2, 1));

    // Removing a layer takes its item rows; the index follows a rebuild.
    table.removeLayer(1);
    table.rebuildLayerIndex();
    // Rows 1 to 3 are gone, so "Layer 02" moves from row 4 to 1 and its item from row 5 to 2.
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.layerIndexMap(), (QMap<int, QList<int>>{{1, {2}}}));
    table.removeLayer(2); // no layer row: nothing
    QCOMPARE(table.rowCount(), 3);
}

void ExpandableTableTest::currentAndShowBoxes()
{
    ExpandableTableWidget table;
    fill(table);
    // The last inserted layer is current; it cannot be hidden.
    QCOMPARE(table.currentLayerName(), QStringLiteral("Layer 02"));
    // Column 1 holds the Current box and column 2 the Show box. The Show box is disabled on the
    // current layer and on the background row.
    QVERIFY(!box(table, 4, 2)->isEnabled());
    QVERIFY(box(table, 1, 2)->isEnabled());
    QVERIFY(!box(table, 0, 2)->isEnabled());

    // The spies are attached after fill, so they record nothing from the building of the table.
    QSignalSpy current(&table, &ExpandableTableWidget::signalSetCurLayer);
    QSignalSpy visible(&table, &ExpandableTableWidget::signalSetLayerVisible);
    table.setCurrentLayer(QStringLiteral("Layer 01"));
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first().first().toString(), QStringLiteral("Layer 01"));
    // Making a layer current also announces it as visible, in keeping with the rule that the
    // current layer cannot be hidden.
    QCOMPARE(visible.first(), (QList<QVariant>{QStringLiteral("Layer 01"), true}));
    QVERIFY(box(table, 1, 1)->isChecked() && !box(table, 4, 1)->isChecked());
    QVERIFY(!box(table, 1, 2)->isEnabled() && box(table, 1, 2)->isChecked());
    QVERIFY(box(table, 4, 2)->isEnabled());
    QVERIFY(!box(table, 0, 2)->isEnabled());
    QVERIFY(table.isCurrentLayer(QStringLiteral("Layer 01")));

    // Hiding a layer disables its rows' boxes: nothing of it is exported.
    QVERIFY(table.layerHasCheckedItems(4));
    // Without this, first() below would still return the signal sent by setCurrentLayer.
    visible.clear();
    box(table, 4, 2)->click();
    QCOMPARE(visible.first(), (QList<QVariant>{QStringLiteral("Layer 02"), false}));
    table.setLayerVisible(QStringLiteral("Layer 02"), false);
    QVERIFY(!table.isLayerVisible(QStringLiteral("Layer 02")));
    QVERIFY(!table.isRowBoxEnabled(5));
    // Nothing has unchecked the box in row 5; the answer changes because its layer is hidden, and
    // the box is disabled with it.
    QVERIFY(!table.layerHasCheckedItems(4));
    QVERIFY(!table.isItemLayerVisible(5));
    table.setLayerVisible(QStringLiteral("Layer 02"), true);
    QVERIFY(table.isRowBoxEnabled(5));

    // New shapes never go to the background.
    table.setCurrentLayer(translated("id_background"));
    QString name;
    // The start values, an empty name and -1, show whether insertionLayer has filled both
    // arguments. With the background current it falls back to the first layer, in row 1.
    int row = -1;
    table.insertionLayer(name, row);
    QCOMPARE(name, translated("id_layer01"));
    QCOMPARE(row, 1);
}

void ExpandableTableTest::folding()
{
    ExpandableTableWidget table;
    fill(table);
    table.setCurrentLayer(QStringLiteral("Layer 01"));
    // Clicks on the background and on an item row fold nothing. The later click on layer row 1
    // does, even though it lands in column 5.
    table.onCellClicked(0, 0);
    table.onCellClicked(2, 3);
    QVERIFY(table.hiddenRows().isEmpty());
    table.onCellClicked(1, 5);
    QVERIFY(!table.isLayerExpanded(1));
    QVERIFY(table.isRowHidden(2) && table.isRowHidden(3) && !table.isRowHidden(5));
    // A shape added to the folded current layer stays folded away.
    addItem(table, 4, 9);
    // The insertion makes the items of "Layer 01" rows 2 to 4 and pushes "Layer 02" to row 5 and
    // its item to row 6, the numbers used from here on.
    QVERIFY(table.isRowHidden(4));
    QCOMPARE(table.hiddenRows(), (QSet<int>{2, 3, 4}));
    table.toggleLayerOfItemRow(3);
    QVERIFY(table.isLayerExpanded(1));
    QVERIFY(!table.isRowHidden(2) && !table.isRowHidden(3) && !table.isRowHidden(4));
    table.setLayerExpanded(5, false);
    QVERIFY(!table.isLayerExpanded(5) && table.isRowHidden(6));
    table.setLayerExpanded(1, false);
    QVERIFY(table.isRowHidden(2) && table.isRowHidden(4));
    // The fold survives a rebuild of the index, and the index kept row by
    // row (a row added inside a layer moves the rows below) is the rebuilt one.
    const QMap<int, QList<int>> followed = table.layerIndexMap();
    table.rebuildLayerIndex();
    QCOMPARE(table.hiddenRows(), (QSet<int>{2, 3, 4, 6}));
    QCOMPARE(table.layerIndexMap(), followed);
    QCOMPARE(followed, (QMap<int, QList<int>>{{1, {2, 3, 4}}, {5, {6}}}));
}

void ExpandableTableTest::editedCells()
{
    ExpandableTableWidget table;
    fill(table);
    QSignalSpy edited(&table, &ExpandableTableWidget::signalMeasureCellEdited);
    table.setCellData(2, 2, QStringLiteral("12.5mm"));
    QVERIFY(edited.isEmpty());
    QVERIFY(table.item(2, 2)->flags() & Qt::ItemIsEditable);
    // Changing the item's text directly stands in for the user's typing, whereas setCellData above
    // must not count as an edit.
    table.item(2, 2)->setText(QStringLiteral("13"));
    QCOMPARE(edited.size(), 1);
    QCOMPARE(edited.first().first().toString(), QStringLiteral("Layer 01"));
    // The value set before the edit arrives again and the edit stays. "12.6mm" is a new value and
    // replaces it. So a value is compared with the last one set, not with the text on show.
    table.setCellData(2, 2, QStringLiteral("12.5mm"));
    QCOMPARE(table.item(2, 2)->text(), QStringLiteral("13"));
    table.setCellData(2, 2, QStringLiteral("12.6mm"));
    QCOMPARE(table.item(2, 2)->text(), QStringLiteral("12.6mm"));
    // Row 9 and column 40 lie outside the table of 6 rows and 16 columns; both calls must be
    // ignored without adding rows.
    table.setCellData(9, 2, QStringLiteral("x"));
    table.setCellData(2, 40, QStringLiteral("x"));
    QCOMPARE(table.rowCount(), 6);
}

void ExpandableTableTest::valueCellsShownWhole()
{
    ExpandableTableWidget table;
    fill(table);
    table.resize(900, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const int narrow = table.columnWidth(3);
    const QString area = QStringLiteral("12720324.64 \u00b5m\u00b2");
    table.setCellData(2, 3, area);
    table.setCellData(3, 4, QStringLiteral("1.5"));
    // Runs the event loop for a moment, so that a column width set with a delay is in place before
    // the cell is measured.
    QTest::qWait(10);
    // The cell's whole text fits inside the cell's own margins.
    const QRect cell = table.visualItemRect(table.item(2, 3));
    QVERIFY2(cell.width() >= table.fontMetrics().horizontalAdvance(area) + 6,
             qPrintable(QStringLiteral("%1 < text %2").arg(cell.width()).arg(table.fontMetrics().horizontalAdvance(area))));
    QVERIFY(table.columnWidth(3) > narrow);
    // A short value leaves its column as it was; a shorter one later does not shrink the wide one.
    QCOMPARE(table.columnWidth(4), narrow);
    const int wide = table.columnWidth(3);
    table.setCellData(2, 3, QStringLiteral("1"));
    QCOMPARE(table.columnWidth(3), wide);
}

void ExpandableTableTest::promptNewLayer_data()
{
    QTest::addColumn<QString>("lastLayer");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("notice");
    const QString blank = QStringLiteral("The input name is blank or all Spaces!");
    const QString exists = QStringLiteral("The layer already exists!");
    // The proposal raises the number at the end of the last layer's name and keeps at least two
    // digits: 01 becomes 02, 09 becomes 10, 99 becomes 100. A name without a number gets 01.
    QTest::newRow("next number") << "Layer 01" << "Layer 02" << "Layer 02" << true << "Layer 02" << "";
    QTest::newRow("09 to 10") << "Layer 09" << "Layer 10" << "Layer 10" << true << "Layer 10" << "";
    QTest::newRow("99 to 100") << "Layer 99" << "Layer 100" << "x" << true << "x" << "";
    QTest::newRow("no number") << "Cells" << "Cells01" << "Cells01" << true << "Cells01" << "";
    // Cancelling and a refused name both return an empty string; only the notice column tells them
    // apart.
    QTest::newRow("cancelled") << "Layer 01" << "Layer 02" << "Layer 02" << false << "" << "";
    QTest::newRow("blank") << "Layer 01" << "Layer 02" << "   " << true << "" << blank;
    QTest::newRow("exists") << "Layer 01" << "Layer 02" << "Layer 01" << true << "" << exists;
    // Names are compared with case, so "layer 01" may stand beside "Layer 01".
    QTest::newRow("other case") << "Layer 01" << "Layer 02" << "layer 01" << true << "layer 01" << "";
    // Reserved names would be counted as the whole table or the background.
    QTest::newRow("background text") << "Layer 01" << "Layer 02" << "Background" << true << "" << exists;
    QTest::newRow("whole-table key") << "Layer 01" << "Layer 02" << "AllItem" << true << "" << exists;
    QTest::newRow("default key") << "Layer 01" << "Layer 02" << "AllLayer" << true << "" << exists;
    // Spaces count only for the blank check; a name with other characters is returned with its
    // spaces.
    QTest::newRow("typed, not trimmed") << "Layer 01" << "Layer 02" << " a " << true << " a " << "";
}

void ExpandableTableTest::promptNewLayer()
{
    QFETCH(QString, lastLayer);
    QFETCH(QString, suggestion);
    QFETCH(QString, entered);
    QFETCH(bool, accept);
    QFETCH(QString, result);
    QFETCH(QString, notice);
    ExpandableTableWidget table;
    table.setColumnCount(16);
    table.insertLayerRow(translated("id_background"), true, 0, ExpandableTableWidget::BackgroundRow);
    table.insertLayerRow(lastLayer, true, -1, ExpandableTableWidget::LayerRow);
    DialogAnswer answer;
    answer.answer(entered, accept);
    QCOMPARE(table.promptNewLayer(), result);
    QCOMPARE(answer.suggestion, suggestion);
    QCOMPARE(answer.notice, notice);
    QCOMPARE(answer.modals.unexpected(), 0);
}

void ExpandableTableTest::clearAndScroll()
{
    ExpandableTableWidget table;
    fill(table);
    table.clearLayers();
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.item(0, 0)->text(), translated("id_background"));
    QVERIFY(table.layerIndexMap().isEmpty());
    // With only the background row the first layer is proposed.
    DialogAnswer answer;
    // The reply can simply reject the dialog, because the proposal is recorded before that.
    answer.answer(QString(), false);
    table.promptNewLayer();
    QCOMPARE(answer.suggestion, QStringLiteral("Layer 01"));

    ExpandableTableWidget wide;
    fill(wide);
    // Sixteen columns of 200 pixels make 3200 pixels in a window 400 wide, so column 15 starts out
    // of sight.
    for (int c = 0; c < wide.columnCount(); ++c)
        wide.setColumnWidth(c, 200);
    // Each insertion at row 3 falls inside "Layer 01". The table grows from 6 to 66 rows, which
    // puts row 50 well below the visible part.
    for (int i = 0; i < 60; ++i)
        addItem(wide, 3, 100 + i);
    wide.resize(400, 200);
    wide.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wide));
    // Selecting a cell far right scrolls down to it but not sideways.
    wide.horizontalScrollBar()->setValue(0);
    wide.setCurrentCell(50, 15);
    QCOMPARE(wide.horizontalScrollBar()->value(), 0);
    QVERIFY(wide.verticalScrollBar()->value() > 0);
}

QTEST_MAIN(ExpandableTableTest)
#include "test_gui_expandable_table.moc"

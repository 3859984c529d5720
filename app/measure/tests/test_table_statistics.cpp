// Statistics rows of the result table: the six statistics, their rank
// positions, and the rows of each layer and of the whole table over real
// value cells (counts, means, deviations, units, squared units, hidden
// columns), kept in place through selection changes, folding, removal and
// clearing.
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/StatisticsInfo.h"


using Kinds = QMap<int, bool>;

namespace {

// An item row as the view makes it: a show-data box in column 0, values
// written with setCellData; the values are given column -> text.
void addItem(ExpandableTableWidget &table, const QString &layer, int id, const QMap<int, QString> &values)
{
    const int layerRow = table.findLayerRow(layer);
    const int row = layerRow + 1 + table.layerItemCount(layerRow);
    table.insertItemRow(row, id, QStringLiteral("Line"));
    table.rebuildLayerIndex();
    table.setRowBox(row, QString(), Qt::Unchecked, true);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        table.setCellData(row, it.key(), it.value());
}

void addLayer(ExpandableTableWidget &table, const QString &name)
{
    table.insertLayerRow(name, true, table.rowCount() - table.statisticsRowCount(), ExpandableTableWidget::LayerRow);
    table.rebuildLayerIndex();
}

// "Layer 01": lengths 10 and 20 mm, areas 3 and 5 mm²; "Layer 02": a
// length of 6 mm, a cell with two distances. All statistics selected for
// the whole table; layers take "AllLayer" (total, mean, sample deviation).
void fill(ExpandableTableWidget &table)
{
    table.setColumnCount(16);
    table.setLayerNameSpan(16);
    table.setLayerStatistics({{"AllItem", QVariant::fromValue(Kinds{{0, true}, {1, true}, {2, true}, {3, true},
                                                                     {4, true}, {5, true}})},
                              {"AllLayer", QVariant::fromValue(Kinds{{0, true}, {1, true}, {3, false}, {5, true}})}});
    table.insertLayerRow(translated("id_background"), true, 0, ExpandableTableWidget::BackgroundRow);
    addLayer(table, QStringLiteral("Layer 01"));
    addItem(table, "Layer 01", 1, {{2, "10.00mm"}, {5, "3.00mm²"}});
    addItem(table, "Layer 01", 2, {{2, "20.00mm"}, {5, "5.00mm²"}});
    addLayer(table, QStringLiteral("Layer 02"));
    addItem(table, "Layer 02", 3, {{2, "6.00mm"}, {3, "1.00mm,3.00mm"}});
    table.refreshStatisticsList(table.layerNames(), QStringLiteral("mm"), 2);
    table.refreshStatistics(QStringLiteral("mm"), 2, QStringLiteral("Layer 02"), true);
}

// One text per row: "L name", "I id" or "S group statistic".
QStringList rows(const ExpandableTableWidget &table)
{
    QStringList out;
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.isLayerRow(row))
            out << QStringLiteral("L ") + table.layerName(row);
        else if (table.item(row, 1) && table.item(row, 1)->data(Qt::UserRole).toInt() > 0)
            out << QStringLiteral("I %1").arg(table.item(row, 1)->data(Qt::UserRole).toInt());
        else if (table.item(row, 1))
            out << QStringLiteral("S %1 %2").arg(table.item(row, 1)->data(Qt::UserRole + 2).toString(),
                                                 table.item(row, 1)->text());
        else
            out << QStringLiteral("?");
    }
    return out;
}

int statisticsRow(const ExpandableTableWidget &table, const QString &group, const QString &name)
{
    for (int row = 1; row < table.rowCount(); ++row) {
        const QTableWidgetItem *item = table.item(row, 1);
        if (item && item->data(Qt::UserRole + 2).toString() == group && item->text() == name)
            return row;
    }
    return -1;
}

QString cellText(const ExpandableTableWidget &table, int row, int column)
{
    const QTableWidgetItem *item = row >= 0 ? table.item(row, column) : nullptr;
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

class TableStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void statistics_data();
    void statistics();
    void kindPositions();
    void rowsPerLayerAndTable();
    void values_data();
    void values();
    void selectionChangesKeepOtherRows();
    void foldingRemovalAndClearing();
    void hiddenAndEmptiedColumns();
    void insertedRowsKeepTheIndexARescanFinds();
    void oneLayerAndWholeTableFollowNewAndEditedRows();
};

void TableStatisticsTest::statistics_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("result");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("unit");

    const QList<double> eight = {2, 4, 4, 4, 5, 5, 7, 9};
    QTest::newRow("total: a count without unit or decimals") << 0 << eight << 8.0 << 0 << "";
    QTest::newRow("mean") << 1 << eight << 5.0 << 3 << "mm";
    QTest::newRow("minimum") << 2 << QList<double>{3, -1.5, 2} << -1.5 << 3 << "mm";
    QTest::newRow("maximum") << 3 << QList<double>{3, -1.5, 2} << 3.0 << 3 << "mm";
    QTest::newRow("deviation") << 4 << eight << 2.0 << 3 << "mm";
    QTest::newRow("sample deviation") << 5 << eight << std::sqrt(32.0 / 7.0) << 3 << "mm";
    QTest::newRow("deviation of one") << 4 << QList<double>{7} << 0.0 << 3 << "mm";
    QTest::newRow("sample deviation of one") << 5 << QList<double>{7} << 0.0 << 3 << "mm";
    QTest::newRow("mean of none leaves the result") << 1 << QList<double>{} << 42.0 << 3 << "mm";
    QTest::newRow("deviation of none leaves the result") << 4 << QList<double>{} << 42.0 << 3 << "mm";
}

void TableStatisticsTest::statistics()
{
    QFETCH(int, kind);
    QFETCH(QList<double>, values);
    QFETCH(double, result);
    QFETCH(int, precision);
    QFETCH(QString, unit);
    StatisticsInfo info;
    StatisticsData data;
    data.unit = QStringLiteral("mm");
    data.precision = 3;
    data.values = values;
    data.result = 42.0;
    QVERIFY(info.compute(kind, data));
    QVERIFY(qAbs(data.result - result) < 1e-9);
    QCOMPARE(data.precision, precision);
    QCOMPARE(data.unit, unit);
    QVERIFY(!info.compute(6, data));
}

void TableStatisticsTest::kindPositions()
{
    StatisticsInfo info;
    info.setKinds(QStringLiteral("L"), {{0, true}, {1, false}, {3, true}, {5, true}});
    const QList<QPair<int, int>> cases = {{0, 1}, {1, -1}, {2, -1}, {3, 2}, {5, 3}};
    for (const auto &c : cases)
        QCOMPARE(info.selectedKindPosition(QStringLiteral("L"), c.first), c.second);
    QCOMPARE(info.selectedKindPosition(QStringLiteral("none"), 0), -1);
    // Entries from settings files arrive as maps of numbers as texts.
    QCOMPARE(StatisticsInfo::decode(QVariantMap{{"1", true}, {"4", false}, {"x", true}}), (Kinds{{1, true}, {4, false}}));
    QVERIFY(StatisticsInfo::decode(QVariant(5)).isEmpty());
}

void TableStatisticsTest::rowsPerLayerAndTable()
{
    ExpandableTableWidget table;
    fill(table);
    QCOMPARE(rows(table), (QStringList{"L Layer 01", "I 1", "I 2", "S Layer 01 Total", "S Layer 01 Mean",
                                       "S Layer 01 Sample Standard Deviation", "L Layer 02", "I 3",
                                       "S Layer 02 Total", "S Layer 02 Mean", "S Layer 02 Sample Standard Deviation",
                                       "S AllItem Total", "S AllItem Mean", "S AllItem Minimum", "S AllItem Maximum",
                                       "S AllItem Standard Deviation", "S AllItem Sample Standard Deviation"}));
    QCOMPARE(table.statisticsRowCount(), 6);
    QCOMPARE(cellText(table, statisticsRow(table, "AllItem", "Total"), 0), translated("id_allItem"));
    QCOMPARE(cellText(table, statisticsRow(table, "Layer 01", "Total"), 0), QStringLiteral("<none>"));
    // Layers took the default selection and keep it under their names.
    QCOMPARE(StatisticsInfo::decode(table.layerStatistics().value("Layer 02")),
             (Kinds{{0, true}, {1, true}, {3, false}, {5, true}}));
    // Statistics rows are never editable and are no value cells.
    const int mean = statisticsRow(table, "Layer 01", "Mean");
    QVERIFY(!(table.item(mean, 2)->flags() & Qt::ItemIsEditable));
    QVERIFY(!table.isValueCell(mean, 2));
    // The index holds only item rows; a layer re-inserted after Layer 01 goes below its statistics.
    QCOMPARE(table.layerIndexMap(), (QMap<int, QList<int>>{{1, {2, 3}}, {7, {8}}}));
    QCOMPARE(table.layerInsertPosition(1), 7);
    // An empty whole-table selection has no whole-table rows, whatever the table holds.
    table.setLayerStatistics({});
    QCOMPARE(table.statisticsRowCount(), 0);
}

void TableStatisticsTest::values_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("statistic");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("layer count") << "Layer 01" << "Total" << 2 << "2";
    QTest::newRow("layer mean length") << "Layer 01" << "Mean" << 2 << "15.00mm";
    QTest::newRow("layer mean area, squared unit") << "Layer 01" << "Mean" << 5 << "4.00mm²";
    QTest::newRow("layer count of areas, no unit") << "Layer 01" << "Total" << 5 << "2";
    QTest::newRow("layer sample deviation") << "Layer 01" << "Sample Standard Deviation" << 2 << "7.07mm";
    QTest::newRow("one shape: sample deviation 0") << "Layer 02" << "Sample Standard Deviation" << 2 << "0.00mm";
    QTest::newRow("two numbers in one cell count twice") << "Layer 02" << "Total" << 3 << "2";
    QTest::newRow("mean of a two-number cell") << "Layer 02" << "Mean" << 3 << "2.00mm";
    QTest::newRow("no numbers in a column: no text") << "Layer 02" << "Mean" << 5 << "<none>";
    QTest::newRow("table count") << "AllItem" << "Total" << 2 << "3";
    QTest::newRow("table mean") << "AllItem" << "Mean" << 2 << "12.00mm";
    QTest::newRow("table minimum") << "AllItem" << "Minimum" << 2 << "6.00mm";
    QTest::newRow("table maximum area") << "AllItem" << "Maximum" << 5 << "5.00mm²";
    QTest::newRow("table deviation") << "AllItem" << "Standard Deviation" << 2 << "5.89mm";
    QTest::newRow("table deviation of one shape") << "AllItem" << "Standard Deviation" << 3 << "1.00mm";
}

void TableStatisticsTest::values()
{
    QFETCH(QString, group);
    QFETCH(QString, statistic);
    QFETCH(int, column);
    QFETCH(QString, text);
    ExpandableTableWidget table;
    fill(table);
    const int row = statisticsRow(table, group, statistic);
    QVERIFY(row > 0);
    QCOMPARE(cellText(table, row, column), text);
}

void TableStatisticsTest::selectionChangesKeepOtherRows()
{
    ExpandableTableWidget table;
    fill(table);
    const QString unit = QStringLiteral("mm");
    // Deselecting the mean of Layer 01 removes exactly that row.
    QMap<QString, QVariant> selection = table.layerStatistics();
    selection.insert("Layer 01", QVariant::fromValue(Kinds{{0, true}, {1, false}, {3, false}, {5, true}}));
    table.setLayerStatistics(selection);
    table.refreshStatisticsList(table.layerNames(), unit, 2);
    QCOMPARE(rows(table).mid(0, 6), (QStringList{"L Layer 01", "I 1", "I 2", "S Layer 01 Total",
                                                 "S Layer 01 Sample Standard Deviation", "L Layer 02"}));
    // Selecting the maximum puts it at its rank among the selected kinds.
    selection.insert("Layer 01", QVariant::fromValue(Kinds{{0, true}, {1, false}, {3, true}, {5, true}}));
    table.setLayerStatistics(selection);
    table.refreshStatisticsList(table.layerNames(), unit, 2);
    QCOMPARE(rows(table).mid(0, 7), (QStringList{"L Layer 01", "I 1", "I 2", "S Layer 01 Total",
                                                 "S Layer 01 Maximum", "S Layer 01 Sample Standard Deviation",
                                                 "L Layer 02"}));
    QCOMPARE(cellText(table, statisticsRow(table, "Layer 01", "Maximum"), 2), QStringLiteral("20.00mm"));
    QCOMPARE(table.statisticsRowCount(), 6);

    // A changed value reaches the layer's and the table's rows.
    table.setCellData(2, 2, QStringLiteral("40.00mm"));
    table.updateStatisticsValues(unit, 2, QStringLiteral("Layer 01"));
    QCOMPARE(cellText(table, statisticsRow(table, "Layer 01", "Maximum"), 2), QStringLiteral("40.00mm"));
    QCOMPARE(cellText(table, statisticsRow(table, "AllItem", "Mean"), 2), QStringLiteral("22.00mm"));
    // A user's edit of a value cell counts as it stands.
    table.item(3, 2)->setText(QStringLiteral("0.00mm"));
    table.updateStatisticsValues(unit, 2, QStringLiteral("Layer 01"));
    QCOMPARE(cellText(table, statisticsRow(table, "Layer 01", "Maximum"), 2), QStringLiteral("40.00mm"));
    QCOMPARE(cellText(table, statisticsRow(table, "AllItem", "Minimum"), 2), QStringLiteral("0.00mm"));
}

void TableStatisticsTest::foldingRemovalAndClearing()
{
    ExpandableTableWidget table;
    fill(table);
    const QString unit = QStringLiteral("mm");
    // Folding hides the statistics rows with the item rows.
    table.onCellClicked(1, 0);
    for (int row = 2; row <= 6; ++row)
        QVERIFY2(table.isRowHidden(row), qPrintable(QString::number(row)));
    QVERIFY(!table.isRowHidden(7));
    table.onCellClicked(1, 0);
    for (int row = 2; row <= 6; ++row)
        QVERIFY(!table.isRowHidden(row));

    // The last shape of Layer 02 goes: its statistics go at the next refresh.
    table.removeRow(8);
    table.rebuildLayerIndex();
    table.refreshStatistics(unit, 2, QStringLiteral("Layer 02"), true);
    QCOMPARE(rows(table).mid(6, 2), (QStringList{"L Layer 02", "S AllItem Total"}));
    QCOMPARE(cellText(table, statisticsRow(table, "AllItem", "Total"), 2), QStringLiteral("2"));

    // Removing a layer the way the commands do.
    table.removeLayerStatistics(QStringLiteral("Layer 01"));
    table.removeLayerStatistics(QStringLiteral("AllItem"));
    table.rebuildLayerIndex();
    table.removeLayer(table.findLayerRow(QStringLiteral("Layer 01")));
    table.rebuildLayerIndex();
    QCOMPARE(rows(table), (QStringList{"L Layer 02"}));

    // After clearing, the next refresh inserts the rows afresh.
    table.clearLayers();
    addLayer(table, QStringLiteral("Layer 01"));
    addItem(table, "Layer 01", 7, {{2, "1.00mm"}});
    table.refreshStatistics(unit, 2, QString(), true);
    QCOMPARE(rows(table).size(), 2 + 3 + 6);
    QCOMPARE(cellText(table, statisticsRow(table, "AllItem", "Mean"), 2), QStringLiteral("1.00mm"));
}

void TableStatisticsTest::hiddenAndEmptiedColumns()
{
    ExpandableTableWidget table;
    fill(table);
    const QString unit = QStringLiteral("mm");
    const int mean = statisticsRow(table, "AllItem", "Mean");
    // A hidden column is left out of new statistics...
    table.setColumnHidden(5, true);
    addLayer(table, QStringLiteral("Layer 03"));
    addItem(table, "Layer 03", 4, {{2, "2.00mm"}, {5, "9.00mm²"}});
    table.refreshStatistics(unit, 2, QStringLiteral("Layer 03"), true);
    QCOMPARE(cellText(table, statisticsRow(table, "Layer 03", "Mean"), 5), QStringLiteral("<none>"));
    QCOMPARE(cellText(table, statisticsRow(table, "Layer 03", "Mean"), 2), QStringLiteral("2.00mm"));
    // ...and a column that lost its numbers keeps the text it had.
    QCOMPARE(cellText(table, statisticsRow(table, "AllItem", "Mean"), 5), QStringLiteral("4.00mm²"));
    QVERIFY(statisticsRow(table, "AllItem", "Mean") > mean);
    // A cell without the unit makes the column's result unitless.
    table.setColumnHidden(5, false);
    table.setCellData(table.layerIndexMap().value(table.findLayerRow("Layer 03")).first(), 5, QStringLiteral("9"));
    table.updateStatisticsValues(unit, 2, QStringLiteral("Layer 03"));
    QCOMPARE(cellText(table, statisticsRow(table, "AllItem", "Maximum"), 5), QStringLiteral("9.00"));
}

QTEST_MAIN(TableStatisticsTest)
#include "test_table_statistics.moc"

// A row inserted into an up-to-date index updates it in place; the result
// is what a rescan of every row finds (rows, layers, folded-away rows).
void TableStatisticsTest::insertedRowsKeepTheIndexARescanFinds()
{
    ExpandableTableWidget table;
    fill(table);
    table.onCellClicked(1, 0); // "Layer 01" folded
    int id = 10;
    const auto insertAndRescan = [&](int row) {
        table.insertItemRow(row, id++, QStringLiteral("Line"));
        const QMap<int, QList<int>> index = table.layerIndexMap();
        const QSet<int> hidden = table.hiddenRows();
        QList<int> hiddenRows;
        for (int r = 0; r < table.rowCount(); ++r) {
            if (table.isRowHidden(r))
                hiddenRows << r;
        }
        table.rebuildLayerIndex();
        QList<int> rescanHidden;
        for (int r = 0; r < table.rowCount(); ++r) {
            if (table.isRowHidden(r))
                rescanHidden << r;
        }
        return index == table.layerIndexMap() && hidden == table.hiddenRows() && hiddenRows == rescanHidden;
    };
    // Rows: 1 "Layer 01", 2 and 3 its items (folded), its three statistics
    // rows, 7 "Layer 02", 8 its item, ...
    QCOMPARE(table.layerIndexMap(), (QMap<int, QList<int>>{{1, {2, 3}}, {7, {8}}}));
    QVERIFY(insertAndRescan(4));                       // end of the folded layer
    QCOMPARE(table.layerIndexMap(), (QMap<int, QList<int>>{{1, {2, 3, 4}}, {8, {9}}}));
    QVERIFY(insertAndRescan(9));                       // first item of "Layer 02"
    QCOMPARE(table.layerIndexMap(), (QMap<int, QList<int>>{{1, {2, 3, 4}}, {8, {9, 10}}}));
    QVERIFY(insertAndRescan(11));                      // last item of "Layer 02"
    QVERIFY(insertAndRescan(2));                       // first item of the folded layer
    QVERIFY(insertAndRescan(1));                       // above every layer: in none
    QCOMPARE(table.layerIndexMap(), (QMap<int, QList<int>>{{2, {3, 4, 5, 6}}, {10, {11, 12, 13}}}));
    // The folded layer's first two rows stay folded away; rows added to it
    // while another layer is current are shown.
    QCOMPARE(table.hiddenRows(), (QSet<int>{4, 5}));
    QCOMPARE(table.rowCount(), 23);
}

// With one layer its statistics and the whole table's read the same rows;
// both follow a new row, an edited cell and a second layer, which the
// whole table counts and the first layer does not.
void TableStatisticsTest::oneLayerAndWholeTableFollowNewAndEditedRows()
{
    ExpandableTableWidget table;
    table.setColumnCount(16);
    table.setLayerNameSpan(16);
    // Layers: mean and minimum; the whole table: count and maximum.
    table.setLayerStatistics({{"AllItem", QVariant::fromValue(Kinds{{0, true}, {3, true}})},
                              {"AllLayer", QVariant::fromValue(Kinds{{1, true}, {2, true}})}});
    table.insertLayerRow(translated("id_background"), true, 0, ExpandableTableWidget::BackgroundRow);
    addLayer(table, QStringLiteral("Layer 01"));
    const auto add = [&](const char *layer, int id, const QString &length) {
        addItem(table, layer, id, {{2, length}});
        table.refreshStatistics(QStringLiteral("mm"), 2, QString(), true);
    };
    const auto value = [&](const char *group, const char *name) {
        return cellText(table, statisticsRow(table, group, name), 2);
    };
    add("Layer 01", 1, "10.00mm");
    add("Layer 01", 2, "20.00mm");
    QCOMPARE(value("Layer 01", "Mean"), QStringLiteral("15.00mm"));
    QCOMPARE(value("Layer 01", "Minimum"), QStringLiteral("10.00mm"));
    QCOMPARE(value("AllItem", "Total"), QStringLiteral("2"));
    QCOMPARE(value("AllItem", "Maximum"), QStringLiteral("20.00mm"));
    add("Layer 01", 3, "4.50mm");
    QCOMPARE(value("Layer 01", "Mean"), QStringLiteral("11.50mm"));
    QCOMPARE(value("Layer 01", "Minimum"), QStringLiteral("4.50mm"));
    QCOMPARE(value("AllItem", "Total"), QStringLiteral("3"));

    // An edited cell (the user's number) counts in both.
    const int row = table.findLayerRow(QStringLiteral("Layer 01")) + 1;
    table.item(row, 2)->setText(QStringLiteral("40.00mm"));
    table.updateStatisticsValues(QStringLiteral("mm"), 2, QStringLiteral("Layer 01")); // as the view does
    QCOMPARE(value("Layer 01", "Mean"), QStringLiteral("21.50mm"));
    QCOMPARE(value("AllItem", "Maximum"), QStringLiteral("40.00mm"));

    // A second layer: the whole table counts its row, the first layer not.
    addLayer(table, QStringLiteral("Layer 02"));
    add("Layer 02", 4, "100.00mm");
    table.updateStatisticsValues(QStringLiteral("mm"), 2, QStringLiteral("Layer 01"));
    QCOMPARE(value("Layer 01", "Mean"), QStringLiteral("21.50mm"));
    QCOMPARE(value("Layer 02", "Mean"), QStringLiteral("100.00mm"));
    QCOMPARE(value("AllItem", "Total"), QStringLiteral("4"));
    QCOMPARE(value("AllItem", "Maximum"), QStringLiteral("100.00mm"));
}

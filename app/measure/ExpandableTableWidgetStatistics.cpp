// The result table's statistics rows: placing, filling, refreshing, folding
// and removing the rows of each layer and of the whole table.
#include "measure/ExpandableTableWidget.h"

#include "constants/LayerConstants.h"
#include "foundation/DisplayNames.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>

namespace {

// Places, fills and removes the rows that summarise the value columns of one layer, or of the
// whole table under the group AllItemsName. The refresh calls walk a selection of kinds in
// ascending order and hand one set of column numbers from kind to kind, so the cells are read once
// per pass. statisticsScope turns a group into a base row, and a statistics row stands at that
// base plus its rank. m_layerItemStates records which rows exist; inserts, removals and folding
// trust it, so it has to change together with the rows.
const QString Squared = QStringLiteral("\u00b2");

// Yields 0 for a missing item or one without an id; readColumns keeps rows with an id above 0,
// which is how statistics rows drop out.
int columnOneId(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 1);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The numbers of one cell: the text, or each of its ","-separated parts,
// with the unit removed; parts that do not read are left out.
void readNumbers(const QString &text, const QString &unit, QList<double> &out)
{
    // With the unit mm, "3.2mm,4.1mm" appends 3.2 and 4.1. The list is added to, not cleared, so a
    // column collects its cells over many calls.
    const QStringList parts = text.contains(QLatin1Char(',')) ? text.split(QLatin1Char(',')) : QStringList{text};
    for (QString part : parts) {
        if (!unit.isEmpty())
            part.remove(unit);
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (ok)
            out << value;
    }
}

} // namespace

QMap<QString, QVariant> ExpandableTableWidget::layerStatistics() const
{
    return m_statisticsInfo->selection();
}

void ExpandableTableWidget::setLayerStatistics(const QMap<QString, QVariant> &statistics)
{
    m_statisticsInfo->setSelection(statistics);
}

QMap<QString, QVariant> ExpandableTableWidget::layerItemStates() const
{
    QMap<QString, QVariant> states;
    for (auto it = m_layerItemStates.cbegin(); it != m_layerItemStates.cend(); ++it)
        states.insert(it.key(), QVariant::fromValue(it.value()));
    return states;
}

// Replaces the record without touching a row. The flags have to match the rows already in the
// table: a flag set for a missing row would make a later update write into whatever row stands
// there.
void ExpandableTableWidget::setLayerItemStates(const QMap<QString, QVariant> &states)
{
    m_layerItemStates.clear();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        m_layerItemStates.insert(it.key(), StatisticsInfo::decode(it.value()));
}

int ExpandableTableWidget::groupStatisticsRowCount(const QString &group) const
{
    int count = 0;
    for (bool exists : m_layerItemStates.value(group))
        count += exists ? 1 : 0;
    return count;
}

int ExpandableTableWidget::statisticsRowCount() const
{
    // The whole table's rows stand at the very bottom, at most one per kind, so looking at the
    // last k rows is enough: with 10 rows and 4 kinds, rows 6 to 9.
    const int k = m_statisticsInfo->kinds(AllItemsName).size();
    int count = 0;
    for (int row = qMax(0, rowCount() - k); row < rowCount(); ++row) {
        const QTableWidgetItem *name = item(row, 1);
        if (name && name->data(StatisticsGroupRole).toString() == AllItemsName)
            ++count;
    }
    return count;
}

// The group is also an output: an empty name is replaced by the insertion layer's, and callers
// must go on with that name. The base is the last row before the group's statistics, so rank 1
// lands directly below it.
bool ExpandableTableWidget::statisticsScope(QString &group, int &base, QList<int> *scanned, int *itemCount) const
{
    if (group == AllItemsName) {
        if (m_layerIndex.isEmpty())
            return false;
        const int first = m_layerIndex.firstKey();
        const int w = statisticsRowCount();
        // With 10 rows, 3 of them whole-table statistics, the base is 6 and the statistics fill
        // rows 7 to 9.
        base = rowCount() - w - 1;
        if (scanned) {
            scanned->clear();
            for (int row = first + 1; row <= rowCount() - w - 1; ++row)
                scanned->append(row);
        }
        if (itemCount)
            *itemCount = itemRowCount();
        return true;
    }
    if (group.isEmpty()) {
        int row = -1;
        insertionLayer(group, row);
    }
    const int layerRow = findLayerRow(group);
    if (layerRow < 0)
        return false;
    const int n = layerItemCount(layerRow);
    // A layer at row 3 with 4 item rows has its items in rows 4 to 7, base 7 and its first
    // statistics row at 8.
    base = layerRow + n;
    if (scanned)
        *scanned = m_layerIndex.value(layerRow);
    if (itemCount)
        *itemCount = n;
    return true;
}

// Returns one entry per table column, so the result is indexed by column number; columns 0 and 1
// and the hidden ones keep an empty list.
QVector<ExpandableTableWidget::ColumnNumbers> ExpandableTableWidget::readColumns(const QList<int> &rows,
                                                                               const QString &unit) const
{
    QVector<ColumnNumbers> columns(columnCount());
    QVector<int> shown;
    for (int column = 2; column < columnCount(); ++column) {
        columns[column].unit = unit;
        if (!isColumnHidden(column))
            shown << column;
    }
    // Row by row, each column's cells in row order as before.
    QVector<bool> carriedUnitSet(columnCount(), false);
    for (int row : rows) {
        if (columnOneId(this, row) <= 0)
            continue;
        for (int column : qAsConst(shown)) {
            const QTableWidgetItem *cell = item(row, column);
            if (!cell)
                continue;
            const QString text = cell->text();
            if (text.isEmpty())
                continue;
            QString &u = columns[column].unit;
            const QVariant carried = cell->data(NumbersRole);
            if (carried.isValid() && !cell->data(EditedRole).toBool()) {
                // The measured numbers themselves, in the unit they carry:
                // a column of one unit keeps it, mixed units leave none.
                const QVariantList numbers = carried.toList();
                // Skipped before the unit is looked at, so a cell without statistical numbers
                // cannot change the column's unit.
                if (numbers.isEmpty())
                    continue;
                const QString unitOfCell = cell->data(UnitRole).toString();
                // The first carried unit replaces the caller's. If a cell in another unit follows,
                // the unit is cleared, and no later carried cell sets it again.
                if (!carriedUnitSet[column]) {
                    u = unitOfCell;
                    carriedUnitSet[column] = true;
                } else if (u != unitOfCell) {
                    u.clear();
                }
                for (const QVariant &number : numbers)
                    columns[column].values << number.toDouble();
                continue;
            }
            // A text the user typed over the measured one.
            // An area column carries the squared unit; a cell without the
            // unit makes the column's result unitless.
            if (text.contains(u + Squared))
                u += Squared;
            else if (!text.contains(u))
                u.clear();
            // For the unit mm, a typed "12mm²" has just turned the unit into mm², which is cut off
            // here to leave 12. Cutting mm alone would leave "12²", which does not read as a
            // number.
            readNumbers(text, u, columns[column].values);
        }
    }
    return columns;
}

// Writes one statistic across the shown columns and inserts its row at the first column that has
// numbers. The kinds of a group have to arrive in ascending order, because the row is placed by
// its rank among the selected kinds and the lower ranks must already stand.
void ExpandableTableWidget::updateStatisticsRow(int kind, const QString &unit, int precision, const QString &groupKey,
                                                QVector<ColumnNumbers> &columns)
{
    QString group = groupKey;
    int base = 0;
    int itemCount = 0;
    QList<int> scanned;
    if (!statisticsScope(group, base, &scanned, &itemCount))
        return;
    if (itemCount == 0) {
        removeLayerStatistics(group);
        return;
    }
    const int position = m_statisticsInfo->selectedKindPosition(group, kind);
    if (position < 0)
        return;
    const int statisticsRow = base + position;
    // Values start at column 2. Past this check readColumns returns a non-empty vector, so an
    // empty one can stand for "not read yet".
    if (columnCount() < 3) {
        removeLayerStatistics(group);
        return;
    }
    // Every statistic of one pass reads the same cells: they are read once.
    if (columns.isEmpty())
        columns = readColumns(scanned, unit);
    bool anyNumbers = false;
    for (int column = 2; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const QString &u = columns.at(column).unit;
        const QList<double> &numbers = columns.at(column).values;
        if (numbers.isEmpty())
            continue;
        anyNumbers = true;
        // The recorded flag makes the insert happen once: the next column with numbers finds it
        // set and writes into the same row.
        if (!m_layerItemStates.value(group).value(kind, false)) {
            insertRow(statisticsRow);
            m_layerItemStates[group].insert(kind, true);
            // A folded layer keeps its statistics folded away too.
            if (group != AllItemsName) {
                const int layerRow = findLayerRow(group);
                if (layerRow > 0 && item(layerRow, 0) && !item(layerRow, 0)->data(ExpandedRole).toBool())
                    setRowHidden(statisticsRow, true);
            }
        }
        StatisticsData data;
        data.unit = u;
        data.precision = precision;
        data.values = numbers;
        m_statisticsInfo->compute(kind, data);
        // Unit and precision are taken back from data, so changes compute makes to them reach the
        // text. A result of 12.5 with precision 2 and unit mm is written as "12.50mm".
        setItem(statisticsRow, column, fixedItem(QString::number(data.result, 'f', data.precision) + data.unit));
        item(statisticsRow, column)->setTextAlignment(Qt::AlignCenter);
        fitColumnToCell(statisticsRow, column);
    }
    if (!anyNumbers) {
        removeLayerStatistics(group);
        return;
    }
    if (group == AllItemsName)
        setItem(statisticsRow, 0, fixedItem(translated("id_allItem")));
    QString shown = m_statisticsNames.value(kind);
    translateDisplayName(shown);
    QTableWidgetItem *name = fixedItem(shown);
    // statisticsRowCount recognises a whole-table row by this mark, so the base for the next kind
    // is right only once it is set.
    name->setData(StatisticsGroupRole, group);
    setItem(statisticsRow, 1, name);
    fitColumnToCell(statisticsRow, 1);
}

void ExpandableTableWidget::fitColumnsToHeaders()
{
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < columnCount(); ++column)
        if (header->sectionSize(column) < header->sectionSizeHint(column))
            header->resizeSection(column, header->sectionSizeHint(column));
}

void ExpandableTableWidget::fitColumnToCell(int row, int column)
{
    const int needed = itemDelegate()->sizeHint(viewOptions(), model()->index(row, column)).width();
    if (columnWidth(column) < needed)
        setColumnWidth(column, needed);
}

// Finds the row from the record of existing rows, not from the selection, which may have changed
// since the rows were made.
void ExpandableTableWidget::removeStatisticsRow(int kind, const QString &groupKey)
{
    // Most kinds have no row: for a named group that is known before its
    // rows are counted (each item row added to a table of thousands asks
    // for every kind not chosen).
    if (!groupKey.isEmpty()) {
        const auto known = m_layerItemStates.constFind(groupKey);
        if (known == m_layerItemStates.cend() || !known->value(kind, false))
            return;
    }
    QString group = groupKey;
    int base = 0;
    if (!statisticsScope(group, base, nullptr, nullptr))
        return;
    auto states = m_layerItemStates.find(group);
    if (states == m_layerItemStates.end() || !states->value(kind, false))
        return;
    // The kind itself is counted, so ranks start at 1. With rows for kinds 0, 2 and 5, kind 5 has
    // rank 3 and stands at base + 3. The flag is cleared after this count, which still needs it.
    int position = 0;
    for (auto it = states->cbegin(); it != states->cend() && it.key() <= kind; ++it)
        position += it.value() ? 1 : 0;
    states->insert(kind, false);
    removeRow(base + position);
}

void ExpandableTableWidget::removeLayerStatistics(const QString &group)
{
    // Every kind that has a row, so that no row outlives a changed selection.
    QList<int> kinds = m_statisticsInfo->kinds(group).keys();
    for (int kind : m_layerItemStates.value(group).keys()) {
        if (!kinds.contains(kind))
            kinds << kind;
    }
    std::sort(kinds.begin(), kinds.end());
    // Each call works out base and rank afresh, so it does not matter that rows move up after a
    // removal.
    for (int kind : qAsConst(kinds))
        removeStatisticsRow(kind, group);
}

void ExpandableTableWidget::applyStatisticsSelection(const QMap<int, bool> &selection, const QString &unit,
                                                     int precision, const QString &group,
                                                     QVector<ColumnNumbers> &columns)
{
    // QMap iterates in ascending key order, which updateStatisticsRow depends on. The numbers in
    // columns are copies taken from item rows, so they stay valid while statistics rows come and
    // go.
    for (auto it = selection.cbegin(); it != selection.cend(); ++it) {
        if (it.value())
            updateStatisticsRow(it.key(), unit, precision, group, columns);
        else
            removeStatisticsRow(it.key(), group);
    }
}

void ExpandableTableWidget::refreshStatistics(const QString &unit, int precision, const QString &layerName,
                                              bool withWholeTable)
{
    const QString name = layerName.isEmpty() ? currentLayerName() : layerName;
    if (name != AllItemsName) {
        QMap<int, bool> selection = m_statisticsInfo->kinds(name);
        if (selection.isEmpty()) {
            // A layer without its own choice takes the default and keeps it.
            selection = m_statisticsInfo->kinds(AllLayersName);
            m_statisticsInfo->setKinds(name, selection);
        }
        if (selection.isEmpty())
            return;
        applyLayerAndTableStatistics(selection, unit, precision, name,
                                     withWholeTable && m_statisticsInfo->hasGroup(AllItemsName));
    } else {
        QVector<ColumnNumbers> columns;
        applyStatisticsSelection(m_statisticsInfo->kinds(AllItemsName), unit, precision, AllItemsName, columns);
    }
    // Statistics rows came or went: the item rows below them moved.
    if (m_indexStale)
        rebuildLayerIndex();
}

void ExpandableTableWidget::applyLayerAndTableStatistics(const QMap<int, bool> &layerSelection, const QString &unit,
                                                         int precision, const QString &layer, bool withWholeTable)
{
    QVector<ColumnNumbers> layerColumns;
    applyStatisticsSelection(layerSelection, unit, precision, layer, layerColumns);
    if (!withWholeTable)
        return;
    // A layer that holds every item row (one layer, as a count leaves it)
    // read the very cells the whole table's statistics read, in the same
    // order, unless rows moved meanwhile.
    QVector<ColumnNumbers> tableColumns;
    // With 5 item rows in the layer and 5 in the table, the copy saves a second read. Otherwise
    // the vector stays empty and the first update reads the cells itself.
    if (!layerColumns.isEmpty() && !m_indexStale && layerItemCount(findLayerRow(layer)) == itemRowCount())
        tableColumns = layerColumns;
    applyStatisticsSelection(m_statisticsInfo->kinds(AllItemsName), unit, precision, AllItemsName, tableColumns);
}

// Leaves the whole table's rows alone for each layer name; they are refreshed here only if
// AllItemsName is itself in the list.
void ExpandableTableWidget::refreshStatisticsList(const QStringList &names, const QString &unit, int precision)
{
    for (const QString &name : names)
        refreshStatistics(unit, precision, name, false);
}

// Unlike refreshStatistics, this gives a layer without a selection no default, and it does not
// rebuild a stale index at the end.
void ExpandableTableWidget::updateStatisticsValues(const QString &unit, int precision, const QString &layerName)
{
    if (layerName != AllItemsName) {
        applyLayerAndTableStatistics(m_statisticsInfo->kinds(layerName), unit, precision, layerName, true);
        return;
    }
    QVector<ColumnNumbers> columns;
    applyStatisticsSelection(m_statisticsInfo->kinds(AllItemsName), unit, precision, AllItemsName, columns);
}

void ExpandableTableWidget::setLayerCollapsed(int layerRow, bool hide)
{
    const int n = layerItemCount(layerRow);
    const int count = groupStatisticsRowCount(layerName(layerRow));
    // For a layer at row 2 with 3 items and 2 statistics rows, rows 6 and 7 change; the item rows
    // are left alone.
    for (int i = 1; i <= count; ++i)
        setRowHidden(layerRow + n + i, hide);
}

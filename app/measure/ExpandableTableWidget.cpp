// The result table's row structure: header and item rows, the layer index,
// folding, the current and visible layer, value cells and the new-layer
// name dialog.
#include "measure/ExpandableTableWidget.h"

#include "constants/LayerConstants.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// The names of the whole table, of every layer's default statistics and of
// the background: a layer of that name would be counted as one of them.
bool isReservedName(const QString &text, const QString &background)
{
    // The match is exact and case-sensitive, so a name that differs only by case or an added space
    // is not reserved.
    return text == AllItemsName || text == AllLayersName || text == background;
}

// Gives 0 when column 1 has no item. A layer row has only a cell widget there, so callers that
// test for an id of at least 1 pass over it.
int columnOneId(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table->item(row, 1);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

} // namespace

// Apart from its initial members, the constructor only wires signals: clicks drive folding, cell
// changes record user edits, and model changes mark the layer index stale or report a toggled row
// box.
ExpandableTableWidget::ExpandableTableWidget(QWidget *parent)
    : QTableWidget(parent)
    , m_currentGroup(new QButtonGroup(this))
    , m_statisticsInfo(std::make_unique<StatisticsInfo>())
    , m_statisticsNames({{StatisticsInfo::Total, QStringLiteral("Total")},
                         {StatisticsInfo::Mean, QStringLiteral("Mean")},
                         {StatisticsInfo::Minimun, QStringLiteral("Minimun")},
                         {StatisticsInfo::Maximun, QStringLiteral("Maximun")},
                         {StatisticsInfo::StandardDeviation, QStringLiteral("Standard Deviation")},
                         {StatisticsInfo::SampleStandardDeviation, QStringLiteral("Sample Standard Deviation")}})
{
    // Checking one box of the group unchecks the one before it, and a click cannot uncheck the
    // checked box, so at most one layer is current.
    m_currentGroup->setExclusive(true);
    connect(this, &QTableWidget::cellClicked, this, &ExpandableTableWidget::onCellClicked);
    // cellChanged fires for the table's own writes too; m_writeGuard is what tells those from a
    // user's edit.
    connect(this, &QTableWidget::cellChanged, this, &ExpandableTableWidget::onMeasureCellChanged);
    // Any row inserted, removed or moved outside the table's own bookkeeping
    // leaves the layer index to be rescanned.
    const auto stale = [this] { m_indexStale = true; };
    // The table's own insertRow and removeRow calls raise the flag as well, so code that updates
    // the index by hand has to read the flag before it changes rows.
    connect(model(), &QAbstractItemModel::rowsInserted, this, stale);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model(), &QAbstractItemModel::rowsMoved, this, stale);
    connect(model(), &QAbstractItemModel::modelReset, this, stale);
    connect(model(), &QAbstractItemModel::layoutChanged, this, stale);
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
                // Only a change of the check state of one cell in column 0 counts as a toggle.
                // Placing a whole new item reports no roles, so setRowBox stays silent, while
                // setRowBoxChecked is reported like a user's click.
                if (topLeft.column() != 0 || topLeft != bottomRight || !roles.contains(Qt::CheckStateRole)
                    || !hasRowBox(topLeft.row()))
                    return;
                emit rowBoxToggled(topLeft.row(), isRowBoxChecked(topLeft.row()));
            });
    // Spanned cells and cell widgets follow the column widths.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { QTimer::singleShot(0, this, [this] { doItemsLayout(); }); });
    retranslateTexts();
}

ExpandableTableWidget::~ExpandableTableWidget()
{
    // Delegates may watch the viewport and its children; they go while the
    // table is still whole, not from the base classes' destructors.
    const auto delegates = findChildren<QAbstractItemDelegate *>(QString(), Qt::FindDirectChildrenOnly);
    // The list is a copy, so a delegate can leave the table's child list as it is deleted without
    // disturbing the loop.
    qDeleteAll(delegates);
    // The base class clears its model as it goes: nothing of this table may
    // hear of it by then.
    disconnect(model(), nullptr, this, nullptr);
}

// Row 0's own text is compared besides the current translation of the background name, because the
// two can differ until retranslateTexts has run.
bool ExpandableTableWidget::isReservedLayerName(const QString &text) const
{
    return isReservedName(text, translated("id_background"))
           || (rowCount() > 0 && item(0, 0) && text == item(0, 0)->text());
}

QString ExpandableTableWidget::translated(const char *id) const
{
    return TranslationManager::instance()->translate(QString::fromLatin1(id));
}

// Searches all descendants and answers only when there is exactly one box. The null result for
// other cells is how loops over all rows skip item rows.
QCheckBox *ExpandableTableWidget::singleCheckBox(QWidget *cell)
{
    if (!cell)
        return nullptr;
    const QList<QCheckBox *> boxes = cell->findChildren<QCheckBox *>();
    return boxes.size() == 1 ? boxes.first() : nullptr;
}

// Changes the picture only; the caller sets ExpandedRole to the same state, since folding is
// decided from that role.
void ExpandableTableWidget::setFoldIcon(QTableWidgetItem *item, bool expanded)
{
    item->setIcon(QIcon(ThemeIconPath
                        + (expanded ? QStringLiteral("cc_arrow_down.svg") : QStringLiteral("cc_arrow_right.svg"))));
}

// ---- building rows ----

void ExpandableTableWidget::createCheckBoxCell(int row, int column, const QString &text, int checkState,
                                               bool enabled)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QCheckBox(cell);
    box->setText(text);
    box->setCheckState(Qt::CheckState(checkState));
    box->setFixedHeight(28);
    layout->addWidget(box, 0, Qt::AlignLeft);
    cell->setStyleSheet(QStringLiteral("QWidget{background-color: transparent;font-size:10pt}"));
    // The table owns the container from here on, and removing the row deletes it together with its
    // box.
    setCellWidget(row, column, cell);
    box->setEnabled(enabled);
    // The box joins the group with its state already set: one that arrives checked takes the mark
    // from the layer that was current.
    if (column == 1)
        m_currentGroup->addButton(box);
    // clicked comes from the user or from click(), not from setChecked or setCheckState, so code
    // can set boxes without running onLayerBoxClicked.
    connect(box, &QCheckBox::clicked, this, &ExpandableTableWidget::onLayerBoxClicked);
}

// A row of -1 appends. Row 0 is the background's header: it gets the same boxes as a layer, but no
// fold icon, no ExpandedRole and no place in the layer index.
void ExpandableTableWidget::insertLayerRow(const QString &name, bool current, int row, int kind)
{
    const int target = row == -1 ? rowCount() : row;
    insertRow(target);
    auto *header = new QTableWidgetItem(name);
    header->setData(KindRole, kind);
    header->setToolTip(name);
    header->setFlags(header->flags() & ~Qt::ItemIsEditable);
    setItem(target, 0, header);
    createCheckBoxCell(target, 1, translated("id_cur"), current ? Qt::Checked : Qt::Unchecked, true);
    createCheckBoxCell(target, 2, translated("id_show"), Qt::Checked, false);
    // Merges the header's cells from column 3 on into one; a width of 1 would join nothing.
    if (m_spanWidth > 1)
        setSpan(target, 3, 1, m_spanWidth);
    // The current layer cannot be hidden.
    for (int r = 1; r < rowCount(); ++r) {
        // Done for all layer rows and not just the new one, because a new current layer has just
        // unchecked another, whose show box must become usable again.
        QCheckBox *currentBox = singleCheckBox(cellWidget(r, 1));
        QCheckBox *showBox = singleCheckBox(cellWidget(r, 2));
        if (!currentBox || !showBox)
            continue;
        currentBox->setEnabled(true);
        showBox->setEnabled(!currentBox->isChecked());
    }
    if (target == 0)
        return;
    setFoldIcon(header, true);
    header->setData(ExpandedRole, true);
    // The entry does not move the layers below it. insertRow has left m_indexStale raised, so the
    // next insertItemRow rescans instead of building on these row numbers.
    m_layerIndex.insert(target, QList<int>());
}

// Inserts the row, brings the layer index up to date, then hides the row if its layer is folded.
// The fold is read from the layer that insertionLayer picks, so the given row has to lie in that
// layer.
void ExpandableTableWidget::insertItemRow(int row, int shapeId, const QString &name)
{
    // With thousands of rows a rescan per added shape is most of its cost.
    const bool indexFresh = !m_indexStale;
    // This raises m_indexStale through rowsInserted, which is why the flag was read first.
    insertRow(row);
    auto *item = new QTableWidgetItem(name);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setData(KindRole, shapeId);
    // The item must be in place before the index is updated, since a rescan recognises item rows
    // by the id in column 1.
    setItem(row, 1, item);
    if (indexFresh)
        followInsertedRow(row, shapeId >= 1);
    else
        rebuildLayerIndex();
    QString layer;
    int layerRow = -1;
    insertionLayer(layer, layerRow);
    // With no current box checked, layerRow is still -1 and the row stays visible.
    if (layerRow < 0 || layerItemCount(layerRow) == 0)
        return;
    const QTableWidgetItem *header = this->item(layerRow, 0);
    if (m_layerIndex.contains(layerRow) && header && header->data(ExpandedRole).toBool())
        return;
    // A new shape in a folded layer stays folded away.
    m_hiddenRows.insert(row);
    // Set and view change together: applyHiddenRows shows every item row that is missing from
    // m_hiddenRows.
    setRowHidden(row, true);
}

void ExpandableTableWidget::setCellData(int row, int column, const QString &text)
{
    // The null pointer leaves the cell's stored numbers, number texts and unit as they are; an
    // empty list given to the other overload clears them.
    writeCell(row, column, text, nullptr);
}

void ExpandableTableWidget::setCellData(int row, int column, const QString &text, const QList<MeasuredValue> &values)
{
    writeCell(row, column, text, &values);
}

void ExpandableTableWidget::writeCell(int row, int column, const QString &text, const QList<MeasuredValue> *values)
{
    // Positions outside the table are ignored without a message.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QTableWidgetItem *cell = item(row, column);
    // A new cell is filled before it joins the table: each setting of a
    // cell in the table tells the model's views (thousands of rows when a
    // file of many shapes opens).
    const bool fresh = !cell;
    if (fresh)
        cell = new QTableWidgetItem;
    // The old value and the edited mark are read before ValueRole is overwritten, as they decide
    // below whether the visible text may change.
    const QVariant stored = cell->data(ValueRole);
    const bool edited = cell->data(EditedRole).toBool();
    // Without the guard, each change below would reach onMeasureCellChanged and be taken for a
    // user's edit.
    m_writeGuard = true;
    cell->setData(ValueRole, text);
    // The row has to be in the layer index by now, or its cells become read-only.
    if (isValueCell(row, column))
        cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    else
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    cell->setTextAlignment(Qt::AlignCenter);
    // A cell the user edited keeps the user's text until the value changes.
    if (!stored.isValid() || stored.toString() != text || !edited) {
        // With "12.5" stored and "13" typed by the user, writing "12.5" again leaves "13"
        // standing; writing "12.6" replaces it and clears the mark.
        cell->setText(text);
        cell->setData(EditedRole, false);
    }
    if (values) {
        QVariantList numbers;
        QStringList texts;
        // The unit survives only if all values share it: mm, mm and cm together store an empty
        // unit.
        QString unit = values->isEmpty() ? QString() : values->first().unit;
        for (const MeasuredValue &value : *values) {
            // Only values marked as statistic give their numbers, while the texts of all values
            // are kept.
            if (value.statistic) {
                for (double number : value.numbers)
                    numbers << number;
            }
            texts << value.texts;
            if (value.unit != unit)
                unit.clear();
        }
        cell->setData(NumbersRole, numbers);
        cell->setData(NumberTextsRole, texts);
        cell->setData(UnitRole, unit);
    }
    // Placing the cell also reports a change, so it happens before the guard is lowered.
    if (fresh)
        setItem(row, column, cell);
    m_writeGuard = false;
    // A long number is shown whole, not cut with an ellipsis.
    fitColumnToCell(row, column);
}

// Takes out the indexed item rows and the header. The stored numbers of layers further down are
// not adjusted, so the index must be rebuilt before it is read again.
void ExpandableTableWidget::removeLayer(int layerRow)
{
    if (!m_layerIndex.contains(layerRow))
        return;
    QList<int> rows = m_layerIndex.value(layerRow);
    // Removing from the bottom up keeps the remaining numbers valid: for a header at 2 with items
    // 3, 4 and 5, the order is 5, 4, 3, then 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows)) {
        m_hiddenRows.remove(row);
        removeRow(row);
    }
    removeRow(layerRow);
    m_layerIndex.remove(layerRow);
}

void ExpandableTableWidget::clearLayers()
{
    m_layerIndex.clear();
    m_hiddenRows.clear();
    m_layerItemStates.clear();
    // Row 0, the background's header, stays. Going upwards, each removal takes the last row and
    // shifts no other.
    for (int row = rowCount() - 1; row >= 1; --row)
        removeRow(row);
}

// ---- show-data boxes of item rows ----

void ExpandableTableWidget::setRowBox(int row, const QString &text, Qt::CheckState state, bool enabled)
{
    if (row < 0 || row >= rowCount())
        return;
    auto *cell = new QTableWidgetItem(text);
    // Checked and unchecked through the view's box only; never edited as text.
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    cell->setCheckState(state);
    // The enabled state is data and not an item flag. Its mere presence, true or false, is what
    // hasRowBox uses to tell a box row from other rows.
    cell->setData(BoxEnabledRole, enabled);
    // The new item replaces whatever column 0 held, including all data stored on it.
    setItem(row, 0, cell);
}

bool ExpandableTableWidget::hasRowBox(int row) const
{
    const QTableWidgetItem *cell = item(row, 0);
    return cell && cell->data(BoxEnabledRole).isValid();
}

bool ExpandableTableWidget::isRowBoxChecked(int row) const
{
    // hasRowBox comes first because it also rules out a missing item, which would otherwise be
    // dereferenced.
    return hasRowBox(row) && item(row, 0)->checkState() == Qt::Checked;
}

bool ExpandableTableWidget::isRowBoxEnabled(int row) const
{
    return hasRowBox(row) && item(row, 0)->data(BoxEnabledRole).toBool();
}

QString ExpandableTableWidget::rowBoxText(int row) const
{
    return hasRowBox(row) ? item(row, 0)->text() : QString();
}

void ExpandableTableWidget::setRowBoxChecked(int row, bool checked)
{
    // A real change of state reaches the dataChanged handler and emits rowBoxToggled, so a slot on
    // that signal that calls this for other rows is entered again.
    if (hasRowBox(row))
        item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ExpandableTableWidget::setRowBoxEnabled(int row, bool enabled)
{
    if (hasRowBox(row))
        item(row, 0)->setData(BoxEnabledRole, enabled);
}

// ---- index and lookups ----

void ExpandableTableWidget::rebuildLayerIndex()
{
    // Scans from row 1 and gives each item row to the last layer row above it. Layer rows 1 and 4
    // with items 2, 3 and 5 become 1: [2, 3] and 4: [5]. Rows without an id, and items above the
    // first layer, are left out.
    m_indexStale = false;
    m_layerIndex.clear();
    m_hiddenRows.clear();
    int open = -1;
    QList<int> items;
    for (int row = 1; row < rowCount(); ++row) {
        if (rowKind(row) == LayerRow) {
            // A layer is stored when the next header closes it; the last one is stored after the
            // loop.
            if (open >= 0)
                m_layerIndex.insert(open, items);
            open = row;
            items.clear();
        } else if (open >= 0 && columnOneId(this, row) >= 1) {
            items << row;
            // The hidden state is taken from the view, where it moves along with the rows, so
            // folded layers survive a rescan.
            if (isRowHidden(row))
                m_hiddenRows.insert(row);
        }
    }
    if (open >= 0)
        m_layerIndex.insert(open, items);
    applyHiddenRows();
}

// Valid only if the index was right before the row went in. With 1: [2, 3] and 4: [5], an item
// inserted at row 4 first moves the second layer to 5: [6]; then 4 joins the first, giving 1: [2,
// 3, 4].
void ExpandableTableWidget::followInsertedRow(int row, bool itemRow)
{
    // What a rescan finds: rows at and below the new one moved down by one,
    // and an item row belongs to the nearest layer row above it. The lists
    // are sorted, so only their tails move; a row added at the end (a file's
    // shapes, one after another) moves nothing, where copying the whole
    // index per row made a file of thousands of shapes quadratic.
    if (!m_layerIndex.isEmpty() && m_layerIndex.lastKey() >= row) {
        QMap<int, QList<int>> shifted;
        // The lists are moved out of the old map, which the swap then discards.
        for (auto it = m_layerIndex.begin(); it != m_layerIndex.end(); ++it)
            shifted.insert(it.key() >= row ? it.key() + 1 : it.key(), std::move(it.value()));
        m_layerIndex.swap(shifted);
    }
    for (auto it = m_layerIndex.begin(); it != m_layerIndex.end(); ++it) {
        QList<int> &rows = it.value();
        if (rows.isEmpty() || rows.last() < row)
            continue;
        // Adding one to the whole tail keeps the list sorted, as the binary searches require.
        for (auto r = std::lower_bound(rows.begin(), rows.end(), row); r != rows.end(); ++r)
            ++*r;
    }
    if (itemRow && row >= 1) {
        // Keys at or below the new row have already moved, so this finds the first layer after it,
        // and one step back is its owner. If there is no layer above, the row stays unindexed.
        auto layer = m_layerIndex.lowerBound(row);
        if (layer != m_layerIndex.begin()) {
            --layer;
            QList<int> &rows = layer.value();
            rows.insert(int(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin()), row);
        }
    }
    if (std::any_of(m_hiddenRows.cbegin(), m_hiddenRows.cend(), [row](int r) { return r >= row; })) {
        // Elements of a set cannot be changed in place, so a shifted copy is built. The new row
        // itself is not in it and starts visible.
        QSet<int> hidden;
        hidden.reserve(m_hiddenRows.size());
        for (int r : qAsConst(m_hiddenRows))
            hidden.insert(r >= row ? r + 1 : r);
        m_hiddenRows = hidden;
    }
    // Lowers the flag that the insertion itself raised, so the next row can take this quick path
    // too.
    m_indexStale = false;
}

int ExpandableTableWidget::layerItemCount(int layerRow) const
{
    // A row that is not a layer gives an empty list and so 0.
    return m_layerIndex.value(layerRow).size();
}

int ExpandableTableWidget::itemRowCount() const
{
    int count = 0;
    for (const QList<int> &rows : m_layerIndex)
        count += rows.size();
    return count;
}

QList<int> ExpandableTableWidget::itemRowsOfLayers(const QSet<int> &layerRows) const
{
    QList<int> rows;
    // The set has no order, so the result is sorted within each layer but not across layers.
    for (int layerRow : layerRows)
        rows << m_layerIndex.value(layerRow);
    return rows;
}

bool ExpandableTableWidget::isItemRow(int row) const
{
    // Asked for every cell written: the lists are sorted, and a linear
    // search made filling a table of thousands of rows quadratic.
    for (const QList<int> &rows : m_layerIndex) {
        if (std::binary_search(rows.cbegin(), rows.cend(), row))
            return true;
    }
    return false;
}

bool ExpandableTableWidget::isLayerRow(int row) const
{
    return rowKind(row) == LayerRow;
}

int ExpandableTableWidget::rowKind(int row) const
{
    const QTableWidgetItem *cell = item(row, 0);
    return cell ? cell->data(KindRole).toInt() : 0;
}

// Columns 0 and 1 hold the box and the name, so values start at column 2. The id is checked
// besides the index, which may still name a row that is no longer an item.
bool ExpandableTableWidget::isValueCell(int row, int column) const
{
    return column >= 2 && column < columnCount() && row >= 0 && row < rowCount() && isItemRow(row)
           && columnOneId(this, row) > 0;
}

QString ExpandableTableWidget::layerName(int row) const
{
    return isLayerRow(row) ? item(row, 0)->text() : QString();
}

QString ExpandableTableWidget::parentLayerName(int itemRow) const
{
    QString name;
    for (auto it = m_layerIndex.cbegin(); it != m_layerIndex.cend(); ++it) {
        if (std::binary_search(it.value().cbegin(), it.value().cend(), itemRow))
            name = layerName(it.key());
    }
    return name;
}

// Row 0 is not searched: the background's name gives -1, and with it false from isCurrentLayer and
// isLayerVisible. If names repeat, the topmost row wins.
int ExpandableTableWidget::findLayerRow(const QString &name) const
{
    for (int row = 1; row < rowCount(); ++row) {
        if (isLayerRow(row) && item(row, 0)->text() == name)
            return row;
    }
    return -1;
}

// The position among the layers, counted from 0: with layers at rows 1, 4 and 9, row 4 gives 1.
int ExpandableTableWidget::layerIndex(int row) const
{
    if (!m_layerIndex.contains(row))
        return -1;
    return int(std::distance(m_layerIndex.cbegin(), m_layerIndex.find(row)));
}

// The row at which a layer must be inserted to have index layers above it. A first layer at row 1
// with two items and one statistics row puts index 1 at row 1 + 1 + 2 + 1 = 5. An index past the
// last layer gives the row after that layer.
int ExpandableTableWidget::layerInsertPosition(int index) const
{
    int position = 1;
    int taken = 0;
    for (auto it = m_layerIndex.cbegin(); it != m_layerIndex.cend() && taken < index; ++it, ++taken)
        position = it.key() + 1 + it.value().size() + groupStatisticsRowCount(layerName(it.key()));
    return position;
}

QStringList ExpandableTableWidget::layerNames() const
{
    QStringList names;
    for (int row = 1; row < rowCount(); ++row) {
        if (isLayerRow(row))
            names << item(row, 0)->text();
    }
    return names;
}

// Row 0 counts here, so the background can be current; its name is also the answer when no box is
// checked.
QString ExpandableTableWidget::currentLayerName() const
{
    for (int row = 0; row < rowCount(); ++row) {
        QCheckBox *box = singleCheckBox(cellWidget(row, 1));
        if (box && box->isChecked() && item(row, 0))
            return item(row, 0)->text();
    }
    return rowCount() > 0 && item(0, 0) ? item(0, 0)->text() : QString();
}

// If no box is checked, both arguments keep what the caller put in them, so they need starting
// values.
void ExpandableTableWidget::insertionLayer(QString &name, int &row) const
{
    for (int r = 0; r < rowCount(); ++r) {
        QCheckBox *box = singleCheckBox(cellWidget(r, 1));
        if (!box || !box->isChecked())
            continue;
        row = r;
        name = item(r, 0) ? item(r, 0)->text() : QString();
        // New shapes never go to the background: they go to the first layer.
        if (name == translated("id_background")) {
            name = translated("id_layer01");
            row = 1;
        }
        return;
    }
}

bool ExpandableTableWidget::isCurrentLayer(const QString &name) const
{
    const int row = findLayerRow(name);
    if (row < 0)
        return false;
    QCheckBox *box = singleCheckBox(cellWidget(row, 1));
    // A layer without a current box counts as current, while isLayerVisible treats a missing show
    // box as hidden.
    return !box || box->isChecked();
}

bool ExpandableTableWidget::isLayerVisible(const QString &name) const
{
    const int row = findLayerRow(name);
    if (row < 0)
        return false;
    QCheckBox *box = singleCheckBox(cellWidget(row, 2));
    return box && box->isChecked();
}

bool ExpandableTableWidget::isItemLayerVisible(int itemRow) const
{
    return isItemRow(itemRow) && isLayerVisible(parentLayerName(itemRow));
}

bool ExpandableTableWidget::isLayerExpanded(int row) const
{
    const QTableWidgetItem *header = item(row, 0);
    return m_layerIndex.contains(row) && header && header->data(ExpandedRole).toBool();
}

// A hidden or empty layer answers false, whatever its items' boxes say.
bool ExpandableTableWidget::layerHasCheckedItems(int layerRow) const
{
    if (!isLayerRow(layerRow) || layerItemCount(layerRow) == 0 || !isLayerVisible(layerName(layerRow)))
        return false;
    for (int row : m_layerIndex.value(layerRow)) {
        if (isRowBoxChecked(row))
            return true;
    }
    return false;
}

// Blank text counts as empty. Only items are looked at, so a cell that holds just a widget does
// not fill a column.
bool ExpandableTableWidget::isColumnEmpty(int column) const
{
    for (int row = 1; row < rowCount(); ++row) {
        const QTableWidgetItem *cell = item(row, column);
        if (cell && !cell->text().trimmed().isEmpty())
            return false;
    }
    return true;
}

// ---- folding ----

void ExpandableTableWidget::onCellClicked(int row, int)
{
    QTableWidgetItem *header = item(row, 0);
    if (row == 0 || !header || !isLayerRow(row))
        return;
    // The state from before the click also serves as the new collapsed state passed to
    // setLayerCollapsed: a layer that was open is now folded.
    const bool wasExpanded = header->data(ExpandedRole).toBool();
    setFoldIcon(header, !wasExpanded);
    header->setData(ExpandedRole, !wasExpanded);
    if (m_layerIndex.contains(row))
        toggleLayerItemRows(row);
    setLayerCollapsed(row, wasExpanded);
}

// Folding hides the item rows at once. Expanding sets only the icon and the role; hidden rows stay
// hidden until restoreLayerFold applies the role.
void ExpandableTableWidget::setLayerExpanded(int layerRow, bool expanded)
{
    QTableWidgetItem *header = item(layerRow, 0);
    if (layerRow == 0 || !header || !isLayerRow(layerRow))
        return;
    setFoldIcon(header, expanded);
    header->setData(ExpandedRole, expanded);
    if (expanded || !m_layerIndex.contains(layerRow))
        return;
    for (int row : m_layerIndex.value(layerRow)) {
        setRowHidden(row, true);
        m_hiddenRows.insert(row);
    }
}

void ExpandableTableWidget::toggleLayerOfItemRow(int itemRow)
{
    for (auto it = m_layerIndex.cbegin(); it != m_layerIndex.cend(); ++it) {
        if (it.value().contains(itemRow)) {
            // The return follows directly, so the iterator is not used again after the fold has
            // run.
            onCellClicked(it.key(), 0);
            return;
        }
    }
}

// Brings the hidden rows in line with the header's stored fold state, whatever they were before,
// unlike toggleLayerItemRows, which flips them.
void ExpandableTableWidget::restoreLayerFold(int layerRow)
{
    if (!isLayerRow(layerRow) || !m_layerIndex.contains(layerRow))
        return;
    const bool expanded = item(layerRow, 0)->data(ExpandedRole).toBool();
    for (int row : m_layerIndex.value(layerRow)) {
        if (expanded)
            m_hiddenRows.remove(row);
        else
            m_hiddenRows.insert(row);
    }
    applyHiddenRows();
    setLayerCollapsed(layerRow, !expanded);
}

void ExpandableTableWidget::toggleLayerItemRows(int layerRow)
{
    for (int row : m_layerIndex.value(layerRow)) {
        // Each row flips by itself, so the rows of a layer must share one state beforehand; mixed
        // ones would stay mixed.
        if (!m_hiddenRows.remove(row))
            m_hiddenRows.insert(row);
    }
    applyHiddenRows();
}

void ExpandableTableWidget::applyHiddenRows()
{
    // Only indexed item rows are touched; headers and statistics rows keep their own visibility.
    for (const QList<int> &rows : qAsConst(m_layerIndex)) {
        for (int row : rows)
            setRowHidden(row, m_hiddenRows.contains(row));
    }
}

// ---- current and visible layer ----

void ExpandableTableWidget::onLayerBoxClicked(bool checked)
{
    // sender() is null when the slot is called directly, and nothing happens then.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    int foundRow = -1;
    int foundColumn = -1;
    // The row is searched for on each click because rows move as layers and shapes come and go, so
    // a number stored with the box would go stale.
    for (int column : {1, 2}) {
        for (int row = 0; row < rowCount() && foundRow < 0; ++row) {
            if (singleCheckBox(cellWidget(row, column)) == box) {
                foundRow = row;
                foundColumn = column;
            }
        }
        if (foundRow >= 0)
            break;
    }
    clearSelection();
    if (foundRow < 0)
        return;
    const QString name = item(foundRow, 0) ? item(foundRow, 0)->text() : QString();
    // A show box only passes the wish on; the item rows' boxes are changed by setLayerVisible.
    if (foundColumn == 2) {
        emit signalSetLayerVisible(name, checked);
        return;
    }
    for (int row = 1; row < rowCount(); ++row) {
        QCheckBox *showBox = singleCheckBox(cellWidget(row, 2));
        if (!showBox)
            continue;
        if (row == foundRow) {
            // setChecked emits no clicked signal, so the visibility of the new current layer has
            // to be announced separately below.
            showBox->setEnabled(false);
            showBox->setChecked(true);
        } else {
            showBox->setEnabled(true);
        }
    }
    emit signalSetCurLayer(name);
    emit signalSetLayerVisible(name, true);
}

void ExpandableTableWidget::setCurrentLayer(const QString &name)
{
    if (name == translated("id_background")) {
        if (rowCount() > 0) {
            // click() moves the mark and runs onLayerBoxClicked with its signals; setChecked would
            // only move the mark.
            if (QCheckBox *box = singleCheckBox(cellWidget(0, 1)))
                box->click();
        }
        return;
    }
    for (int row = 1; row < rowCount(); ++row) {
        if (!isLayerRow(row) || item(row, 0)->text() != name)
            continue;
        QCheckBox *box = singleCheckBox(cellWidget(row, 1));
        if (!box)
            return;
        box->click();
    }
}

void ExpandableTableWidget::setLayerVisible(const QString &name, bool visible)
{
    for (int row = 1; row < rowCount(); ++row) {
        if (!isLayerRow(row) || item(row, 0)->text() != name)
            continue;
        QCheckBox *showBox = singleCheckBox(cellWidget(row, 2));
        if (!showBox)
            return;
        // Does not come back as signalSetLayerVisible, since setChecked emits no click, so a
        // receiver of that signal can call this without a loop.
        showBox->setChecked(visible);
        // A disabled item box takes the row out of exports.
        for (int itemRow : m_layerIndex.value(row)) {
            if (!hasRowBox(itemRow))
                return;
            setRowBoxEnabled(itemRow, visible);
        }
    }
}

// ---- values and user edits ----

void ExpandableTableWidget::onMeasureCellChanged(int row, int column)
{
    if (m_writeGuard || !isValueCell(row, column))
        return;
    QTableWidgetItem *cell = item(row, column);
    m_writeGuard = true;
    // Typing the written value back in clears the mark, and later writes may then replace the
    // text. The guard is needed because setting the role reports another change of the same cell.
    cell->setData(EditedRole, cell->text() != cell->data(ValueRole).toString());
    m_writeGuard = false;
    emit signalMeasureCellEdited(parentLayerName(row));
}

void ExpandableTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    // Selecting a row never scrolls sideways.
    const int horizontal = horizontalScrollBar()->value();
    // The base class may move both bars; the sideways position saved above is put back afterwards.
    QTableWidget::scrollTo(index, hint);
    horizontalScrollBar()->setValue(horizontal);
}

// ---- new layer ----

QString ExpandableTableWidget::promptNewLayer()
{
    QString suggestion;
    // Without any layer the placeholder is filled further down with 01.
    if (rowCount() < 2) {
        suggestion = translated("id_layer") + QStringLiteral(" %1");
    } else {
        int last = -1;
        for (int row = rowCount() - 1; row >= 1 && last < 0; --row) {
            if (isLayerRow(row))
                last = row;
        }
        if (last < 0)
            return QString();
        const QString name = item(last, 0)->text();
        bool ok = false;
        const int n = name.right(2).toInt(&ok, 10);
        const int number = ok ? n : 0;
        // The last two characters are read as a number: "Layer 07" suggests "Layer 08". "Base"
        // ends in no number, so the count is appended as "Base01".
        suggestion = number != 0 ? name.left(name.size() - 2) + QStringLiteral("%1") : name + QStringLiteral("%1");
        suggestion = suggestion.arg(number + 1, 2, 10, QLatin1Char('0'));
    }
    if (suggestion.contains(QLatin1String("%1")))
        suggestion = suggestion.arg(1, 2, 10, QLatin1Char('0'));

    QInputDialog dialog(nullptr);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setWindowTitle(translated("id_layer_name"));
    dialog.setLabelText(translated("id_enter_layer_name"));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(suggestion);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString text = dialog.textValue();
    const char *refusal = nullptr;
    // Blank is tested on the trimmed text, but the comparison and the result use the text as
    // typed, spaces included.
    if (text.trimmed().isEmpty())
        refusal = "id_input_name_blank";
    else if (layerNames().contains(text) || isReservedLayerName(text))
        refusal = "id_layer_exists";
    if (refusal) {
        QMessageBox box(QMessageBox::Information, translated("id_info"), translated(refusal), QMessageBox::NoButton);
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        // A refused name and a cancelled dialog both return an empty string; the user has already
        // been told the reason.
        return QString();
    }
    return text;
}

void ExpandableTableWidget::retranslateTexts()
{
    if (rowCount() == 0)
        return;
    // Only the background's name follows the language; other layer names stay as they are, since
    // signals and lookups identify layers by that text.
    if (QTableWidgetItem *background = item(0, 0))
        background->setText(translated("id_background"));
    for (int row = 0; row < rowCount(); ++row) {
        QCheckBox *currentBox = singleCheckBox(cellWidget(row, 1));
        QCheckBox *showBox = singleCheckBox(cellWidget(row, 2));
        if (!currentBox || !showBox)
            continue;
        currentBox->setText(translated("id_cur"));
        showBox->setText(translated("id_show"));
    }
}

#include "moc_ExpandableTableWidget.cpp"

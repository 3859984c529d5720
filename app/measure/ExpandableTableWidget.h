// ExpandableTableWidget: the result table of one tab. It lists the tab's
// layers (a background row, then one header row per layer with its Current
// and Show boxes and fold arrow), one item row per shape under its layer,
// and keeps the index from layer rows to item rows, the folding, the
// current and visible layer and the cells the user edited. The owning
// VideoWidget is the only writer of item rows and values.
#pragma once

#include <QMap>
#include <QSet>
#include <QTableWidget>
#include <QVariant>
#include <QVector>

#include <memory>

#include "measure/StatisticsInfo.h"
#include "shapes/MeasureTextFormatter.h"

class QButtonGroup;
class QCheckBox;

class ExpandableTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    // Row kinds kept in UserRole of a header row's column 0 item.
    enum RowKind { BackgroundRow = 1, LayerRow = 2 };
    // Item data roles of the table.
    enum Role {
        KindRole = Qt::UserRole,         // column 0 of header rows; column 1 of item rows: shape id
        ExpandedRole = Qt::UserRole + 1, // column 0 of layer rows
        StatisticsGroupRole = Qt::UserRole + 2,
        ValueRole = Qt::UserRole + 20,   // value cells: the text last written by the program
        EditedRole = Qt::UserRole + 21,  // value cells: the user changed the text
        BoxEnabledRole = Qt::UserRole + 22, // column 0 of item rows: the show-data box is enabled
        // Value cells written with their measured values: the numbers the
        // statistics use (sizes only), the number texts the CSV writes and
        // the unit they are in (empty when the values' units differ).
        NumbersRole = Qt::UserRole + 23,
        NumberTextsRole = Qt::UserRole + 24,
        UnitRole = Qt::UserRole + 25,
    };

    explicit ExpandableTableWidget(QWidget *parent = nullptr);
    ~ExpandableTableWidget() override;

    // ---- building rows ----
    void insertLayerRow(const QString &name, bool current, int row, int kind);
    void insertItemRow(int row, int shapeId, const QString &name);
    void setCellData(int row, int column, const QString &text);
    // A value cell with the values it shows carried beside its text.
    void setCellData(int row, int column, const QString &text, const QList<MeasuredValue> &values);
    void setLayerNameSpan(int width) { m_spanWidth = width; }
    void removeLayer(int layerRow);
    void clearLayers();

    // ---- the show-data box of an item row ----
    // Column 0 of an item row holds the view's show-data box as the item's
    // own data: check state, text (the shape's number) and whether it is
    // enabled (its layer is shown). The view paints and clicks it; one item
    // per row instead of a widget per row, which the table would lay out
    // again for every row whenever a row is inserted.
    void setRowBox(int row, const QString &text, Qt::CheckState state, bool enabled);
    bool hasRowBox(int row) const;
    bool isRowBoxChecked(int row) const;
    bool isRowBoxEnabled(int row) const;
    QString rowBoxText(int row) const;
    // A changed state emits rowBoxToggled (unless the table's signals are blocked).
    void setRowBoxChecked(int row, bool checked);
    void setRowBoxEnabled(int row, bool enabled);

    // ---- index and lookups ----
    void rebuildLayerIndex();
    int layerItemCount(int layerRow) const;
    int itemRowCount() const;
    QList<int> itemRowsOfLayers(const QSet<int> &layerRows) const;
    bool isItemRow(int row) const;
    bool isLayerRow(int row) const;
    int rowKind(int row) const;
    bool isValueCell(int row, int column) const;
    QString layerName(int row) const;
    QString parentLayerName(int itemRow) const;
    int findLayerRow(const QString &name) const;
    int layerIndex(int row) const;
    int layerInsertPosition(int index) const;
    QStringList layerNames() const;
    QString currentLayerName() const;
    void insertionLayer(QString &name, int &row) const;
    bool isCurrentLayer(const QString &name) const;
    bool isLayerVisible(const QString &name) const;
    bool isItemLayerVisible(int itemRow) const;
    bool isLayerExpanded(int row) const;
    bool layerHasCheckedItems(int layerRow) const;
    bool isColumnEmpty(int column) const;
    QMap<int, QList<int>> layerIndexMap() const { return m_layerIndex; }
    QSet<int> hiddenRows() const { return m_hiddenRows; }

    // ---- layer state ----
    void setCurrentLayer(const QString &name);
    void setLayerVisible(const QString &name, bool visible);
    void setLayerExpanded(int layerRow, bool expanded);
    void setLayerCollapsed(int layerRow, bool hide);
    void toggleLayerOfItemRow(int itemRow);
    // Folds or unfolds the layer's item rows (and statistics rows) as its
    // stored expanded flag says; used after rows were put back.
    void restoreLayerFold(int layerRow);
    QString promptNewLayer();
    // "AllItem", "AllLayer" and the background's text cannot name a layer.
    bool isReservedLayerName(const QString &text) const;
    void retranslateTexts();

    // ---- statistics rows ----
    // Rebuilds the statistics rows of one layer (empty: the current one) and,
    // when asked, of the whole table.
    void refreshStatistics(const QString &unit, int precision, const QString &layerName, bool withWholeTable);
    void refreshStatisticsList(const QStringList &layerNames, const QString &unit, int precision);
    // Recomputes the rows of one layer and of the whole table.
    void updateStatisticsValues(const QString &unit, int precision, const QString &layerName);
    // Widens the columns whose header text would not show whole.
    void fitColumnsToHeaders();
    // Number of whole-table statistics rows.
    int statisticsRowCount() const;
    void removeLayerStatistics(const QString &group);
    // The selection: group -> QMap<int, bool> (statistics kind -> shown).
    QMap<QString, QVariant> layerStatistics() const;
    void setLayerStatistics(const QMap<QString, QVariant> &statistics);
    // The record of existing statistics rows, in the selection's form.
    QMap<QString, QVariant> layerItemStates() const;
    void setLayerItemStates(const QMap<QString, QVariant> &states);

    // Never scrolls sideways to show a row.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // The one check box of a cell widget, null unless there is exactly one.
    static QCheckBox *singleCheckBox(QWidget *cell);

signals:
    void signalSetCurLayer(QString layerName);
    void signalSetLayerVisible(QString layerName, bool visible);
    void signalMeasureCellEdited(QString layerName);
    // The show-data box of an item row was checked or unchecked.
    void rowBoxToggled(int row, bool checked);

public slots:
    void onCellClicked(int row, int column);
    void onMeasureCellChanged(int row, int column);


private slots:
    void onLayerBoxClicked(bool checked);

private:
    void writeCell(int row, int column, const QString &text, const QList<MeasuredValue> *values);
    void createCheckBoxCell(int row, int column, const QString &text, int checkState, bool enabled);
    void toggleLayerItemRows(int layerRow);
    // Brings an up-to-date index past one inserted row without a rescan.
    void followInsertedRow(int row, bool itemRow);
    void applyHiddenRows();
    void setFoldIcon(QTableWidgetItem *item, bool expanded);
    // Widens the column (never narrows it) so that the cell shows whole.
    void fitColumnToCell(int row, int column);
    QString translated(const char *id) const;
    // The numbers of each value column over a group's item rows, with the
    // unit they were read in; read once for all statistics of the group.
    struct ColumnNumbers
    {
        QString unit;
        QList<double> values;
    };
    QVector<ColumnNumbers> readColumns(const QList<int> &rows, const QString &unit) const;
    void updateStatisticsRow(int kind, const QString &unit, int precision, const QString &group,
                             QVector<ColumnNumbers> &columns);
    void removeStatisticsRow(int kind, const QString &group);
    // columns: the group's numbers when already read (else read here and kept).
    void applyStatisticsSelection(const QMap<int, bool> &selection, const QString &unit, int precision,
                                  const QString &group, QVector<ColumnNumbers> &columns);
    // Updates a layer's statistics rows, then the whole table's.
    void applyLayerAndTableStatistics(const QMap<int, bool> &layerSelection, const QString &unit, int precision,
                                      const QString &layer, bool withWholeTable);
    int groupStatisticsRowCount(const QString &group) const;
    // The base row of a group's statistics rows (the row of kind k is base
    // plus its rank) and the rows its numbers come from; false when the
    // group has no place in the table.
    bool statisticsScope(QString &group, int &base, QList<int> *scanned, int *itemCount) const;

    QMap<int, QList<int>> m_layerIndex;
    QSet<int> m_hiddenRows;
    int m_spanWidth = 0;
    QButtonGroup *m_currentGroup;
    bool m_writeGuard = false;
    // Rows were inserted or removed since the layer index was last brought
    // up to date: the next use rescans every row.
    bool m_indexStale = true;
    std::unique_ptr<StatisticsInfo> m_statisticsInfo;
    QMap<QString, QMap<int, bool>> m_layerItemStates;
    QMap<int, QString> m_statisticsNames;
};

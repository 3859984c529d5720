// ResultTableController: the result table of one tab. It fills the table's
// rows from the scene's layers and shapes (value cells cut from the shapes'
// measurement texts, show-data boxes, statistics rows), mirrors the
// selection between table and scene, keeps "show last only" and the
// result-sheet dialog's column and statistics choice, runs the layer and
// delete operations of the table and its context menu through the tab's undo
// stack, and exports the table as CSV. The VideoWidget that shows the tab
// owns it (Qt child) and forwards its own table slots to it.
//
// The implementation is split by concern: ResultTableController.cpp
// (construction, rows, selection, show last only, result-sheet dialog),
// ResultTableControllerLayers.cpp (layer bar, context menu, layer and
// delete operations) and ResultTableControllerExport.cpp (columns, CSV,
// text files).
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "constants/DrawType.h"

class DataDisplayDialog;
class ExpandableTableWidget;
class GraphicsItemBase;
class MainScene;
class QMenu;
class QPushButton;
class QUndoStack;
class QWidget;
class ShowDataBoxDelegate;
class VideoWidget;

class ResultTableController : public QObject
{
    Q_OBJECT

public:
    // The table is made inside container (appended to its layout) on first
    // need: table() makes it, builtTable() only tells whether it exists.
    ResultTableController(VideoWidget *view, QWidget *container);
    ~ResultTableController() override;

    // The controller of the tab a widget is (null for anything else).
    static ResultTableController *of(QObject *widget);

    ExpandableTableWidget *table() const;
    ExpandableTableWidget *builtTable() const { return m_table; }
    QMenu *menu() const { return m_menu; }
    QMap<QString, int> columnKeys() const { return m_columnKeys; }
    QMap<int, QVariant> sheetProperties() const { return m_sheetProperties; }
    bool showLastOnly() const { return m_showLastOnly; }
    // The result-sheet dialog, built on first use.
    DataDisplayDialog *dataDisplayDialog();
    // Item rows only: the background row is always there.
    bool hasTableData() const;
    // The unit the statistics rows are written in.
    void setUnitText(const QString &unit) { m_unitText = unit; }
    QString unitText() const { return m_unitText; }
    // Shows or hides the layer buttons; the result-sheet dialog offers its
    // layer choice only while they are shown.
    void setDataDisplayVisible(bool visible);
    // The layer right: new, rename, delete and clear layers.
    bool layerOperationsAllowed() const { return m_dataDisplayVisible; }
    // The "show last only" state restored at start.
    void restoreShowLastOnly(bool value);
    // The tab's modified flag (its layer document changed).
    void setModified(bool modified);
    // Around the loading of a layer document's shapes (a still file, a layer
    // file, a snapshot). The table is out of sight while the rows go in: a
    // shown table with a box widget in every row lays itself out again at
    // each inserted row, so thousands of rows took seconds. After: the
    // table is shown as it would have been and scrolls once to the last row
    // inserted.
    void startLoading();
    void finishLoading();

    // Column keys and sheet settings, and in a table already made its
    // columns, header row and background row; connects the scene's updates.
    void initResultTable();
    // The context menu's actions.
    void createMenu();
    // The layer bar above the table and the connections of scene, table and
    // undo stack with it.
    void initMeasureParts();
    void retranslate();

    // ---- rows ----
    int findTableRowByItemId(GraphicsItemBase *shape) const;
    int findTableRowByItemId(int graphicsId) const;
    int itemRowById(int graphicsId) const;
    void addLayerRow(const QString &name, int row);
    void setItemData(DrawType type, int index, QStringList dataList);
    // A shape's value cells: its measured values with their numbers (the
    // lines' text for shapes that sum several values up in one line).
    void writeShapeCells(GraphicsItemBase *shape, int row, const QStringList &lines);
    void onItemUpdated(GraphicsItemBase *b);
    void onItemInserted(GraphicsItemBase *b, int index);
    void onItemsRemoved(QList<int> removedItemIDs);
    // A row's show-data box changed: its shape is shown or hidden.
    void onRowShowToggled(int row, bool checked);
    // The show-data box of an item row (false for rows without one).
    bool isRowChecked(int row) const;
    void setRowChecked(int row, bool checked);
    // Where a click toggles the row's box, in the table's viewport.
    QRect rowBoxRect(int row) const;
    void onSetCurLayer(QString layerName);
    void updateStatistics(QString layerName);

    // ---- selection, show last only, result sheet ----
    void onItemSelectedChanged(QList<int> selectedItemIds);
    void onTableSelectionChanged();
    void applyShowLastOnly(ExpandableTableWidget *table);
    void onShowLastClicked(bool checked);
    void onShowLastOnlyState(bool value);
    void onDataDisplayRequested();
    void applyDataDisplaySettings(const QMap<int, QVariant> &sheet,
                                  const QMap<QString, QMap<int, bool>> &statistics);
    void applyColumnVisibility();

    // ---- layer and delete operations ----
    void newLayer();
    void renameLayer();
    void deleteLayer();
    void onSetLayerVisible(QString layerName, bool visible);
    bool confirmClearLayers();
    void delItem();
    void delAll();
    void delAllItem();
    void onDelGraphicsFromLayer();
    void menuRequest(QPoint p);

    // ---- columns and export ----
    static QStringList measurementColumnTitles();
    static QString numericText(const QString &text);
    QString csvHeaderLine() const;
    bool exportMeasurementCsv(const QString &path);
    // Text files of the tab: written in the export encoding and atomically,
    // a failure shown to the user; read back in the same encoding.
    static bool writeTextFile(QWidget *parent, const QString &path, const QString &text);
    static QString readTextFile(const QString &path);

Q_SIGNALS:
    // True when a result row was inserted, false when the last went.
    void signalInsertFirstOrDelAllGraphics(bool inserted);
    // The first rows arrived: the table and its bar are to be shown.
    void firstRowsInserted();
    // The shape of the selected rows (null for none or a marker).
    void itemPropertyClicked(GraphicsItemBase *item);

private:
    void buildTable();
    // Columns, header row and background row of the table.
    void setupTable();
    MainScene *scene() const;
    QUndoStack *undoStack() const;
    int decimals() const;
    void setRowShowCell(ExpandableTableWidget *table, int row, int column, const QString &text, int state);
    // The header rows touched by the selected cells (item rows count as their
    // layer's header row).
    QSet<int> selectedLayerRows(bool skipBackground) const;
    // Yes/No confirmation and notice boxes of the layer operations.
    static bool confirm(const QString &textId, const QString &argument = QString());
    static void notice(const QString &textId);
    // The drawing setting that asks before deleting shapes.
    static bool displayPopup();

    VideoWidget *m_view;
    QWidget *m_container;
    ExpandableTableWidget *m_table = nullptr;
    // Where each shape's row was last seen; a row is answered only after
    // the table shows it still holds that shape (see itemRowById).
    mutable QHash<int, int> m_rowOfId;
    ShowDataBoxDelegate *m_boxDelegate = nullptr;
    // The name cell of the last row inserted while a file loads.
    QPersistentModelIndex m_pendingScroll;
    bool m_scrollPending = false;
    // Between startLoading and finishLoading.
    bool m_bulkLoading = false;
    // The table was shown when a load started / its first rows came in
    // while loading: it is shown when the load ends.
    bool m_showAfterLoading = false;
    bool m_firstRowsWhileLoading = false;
    QMenu *m_menu = nullptr;
    std::unique_ptr<DataDisplayDialog> m_dataDisplayDialog;
    QMap<QString, int> m_columnKeys;
    QMap<int, QVariant> m_sheetProperties;
    // The statistics rows chosen, for a table made later.
    QMap<QString, QMap<int, bool>> m_statistics;
    QString m_unitText = QStringLiteral("mm");
    bool m_showLastOnly = false;
    bool m_dataDisplayVisible = true;
    bool m_firstInsertionPending = true;

    QPushButton *m_newLayerBtn = nullptr;
    QPushButton *m_modifyLayerNameBtn = nullptr;
    QPushButton *m_deleteLayerBtn = nullptr;
    QPushButton *m_delItemBtn = nullptr;
    QPushButton *m_delAllBtn = nullptr;
    QPushButton *m_undoBtn = nullptr;
    QPushButton *m_redoBtn = nullptr;
};

// ShapeIndex: where the shapes of a drawing scene lie, so that the view's
// kept pan layer draws an uncovered strip or a changed place from the
// shapes found there instead of walking every shape of the scene (Qt's
// paint visits every item under the background item whenever the shapes'
// groups are spread over the picture, as those of a scattered count are).
//
// It lists the items under the scene's background item in the order the
// scene stacks them: the background's children that are not shape groups,
// and the groups' children (the shapes). Each is kept with the box of its
// whole subtree in a grid over the picture. The box is measured again
// where the scene reports a change: a changed item's old place lies inside
// its shape's kept box, so the report finds the shape. Shapes put on top of
// a group (as drawing a shape adds it), and groups put on top of the
// background's children (as drawing shapes makes one every so often),
// join the list as they are; a shape drawn with a tool waits under the
// background item while drawn and, once finished, leaves the background's
// list for its group's. The list
// is dropped (and measured anew when next asked) when an item is put
// anywhere else under the background or a group or taken away (the items
// count those changes at once, so the index never holds a deleted item),
// when a stacking height changes, when a report covers the whole scene and
// when a reported place lies outside every box it meets.
//
// Measuring the list whole takes a third of a second at 100 000 shapes, so
// the view measures it in short parts while the program is idle
// (measureSome) instead of at the first question after a drop. Reports
// that arrive meanwhile are followed for the items measured so far; a
// change of what the list holds starts the measure over.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVector>

#include <functional>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;
class SceneBackgroundItem;
class ShapeGroupItem;

class ShapeIndex
{
public:
    // The background item of a drawing scene, or null for any other scene.
    static SceneBackgroundItem *backgroundOf(QGraphicsScene *scene);

    // Forgets the list: the next question measures every item again.
    void reset();
    // Goes on measuring the list for about `budgetNs` (a measure in parts
    // goes on where the last call stopped; a negative budget finishes it);
    // true once the list is kept.
    bool measureSome(QGraphicsScene *scene, qint64 budgetNs);
    // The scene's report of changed places (scene coordinates). A place
    // `own` answers true for is one the caller already accounted for
    // (through noteItemsChanged) and is passed over.
    void noteChanges(QGraphicsScene *scene, const QList<QRectF> &rects,
                     const std::function<bool(const QRectF &)> &own = {});
    // Items whose subtree the caller changed (a view whose drawing placed
    // their labels): the items of the list they lie under are measured
    // again now. One not measured yet is measured as it is when reached.
    void noteItemsChanged(QGraphicsScene *scene, const QVector<QGraphicsItem *> &items);
    // The items under the background item whose subtree may draw inside
    // `sceneRect` (edges included), in stacking order. False for a scene
    // that is not a drawing scene.
    bool itemsIn(QGraphicsScene *scene, const QRectF &sceneRect, QVector<QGraphicsItem *> *out);
    // The same for several places at once: the items that may draw inside
    // any of them, each once.
    bool itemsIn(QGraphicsScene *scene, const QVector<QRectF> &sceneRects, QVector<QGraphicsItem *> *out);
    // Whether a shape of `group` may draw inside `sceneRect` (edges
    // included): false only when the list is kept, holds the scene's items
    // and none of the group's shapes' boxes meets the place. Never measures
    // the list anew.
    bool groupMayMeet(QGraphicsScene *scene, const QGraphicsItem *group, const QRectF &sceneRect);
    // The box of a listed item's subtree as last measured (where a view
    // following the reports last drew it); false when the list is not kept
    // or does not list it. Never measures.
    bool keptBoxOf(QGraphicsScene *scene, QGraphicsItem *listed, QRectF *box);

    // For the tests: whether a list is kept, its length, whether it lists
    // an item yet and how often it was measured whole.
    bool isKept() const { return m_kept; }
    bool isMeasuring() const { return m_measuring; }
    int size() const { return int(m_entries.size()) - m_dropped; }
    bool lists(const QGraphicsItem *item) const;
    int rebuilds() const { return m_rebuilds; }

private:
    struct Entry
    {
        QGraphicsItem *item = nullptr;
        // Its place in the scene's stacking: the background child's
        // position, then the shape's position in its group.
        quint64 order = 0;
        QRectF bounds;
        // The box before the last change of it.
        QRectF previous;
        qreal z = 0.0;
        // The cells it is listed in (column and row ranges); `big` entries
        // are in no cell but always asked.
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        bool big = false;
        quint32 stamp = 0;
        // The report it was last measured again for.
        quint32 remeasured = 0;
        // Its group in m_groups, or -1 for a child of the background.
        int group = -1;
    };
    struct Group
    {
        ShapeGroupItem *group = nullptr;
        quint64 changes = 0;
        qreal z = 0.0;
        // Its position among the background's children.
        quint64 position = 0;
        // Its shapes' entries, in stacking order.
        std::vector<int> entries;
    };

    // Whether the list still holds the scene's items, after taking in the
    // shapes put on top of their groups since it was last asked.
    bool isCurrent(QGraphicsScene *scene);
    // Lists the children a group gained on top, when those are its only
    // changes.
    bool takeAddedOnTop(Group &group);
    // Lists the children the background gained on top (a new shape group
    // with its shapes, as drawing shapes makes one every so often), when
    // those and children moved into a group (a shape drawn with a tool, once
    // finished) are its only changes.
    bool takeChildrenAddedOnTop();
    // Keeps the background's children as listed, and marks them as its
    // earlier ones.
    void keepChildren(const QList<QGraphicsItem *> &children);
    // Lists a group of the background's children (its shapes follow).
    int addGroup(ShapeGroupItem *group, quint64 position);
    void startMeasure(QGraphicsScene *scene);
    // Whether the items measured so far are still those of the scene.
    bool measureHolds(QGraphicsScene *scene) const;
    void measureOn(qint64 budgetNs);
    int addEntry(QGraphicsItem *item, quint64 order, int group = -1);
    // Lists a child of the background that is not a group, at its position
    // among the background's children.
    void addChildEntry(QGraphicsItem *child, quint64 position);
    // Lists the next shape of a group listed.
    void addShapeEntry(int groupIndex, QGraphicsItem *shape);
    // The entry of an item of the list (a shape, or a child of the
    // background that is not a group), or -1 when it has none yet.
    int entryOf(QGraphicsItem *listed);
    // Measures the entry again; false when its stacking height changed.
    bool remeasure(int index);
    void place(int index);
    void unplace(int index);
    void cellRange(const QRectF &rect, int *x0, int *x1, int *y0, int *y1) const;
    // Entries whose box meets `rect`, each once (unsorted).
    void collect(const QRectF &rect, std::vector<int> *found);

    QPointer<QGraphicsScene> m_scene;
    SceneBackgroundItem *m_background = nullptr;
    quint64 m_backgroundForm = 0;
    // The background's children as listed, and its form of those.
    QList<QGraphicsItem *> m_children;
    quint64 m_earlierForm = 0;
    // The background's moves of a child into a group when it was listed.
    quint64 m_movesSeen = 0;
    // The entries of the background's children that are not groups.
    QHash<const QGraphicsItem *, int> m_childEntry;
    // The place in the stacking the next child of the background listed
    // takes: above every child listed before (a child moved away leaves a
    // gap in the positions).
    quint64 m_nextPosition = 0;
    // Entries of children moved away: in no cell, their item null.
    int m_dropped = 0;
    bool m_kept = false;
    // A measure in parts: the background child and the shape of a group it
    // goes on with.
    bool m_measuring = false;
    int m_nextChild = 0;
    int m_nextShape = 0;
    // Shapes joined the list on top since the last report of changes.
    bool m_joinedSinceReport = false;
    int m_rebuilds = 0;
    std::vector<Group> m_groups;
    // Each group's place in m_groups.
    QHash<const QGraphicsItem *, int> m_groupAt;
    // Every group was last found as listed when ShapeGroupItem's count of
    // changes stood at this.
    bool m_groupsChecked = false;
    quint64 m_groupsCheckedAt = 0;
    std::vector<Entry> m_entries;
    std::vector<int> m_big;
    std::vector<std::vector<int>> m_cells;
    QRectF m_area;
    int m_columns = 0;
    int m_rows = 0;
    qreal m_cellWidth = 1.0;
    qreal m_cellHeight = 1.0;
    quint32 m_stamp = 0;
    quint32 m_reports = 0;
    // Counts the changes of the list and its boxes; the groups found at the
    // last place asked stand while it does not change.
    quint64 m_version = 1;
    quint64 m_metVersion = 0;
    QRectF m_metPlace;
    std::vector<const QGraphicsItem *> m_metGroups;
};

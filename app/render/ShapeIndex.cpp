// The view's index of the shapes' places; see the header.
#include "render/ShapeIndex.h"

#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

#include "scene/MainScene.h"
#include "scene/SceneBackgroundItem.h"
#include "scene/ShapeGroupItem.h"
#include "shapes/GraphicsText.h"

namespace {

// The grid's cells: at most this many a side, none smaller than MinCell
// scene units.
constexpr int MaxCellsPerSide = 64;
constexpr qreal MinCell = 32.0;
// A report of more places than this (a selection of thousands) drops the
// list: measuring it anew costs less than finding each place.
constexpr int MostReportedPlaces = 1024;
// Shapes put on top of a group at once (pasted, say) taken in one by one up
// to this many; more are measured anew with the others.
constexpr quint64 MostAddedOnTop = 256;

// Whether two boxes meet, edges included: a line's box has no width.
bool meets(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The box of what an item's children draw, in its own coordinates. Hidden
// children draw nothing and are left out: a shape's handles are hidden
// while it is not selected, and Qt's childrenBoundingRect asked each for
// its box (a handle works its outline out for it), which was most of
// measuring a shape. A child shown is reported where it stands, inside its
// shape's box, and the shape is measured again with it.
QRectF drawnChildrenRect(const QGraphicsItem *item)
{
    QRectF rect;
    const QList<QGraphicsItem *> children = item->childItems();
    for (const QGraphicsItem *child : children) {
        if (!child->isVisible())
            continue;
        QRectF own = child->boundingRect();
        const QRectF below = drawnChildrenRect(child);
        if (!below.isNull())
            own |= below;
        rect |= child->mapRectToParent(own);
    }
    return rect;
}

// Whether `inner` lies inside `outer`, edges included.
bool inside(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() && inner.right() <= outer.right() && inner.top() >= outer.top()
           && inner.bottom() <= outer.bottom();
}

} // namespace

SceneBackgroundItem *ShapeIndex::backgroundOf(QGraphicsScene *scene)
{
    auto *main = qobject_cast<MainScene *>(scene);
    return main ? dynamic_cast<SceneBackgroundItem *>(main->backgroundItem()) : nullptr;
}

void ShapeIndex::reset()
{
    ++m_version;
    m_kept = false;
    m_measuring = false;
    m_joinedSinceReport = false;
    m_background = nullptr;
    m_children.clear();
    m_groups.clear();
    m_groupAt.clear();
    m_groupsChecked = false;
    m_childEntry.clear();
    m_nextPosition = 0;
    m_dropped = 0;
    m_entries.clear();
    m_big.clear();
    m_cells.clear();
}

bool ShapeIndex::isCurrent(QGraphicsScene *scene)
{
    if (!m_kept || !scene || m_scene != scene)
        return false;
    SceneBackgroundItem *background = backgroundOf(scene);
    if (background != m_background)
        return false;
    if (background->childListForm() != m_backgroundForm && !takeChildrenAddedOnTop())
        return false;
    // No child went from under the background item, so every group kept
    // is still there.
    const quint64 groupChanges = ShapeGroupItem::changesOfAnyGroup();
    if (m_groupsChecked && m_groupsCheckedAt == groupChanges)
        return true;
    for (Group &group : m_groups) {
        if (group.group->zValue() != group.z)
            return false;
        if (group.group->childrenChanges() != group.changes && !takeAddedOnTop(group))
            return false;
    }
    m_groupsChecked = true;
    m_groupsCheckedAt = groupChanges;
    return true;
}

int ShapeIndex::addGroup(ShapeGroupItem *group, quint64 position)
{
    m_groups.push_back(Group{group, group->childrenChanges(), group->zValue(), position, {}});
    const int index = int(m_groups.size()) - 1;
    m_groupAt.insert(group, index);
    // Not yet found as listed with the others.
    m_groupsChecked = false;
    return index;
}

bool ShapeIndex::takeAddedOnTop(Group &group)
{
    // Each change put a child in or took one away: as many more children as
    // changes means nothing was taken away, so the children listed before
    // are all still there (and only compared, never reached).
    const quint64 changes = group.group->childrenChanges() - group.changes;
    const QList<QGraphicsItem *> children = group.group->childItems();
    const std::size_t listed = group.entries.size();
    if (changes > MostAddedOnTop || std::size_t(children.size()) != listed + changes)
        return false;
    for (std::size_t n = 0; n < listed; ++n) {
        if (children.at(int(n)) != m_entries[std::size_t(group.entries[n])].item)
            return false;
    }
    const GraphicsText::BoundedPass bounded;
    const int groupIndex = int(&group - m_groups.data());
    for (std::size_t n = listed; n < std::size_t(children.size()); ++n)
        addShapeEntry(groupIndex, children.at(int(n)));
    m_joinedSinceReport = m_joinedSinceReport || changes > 0;
    group.changes = group.group->childrenChanges();
    return true;
}

bool ShapeIndex::takeChildrenAddedOnTop()
{
    // No child the list holds was taken away (none is deleted): the
    // children listed, still first in the background's list, keep their
    // positions, and the new ones stack above them all.
    if (m_background->earlierChildrenForm() != m_earlierForm)
        return false;
    // A child moved into a group since (alive: its new group lists it) is
    // no longer one of the background's; the others keep their order.
    const quint64 moves = m_background->movesToGroups();
    if (moves - m_movesSeen > SceneBackgroundItem::MovesKept)
        return false;
    QList<QGraphicsItem *> stayed = m_children;
    std::vector<int> movedEntries;
    for (quint64 n = m_movesSeen + 1; n <= moves; ++n) {
        const QGraphicsItem *moved = m_background->movedToGroup(n);
        const auto entry = m_childEntry.constFind(moved);
        if (entry == m_childEntry.constEnd())
            continue;
        movedEntries.push_back(*entry);
        stayed.removeOne(const_cast<QGraphicsItem *>(moved));
    }
    const QList<QGraphicsItem *> children = m_background->childItems();
    const int listed = stayed.size();
    if (children.size() < listed || (children.size() == listed && movedEntries.empty()))
        return false;
    for (int n = 0; n < listed; ++n) {
        if (children.at(n) != stayed.at(n))
            return false;
    }
    for (int index : movedEntries) {
        Entry &entry = m_entries[std::size_t(index)];
        unplace(index);
        m_childEntry.remove(entry.item);
        entry.item = nullptr;
        ++m_dropped;
    }
    quint64 added = 0;
    for (int n = listed; n < children.size(); ++n) {
        QGraphicsItem *child = children.at(n);
        added += child->type() == ShapeGroupItem::Type ? quint64(child->childItems().size()) : 1;
    }
    if (added > MostAddedOnTop)
        return false;
    const GraphicsText::BoundedPass bounded;
    for (int n = listed; n < children.size(); ++n) {
        QGraphicsItem *child = children.at(n);
        const quint64 position = m_nextPosition++;
        if (child->type() != ShapeGroupItem::Type) {
            addChildEntry(child, position);
            continue;
        }
        auto *group = static_cast<ShapeGroupItem *>(child);
        const int groupIndex = addGroup(group, position);
        for (QGraphicsItem *shape : group->childItems())
            addShapeEntry(groupIndex, shape);
    }
    keepChildren(children);
    m_backgroundForm = m_background->childListForm();
    m_joinedSinceReport = true;
    return true;
}

bool ShapeIndex::measureSome(QGraphicsScene *scene, qint64 budgetNs)
{
    if (isCurrent(scene))
        return true;
    if (!m_measuring || !measureHolds(scene))
        startMeasure(scene);
    if (m_measuring)
        measureOn(budgetNs);
    return m_kept;
}

void ShapeIndex::startMeasure(QGraphicsScene *scene)
{
    reset();
    m_scene = scene;
    m_background = backgroundOf(scene);
    if (!m_background)
        return;
    m_backgroundForm = m_background->childListForm();
    m_area = m_background->sceneBoundingRect();
    if (m_area.isEmpty())
        m_area = scene->sceneRect();
    const qreal cell = std::max(MinCell, std::max(m_area.width(), m_area.height()) / MaxCellsPerSide);
    m_columns = std::max(1, int(std::ceil(m_area.width() / cell)));
    m_rows = std::max(1, int(std::ceil(m_area.height() / cell)));
    m_cellWidth = std::max(1e-6, m_area.width() / m_columns);
    m_cellHeight = std::max(1e-6, m_area.height() / m_rows);
    m_cells.assign(size_t(m_columns) * size_t(m_rows), {});
    m_measuring = true;
    m_nextChild = 0;
    m_nextShape = 0;
}

bool ShapeIndex::measureHolds(QGraphicsScene *scene) const
{
    if (!m_measuring || !scene || m_scene != scene)
        return false;
    SceneBackgroundItem *background = backgroundOf(scene);
    if (background != m_background || background->childListForm() != m_backgroundForm)
        return false;
    // A group measured (or being measured) that gained or lost a shape
    // since: the positions measured by no longer hold.
    for (const Group &group : m_groups) {
        if (group.group->zValue() != group.z || group.group->childrenChanges() != group.changes)
            return false;
    }
    return true;
}

void ShapeIndex::measureOn(qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    const auto spent = [&] { return budgetNs >= 0 && clock.nsecsElapsed() > budgetNs; };
    // Labels not laid out since their last change answer a bound on their
    // box: enough for an index, and far cheaper for thousands of them.
    const GraphicsText::BoundedPass bounded;
    const QList<QGraphicsItem *> children = m_background->childItems();
    while (m_nextChild < children.size()) {
        QGraphicsItem *child = children.at(m_nextChild);
        const quint64 position = quint64(m_nextChild);
        if (child->type() == ShapeGroupItem::Type) {
            auto *group = static_cast<ShapeGroupItem *>(child);
            if (m_nextShape == 0)
                addGroup(group, position);
            const QList<QGraphicsItem *> shapes = group->childItems();
            const int groupIndex = int(m_groups.size()) - 1;
            while (m_nextShape < shapes.size()) {
                addShapeEntry(groupIndex, shapes.at(m_nextShape));
                ++m_nextShape;
                // After a group's last shape the next child is reached first:
                // a part never ends with nothing measured.
                if (m_nextShape < shapes.size() && spent())
                    return;
            }
        } else {
            addChildEntry(child, position);
        }
        ++m_nextChild;
        m_nextShape = 0;
        if (spent())
            return;
    }
    m_measuring = false;
    m_kept = true;
    ++m_rebuilds;
    m_nextPosition = quint64(children.size());
    keepChildren(children);
}

void ShapeIndex::keepChildren(const QList<QGraphicsItem *> &children)
{
    m_children = children;
    m_background->markChildrenEarlier();
    m_earlierForm = m_background->earlierChildrenForm();
    m_movesSeen = m_background->movesToGroups();
}

void ShapeIndex::addChildEntry(QGraphicsItem *child, quint64 position)
{
    m_childEntry.insert(child, addEntry(child, position << 32));
}

void ShapeIndex::addShapeEntry(int groupIndex, QGraphicsItem *shape)
{
    // Stacked by the group's place among the background's children, then
    // the shape's place in the group (the next one listed).
    const Group &group = m_groups[std::size_t(groupIndex)];
    const quint64 order = (group.position << 32) | quint64(group.entries.size());
    const int index = addEntry(shape, order, groupIndex);
    m_groups[std::size_t(groupIndex)].entries.push_back(index);
}

int ShapeIndex::addEntry(QGraphicsItem *item, quint64 order, int group)
{
    Entry entry;
    entry.item = item;
    entry.order = order;
    entry.group = group;
    entry.z = item->zValue();
    m_entries.push_back(entry);
    const int index = int(m_entries.size()) - 1;
    remeasure(index);
    return index;
}

bool ShapeIndex::remeasure(int index)
{
    Entry &entry = m_entries[size_t(index)];
    QGraphicsItem *item = entry.item;
    const bool sameHeight = item->zValue() == entry.z;
    QRectF bounds = item->sceneBoundingRect().normalized();
    const QRectF children = drawnChildrenRect(item);
    if (!children.isNull())
        bounds |= item->mapRectToScene(children).normalized();
    if (bounds == entry.bounds && (entry.big || entry.x1 >= entry.x0))
        return sameHeight;
    unplace(index);
    entry.previous = entry.bounds;
    entry.bounds = bounds;
    place(index);
    return sameHeight;
}

void ShapeIndex::cellRange(const QRectF &rect, int *x0, int *x1, int *y0, int *y1) const
{
    const auto column = [this](qreal x) {
        return std::clamp(int(std::floor((x - m_area.left()) / m_cellWidth)), 0, m_columns - 1);
    };
    const auto row = [this](qreal y) {
        return std::clamp(int(std::floor((y - m_area.top()) / m_cellHeight)), 0, m_rows - 1);
    };
    *x0 = column(rect.left());
    *x1 = column(rect.right());
    *y0 = row(rect.top());
    *y1 = row(rect.bottom());
}

void ShapeIndex::place(int index)
{
    ++m_version;
    Entry &entry = m_entries[size_t(index)];
    cellRange(entry.bounds, &entry.x0, &entry.x1, &entry.y0, &entry.y1);
    const int cells = (entry.x1 - entry.x0 + 1) * (entry.y1 - entry.y0 + 1);
    // An item over a quarter of the picture is asked every time instead.
    entry.big = cells * 4 > m_columns * m_rows && cells > 4;
    if (entry.big) {
        m_big.push_back(index);
        return;
    }
    for (int y = entry.y0; y <= entry.y1; ++y) {
        for (int x = entry.x0; x <= entry.x1; ++x)
            m_cells[size_t(y) * size_t(m_columns) + size_t(x)].push_back(index);
    }
}

void ShapeIndex::unplace(int index)
{
    ++m_version;
    Entry &entry = m_entries[size_t(index)];
    const auto drop = [index](std::vector<int> &list) {
        const auto it = std::find(list.begin(), list.end(), index);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (entry.big) {
        drop(m_big);
    } else {
        for (int y = entry.y0; y <= entry.y1; ++y) {
            for (int x = entry.x0; x <= entry.x1; ++x)
                drop(m_cells[size_t(y) * size_t(m_columns) + size_t(x)]);
        }
    }
    entry.big = false;
    entry.x0 = 0;
    entry.x1 = -1;
}

bool ShapeIndex::lists(const QGraphicsItem *item) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [item](const Entry &entry) { return entry.item == item; });
}

void ShapeIndex::collect(const QRectF &rect, std::vector<int> *found)
{
    if (++m_stamp == 0) {
        for (Entry &entry : m_entries)
            entry.stamp = 0;
        m_stamp = 1;
    }
    const auto consider = [&](int index) {
        Entry &entry = m_entries[size_t(index)];
        if (entry.stamp == m_stamp)
            return;
        entry.stamp = m_stamp;
        if (meets(entry.bounds, rect))
            found->push_back(index);
    };
    int x0, x1, y0, y1;
    cellRange(rect, &x0, &x1, &y0, &y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            for (int index : m_cells[size_t(y) * size_t(m_columns) + size_t(x)])
                consider(index);
        }
    }
    for (int index : m_big)
        consider(index);
}

bool ShapeIndex::itemsIn(QGraphicsScene *scene, const QRectF &sceneRect, QVector<QGraphicsItem *> *out)
{
    return itemsIn(scene, QVector<QRectF>{sceneRect}, out);
}

bool ShapeIndex::itemsIn(QGraphicsScene *scene, const QVector<QRectF> &sceneRects, QVector<QGraphicsItem *> *out)
{
    out->clear();
    if (!backgroundOf(scene))
        return false;
    // A measure in parts is finished now.
    measureSome(scene, -1);
    std::vector<int> found;
    for (const QRectF &rect : sceneRects)
        collect(rect, &found);
    std::sort(found.begin(), found.end(),
              [this](int a, int b) { return m_entries[std::size_t(a)].order < m_entries[std::size_t(b)].order; });
    // An item meeting several of the places is found once for each.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out->reserve(int(found.size()));
    for (int index : found)
        out->append(m_entries[size_t(index)].item);
    return true;
}

bool ShapeIndex::groupMayMeet(QGraphicsScene *scene, const QGraphicsItem *group, const QRectF &sceneRect)
{
    if (!isCurrent(scene))
        return true;
    // A hit test asks every group about the same place.
    if (m_metVersion != m_version || m_metPlace != sceneRect) {
        std::vector<int> found;
        collect(sceneRect.normalized(), &found);
        m_metGroups.clear();
        for (int index : found) {
            const int owner = m_entries[size_t(index)].group;
            if (owner >= 0)
                m_metGroups.push_back(m_groups[size_t(owner)].group);
        }
        std::sort(m_metGroups.begin(), m_metGroups.end());
        m_metGroups.erase(std::unique(m_metGroups.begin(), m_metGroups.end()), m_metGroups.end());
        m_metVersion = m_version;
        m_metPlace = sceneRect;
    }
    return std::binary_search(m_metGroups.begin(), m_metGroups.end(), group);
}

void ShapeIndex::noteItemsChanged(QGraphicsScene *scene, const QVector<QGraphicsItem *> &items)
{
    if ((!m_kept && !m_measuring) || !(m_measuring ? measureHolds(scene) : isCurrent(scene)))
        return;
    const GraphicsText::BoundedPass bounded;
    for (QGraphicsItem *item : items) {
        // The item of the list it lies under: a shape (a child of a group)
        // or a child of the background. Its own box lies inside its entry's.
        QGraphicsItem *listed = item;
        while (listed->parentItem() && listed->parentItem() != m_background
               && listed->parentItem()->type() != ShapeGroupItem::Type)
            listed = listed->parentItem();
        const int index = entryOf(listed);
        if (index >= 0 && !remeasure(index)) {
            reset();
            return;
        }
    }
}

bool ShapeIndex::keptBoxOf(QGraphicsScene *scene, QGraphicsItem *listed, QRectF *box)
{
    if (!isCurrent(scene))
        return false;
    const int index = entryOf(listed);
    if (index < 0)
        return false;
    *box = m_entries[std::size_t(index)].bounds;
    return true;
}

int ShapeIndex::entryOf(QGraphicsItem *listed)
{
    // A shape's entry is its group's entry at the shape's place among the
    // group's children (the list holds the scene's items, so those match).
    QGraphicsItem *parent = listed->parentItem();
    if (parent && parent->type() == ShapeGroupItem::Type) {
        const auto at = m_groupAt.constFind(parent);
        if (at == m_groupAt.constEnd())
            return -1;
        const Group &group = m_groups[std::size_t(*at)];
        const int n = parent->childItems().indexOf(listed);
        if (n < 0 || std::size_t(n) >= group.entries.size())
            return -1;
        const int index = group.entries[std::size_t(n)];
        return m_entries[std::size_t(index)].item == listed ? index : -1;
    }
    return m_childEntry.value(listed, -1);
}

void ShapeIndex::noteChanges(QGraphicsScene *scene, const QList<QRectF> &rects,
                             const std::function<bool(const QRectF &)> &own)
{
    if (!m_kept && !m_measuring)
        return;
    // Checked first: only an unchanged list holds no deleted item. A
    // measure in parts follows the reports for the items it measured; the
    // others it measures as they are now.
    const bool partial = m_measuring;
    if (!(partial ? measureHolds(scene) : isCurrent(scene)) || rects.size() > MostReportedPlaces) {
        reset();
        return;
    }
    const QRectF all = scene->sceneRect();
    // The background clips what lies under it: a place outside it (a label
    // parked out of sight) holds nothing the index draws.
    const bool clips = m_background->flags() & QGraphicsItem::ItemClipsChildrenToShape;
    const QRectF area = m_background->sceneBoundingRect();
    const GraphicsText::BoundedPass bounded;
    // A shape put on top since the last report also reports where its
    // items stood while it was made (its handles at the scene's origin):
    // places the index never listed it at.
    const bool joined = m_joinedSinceReport;
    m_joinedSinceReport = false;
    // A shape group draws nothing: Qt reports its box when a shape in it
    // changes, and reports the shape's own places besides. The box of a
    // group of a shape the place meets is asked first; every group's box
    // (thousands at 100 000 shapes) only for a place that would otherwise
    // start the list over.
    std::vector<QRectF> groupBoxes;
    bool groupBoxesTaken = false;
    const auto isAnyGroupBox = [&](const QRectF &rect) {
        if (!groupBoxesTaken) {
            groupBoxesTaken = true;
            groupBoxes.reserve(m_groups.size());
            for (const Group &group : m_groups)
                groupBoxes.push_back(group.group->sceneBoundingRect());
        }
        return std::find(groupBoxes.cbegin(), groupBoxes.cend(), rect) != groupBoxes.cend();
    };
    const auto isGroupBoxOf = [this](const QRectF &rect, const std::vector<int> &entries) {
        int checked = -1;
        for (int index : entries) {
            const int group = m_entries[size_t(index)].group;
            if (group >= 0 && group != checked) {
                checked = group;
                if (m_groups[size_t(group)].group->sceneBoundingRect() == rect)
                    return true;
            }
        }
        return false;
    };
    // A report lists the old and new places of every item that changed:
    // an item meeting several of them is measured again once.
    if (++m_reports == 0) {
        for (Entry &entry : m_entries)
            entry.remeasured = 0;
        m_reports = 1;
    }
    std::vector<int> found;
    for (const QRectF &rect : rects) {
        // Asked first: a pan's own report is mostly such places, and the
        // groups' boxes are many.
        if (own && own(rect))
            continue;
        if (rect.contains(all)) {
            if (isAnyGroupBox(rect))
                continue;
            reset();
            return;
        }
        if (clips && !rect.normalized().intersects(area))
            continue;
        found.clear();
        collect(rect.normalized(), &found);
        if (isGroupBoxOf(rect, found))
            continue;
        // The changed item's old place lies inside its shape's kept box (or
        // the box before, when a report of another item of the shape came
        // first); its new place, inside the box measured now.
        bool accounted = false;
        for (int index : found) {
            Entry &entry = m_entries[size_t(index)];
            if (entry.remeasured != m_reports) {
                entry.remeasured = m_reports;
                if (!remeasure(index)) {
                    reset();
                    return;
                }
            }
            accounted = accounted || inside(rect.normalized(), entry.bounds.adjusted(-0.5, -0.5, 0.5, 0.5))
                        || inside(rect.normalized(), entry.previous.adjusted(-0.5, -0.5, 0.5, 0.5));
        }
        if (!accounted && !joined && !partial && !isAnyGroupBox(rect)) {
            reset();
            return;
        }
    }
}

// Selection changes counted per burst, and the quiet places; see the header.
#include "shapes/SelectionBurst.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <algorithm>

#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsText.h"

namespace {

// The scene being counted is only compared, never used: one scene's burst
// at a time is enough, since a burst ends before another scene's begins.
const QGraphicsScene *CountedScene = nullptr;
int Changes = 0;
// The count of the burst that settled last, kept until another begins: the
// scene's own bookkeeping runs after its selectionChanged.
int Settled = 0;
// The changes of the burst that show on screen, drawn where they are.
int ShownChanges = 0;

// What an item looked like when its selection changed.
struct Quiet
{
    const QGraphicsItem *item = nullptr;
    QRectF box;
    const QGraphicsItem *parent = nullptr;
    qreal z = 0;
    int look = 0;
};

// The quiet places of one scene, until its view takes them. Each item
// keeps the index of its entry (see noteChange): a burst of thousands
// allocates nothing, and an item going away empties its own entry.
const QGraphicsScene *QuietScene = nullptr;
std::vector<Quiet> QuietItems;
int LookChanges = 0;
// The scenes a view takes the quiet places of, once for each such view.
std::vector<const QGraphicsScene *> Takers;

// What of a shape's or label's look may change with its selection without
// moving it: the highlight, and a label's editing.
int lookOf(const QGraphicsItem *item)
{
    if (item->type() == GraphicsText::Type) {
        const auto *label = static_cast<const GraphicsText *>(item);
        return (label->isHighlighted() ? 1 : 0) | (label->hasFocus() ? 2 : 0);
    }
    if (const auto *shape = dynamic_cast<const GraphicsItemBase *>(item))
        return shape->isSelectedHighlight() ? 1 : 0;
    return 0;
}

// Whether the entry an item keeps is still its own: the list may have been
// taken and filled again since.
bool holdsEntry(const QGraphicsItem *item, const int *entry)
{
    return *entry >= 0 && size_t(*entry) < QuietItems.size() && QuietItems[size_t(*entry)].item == item;
}

void dropQuiet()
{
    QuietItems.clear();
    QuietScene = nullptr;
    LookChanges = 0;
}

bool hasTaker(const QGraphicsScene *scene)
{
    return std::find(Takers.cbegin(), Takers.cend(), scene) != Takers.cend();
}

} // namespace

void SelectionBurst::noteChange(QGraphicsItem *item, bool shown, int *entry)
{
    QGraphicsScene *scene = item->scene();
    if (!scene)
        return;
    if (scene != CountedScene) {
        CountedScene = scene;
        Changes = 0;
    }
    if (Changes == 0) {
        Settled = 0;
        ShownChanges = 0;
    }
    ++Changes;
    if (shown || !entry || !hasTaker(scene)) {
        if (++ShownChanges == ManyChanges)
            scene->update();
    } else {
        if (scene != QuietScene) {
            dropQuiet();
            QuietScene = scene;
        }
        // The first note of an item tells where it was before the report.
        if (!holdsEntry(item, entry)) {
            *entry = int(QuietItems.size());
            QuietItems.push_back(Quiet{item, item->sceneBoundingRect(), item->parentItem(), item->zValue(), lookOf(item)});
        }
    }
}

void SelectionBurst::noteLookChange(QGraphicsItem *item)
{
    QGraphicsScene *scene = item->scene();
    if (!scene || scene != QuietScene || QuietItems.empty())
        return;
    // A band's highlight changes as many items as the band did: one whole
    // repaint, as for a burst that shows.
    if (++LookChanges == ManyChanges)
        scene->update();
}

void SelectionBurst::forgetItem(const QGraphicsItem *item, const int *entry)
{
    if (holdsEntry(item, entry))
        QuietItems[size_t(*entry)].item = nullptr;
}

void SelectionBurst::settled(const QGraphicsScene *scene)
{
    if (scene == CountedScene && Changes > 0) {
        Settled = Changes;
        Changes = 0;
    }
}

void SelectionBurst::forget(const QGraphicsScene *scene)
{
    if (scene == CountedScene) {
        Settled = 0;
        Changes = 0;
        ShownChanges = 0;
    }
}

int SelectionBurst::changes(const QGraphicsScene *scene)
{
    return scene == CountedScene ? Changes + Settled : 0;
}

bool SelectionBurst::isQuiet(const QGraphicsScene *scene)
{
    return changes(scene) > 0 && hasTaker(scene) && ShownChanges < ManyChanges;
}

void SelectionBurst::setTaker(const QGraphicsScene *scene, bool listening)
{
    if (listening) {
        Takers.push_back(scene);
        return;
    }
    const auto it = std::find(Takers.cbegin(), Takers.cend(), scene);
    if (it != Takers.cend())
        Takers.erase(it);
    if (scene == QuietScene)
        dropQuiet();
}

std::vector<QRectF> SelectionBurst::takeQuietPlaces(const QGraphicsScene *scene)
{
    // Asked at every report of every listening view: another scene's
    // places wait for its own view.
    std::vector<QRectF> places;
    if (scene != QuietScene)
        return places;
    places.reserve(QuietItems.size());
    for (const Quiet &was : QuietItems) {
        const QGraphicsItem *item = was.item;
        if (item && item->scene() == scene && item->isVisible() && item->parentItem() == was.parent
            && item->zValue() == was.z && lookOf(item) == was.look && item->sceneBoundingRect() == was.box)
            places.push_back(was.box);
    }
    dropQuiet();
    return places;
}

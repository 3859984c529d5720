// Selection changes counted per burst; see the header.
#include "shapes/SelectionBurst.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

namespace {

// The scene being counted is only compared, never used: one scene's burst
// at a time is enough, since a burst ends before another scene's begins.
const QGraphicsScene *CountedScene = nullptr;
int Changes = 0;
// The count of the burst that settled last, kept until another begins: the
// scene's own bookkeeping runs after its selectionChanged.
int Settled = 0;

} // namespace

void SelectionBurst::noteChange(QGraphicsItem *item)
{
    QGraphicsScene *scene = item->scene();
    if (!scene)
        return;
    if (scene != CountedScene) {
        CountedScene = scene;
        Changes = 0;
    }
    if (Changes == 0)
        Settled = 0;
    if (++Changes == ManyChanges)
        scene->update();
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
    }
}

int SelectionBurst::changes(const QGraphicsScene *scene)
{
    return scene == CountedScene ? Changes + Settled : 0;
}

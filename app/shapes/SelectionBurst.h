// SelectionBurst: counts the selection changes of a scene's items between
// two selectionChanged signals. A band over the picture or a clear changes
// thousands of shapes, labels and handles at once, and each asks Qt for its
// own repaint (a few hundred instructions each, then a region of thousands
// of rectangles); past a few hundred changes the whole scene is marked for
// one repaint instead, after which Qt drops the single requests at once.
//
// A shape or a label not being edited looks the same selected or not:
// only its highlight shows a selection, and a rubber band being dragged
// selects without highlighting. While a view that keeps what it drew
// listens to the scene (see setTaker), such a change is kept as a quiet
// place (where the item lies when its selection changes) instead; the view
// takes those from the scene's next report of changed places, and a band
// dragged over thousands of shapes draws nothing again. An item whose look
// shows its selection (a shown handle, a label being edited) repaints its
// own place; a burst of hundreds of those, or one that highlights many
// shapes before its report, is repainted whole as above.
// GUI thread only.
#pragma once

#include <QRectF>

#include <vector>

class QGraphicsItem;
class QGraphicsScene;

class SelectionBurst
{
public:
    // About 200 shapes with their labels.
    static constexpr int ManyChanges = 400;

    // From an item's ItemSelectedChange, before Qt asks for its repaint;
    // `shown`: whether the item's look shows its selection. `entry` is the
    // item's own, where the burst keeps its quiet place (-1 at first);
    // without one the change counts as shown.
    static void noteChange(QGraphicsItem *item, bool shown, int *entry = nullptr);
    // A change of a shape's or label's look that goes with its selection
    // (its highlight): many of them before the report repaint the scene.
    static void noteLookChange(QGraphicsItem *item);
    // From the destructor of an item that may have a quiet place.
    static void forgetItem(const QGraphicsItem *item, const int *entry);
    // The scene's selectionChanged: the burst is over.
    static void settled(const QGraphicsScene *scene);
    // The scene has followed the selection: its bursts are forgotten.
    static void forget(const QGraphicsScene *scene);
    // Changes counted in `scene`'s burst so far, or, until another begins,
    // in the one that settled last.
    static int changes(const QGraphicsScene *scene);
    // Whether the changes counted (see changes) are left to a view that
    // takes quiet places, with fewer than ManyChanges of them shown.
    static bool isQuiet(const QGraphicsScene *scene);

    // A view that keeps what it drew of `scene` and takes its quiet places
    // at each report (see takeQuietPlaces) starts or stops listening. With
    // none, every change counts as shown.
    static void setTaker(const QGraphicsScene *scene, bool listening);
    // The quiet places of `scene` whose items are still where and as they
    // were (same box, parent, stacking, visibility and look); all of them
    // are forgotten. Taken by the view at the scene's next report: that
    // report lists the same places for the items' repaints, which then
    // draw nothing new.
    static std::vector<QRectF> takeQuietPlaces(const QGraphicsScene *scene);
};

// SelectionBurst: counts the selection changes of a scene's items between
// two selectionChanged signals. A band over the picture or a clear changes
// thousands of shapes, labels and handles at once, and each asks Qt for its
// own repaint (a few hundred instructions each, then a region of thousands
// of rectangles); past a few hundred changes the whole scene is marked for
// one repaint instead, after which Qt drops the single requests at once.
// GUI thread only.
#pragma once

class QGraphicsItem;
class QGraphicsScene;

class SelectionBurst
{
public:
    // About 200 shapes with their labels.
    static constexpr int ManyChanges = 400;

    // From an item's ItemSelectedChange, before Qt asks for its repaint.
    static void noteChange(QGraphicsItem *item);
    // The scene's selectionChanged: the burst is over.
    static void settled(const QGraphicsScene *scene);
    // The scene has followed the selection: its bursts are forgotten.
    static void forget(const QGraphicsScene *scene);
    // Changes counted in `scene`'s burst so far, or, until another begins,
    // in the one that settled last.
    static int changes(const QGraphicsScene *scene);
};

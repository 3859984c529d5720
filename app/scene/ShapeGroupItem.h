// ShapeGroupItem: an invisible item between the scene's background item and
// a run of consecutively added shapes. It declares its children within its
// bounds, so a paint or a hit test whose area misses those bounds skips the
// whole run instead of asking every shape, label and handle in it; with the
// shapes as direct children of the clipping background item every paint
// walked every shape. A click's hit test also skips it where the view that
// follows the scene finds none of its shapes (ShapeLocator): the runs of a
// scattered count each cover the picture. It draws nothing, takes no mouse
// buttons and keeps the shapes' coordinates (it sits at the origin
// untransformed). GUI thread only.
#pragma once

#include <QGraphicsItem>
#include <QRectF>

class ShapeLocator;

class ShapeGroupItem : public QGraphicsItem
{
public:
    enum { Type = QGraphicsItem::UserType + 6 };

    explicit ShapeGroupItem(QGraphicsItem *parent);

    int type() const override { return Type; }
    // The union of everything its children ever covered while in it. It
    // only grows: a moved shape's old place stays inside, so the repaint of
    // that place is not cut off at the group's new edge.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Within a HitTest, false where the locator knows none of the group's
    // items lies: Qt then skips the whole group.
    bool collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const override;

    // Lets one walk of Qt's hit test (the first one made in its lifetime)
    // ask `locator` about the groups, after the locator caught up with the
    // scene's changes. A group asked a second time means a second walk,
    // after whatever the first one's items did: that walk and any later one
    // test every item as Qt does.
    // The picture's rectangle, which every walk tests before the groups
    // under it, counts the walks too: a group the first walk passed by (its
    // box missed the place then) would otherwise ask the locator in the
    // second.
    class HitTest
    {
    public:
        explicit HitTest(ShapeLocator *locator);
        ~HitTest();
        HitTest(const HitTest &) = delete;
        HitTest &operator=(const HitTest &) = delete;

        // A walk of Qt's hit test reached the picture's rectangle.
        static void walkBegins();

    private:
        friend class ShapeGroupItem;
        ShapeLocator *m_locator;
        HitTest *m_outer;
        quint64 m_serial;
        int m_walks = 0;
    };

    // Until tighten(), the group answers the whole picture (which clips all
    // it holds anyway): after a change of every shape at once, a zoom
    // re-sizing every label and handle, the next paint need not measure
    // the shapes again group by group.
    void loosen(const QRectF &picture);
    // Measures what it holds again, shrinking to it.
    void tighten();
    bool isLoose() const { return m_loose; }

    // How many shapes were given to this group (taken ones included).
    int placedCount() const { return m_placed; }
    void notePlaced() { ++m_placed; }
    // Children put in or taken out (deleted too) so far: told at once,
    // before the scene reports the change (a view's index of the shapes
    // drops its list on a change).
    quint64 childrenChanges() const { return m_childrenChanges; }
    // Changes of every group so far (children put in or taken out, a new
    // stacking height): while it stands, no group changed either way, and
    // an index need not ask each of them (a click's hit test asks about
    // every group, thousands in a large scene).
    static quint64 changesOfAnyGroup();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    mutable QRectF m_bounds;
    int m_placed = 0;
    quint64 m_childrenChanges = 0;
    // The hit test that last asked about this group.
    mutable quint64 m_askedIn = 0;
    bool m_loose = false;
};

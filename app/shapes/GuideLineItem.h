// GuideLineItem: one of a shape's two guide lines. A guide not set yet is a
// line of no length, and Qt's box of such a line (with a cosmetic pen) has
// no size at all: told of the line's first setting or a new pen while a
// view listens to the scene, Qt would report that box as a change of the
// whole scene (see EmptyPlace.h), and selecting a shape would make the view
// draw everything again. Its box is therefore never null. It is made
// without a parent and given one once set up: Qt's own constructor sets the
// line before this class's box answers.
//
// Qt measures a line with a pen wider than none by stroking it into a path,
// at every ask. A highlight shows a shape's guides, and painting thousands
// of highlighted shapes asks each guide for its box several times: the box
// is kept with the line and pen it was measured from.
#pragma once

#include <QGraphicsLineItem>
#include <QPen>

class GuideLineItem : public QGraphicsLineItem
{
public:
    explicit GuideLineItem(const QLineF &line);

    QRectF boundingRect() const override;

private:
    mutable QLineF m_measuredLine;
    mutable QPen m_measuredPen;
    mutable QRectF m_measuredBox;
    mutable bool m_measured = false;
};

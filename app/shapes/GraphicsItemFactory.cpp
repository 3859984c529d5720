// The shape factory, made from the table of shape kinds.
#include "shapes/GraphicsItemFactory.h"

// Every kind's class (the build lists them from the table).
#include "ShapeKindClasses.h"
#include "shapes/ShapeHost.h"
#include "constants/DrawType.h"

#include <QGraphicsRectItem>

namespace {

using Maker = GraphicsItemBase *(*)(ShapeHost *);

// Made outside the scene, then put in: what a kind's constructor does to its
// items (a marker drops its label) is then no change the scene reports, and
// a view keeping its picture draws nothing again for it.
template <typename Kind, int MoveMode = 0>
GraphicsItemBase *make(ShapeHost *scene)
{
    GraphicsItemBase *shape = new Kind(scene, MoveMode, 2, nullptr);
    shape->setParentItem(scene->backgroundItem());
    return shape;
}

// The angle kinds measure in degrees: unit 11 passes them through the unit
// conversion unchanged.
template <typename Kind>
GraphicsItemBase *makeAngle(ShapeHost *scene)
{
    GraphicsItemBase *shape = make<Kind>(scene);
    shape->setUnitIndex(11);
    return shape;
}

struct KindRow
{
    int drawType;
    const char *typeName;
    int completeAt; // -1: open kind, ended by a double click
    Maker maker;    // null: no class yet, or built by the scene itself
};

#define MAKE_Plain(cls) make<cls>
#define MAKE_Horizontal(cls) make<cls, 2>
#define MAKE_Vertical(cls) make<cls, 1>
#define MAKE_Angle(cls) makeAngle<cls>
#define MAKE_Scene(cls) nullptr

const KindRow Kinds[] = {
#define SHAPE_KIND(name, number, completeAt, cls, how, ...) {Draw##name, #name, completeAt, MAKE_##how(cls)},
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
};

const KindRow *findKind(int drawType)
{
    for (const KindRow &row : Kinds) {
        if (row.drawType == drawType)
            return &row;
    }
    return nullptr;
}

} // namespace

GraphicsItemBase *createGraphicsItem(int drawType, ShapeHost *scene)
{
    const KindRow *row = findKind(drawType);
    if (!scene || !row || !row->maker)
        return nullptr;
    return row->maker(scene);
}

QString shapeKindName(int drawType)
{
    const KindRow *row = findKind(drawType);
    return row ? QString::fromLatin1(row->typeName) : QString();
}

int shapeKindCompleteAt(int drawType)
{
    const KindRow *row = findKind(drawType);
    return row ? row->completeAt : -1;
}

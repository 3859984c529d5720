// The shape factory. The kind table grows with the shape classes; a kind
// whose class is not built gives no shape, as an unknown kind does.
#include "shapes/GraphicsItemFactory.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"

#include <functional>

namespace {

using Maker = std::function<GraphicsItemBase *(MainScene *)>;

// DrawType -> constructor of its class, for the classes in the program.
const QMap<int, Maker> &kindTable()
{
    static const QMap<int, Maker> table;
    return table;
}

} // namespace

GraphicsItemBase *createGraphicsItem(int drawType, MainScene *scene)
{
    if (!scene || drawType < 4 || drawType > 52)
        return nullptr;
    const Maker maker = kindTable().value(drawType);
    return maker ? maker(scene) : nullptr;
}

// The one place that registers the scene's signal arguments with Qt's
// meta-type system.
#include "scene/SceneMetaTypes.h"

#include "constants/DrawType.h"
#include "scene/EdgeDetectInfo.h"
#include "shapes/GraphicsItemBase.h"

#include <QList>
#include <QPointF>

// Gives Qt's meta-type system the names under which queued connections look up argument types; the
// static local runs the registrations once, however often this is called.
void registerSceneMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<GraphicsItemBase *>("GraphicsItemBase*");
        qRegisterMetaType<DrawType>("DrawType");
        qRegisterMetaType<EdgeDetectInfo>("EdgeDetectInfo");
        // The reference spelling is a second name for the same type.
        qRegisterMetaType<EdgeDetectInfo>("EdgeDetectInfo&");
        qRegisterMetaType<EdgeDetectMode>("EdgeDetectMode");
        qRegisterMetaType<QList<QPointF>>("QList<QPointF>");
        return true;
    }();
    Q_UNUSED(registered)
}

// A still-image tab for the edge-snapping GUI tests: the "edge_detect"
// settings stored at their defaults, a picture shown at 100 %, snapping on
// in one edge mode for one draw mode, and what the edge tool has drawn.
#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "testsupport/ViewMouse.h"
#include "foundation/SettingIni.h"
#include "scene/DrawTool.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

inline void setEdgeSetting(EdgeDetectProperty property, const QVariant &value)
{
    SettingIni::instance()->setEdgeDetectProperty(property, value);
}

// Stores the defaults of the group, so that every test starts from them.
inline void resetEdgeSettings()
{
    setEdgeSetting(EdgeDetectProperty::Enable, false);
    setEdgeSetting(EdgeDetectProperty::Mode, 1);
    setEdgeSetting(EdgeDetectProperty::Range, 10);
    setEdgeSetting(EdgeDetectProperty::MinInterval, 10);
    setEdgeSetting(EdgeDetectProperty::EnableEdgeColor, false);
    setEdgeSetting(EdgeDetectProperty::EdgeColor, QColor(255, 0, 0));
    setEdgeSetting(EdgeDetectProperty::LineSpotMethod, 1);
    setEdgeSetting(EdgeDetectProperty::ColorDiffGrade, 3);
}

// A shown still tab with the picture at 100 %, snapping on in the given mode
// for the given draw mode.
struct StillTab
{
    StillTab(int edgeMode, int drawType, const QImage &picture)
        : widget(nullptr, false)
    {
        widget.resize(900, 700);
        widget.show();
        exposed = QTest::qWaitForWindowExposed(&widget);
        widget.setImage(QPixmap::fromImage(picture), false);
        widget.fitImageToView(1.0);
        setEdgeSetting(EdgeDetectProperty::Mode, edgeMode);
        setEdgeSetting(EdgeDetectProperty::Enable, true);
        widget.setMouseMode(drawType);
    }
    MainScene *scene() const { return widget.scene(); }
    ViewMouse mouse() { return ViewMouse{widget.graphicsView()}; }
    QWidget *viewport() const { return widget.graphicsView()->viewport(); }

    VideoWidget widget;
    bool exposed = false;
};

inline GraphicsItemBase *inProgress(MainScene *scene)
{
    return DrawTool::findTool(scene, DrawEdgeSnap)->shapeInProgress();
}

inline bool hasItemOfKind(MainScene *scene, int kind)
{
    for (QGraphicsItem *item : scene->items()) {
        auto *shape = dynamic_cast<GraphicsItemBase *>(item);
        if (shape && shape->isType(kind))
            return true;
    }
    return false;
}

// The shape factory: a new shape of a DrawType for a scene.
#pragma once

class GraphicsItemBase;
class MainScene;

// A new shape of that kind bound to the scene, without points, with the
// scene's background item as parent; null for the values that name no shape
// class (below 4, above 52, 28, 37, 38), for the region rectangle (45) and
// the scale bar (46), which the scene builds itself, and for the kinds whose
// class is not in the program yet. The caller owns the result until it hands
// it to the scene.
GraphicsItemBase *createGraphicsItem(int drawType, MainScene *scene);

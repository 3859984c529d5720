// Registration of the drawing scene's signal arguments (shapes, draw modes,
// edge-snapping requests, point lists), under the names its signals use.
// Called by every scene when it is made and by the main window at start-up.
#pragma once

void registerSceneMetaTypes();

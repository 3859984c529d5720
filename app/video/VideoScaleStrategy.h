// VideoScaleStrategy: the zoom mode of a tab's view. -3 fit to height, -2 fit
// to width, -1 fit to window, 0 free zoom; any other value is a fixed zoom
// chosen by the main window.
#pragma once

typedef int VideoScaleStrategy;

enum : int {
    ScaleFitHeight = -3,
    ScaleFitWidth = -2,
    ScaleFitWindow = -1,
    ScaleFree = 0,
};

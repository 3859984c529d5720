// The zoom and scroll state that the video widget hands to its OpenGL view;
// the renderer turns it into the camera matrix of its scaling pass.
#pragma once

struct ViewTransform
{
    float scale = 1.f;      // current display scale
    float scrollX = 0.f;    // scroll bar position / maximum, 0 to 1
    float scrollY = 0.f;
    float viewScaleX = 1.f; // (view size - 17) / frame size, per axis
    float viewScaleY = 1.f;
    float fitScale = 1.f;   // display scale at which the frame fits the view
};

// ControlRange: one adjustable camera control with its bounds, and the
// optional second scale some models show it on.
#pragma once

struct ControlRange
{
    int value = 0;
    int min = 0;
    int max = 0;
    int defaultValue = 0; // every reset copies it into value
    int step = 1;
    bool supported = false;
    bool uiMapped = false;
    int uiValue = 0;
    int uiMin = 0;
    int uiMax = 0;
    int uiStep = 1;
    int uiDefault = 0;

    // Fills the ui fields from value, step and default on a 0..uiMax scale.
    void mapToUiScale(int scaleMax);
};

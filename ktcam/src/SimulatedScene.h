// A simulated camera looking at a large generated specimen instead of the
// test pattern: the view pans across the specimen at a set speed (moving for
// some frames, resting for some, until it reaches the far edge) and its
// focus sweeps back and forth over a specimen whose depth rises from left to
// right, so that each frame is sharp in one band only. Lets live panoramas
// and live depth-of-field fusion run end to end without a stage.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace kt {

struct SceneSettings
{
    bool enabled = false;
    int width = 0;        // the specimen; at least the frame's size
    int height = 0;
    uint32_t seed = 7;
    int panX = 0;         // pixels per frame while moving
    int panY = 0;
    int moveFrames = 0;   // 0: moves without rest
    int restFrames = 0;
    int blurLevels = 0;   // 0: always sharp; else box radii 0 .. blurLevels
    int sweepFrames = 0;  // frames of one focus sweep from near to far
};

class SimulatedScene
{
public:
    // Builds the specimen and its blurred copies; false when the settings
    // cannot hold a frame of this size.
    bool init(const SceneSettings &settings, int frameWidth, int frameHeight);

    // The view of frame number counter, into a planar YUV frame.
    void render(AVFrame *frame, uint32_t counter) const;

    // Where the view of frame counter starts in the specimen, and the focus
    // depth (0 .. blurLevels) it is sharp at.
    void viewOrigin(uint32_t counter, int *x, int *y) const;
    int focusDepth(uint32_t counter) const;

    // The specimen's luma, sharp, for tests that compare a panorama with it.
    const std::vector<uint8_t> &sharpLuma() const { return m_levels.front(); }

private:
    SceneSettings m_s;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::vector<std::vector<uint8_t>> m_levels; // luma per blur radius
    std::vector<uint8_t> m_u;
    std::vector<uint8_t> m_v;
};

} // namespace kt

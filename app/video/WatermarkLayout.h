// Where the watermark lines go in a frame: up to four corner blocks, the
// lines of one corner stacked by id and centred on the widest of them. The
// view's renderer and the recording feed, which burns the same text into
// camera frames on the CPU, both lay out through here.
#pragma once

#include <functional>
#include <vector>

#include "video/RenderTextInfo.h"

class QByteArray;
struct FT_LibraryRec_;
struct FT_FaceRec_;

constexpr int WatermarkGlyphPixelSize = 32;

// Opens the watermark font at its glyph size: the built-in resource, else the
// same design from the system's Noto CJK collection. bytes keeps the
// resource's data alive for the face. False, with a log line, when neither
// loads; library and face stay null then.
bool openWatermarkFace(FT_LibraryRec_ **library, FT_FaceRec_ **face, QByteArray *bytes);

// One laid-out line, in video pixels with y upwards: x >= 0 from the left
// edge, x < 0 right-anchored from the right edge; y < 0 measured down from
// the top (baseline at height + y - 25).
struct WatermarkPlacement
{
    int id;
    float x;
    float y;
    float scale;
    float width;
};

// The largest of width / 1920, height / 1080 and 0.4.
float watermarkTextScale(int videoWidth, int videoHeight);

// widthOf(text, glyph scale) measures a line in video pixels.
std::vector<WatermarkPlacement> layoutWatermark(const std::vector<RenderTextInfo> &texts, float textScale,
                                                const std::function<float(const QString &, float)> &widthOf);

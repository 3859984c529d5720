// Measures the live picture a test camera sends: each frame's size, mean
// luma and its spread (below the counter band at the top), and the mean
// colour difference signals of its halves (the simulated pictures' blue
// difference rises from left to right, the red one from top to bottom).
// measure() may run on the camera's thread.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <memory>

#include "frame/I420BufferInterface.h"
#include "frame/VideoFrame.h"

struct Picture
{
    int width = 0, height = 0;
    double luma = 0, spread = 0;
    double uLeft = 0, uRight = 0, vLeft = 0, vRight = 0;
    double vTop = 0, vBottom = 0;
    double u() const { return (uLeft + uRight) / 2; }
    double v() const { return (vTop + vBottom) / 2; }
};

class PictureMeter : public QObject
{
public:
    void measure(const VideoFrame &frame)
    {
        auto buffer = frame.videoFrameBuffer();
        std::shared_ptr<I420BufferInterface> i420 = buffer ? buffer->ToI420() : nullptr;
        if (!i420)
            return;
        Picture p;
        p.width = i420->width();
        p.height = i420->height();
        // Luma below the counter band at the top.
        double sum = 0, sum2 = 0;
        int n = 0;
        for (int y = std::min(48, p.height / 2); y < p.height; y += 4)
            for (int x = 0; x < p.width; x += 4, ++n) {
                const double l = i420->DataY()[y * i420->StrideY() + x];
                sum += l;
                sum2 += l * l;
            }
        p.luma = sum / std::max(n, 1);
        p.spread = std::sqrt(std::max(0.0, sum2 / std::max(n, 1) - p.luma * p.luma));
        const int cw = (p.width + 1) / 2, ch = (p.height + 1) / 2;
        double s[4] = {}, sv[2] = {}; // u and v by side; v by half
        int c[2] = {}, cv[2] = {};
        for (int y = 0; y < ch; y += 2)
            for (int x = 0; x < cw; x += 2) {
                const double u = i420->DataU()[y * i420->StrideU() + x];
                const double v = i420->DataV()[y * i420->StrideV() + x];
                const int side = x < cw / 2 ? 0 : 1, half = y < ch / 2 ? 0 : 1;
                s[side] += u;
                s[2 + side] += v;
                sv[half] += v;
                ++c[side];
                ++cv[half];
            }
        p.uLeft = s[0] / std::max(c[0], 1);
        p.uRight = s[1] / std::max(c[1], 1);
        p.vLeft = s[2] / std::max(c[0], 1);
        p.vRight = s[3] / std::max(c[1], 1);
        p.vTop = sv[0] / std::max(cv[0], 1);
        p.vBottom = sv[1] / std::max(cv[1], 1);
        QMutexLocker lock(&m_mutex);
        m_last = p;
        ++m_frames;
    }
    Picture last() const
    {
        QMutexLocker lock(&m_mutex);
        return m_last;
    }
    int frames() const
    {
        QMutexLocker lock(&m_mutex);
        return m_frames;
    }
    template <typename Pred>
    bool now(Pred pred) const
    {
        return frames() > 0 && pred(last());
    }

private:
    mutable QMutex m_mutex;
    Picture m_last;
    int m_frames = 0;
};

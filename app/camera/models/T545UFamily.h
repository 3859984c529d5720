// The T545 USB cameras: T545UCamera and its child T542UCamera. They have
// no focus drive and use the B545 and B542 rows and capture tables with
// gates of their own; the region, scene and contrast-enhancement slots are
// the B545 USB family's.
#pragma once

#include "camera/models/B545UFamily.h"

class T545UCamera : public B54xUCamera
{
    Q_OBJECT

public:
    T545UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

public slots:
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;

protected:
    void applyModelData(const models::SeriesModel &model, const char *modelKey);
    const char *contrastEnhancementLog() const override { return "onSetContrastEnhancementValue:"; }
};

class T542UCamera : public T545UCamera
{
    Q_OBJECT

public:
    T542UCamera();
    void initModelCapabilities() override;
};

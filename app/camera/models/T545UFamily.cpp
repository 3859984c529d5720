// The T545 USB cameras: construction, camera information and the deferred
// gamma curve.
#include "camera/models/T545UFamily.h"

#include "camera/models/ModelControls.h"

#include <QDebug>
#include <QMutexLocker>

#include "camera/models/B545Tables.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SeriesDefaults.h"
#include "camera/models/UsbReads.h"

T545UCamera::T545UCamera()
{
    APPLY_MODEL_GATES(T545UCamera);
    applyModelData(models::kB545U, "t545");
    models::applyMinResolution(m_minResolution, *this);
    T545UCamera::initModelCapabilities();
}

void T545UCamera::applyModelData(const models::SeriesModel &model, const char *modelKey)
{
    models::applyModelTables(model, m_defaultRowSql, m_resolutionMap, m_jsonConfig, modelKey);
}

void T545UCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, models::kB545U.defaultStream);
    models::applyClassControls(d, *this);
}

bool T545UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    APPLY_MODEL_FLAGS(info, T545UCamera, Fill);
    if (!m_handle)
        return true;
    const int firmware = info.firmwareVersion;

    m_versionText =
        models::readVersionAndSuffix(m_handle, info, m_modelSuffixVersion, models::SuffixForm::Whole, "t54x suffix=");

    readCommonControls(info);
    APPLY_MODEL_FLAGS(info, T545UCamera, Switches);

    models::readRange(m_handle, ktcam_get_drc, info.drc);
    models::applyDrcRange(info, *this);
    info.cacSupported = models::readOnSwitch(m_handle, ktcam_get_cac, info.cac);

    if (firmware >= m_sceneVersion) {
        models::readScenePresets(m_handle, info);
        applySceneMode(info, DisplayMode(info.sceneMode));
    }
    if (firmware >= m_regionGammaVersion) {
        readMeteringRegions(m_handle, info);
        readGammaMode(m_handle, info);
    }
    if (firmware >= m_contrastEnhanceVersion)
        models::readRange(m_handle, ktcam_get_contrast_enhancement, info.contrastEnhancement);
    return true;
}

void T545UCamera::onSetGammaBezierCurve(const QVector<QPointF> &points)
{
    if (!m_handle)
        return;
    qDebug() << "onSetGammaBezierCurve";
    B54xUCamera::onSetGammaBezierCurve(points);
}

T542UCamera::T542UCamera()
{
    APPLY_MODEL_GATES(T542UCamera);
    applyModelData(models::kB542U, "t542");
    T542UCamera::initModelCapabilities();
}

void T542UCamera::initModelCapabilities()
{
    T545UCamera::initModelCapabilities();
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, models::kB542U.defaultStream);
}

#include "moc_T545UFamily.cpp"

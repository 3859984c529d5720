// CamSettings: the lock, production-test and nosepiece dialogs, built on
// first use rather than with the panel, so that the window's start does not
// wait for them. One built while a camera is open joins that camera's
// connections, as it would have at the opening.
#include "camsettings/CamSettings.h"

#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camera/BaseCamera.h"
#include "dialogs/ProduceTestDialog.h"
#include "dialogs/UnlockAdvancedSettings.h"

UnlockAdvancedSettings *CamSettings::unlockDialog()
{
    if (!m_unlockDialog) {
        m_unlockDialog = std::make_unique<UnlockAdvancedSettings>();
        // Direct: the production-test window runs before the lock dialog closes.
        connect(m_unlockDialog.get(), &UnlockAdvancedSettings::showProduceTestDialog, this,
                &CamSettings::onShowProduceTestDialog, Qt::DirectConnection);
    }
    return m_unlockDialog.get();
}

ProduceTestDialog *CamSettings::produceTestDialog()
{
    if (!m_produceTestDialog) {
        m_produceTestDialog = std::make_unique<ProduceTestDialog>();
        if (m_camera && !m_cameraConnections.isEmpty())
            connectProduceTestDialog(m_cameraConnections);
    }
    return m_produceTestDialog.get();
}

void CamSettings::connectProduceTestDialog(QList<QMetaObject::Connection> &c)
{
    ProduceTestDialog *produceTest = m_produceTestDialog.get();
    BaseCamera *cam = m_camera.data();
    c << connect(produceTest, &ProduceTestDialog::signalCalibrationCurve, cam, &BaseCamera::onCalibrateCurve);
    c << connect(produceTest, &ProduceTestDialog::signalValidationCurve, cam, &BaseCamera::onValidateCurve);
    c << connect(produceTest, &ProduceTestDialog::signalNewDeviceName, cam, &BaseCamera::onSetDeviceName);
}

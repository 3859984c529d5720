// ElectricTurntableProtocol: the motorised nosepiece models, which the
// program drives to a magnification or to a stored preset.
#pragma once

#include "calibration/TurntableProtocol.h"

class ElectricTurntableProtocol : public TurntableProtocol
{
    Q_OBJECT

public:
    using TurntableProtocol::TurntableProtocol;
    bool isElectric() const override { return true; }
    virtual QByteArray formatClearPresetCommand(int preset) = 0;
    virtual void initProtocol() = 0;
};

// ManualTurntableProtocol: the hand-turned nosepiece models, which only
// report the position they are turned to.
#pragma once

#include "calibration/TurntableProtocol.h"

class ManualTurntableProtocol : public TurntableProtocol
{
    Q_OBJECT

public:
    using TurntableProtocol::TurntableProtocol;
    bool isElectric() const override { return false; }
    // The command table's frame text for a position; empty when absent.
    QString getPositionData(int position) const override { return m_commandTable.value(position); }
    virtual void initProtocol() = 0;
};

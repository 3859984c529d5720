// TurntableProtocolFactory: the registered brands and the protocol objects.
#include "calibration/TurntableProtocolFactory.h"

#include <QDebug>

#include "calibration/KT1774ManualTurntable.h"
#include "calibration/KT1774RElectricTurntable.h"
#include "calibration/KT1774jManualTurntable.h"
#include "calibration/KT9327ElectricTurntable.h"

namespace {

// Keeps the brand lists, the packed USB ids and the brand-to-class choice for nosepiece models in
// one shared object. The ids pack as vendor 0x0403 and product 0x6001 into 0x60010403. A new brand
// needs an entry in registerBrands() and a branch in createProtocol(), as neither consults the
// other.
quint32 usbId(quint16 vendor, quint16 product)
{
    return quint32(vendor) | (quint32(product) << 16);
}

} // namespace

TurntableProtocolFactory *TurntableProtocolFactory::instance()
{
    // The lambda runs once, so the brands are registered before a caller gets the pointer. The
    // object is never deleted.
    static TurntableProtocolFactory *factory = [] {
        auto *f = new TurntableProtocolFactory;
        f->registerBrands();
        return f;
    }();
    return factory;
}

void TurntableProtocolFactory::registerBrands()
{
    m_manualBrands = QStringList{QStringLiteral("KT1774"), QStringLiteral("KT1774J")};
    m_electricBrands = QStringList{QStringLiteral("KT9327"), QStringLiteral("KT1774R")};
    // Three brands share one id, so a port's USB id alone cannot tell them apart.
    m_usbIds.insert(QStringLiteral("KT1774"), usbId(0x0403, 0x6001));
    m_usbIds.insert(QStringLiteral("KT1774J"), usbId(0x0403, 0x6001));
    m_usbIds.insert(QStringLiteral("KT1774R"), usbId(0x0403, 0x6001));
    m_usbIds.insert(QStringLiteral("KT9327"), usbId(0x2E3C, 0x5740));
}

TurntableProtocol *TurntableProtocolFactory::createProtocol(const QString &brand, QObject *parent) const
{
    if (brand == QLatin1String("KT1774"))
        return new KT1774ManualTurntable(parent);
    if (brand == QLatin1String("KT1774J"))
        return new KT1774jManualTurntable(parent);
    if (brand == QLatin1String("KT9327"))
        return new KT9327ElectricTurntable(parent);
    if (brand == QLatin1String("KT1774R"))
        return new KT1774RElectricTurntable(parent);
    qWarning() << "Unsupported turntable brand:" << brand;
    return nullptr;
}

#include "moc_TurntableProtocolFactory.cpp"

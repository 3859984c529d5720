// TurntableProtocolFactory: the nosepiece models the program knows, by brand
// text: creates a model's protocol and tells the USB ids of its serial
// adapter, so that only matching ports are offered.
#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>

class TurntableProtocol;

class TurntableProtocolFactory : public QObject
{
    Q_OBJECT

public:
    // The process-wide factory, made on first use (GUI thread only).
    static TurntableProtocolFactory *instance();

    // Null (with a warning) for a brand that is not registered; the brand is
    // compared case-sensitively.
    TurntableProtocol *createProtocol(const QString &brand, QObject *parent = nullptr) const;
    QStringList electricBrands() const { return m_electricBrands; }
    QStringList manualBrands() const { return m_manualBrands; }
    // Vendor id in the low 16 bits, product id in the high 16 bits; 0 for an
    // unknown brand.
    quint32 usbIdForBrand(const QString &brand) const { return m_usbIds.value(brand, 0); }

private:
    TurntableProtocolFactory() = default;
    void registerBrands();

    QStringList m_manualBrands;
    QStringList m_electricBrands;
    QMap<QString, quint32> m_usbIds;
};

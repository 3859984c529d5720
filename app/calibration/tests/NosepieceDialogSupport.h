// Shared set-up of the nosepiece dialog tests: the "nosepiece" group and the
// objective calibrations reset in calibration.ini, a port table in place of
// the system's serial ports, and access to the dialog's form.
#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSettings>

#include "calibration/NosepiecePortLister.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "foundation/SettingIni.h"

namespace NosepieceTest {

inline QList<NosepiecePort> &ports()
{
    static QList<NosepiecePort> table;
    return table;
}

inline NosepiecePort port(const QString &name, quint16 vendor, quint16 product, bool busy = false)
{
    NosepiecePort p;
    p.name = name;
    p.hasIds = vendor != 0;
    p.vendorId = vendor;
    p.productId = product;
    p.busy = busy;
    return p;
}

inline void usePortTable(const QList<NosepiecePort> &table)
{
    ports() = table;
    NosepiecePortLister::setLister([] { return ports(); });
}

// The group as a first start leaves it, with the given device and no
// magnifications or objective calibrations.
inline void resetNosepiece(int count = 5, int deviceType = 0, const QString &brand = QStringLiteral("KT1774"))
{
    SettingIni *store = SettingIni::instance();
    QSettings(store->calibrationFilePath(), QSettings::IniFormat).remove(QStringLiteral("nosepiece"));
    store->setNosepieceProperty(NosepieceProperty::NosepieceCount, count);
    store->setNosepieceProperty(NosepieceProperty::DeviceType, deviceType);
    store->setNosepieceProperty(NosepieceProperty::ProtocolBrand, brand);
    store->clearNosepieceCalibrations();
}

inline void storeSlots(const QMap<int, double> &data)
{
    SettingIni::instance()->setNosepieceProperty(NosepieceProperty::NosepieceData, QVariant::fromValue(data));
}

inline QMap<int, double> storedSlots()
{
    QVariant value;
    SettingIni::instance()->getNosepieceProperty(NosepieceProperty::NosepieceData, value);
    return value.value<QMap<int, double>>();
}

inline QVariant stored(NosepieceProperty property)
{
    QVariant value;
    return SettingIni::instance()->getNosepieceProperty(property, value) ? value : QVariant();
}

template <typename T>
T *part(const objectiveTurretSettingsDialog &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    Q_ASSERT(widget);
    return widget;
}

inline QDoubleSpinBox *spin(const objectiveTurretSettingsDialog &dialog, int slot)
{
    return part<QDoubleSpinBox>(dialog, qPrintable(QStringLiteral("objectiveDoubleSpinBox_%1").arg(slot + 1)));
}

// Types a magnification for a slot and finishes the edit as the user does.
inline void typeMagnification(objectiveTurretSettingsDialog &dialog, int slot, double value)
{
    spin(dialog, slot)->setValue(value);
    Q_EMIT spin(dialog, slot)->editingFinished();
}

inline bool marked(const objectiveTurretSettingsDialog &dialog, int slot)
{
    return !spin(dialog, slot)->styleSheet().isEmpty();
}

inline QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace NosepieceTest

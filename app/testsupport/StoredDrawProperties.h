#pragma once
// Every drawing setting at the settings store's value, as the program hands
// them to a scene; for tests and benches that set a scene up by hand.
#include <QMap>
#include <QVariant>

#include "foundation/DrawProperty.h"
#include "foundation/SettingIni.h"

inline QMap<DrawProperty, QVariant> storedDrawProperties()
{
    QMap<DrawProperty, QVariant> all;
    SettingIni *store = SettingIni::instance();
#define DRAW_PROPERTY(name, number, ...)                                                                               \
    {                                                                                                                  \
        QVariant v;                                                                                                    \
        if (store->getDrawProperty(DrawProperty::name, v) && v.isValid())                                              \
            all.insert(DrawProperty::name, v);                                                                         \
    }
#include "foundation/DrawPropertyTable.def"
#undef DRAW_PROPERTY
    return all;
}

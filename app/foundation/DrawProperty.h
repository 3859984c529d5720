// The numbers of the drawing settings group ("draw" of config.ini). Each
// enumerator bears the name of its INI key; the numbers, keys and defaults
// live in one table, DrawPropertyTable.def.
#pragma once

#include <QMap>
#include <QMetaType>
#include <QVariant>

enum class DrawProperty : int {
#define DRAW_PROPERTY(name, number, ...) name = number,
#include "DrawPropertyTable.def"
#undef DRAW_PROPERTY
};

using DrawPropertyMap = QMap<DrawProperty, QVariant>;

Q_DECLARE_METATYPE(DrawProperty)
Q_DECLARE_METATYPE(DrawPropertyMap)

// The guard of the one finish-drawing tip label. Included by the shape base
// class's source file only: the guard is private to it. The label itself
// belongs to the scene; when it is deleted the guard empties, and nothing
// here ever deletes it.
#pragma once

#include "shapes/GraphicsText.h"

#include <QPointer>

namespace {
QPointer<GraphicsText> DrawingTipLabel;
} // namespace

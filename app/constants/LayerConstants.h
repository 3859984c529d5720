// Reserved layer-scope names: the "all items" and "all layers" choices of the
// statistics filters, the results table and the layer commands. They are
// stored in settings and graphics files, so the texts must not change.
#pragma once

#include <QString>

namespace {
const QString AllItemsName = QStringLiteral("AllItem");
const QString AllLayersName = QStringLiteral("AllLayer");
} // namespace

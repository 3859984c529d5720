// MeasurementSource: one tab's measurement rows handed to the report editor.
// Each row maps a field index (0 number … 15 centre) to its cell text; the
// unit text names the length unit of the values.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

struct MeasurementSource {
    QList<QMap<int, QString>> rows;
    QString unit;
};

// Display names: the short English names that the code keeps as identifiers
// (label words inside measurement value texts, unit symbols, shape kinds,
// property keys, result columns, statistics rows) shown in the current
// language. Each function changes its text in place through the fixed name
// tables and the translation table.
#pragma once

#include <QString>
#include <QVector>

struct DisplayNameRow
{
    const char *key; // UTF-8, compared case-sensitively
    const char *textId;
};

// Replaces the label words ("CLen", "R", "Center", ...) that stand as whole
// words in a value text; letters inside longer words ("Rect") are left alone
// and translated text is never translated again.
void translateMeasureLabels(QString &text);

// Replaces a text equal to a unit symbol ("mm", "μm", ...) by its unit name.
void translateUnitName(QString &text);

// Replaces a text equal to a shape, property, result-column or statistics
// name by its display text.
void translateDisplayName(QString &text);

// The tables themselves, in the order they are applied.
const QVector<DisplayNameRow> &measureLabelTable();
const QVector<DisplayNameRow> &unitNameTable();
const QVector<DisplayNameRow> &displayNameTable();

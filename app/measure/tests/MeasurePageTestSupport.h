// Helper of the measurement page tests: a named child that fails loudly.
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

#include "measure/MeasureWidget.h"

template <typename T = QPushButton>
T *child(const QWidget &parent, const QString &name)
{
    // The page's form is built on first need.
    if (auto *page = qobject_cast<const MeasureWidget *>(&parent))
        const_cast<MeasureWidget *>(page)->ensureForm();
    T *w = parent.findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

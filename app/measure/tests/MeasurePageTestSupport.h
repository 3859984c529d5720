// Helper of the measurement page tests: a named child that fails loudly.
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

template <typename T = QPushButton>
T *child(const QWidget &parent, const QString &name)
{
    T *w = parent.findChild<T *>(name);
    if (!w)
        qFatal("no child %s", qPrintable(name));
    return w;
}

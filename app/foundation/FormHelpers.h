// Small helpers of the forms built in code: a colour button's style and
// widgets named (and sized) as the style sheets and tests find them.
#pragma once

#include <QColor>
#include <QString>

namespace FormHelpers {

// The style sheet that shows a colour on a button or label.
inline QString swatchStyle(const QColor &color)
{
    return QStringLiteral("background-color: rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Named, at the forms' common row height.
template <typename W> W *tall(W *widget, const char *name)
{
    named(widget, name)->setMinimumHeight(30);
    return widget;
}

} // namespace FormHelpers

// ComboView: full-width row rectangles.
#include "calibration/ComboView.h"

#include <QScrollBar>

// Widens the base class's row rectangle to the whole view, less the vertical scroll bar while that
// shows.
QRect ComboView::visualRect(const QModelIndex &index) const
{
    QRect rect = QListWidget::visualRect(index);
    const QScrollBar *bar = verticalScrollBar();
    rect.setWidth(width() - (bar && bar->isVisible() ? bar->width() : 0));
    return rect;
}

#include "moc_ComboView.cpp"

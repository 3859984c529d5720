// ThumbnailDelegate: paints one cell of the thumbnail browser: the picture
// centred in the cell with a 7-pixel margin, the file name elided below it,
// and the highlight behind both when selected. Nothing else.
#pragma once

#include <QStyledItemDelegate>

class ThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The areas of a cell rectangle: the picture's and the name's.
    static QRect iconArea(const QRect &cell);
    static QRect textArea(const QRect &cell);
};

// Painting one thumbnail cell.
#include "files/ThumbnailDelegate.h"

#include <QIcon>
#include <QPainter>

// Lays out a cell by fixed insets and paints it from the back to the front: highlight, picture,
// name. Both areas are derived from the cell rectangle alone, the name's from the picture's, so a
// changed inset moves the highlight and the text along with the picture.
QRect ThumbnailDelegate::iconArea(const QRect &cell) { return cell.adjusted(7, 7, -7, -25); }

QRect ThumbnailDelegate::textArea(const QRect &cell)
{
    const QRect icon = iconArea(cell);
    // QRect::bottom() is the last row inside, so + 2 leaves one row free. A 100x120 cell has its
    // picture in rows 7 to 94 and its name in rows 96 to 113.
    return QRect(icon.left(), icon.bottom() + 2, icon.width(), 18);
}

void ThumbnailDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect icon = iconArea(option.rect);
    const QRect text = textArea(option.rect);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    if (selected)
        painter->fillRect(icon.united(text), option.palette.brush(QPalette::Highlight));
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QIcon picture = decoration.canConvert<QIcon>() ? decoration.value<QIcon>() : QIcon();
    if (!picture.isNull())
        picture.paint(painter, icon, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QString name =
        painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignCenter | Qt::TextSingleLine, name);
    painter->restore();
}

#include "moc_ThumbnailDelegate.cpp"

// ComboView: the popup list of the calibration combo box; its rows span the
// whole width so that each row widget reaches the right edge.
#pragma once

#include <QListWidget>

class ComboView : public QListWidget
{
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    QRect visualRect(const QModelIndex &index) const override;
};

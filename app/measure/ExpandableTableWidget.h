// ExpandableTableWidget: the results table of one image or video tab (layer
// rows, one row per measured shape, statistics rows). Only the frame the
// video widget's form needs is here; the row structure is added with the
// drawing tools' layer operations.
#pragma once

#include <QTableWidget>

class ExpandableTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    explicit ExpandableTableWidget(QWidget *parent = nullptr);
};

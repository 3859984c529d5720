// ExpandableTableWidget: construction.
#include "measure/ExpandableTableWidget.h"

ExpandableTableWidget::ExpandableTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
}

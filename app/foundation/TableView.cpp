// TableView: the program's plain table view.
#include "foundation/TableView.h"

TableView::TableView(QWidget *parent)
    : QTableView(parent)
{
}

#include "moc_TableView.cpp"

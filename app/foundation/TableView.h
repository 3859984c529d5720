// TableView: the program's own table view class. It adds nothing to
// QTableView yet; views derive from it so that program-wide table behaviour
// has one place to go.
#pragma once

#include <QTableView>

class TableView : public QTableView
{
    Q_OBJECT

public:
    explicit TableView(QWidget *parent = nullptr);
};

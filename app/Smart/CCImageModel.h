// CCImageModel: the table behind the colour-composite source list, one row
// per shared CCProcessInfo (enable box, dye, name, image marker). Edits go
// straight into the records, which makes the engine recompose. Rows made by
// insertRows hold no record and read as empty rows.
#pragma once

#include "Smart/CCProcessInfo.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

class CCImageModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CCImageModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    // Inserts the record at row (0 to the row count).
    bool insertItem(int row, std::shared_ptr<CCProcessInfo> info);
    // The record of the index's row; empty for an invalid index or an empty row.
    std::shared_ptr<CCProcessInfo> processInfo(const QModelIndex &index) const;
    // Column 1 of the first row marked as the live source, else invalid.
    QModelIndex selectedIndex() const;
    bool hasBackground() const;

private:
    CCProcessInfo *recordAt(const QModelIndex &index) const;

    std::vector<std::shared_ptr<CCProcessInfo>> m_infos;
};

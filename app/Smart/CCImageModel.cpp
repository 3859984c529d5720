// CCImageModel: columns 0 enable, 1 dye, 2 name, 3 image marker.
#include "Smart/CCImageModel.h"

#include "foundation/TranslationManager.h"

#include <QColor>

namespace {

// Answers a view's queries and edits for a list of shared records, one per row. Reads and edits go
// through recordAt, which turns an index into a raw pointer or null, so data and setData cover
// stale indexes and empty rows with one test. setData hands the value to the record's own setters
// and then emits dataChanged for that one cell. Every change to the number of rows stands between
// the begin and end calls Qt requires, so views and persistent indexes stay in step with m_infos.
enum Column { EnableColumn = 0, DyeColumn = 1, NameColumn = 2, ImageColumn = 3, ColumnCount = 4 };

// Indexed by Column, so the order must follow the enum.
const char *const HeaderIds[ColumnCount] = {"id_enable", "id_dye", "id_name", "id_image"};

constexpr Qt::Alignment CellAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

CCImageModel::CCImageModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int CCImageModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children, or tree walkers would recurse.
    return parent.isValid() ? 0 : static_cast<int>(m_infos.size());
}

int CCImageModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

CCProcessInfo *CCImageModel::recordAt(const QModelIndex &index) const
{
    // The row is compared with the current count, so an index kept from before a removal gives
    // null instead of reading past the vector.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return nullptr;
    return m_infos[static_cast<size_t>(index.row())].get();
}

QVariant CCImageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    // Answered before the record is looked up, so empty rows are aligned too.
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(CellAlignment);
    const CCProcessInfo *info = recordAt(index);
    if (!info)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case EnableColumn:
            return QString();
        case DyeColumn:
            return info->isBackground() ? translated("id_background") : QString();
        case NameColumn:
            return info->getName();
        case ImageColumn:
            return info->isSelected() ? QStringLiteral("*") : translated("id_yes");
        default:
            return QVariant();
        }
    }
    // Other columns return an invalid value for this role, which keeps the view from drawing a box
    // in them.
    if (role == Qt::CheckStateRole && index.column() == EnableColumn)
        return static_cast<int>(info->isEnable() ? Qt::Checked : Qt::Unchecked);
    return QVariant();
}

QVariant CCImageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(CellAlignment);
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < ColumnCount)
        return translated(HeaderIds[section]);
    return QVariant();
}

Qt::ItemFlags CCImageModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Without this flag the box would still be drawn, but the view's delegate would ignore clicks
    // on it.
    if (index.column() == EnableColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool CCImageModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    CCProcessInfo *info = recordAt(index);
    if (!info || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    if (role == Qt::CheckStateRole && index.column() == EnableColumn) {
        // Qt::PartiallyChecked counts as off, since only the value of Qt::Checked enables the
        // source.
        info->onSetEnable(value.toInt() == Qt::Checked);
    } else if (index.column() == DyeColumn) {
        const QColor color = value.value<QColor>(); // an unconvertible value reads as 0, 0, 0
        info->onSetRGB(color.red(), color.green(), color.blue());
    } else if (index.column() == ImageColumn) {
        info->setSelected(value.toBool());
    } else {
        return false;
    }
    // Emitted even if the record's setter found the value unchanged and stayed silent.
    emit dataChanged(index, index);
    return true;
}

bool CCImageModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || count < 1 || row > rowCount())
        return false;
    // The last row is inclusive: row 3 and count 2 announce rows 3 to 4. With three rows present,
    // row 3 is still valid and appends.
    beginInsertRows(parent, row, row + count - 1);
    m_infos.insert(m_infos.begin() + row, static_cast<size_t>(count), nullptr);
    endInsertRows();
    return true;
}

bool CCImageModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // erase takes a half-open range: row 1 and count 2 drop elements 1 and 2, just as announced. A
    // record lives on while someone else holds it.
    m_infos.erase(m_infos.begin() + row, m_infos.begin() + row + count);
    endRemoveRows();
    return true;
}

bool CCImageModel::insertItem(int row, std::shared_ptr<CCProcessInfo> info)
{
    if (row < 0 || row > rowCount())
        return false;
    beginInsertRows(QModelIndex(), row, row);
    m_infos.insert(m_infos.begin() + row, std::move(info));
    endInsertRows();
    return true;
}

// Gives out shared ownership, so the record survives the removal of its row for as long as the
// caller keeps the pointer; the raw pointer from recordAt carries no such promise.
std::shared_ptr<CCProcessInfo> CCImageModel::processInfo(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return nullptr;
    return m_infos[static_cast<size_t>(index.row())];
}

QModelIndex CCImageModel::selectedIndex() const
{
    for (int row = 0; row < rowCount(); ++row) {
        const auto &info = m_infos[static_cast<size_t>(row)];
        // The null test comes first because rows made by insertRows have no record to ask.
        if (info && info->isSelected())
            return index(row, DyeColumn);
    }
    return QModelIndex();
}

bool CCImageModel::hasBackground() const
{
    for (const auto &info : m_infos) {
        if (info && info->isBackground())
            return true;
    }
    return false;
}

#include "moc_CCImageModel.cpp"

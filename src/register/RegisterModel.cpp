/*
 * Serves the parsed register to a table view: load reads the file, and setFilter picks again from
 * the lines already held. The rows are pointers into m_lines, so after a read the selection has to
 * be rebuilt before the view asks for cells. Cell texts and headings come from the column list
 * shared with the exports.
 */
#include "register/RegisterModel.h"

#include "register/RegisterTable.h"

#include <QBrush>
#include <QColor>

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {}

bool RegisterModel::load(const PrintRegister& reg, int* error)
{
    // The reset begins before the read because reading replaces the records that the old row
    // pointers lead to.
    beginResetModel();
    const bool read = reg.read(m_lines, error);
    m_shown = queryRegister(m_lines, m_filter);
    endResetModel();
    return read;
}

void RegisterModel::setFilter(const RegisterFilter& filter)
{
    beginResetModel();
    m_filter = filter;
    m_shown = queryRegister(m_lines, m_filter);
    endResetModel();
}

int RegisterModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

int RegisterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(registerColumns().size());
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which line() gives null.
    const RegisterLine* l = line(index.row());
    if (!l)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return registerCell(*l, index.column());
    case Qt::BackgroundRole:
        // A damaged line and a spoiled blank stand out from the lines that need nothing.
        if (l->kind == RegisterLine::Kind::Damaged)
            return QBrush(QColor(255, 214, 214));
        if (l->spoiledBy != 0)
            return QBrush(QColor(255, 240, 200));
        return {};
    default:
        return {};
    }
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= registerColumns().size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return registerColumns()[section].title;
}

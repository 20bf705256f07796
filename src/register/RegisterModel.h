#pragma once
#include "register/PrintRegister.h"

#include <QAbstractTableModel>
#include <QList>

// The register's lines as a table model over the parsed lines: the view asks for the cells
// it shows, so thousands of lines cost one read of the file, not a widget per cell.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RegisterModel(QObject* parent = nullptr);

    // Reads the register again and shows the lines that match filter. False with the errno
    // in error when it cannot be read (the table is then empty).
    bool load(const PrintRegister& reg, int* error = nullptr);
    // Shows the lines of the last load that match filter.
    void setFilter(const RegisterFilter& filter);
    const RegisterFilter& filter() const { return m_filter; }

    // The lines shown, newest first, and the line of a row.
    const QList<const RegisterLine*>& shown() const { return m_shown; }
    const RegisterLine* line(int row) const { return row >= 0 && row < m_shown.size() ? m_shown[row] : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<RegisterLine> m_lines;
    QList<const RegisterLine*> m_shown;
    RegisterFilter m_filter;
};

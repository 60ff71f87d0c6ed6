#pragma once
// GridModel: the table model of a DataGrid, over the rows of the query behind a data source.
// It keeps no copy of the rows: every cell is read with Query::rowValue when the view asks, so a
// grid over 100,000 rows costs what the visible cells cost. It follows the query's notifications
// (open, close, rows changed, a field of the current row changed) and writes what the user
// enters through the query's current row: it moves there, runs the column's validate event,
// puts the query into edit and sets the field (and posts, for columns that post at once).
//
// A query that fetches on demand holds only the rows shown so far. Once the window knows the
// rows of its whole result (its count), the model has that many rows, so that the scroll bar
// covers the result; a row not read yet is empty until readUpTo reads it (the grid asks when
// the view comes to it).
//
// With group columns set, rows are sorted by their group values and each group gets a group row
// (see grid_grouping.h); group rows span the grid and can be collapsed.

#include "grid_column.h"
#include "grid_grouping.h"
#include "grid_reading.h"

#include <QAbstractTableModel>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

namespace erp {

class DataSource;
class Field;
class Query;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        GroupRole = Qt::UserRole + 1,  // bool: the row is a group row
        LevelRole,                     // int: a group row's level
        ExpandedRole,                  // bool: a group row is expanded
    };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    Query* query() const;  // the open query, or none

    GridColumn& addColumn(GridColumn column);
    GridColumn& column(int index) const { return *columns_.at(static_cast<std::size_t>(index)); }
    int columnIndex(const QString& nameOrField) const;  // by object name or field name; -1
    // Reads the columns' settings again (field names, captions, formats).
    void columnsChanged();

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Grouping by fields (outermost first); an empty list ungroups.
    void setGroupFields(const QStringList& fieldNames);
    const QStringList& groupFields() const { return groupFields_; }
    void expandAll();
    void collapseAll();
    void setExpanded(int viewRow, bool expanded);

    bool isGroupRow(int viewRow) const;
    // The query row shown in a view row (-1 for a group row), and back (-1 when collapsed away).
    int dataRow(int viewRow) const;
    int viewRow(int dataRow) const;
    // The rows read so far (with the rows not read yet, rowCount may be more).
    int dataRowCount() const;

    // The rows of the query's whole result, as the window counted them; -1 (the default, and
    // again once the query opens or closes) while they are not known. Ignored when grouped.
    void setResultCount(int count);
    int resultCount() const { return resultCount_; }
    // Reads the query up to a view row not read yet (see grid_reading.h); false when the row was
    // not reached: the user cancelled, the reading failed (the error was shown) or the result
    // turned out shorter.
    bool readUpTo(int viewRow);
    void setReadTiming(GridReadTiming timing) { readTiming_ = timing; }

    // A query row's value in a column and its text as the grid shows it.
    Variant value(int dataRow, int column) const;
    QString displayText(int dataRow, int column) const;
    bool isChecked(int dataRow, int column) const;

    // The footer of a summed column: the sum of its values over every row, and that sum
    // formatted; an empty text for a column without a sum.
    double footerSum(int column) const;
    QString footerText(int column) const;

    // Writes what the user entered into a cell (see the class comment); false when the
    // validate event refused it, the query refused it or an error was shown.
    bool writeCell(int viewRow, int column, const Variant& entered);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // A query that fetches on demand reads its next row set when the view scrolls to the end.
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

signals:
    // The sums changed (rows changed, a value of the current row changed).
    void footerChanged();

private:
    class Link;
    friend class Link;

    void reset();
    void queryOpenedOrClosed();
    int rowsToShow() const;
    void rowsChanged();
    void rowsFetched();
    void currentRowChanged();
    void resolveFields();
    void rebuildGroups();
    bool editable(int column) const;
    QString formatted(int column, const Variant& value) const;
    QString groupText(const GroupedRow& row) const;

    std::unique_ptr<Link> link_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    std::vector<int> fieldIndex_;  // per column; -1 when the query has no such field
    std::vector<const Field*> fields_;
    bool readOnly_ = false;
    int rowCount_ = 0;    // rows read, as the view last learned of them
    int shown_ = 0;       // rows of the view when not grouped: rowCount_, or the result's count
    int resultCount_ = -1;
    GridReadTiming readTiming_;

    QStringList groupFields_;
    std::vector<int> groupFieldIndex_;
    QSet<QString> expanded_;
    GroupedLayout layout_;

    mutable std::vector<std::optional<double>> sums_;
};

}  // namespace erp

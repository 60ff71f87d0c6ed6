#pragma once
// LookupGridModel: the lookup dialog's list as a table model over a query's rows. It reads the
// rows in place (Query::rowValue), so a list of a hundred thousand rows costs no copy, and it
// follows the query through its data source: opening, closing and reloading reset the model,
// moving the current row repaints the row indicator. A query that reads its rows on demand
// is asked for its next row set when the view reaches the end of the rows read; rows read by
// either way (the view's asking, a move of the query) are inserted after the ones shown, so the
// view keeps its place and its current row.

#include <QAbstractTableModel>

namespace erp {
class DataSource;
class Query;
}  // namespace erp

namespace erp::lookup {

class LookupGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    LookupGridModel(DataSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Titles are the field names; the vertical header marks the current row.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    Query* query() const;
    void reload();
    void rowsFetched();
    void currentRowMoved();

    DataSource& source_;
    int rows_ = 0;
    int columns_ = 0;
    int indicatorRow_ = -1;  // row shown with the indicator, 0-based
};

}  // namespace erp::lookup

/*
 * Presents a query's rows to a table view and keeps the view in step with them. Signals from the
 * data source lead to a full reset, an insertion of new rows or a repaint of the row indicator.
 * Cell values are read from the query on demand; just the counts and the indicator row are cached,
 * because Qt must be told before they change.
 */
#include "lookup_grid_model.h"

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/widgets/event_guard.h"

namespace erp::lookup {

LookupGridModel::LookupGridModel(DataSource& source, QObject* parent)
    : QAbstractTableModel(parent), source_(source)
{
    connect(&source_, &DataSource::activeChanged, this, [this] { reload(); });
    connect(&source_, &DataSource::dataSetChanged, this, [this] { reload(); });
    connect(&source_, &DataSource::dataSetScrolled, this, [this] { currentRowMoved(); });
    connect(&source_, &DataSource::rowsFetched, this, [this] { rowsFetched(); });
    // Picks up a query that was already open before the signals were connected.
    reload();
}

// Returns null for a closed query as well as a missing one, so callers need a single check.
Query* LookupGridModel::query() const
{
    Query* q = source_.dataSet();
    return q && q->active() ? q : nullptr;
}

void LookupGridModel::reload()
{
    beginResetModel();
    const Query* q = query();
    rows_ = q ? q->recordCount() : 0;
    columns_ = q ? q->fieldCount() : 0;
    // recNo counts from 1 and model rows from 0; -1 means no indicator.
    indicatorRow_ = q ? q->recNo() - 1 : -1;
    endResetModel();
}

// With 50 rows shown and 120 now read, rows 50 to 119 are inserted. Fewer rows than before cannot
// be an insertion, so the model resets.
void LookupGridModel::rowsFetched()
{
    const Query* q = query();
    const int count = q ? q->recordCount() : 0;
    if (count < rows_) {
        reload();
        return;
    }
    if (count == rows_)
        return;
    beginInsertRows(QModelIndex(), rows_, count - 1);
    // Must change between the begin and end calls, since views expect the old count until then.
    rows_ = count;
    endInsertRows();
}

// A valid parent means a cell, and cells in a table have no children to fetch.
bool LookupGridModel::canFetchMore(const QModelIndex& parent) const
{
    const Query* q = query();
    return !parent.isValid() && q && !q->fetchedAll();
}

void LookupGridModel::fetchMore(const QModelIndex& parent)
{
    Query* q = query();
    if (parent.isValid() || !q)
        return;
    guarded([&] { q->fetchMore(); });  // its notification inserts the rows
}

// Repaints the header of the old and new rows alone, which keeps the selection and scroll position
// that a reset would lose. Rows outside the current count are skipped.
void LookupGridModel::currentRowMoved()
{
    const Query* q = query();
    const int previous = indicatorRow_;
    indicatorRow_ = q ? q->recNo() - 1 : -1;
    if (previous >= 0 && previous < rows_)
        emit headerDataChanged(Qt::Vertical, previous, previous);
    if (indicatorRow_ >= 0 && indicatorRow_ < rows_)
        emit headerDataChanged(Qt::Vertical, indicatorRow_, indicatorRow_);
}

int LookupGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int LookupGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant LookupGridModel::data(const QModelIndex& index, int role) const
{
    const Query* q = query();
    // The cached counts set the limit, so the view gets nothing for rows it has not been told
    // about.
    if (!q || !index.isValid() || index.row() >= rows_ || index.column() >= columns_)
        return {};
    const Field& field = q->field(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return field.formatValue(q->rowValue(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        return isNumericType(field.dataType()) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                               : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section == indicatorRow_ ? QStringLiteral("\u25B6") : QString();
    const Query* q = query();
    if (!q || section < 0 || section >= columns_)
        return {};
    return q->field(section).displayLabel();
}

}  // namespace erp::lookup

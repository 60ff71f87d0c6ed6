#include "lookup_grid_model.h"

#include "platform/data/data_source.h"
#include "platform/data/query.h"

namespace erp::lookup {

LookupGridModel::LookupGridModel(DataSource& source, QObject* parent)
    : QAbstractTableModel(parent), source_(source)
{
    connect(&source_, &DataSource::activeChanged, this, [this] { reload(); });
    connect(&source_, &DataSource::dataSetChanged, this, [this] { reload(); });
    connect(&source_, &DataSource::dataSetScrolled, this, [this] { currentRowMoved(); });
    reload();
}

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
    indicatorRow_ = q ? q->recNo() - 1 : -1;
    endResetModel();
}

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

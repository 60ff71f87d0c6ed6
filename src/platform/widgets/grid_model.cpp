/*
 * Presents the rows of a Query as a Qt table, flat or grouped, with formatted text, footer sums
 * and cell editing. Notifications from the data source arrive through the link and become inserts,
 * removals, changes or resets of the model. In a flat grid rowCount_ is the number of rows read
 * and shown_ the number the view sees, which may be larger when the result has been counted; in a
 * grouped one the view's rows come from layout_. dataRow and viewRow translate between the view's
 * rows and the query's, and return -1 where there is no counterpart. Field positions and sums are
 * cached per column, so changes to columns or query must go through reset or resolveFields.
 */
#include "grid_model.h"

#include "dialog_service.h"
#include "event_guard.h"
#include "platform/core/date_format.h"
#include "platform/core/number_format.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"

#include <algorithm>

namespace erp {

// Passes the data source's notifications on to the model. Record and state changes share one
// handler, because both concern the current row and may come with a row added.
class GridModel::Link final : public DataLink {
public:
    explicit Link(GridModel& model) : model_(model) {}

protected:
    void activeChanged(bool) override { model_.queryOpenedOrClosed(); }
    void dataSetChanged() override { model_.rowsChanged(); }
    void rowsFetched() override { model_.rowsFetched(); }
    void recordChanged(Field*) override { model_.currentRowChanged(); }
    void stateChanged(DataSetState) override { model_.currentRowChanged(); }

private:
    GridModel& model_;
};

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent), link_(std::make_unique<Link>(*this)) {}

GridModel::~GridModel() = default;

void GridModel::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
    reset();
}

DataSource* GridModel::dataSource() const
{
    return link_->dataSource();
}

Query* GridModel::query() const
{
    Query* q = link_->dataSet();
    // A closed query counts as none, so a single null check covers both cases for the callers.
    return q && link_->active() ? q : nullptr;
}

GridColumn& GridModel::addColumn(GridColumn column)
{
    const int at = static_cast<int>(columns_.size());
    beginInsertColumns(QModelIndex(), at, at);
    // Each column is allocated on its own, so the reference returned here stays valid when later
    // columns make the vector grow.
    columns_.push_back(std::make_unique<GridColumn>(std::move(column)));
    // Gives the per-column caches their entry for the new column before the view is told it may
    // ask for it.
    resolveFields();
    endInsertColumns();
    return *columns_.back();
}

int GridModel::columnIndex(const QString& nameOrField) const
{
    // All names are tried before any field, so a column named X wins over an earlier column that
    // shows field X. Names must match in case; field names need not.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i]->name == nameOrField)
            return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i]->fieldName.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void GridModel::columnsChanged()
{
    reset();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridModel::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::resolveFields()
{
    const Query* q = query();
    // Every cache gets one entry per column even while the query is closed; -1 and null then mark
    // a column without a field.
    fieldIndex_.assign(columns_.size(), -1);
    fields_.assign(columns_.size(), nullptr);
    sums_.assign(columns_.size(), std::nullopt);
    for (std::size_t i = 0; q && i < columns_.size(); ++i) {
        if (const Field* f = q->findField(columns_[i]->fieldName)) {
            fieldIndex_[i] = f->index();
            fields_[i] = f;
        }
    }
    groupFieldIndex_.clear();
    for (const QString& name : groupFields_) {
        const Field* f = q ? q->findField(name) : nullptr;
        // A missing field keeps its place as -1, so that positions in this list go on matching the
        // group levels.
        groupFieldIndex_.push_back(f ? f->index() : -1);
    }
}

// Replaces the rows under the view, so callers wrap it in beginResetModel and endResetModel.
void GridModel::rebuildGroups()
{
    const Query* q = query();
    rowCount_ = q ? q->recordCount() : 0;
    // Must follow the line above, since rowsToShow works from rowCount_.
    shown_ = rowsToShow();
    if (groupFields_.isEmpty() || !q) {
        layout_ = GroupedLayout();
        return;
    }
    layout_ = buildGroupedLayout(
        rowCount_, static_cast<int>(groupFieldIndex_.size()),
        [&](int row, int level) {
            const int f = groupFieldIndex_[static_cast<std::size_t>(level)];
            return f < 0 ? Variant() : q->rowValue(row, f);
        },
        [&](const QString& path) { return expanded_.contains(path); });
}

void GridModel::reset()
{
    beginResetModel();
    resolveFields();
    rebuildGroups();
    endResetModel();
    emit footerChanged();
}

void GridModel::queryOpenedOrClosed()
{
    // A count was of the result before: a new one follows the new result.
    resultCount_ = -1;
    reset();
}

int GridModel::rowsToShow() const
{
    const Query* q = query();
    if (!q || q->fetchedAll() || !groupFields_.isEmpty())
        return rowCount_;
    // With 200 rows read and a count of 1000, the view gets 1000 rows, 800 of them still blank. An
    // unknown count is -1 and never wins.
    return std::max(rowCount_, resultCount_);
}

void GridModel::setResultCount(int count)
{
    resultCount_ = count < 0 ? -1 : count;
    // A grouped grid takes its rows from layout_; the count is only kept for when the grouping
    // goes.
    if (!groupFields_.isEmpty())
        return;
    const int before = shown_;
    const int now = rowsToShow();
    // shown_ changes between the begin and end calls, as Qt requires. Going from 200 to 1000
    // announces rows 200 to 999.
    if (now > before) {
        beginInsertRows(QModelIndex(), before, now - 1);
        shown_ = now;
        endInsertRows();
    } else if (now < before) {
        beginRemoveRows(QModelIndex(), now, before - 1);
        shown_ = now;
        endRemoveRows();
    }
}

bool GridModel::readUpTo(int viewRow)
{
    Query* q = query();
    if (!q || !groupFields_.isEmpty() || viewRow < 0)
        return false;
    // Stays false if the guarded read ends early.
    bool reached = false;
    guarded([&] { reached = readRowsUpTo(*q, viewRow, readTiming_); });
    // A result that ended without a row more sends no notification: the rows shown follow.
    rowsFetched();
    // Checked after rowsFetched has brought rowCount_ up to date: a row the count promised but the
    // result did not contain gives false.
    return reached && viewRow < rowCount_;
}

void GridModel::rowsChanged()
{
    const Query* q = query();
    const int count = q ? q->recordCount() : 0;
    // A changed value may move a row to another group, so a grouped grid is laid out anew. A flat
    // one with the same number of rows only repaints, which keeps the view's place.
    if (!groupFields_.isEmpty() || count != rowCount_) {
        reset();
        return;
    }
    std::fill(sums_.begin(), sums_.end(), std::nullopt);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit footerChanged();
}

void GridModel::rowsFetched()
{
    const Query* q = query();
    const int count = q ? q->recordCount() : 0;
    // Rows added to a grouped grid may belong anywhere in it, and fewer rows than before cannot be
    // a continuation of the same result; both need a full reset.
    if (!groupFields_.isEmpty() || count < rowCount_) {
        reset();
        return;
    }
    const int readBefore = rowCount_;
    const int shownBefore = shown_;
    rowCount_ = count;
    // Rows after the ones shown come at the end: the view keeps its place and its selection.
    const int now = rowsToShow();
    if (now > shownBefore) {
        beginInsertRows(QModelIndex(), shownBefore, now - 1);
        shown_ = now;
        endInsertRows();
    } else if (now < shownBefore) {
        // The result ended before its count (orders deleted elsewhere since it was counted).
        beginRemoveRows(QModelIndex(), now, shownBefore - 1);
        shown_ = now;
        endRemoveRows();
    }
    // Rows the view had as not read yet now have their values.
    const int lastFilled = std::min(count, shownBefore) - 1;
    if (lastFilled >= readBefore)
        emit dataChanged(index(readBefore, 0), index(lastFilled, columnCount() - 1));
    if (count != readBefore) {
        // The sums cover the rows read so far, so each further read makes them out of date.
        std::fill(sums_.begin(), sums_.end(), std::nullopt);
        emit footerChanged();
    }
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    const Query* q = query();
    // Rows the view already counts are read by readUpTo when it comes to them.
    return !parent.isValid() && q && !q->fetchedAll() && shown_ <= rowCount_;
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    Query* q = query();
    if (parent.isValid() || !q)
        return;
    guarded([&] { q->fetchMore(); });  // its notification inserts the rows
}

void GridModel::currentRowChanged()
{
    const Query* q = query();
    if (!q)
        return;
    // An edit of the current row can change any summed column.
    std::fill(sums_.begin(), sums_.end(), std::nullopt);
    // An insert adds a row before its notifications arrive; the count tells.
    if (q->recordCount() != rowCount_) {
        reset();
        return;
    }
    // recNo counts from 1 and data rows from 0, so record 5 is data row 4. A row inside a
    // collapsed group has no view row to repaint, but the footer still follows it.
    const int row = viewRow(q->recNo() - 1);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit footerChanged();
}

void GridModel::setGroupFields(const QStringList& fieldNames)
{
    groupFields_ = fieldNames;
    reset();
}

void GridModel::expandAll()
{
    for (const GroupedRow& r : layout_.rows) {
        if (r.dataRow < 0)
            expanded_.insert(r.path);
    }
    // Opening a group shows its inner groups, which open in turn.
    std::size_t before = 0;
    // The layout lists inner groups only once their outer group is open, so each pass reaches one
    // level further. With two levels, the first pass finds and opens the inner groups, and the
    // second lays them out open, finds no new path and ends the loop.
    do {
        before = static_cast<std::size_t>(expanded_.size());
        beginResetModel();
        rebuildGroups();
        endResetModel();
        for (const GroupedRow& r : layout_.rows) {
            if (r.dataRow < 0)
                expanded_.insert(r.path);
        }
    } while (static_cast<std::size_t>(expanded_.size()) != before);
}

void GridModel::collapseAll()
{
    expanded_.clear();
    beginResetModel();
    rebuildGroups();
    endResetModel();
}

void GridModel::setExpanded(int viewRow, bool expanded)
{
    if (!isGroupRow(viewRow))
        return;
    const QString path = layout_.rows[static_cast<std::size_t>(viewRow)].path;
    // Already in the state asked for: no reset, which would cost the view its selection.
    if (expanded == expanded_.contains(path))
        return;
    // Only this group's path is touched; inner groups keep theirs, so reopening the group shows
    // them as they were.
    if (expanded)
        expanded_.insert(path);
    else
        expanded_.remove(path);
    beginResetModel();
    rebuildGroups();
    endResetModel();
}

bool GridModel::isGroupRow(int viewRow) const
{
    return !groupFields_.isEmpty() && viewRow >= 0 && viewRow < static_cast<int>(layout_.rows.size()) &&
           layout_.rows[static_cast<std::size_t>(viewRow)].dataRow < 0;
}

int GridModel::dataRow(int viewRow) const
{
    // Rows counted but not yet read give -1: with 200 read and 1000 shown, view row 500 has no
    // data row. This is what makes data return nothing for them and flags keep them from being
    // edited.
    if (groupFields_.isEmpty())
        return viewRow >= 0 && viewRow < rowCount_ ? viewRow : -1;
    if (viewRow < 0 || viewRow >= static_cast<int>(layout_.rows.size()))
        return -1;
    return layout_.rows[static_cast<std::size_t>(viewRow)].dataRow;
}

int GridModel::viewRow(int dataRow) const
{
    // Also keeps the lookup below within the rows the layout was built from.
    if (dataRow < 0 || dataRow >= rowCount_)
        return -1;
    if (groupFields_.isEmpty())
        return dataRow;
    return layout_.viewRowOfDataRow[static_cast<std::size_t>(dataRow)];
}

int GridModel::dataRowCount() const
{
    return rowCount_;
}

Variant GridModel::value(int dataRow, int column) const
{
    const Query* q = query();
    const int f = column >= 0 && column < static_cast<int>(fieldIndex_.size()) ? fieldIndex_[column] : -1;
    // A null value stands for whatever cannot be read: a closed query, a column without a field, a
    // row not read yet.
    if (!q || f < 0 || dataRow < 0 || dataRow >= rowCount_)
        return Variant();
    return q->rowValue(dataRow, f);
}

QString GridModel::formatted(int column, const Variant& v) const
{
    if (v.isNullOrEmpty())
        return QString();
    const GridColumn& c = *columns_[static_cast<std::size_t>(column)];
    const Field* f = fields_[static_cast<std::size_t>(column)];
    // The column's format applies to numbers and dates only; other values are shown as plain text,
    // without the field's own formatting.
    if (!c.displayFormat.isEmpty()) {
        if (v.isNumeric())
            return formatFloat(c.displayFormat, v.toDouble());
        if (v.type() == Variant::Type::DateTime)
            return formatDateTime(c.displayFormat, v.toDateTime());
        return v.toString();
    }
    return f ? f->formatValue(v) : v.toString();
}

QString GridModel::displayText(int dataRow, int column) const
{
    const GridColumn& c = *columns_[static_cast<std::size_t>(column)];
    // Asked even when the value is null, unlike formatted, since the text may come from other
    // columns of the row.
    if (c.text && query() && dataRow >= 0 && dataRow < rowCount_)
        return c.text(*query(), dataRow, value(dataRow, column));
    return formatted(column, value(dataRow, column));
}

bool GridModel::isChecked(int dataRow, int column) const
{
    const Variant v = value(dataRow, column);
    // A null or empty value is never ticked, whatever checkedValue is.
    return !v.isNullOrEmpty() &&
           v.toString().compare(columns_[static_cast<std::size_t>(column)]->checkedValue, Qt::CaseInsensitive) == 0;
}

double GridModel::footerSum(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return 0.0;
    // Filled on first use and kept until a notification clears it. The sum runs over the query's
    // rows read so far, those in collapsed groups included, and skips values that are not numeric.
    auto& cached = sums_[static_cast<std::size_t>(column)];
    if (!cached) {
        double sum = 0.0;
        for (int r = 0; r < rowCount_; ++r) {
            const Variant v = value(r, column);
            if (v.isNumeric())
                sum += v.toDouble();
        }
        cached = sum;
    }
    return *cached;
}

QString GridModel::footerText(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size()) || !columns_[column]->footerSum || !query())
        return QString();
    const GridColumn& c = *columns_[static_cast<std::size_t>(column)];
    // The footer's own format comes before the column's, and the column's before the field's.
    const QString format = !c.footerFormat.isEmpty() ? c.footerFormat
                           : !c.displayFormat.isEmpty() ? c.displayFormat
                           : fields_[column] ? fields_[column]->displayFormat()
                                             : QString();
    return formatFloat(format, footerSum(column));
}

bool GridModel::editable(int column) const
{
    const GridColumn& c = *columns_[static_cast<std::size_t>(column)];
    // A column without a field has nowhere to write to, so it is read-only whatever its settings.
    return !readOnly_ && !c.readOnly && fieldIndex_[static_cast<std::size_t>(column)] >= 0;
}

QString GridModel::groupText(const GroupedRow& row) const
{
    const int level = row.level;
    const QString& name = groupFields_[level];
    // When the grid has a column for the group field, its caption and its way of wording values
    // are used, hidden or not; otherwise the field name and the field's own format serve.
    const int col = columnIndex(name);
    QString caption = col >= 0 ? columns_[col]->caption : name;
    QString text;
    if (col >= 0) {
        // The rows of a group share its value, so the first one can speak for all.
        text = displayText(row.firstDataRow, col);
    } else if (const Query* q = query(); q && groupFieldIndex_[level] >= 0) {
        const Field& f = q->field(groupFieldIndex_[level]);
        text = f.formatValue(q->rowValue(row.firstDataRow, groupFieldIndex_[level]));
    }
    // Gives, for example, "Status : Aberto", or just "Aberto" under a column without a caption.
    return caption.isEmpty() ? text : caption + QStringLiteral(" : ") + text;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return groupFields_.isEmpty() ? shown_ : static_cast<int>(layout_.rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    const int col = index.column();
    if (!index.isValid() || col >= static_cast<int>(columns_.size()))
        return QVariant();
    if (!groupFields_.isEmpty()) {
        const int v = index.row();
        if (v < 0 || v >= static_cast<int>(layout_.rows.size()))
            return QVariant();
        const GroupedRow& r = layout_.rows[static_cast<std::size_t>(v)];
        // A group row answers only these roles, with its text in column 0, so nothing below ever
        // takes it for a data row.
        if (r.dataRow < 0) {
            switch (role) {
            case GroupRole: return true;
            case LevelRole: return r.level;
            case ExpandedRole: return expanded_.contains(r.path);
            case Qt::DisplayRole: return col == 0 ? QVariant(groupText(r)) : QVariant();
            default: return QVariant();
            }
        }
    }
    const int row = dataRow(index.row());
    if (row < 0)
        return QVariant();
    const GridColumn& c = *columns_[static_cast<std::size_t>(col)];
    switch (role) {
    case Qt::DisplayRole:
        // A check box column shows no text; its state goes out through CheckStateRole.
        return c.kind == GridColumn::Kind::CheckBox ? QVariant() : QVariant(displayText(row, col));
    case Qt::EditRole:
        // The value's plain text, without display format or the column's text function, is what
        // the editor starts from.
        return value(row, col).toString();
    case Qt::CheckStateRole:
        if (c.kind != GridColumn::Kind::CheckBox)
            return QVariant();
        return isChecked(row, col) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (c.kind == GridColumn::Kind::CheckBox)
            return QVariant(Qt::AlignCenter);
        const Field* f = fields_[static_cast<std::size_t>(col)];
        // Decided by the field's type, not the value, so empty cells align like the rest of their
        // column.
        const bool number = f && isNumericType(f->dataType());
        return QVariant((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case GroupRole:
        return false;
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[static_cast<std::size_t>(section)]->caption;
    return QVariant();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Group rows and rows not read yet can be selected but not changed.
    if (dataRow(index.row()) < 0 || !editable(index.column()))
        return result;
    // Checkable instead of editable, so that no text editor opens over the box.
    if (columns_[static_cast<std::size_t>(index.column())]->kind == GridColumn::Kind::CheckBox)
        return result | Qt::ItemIsUserCheckable;
    return result | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || isGroupRow(index.row()))
        return false;
    const GridColumn& c = *columns_[static_cast<std::size_t>(index.column())];
    if (role == Qt::CheckStateRole && c.kind == GridColumn::Kind::CheckBox) {
        const bool ticked = value.toInt() == Qt::Checked;
        // Both values are written as the column's configured texts, the same kind of text
        // isChecked compares with.
        return writeCell(index.row(), index.column(), ticked ? c.checkedValue : c.uncheckedValue);
    }
    if (role == Qt::EditRole && c.kind != GridColumn::Kind::CheckBox) {
        const QString text = value.toString();
        // Clearing the editor writes null, not an empty string.
        return writeCell(index.row(), index.column(), text.isEmpty() ? Variant() : Variant(text));
    }
    return false;
}

bool GridModel::writeCell(int viewRow, int column, const Variant& entered)
{
    return guarded([&] {
        Query* q = query();
        const int row = dataRow(viewRow);
        // abortAction has to leave the lambda here, as the code below uses q and the column
        // without further checks.
        if (!q || row < 0 || column < 0 || column >= columnCount() || !editable(column))
            abortAction();
        // Values are written to the query's current record, so it must first stand on the edited
        // row. From record 3 to data row 7 the move is 7 - 2 = 5.
        if (q->recNo() - 1 != row)
            q->moveBy(row - (q->recNo() - 1));
        if (q->recNo() - 1 != row)
            abortAction();  // the move was refused (the row being left could not be posted)

        GridColumn& c = *columns_[static_cast<std::size_t>(column)];
        GridValidation validation{entered, QString(), false};
        // Runs before the edit begins, so a refusal leaves the query's state as it was.
        if (c.onValidate)
            c.onValidate(c, validation);
        if (validation.error) {
            messageDlg(validation.errorText, MsgKind::Error, MsgButtons::Ok);
            abortAction();
        }
        Field& field = q->fieldByName(c.fieldName);
        // Remembers whether the row was already being edited; if so, a failure below must not
        // cancel, which would also discard the changes made earlier in other cells.
        const bool started = !isEditing(q->state());
        if (started)
            q->edit();
        try {
            // Takes the value from validation, since the handler may have replaced what was
            // entered. Without immediatePost the row then stays in edit.
            field.setValue(validation.displayValue);
            if (c.immediatePost)
                q->post();
        } catch (...) {
            // The grid began this edit: a refused value or post leaves the row as it was, so
            // that a later scroll does not post what the user never saw accepted.
            if (started && isEditing(q->state()))
                q->cancel();
            // Passed on so that guarded still learns of the failure after the row is restored.
            throw;
        }
    });
}

}  // namespace erp

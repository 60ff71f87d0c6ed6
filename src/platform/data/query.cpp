/*
 * Runs a statement on a connection and keeps its rows in a column store that fields and data
 * sources read. The text yields the parameters, runQuery binds them and gets a cursor, showResult
 * turns the cursor into fields and first rows, and readRows appends further rows for as long as
 * the cursor lives. A position indexes order_, which holds storage row numbers, while stored
 * values and pending changes go by storage row. In edit or insert the current row's values come
 * from a buffer instead. Data sources hear of changes through notify, which can hold them back.
 */
#include "query.h"

#include "data_source.h"
#include "sql_params.h"

#include <utility>

namespace erp {

Query::Query(QObject* parent) : QObject(parent) {}

Query::Query(Connection* connection, QObject* parent) : QObject(parent)
{
    setConnection(connection);
}

Query::~Query()
{
    // Runs over a copy, because a source that detaches is erased from sources_ through
    // detachSource, which would invalidate the iteration.
    for (DataSource* s : std::vector<DataSource*>(sources_))
        s->setDataSet(nullptr);
    if (connection_)
        connection_->detach(this);
}

void Query::setConnection(Connection* connection)
{
    if (connection == connection_)
        return;
    // Closes while the old connection is still set, since an open cursor reads from it. A
    // beforeClose handler that raises leaves the query on its old connection.
    close();
    if (connection_)
        connection_->detach(this);
    connection_ = connection;
    if (connection_)
        connection_->attach(this);
}

// Does not go through close, so beforeClose and afterClose do not run and no handler can stop it.
// It does not detach either; it only forgets the pointer, last.
void Query::connectionGone()
{
    // The connection is being destroyed: its session goes, so must the rows.
    cursor_.reset();
    if (active()) {
        state_ = DataSetState::Inactive;
        notify(DataEvent::ActiveChanged);
    }
    connection_ = nullptr;
}

QString Query::displayName() const
{
    return objectName().isEmpty() ? QStringLiteral("Query") : objectName();
}

Connection& Query::requireConnection() const
{
    if (!connection_)
        throw Error(QStringLiteral("%1: no connection").arg(displayName()));
    return *connection_;
}

void Query::requireActive() const
{
    if (!active())
        throw Error(QStringLiteral("%1: cannot perform this operation on a closed query").arg(displayName()));
}

// Statement text and parameters

void Query::setSql(const QStringList& lines)
{
    // Closing comes first: if a beforeClose handler raises, the old text and its parameters still
    // belong together.
    close();
    sql_ = lines;
    std::vector<QString> names;
    for (const SqlParamRef& ref : scanSqlParams(sqlText()))
        names.push_back(ref.name);
    params_.rebuild(names);
}

void Query::addSql(const QString& line)
{
    QStringList lines = sql_;
    lines << line;
    setSql(lines);
}

Param& Query::paramByName(const QString& name)
{
    Param* p = params_.find(name);
    if (!p)
        throw Error(QStringLiteral("%1: Parameter '%2' not found").arg(displayName(), name));
    return *p;
}

void Query::addSecretText(const QString& text)
{
    if (!text.isEmpty() && !secretTexts_.contains(text))
        secretTexts_ << text;
}

// Gathers what the connection must hide: the added texts, plus the name and the value as text of
// each secret parameter. A secret with an empty value adds its name only, as there is no text to
// hide.
StatementSecrets Query::statementSecrets() const
{
    StatementSecrets s;
    s.texts = secretTexts_;
    for (int i = 0; i < params_.count(); ++i) {
        const Param& p = params_[i];
        if (!p.isSecret())
            continue;
        s.paramNames << p.name();
        const QString text = p.value().toString();
        if (!text.isEmpty())
            s.texts << text;
    }
    return s;
}

std::vector<BindValue> Query::bindValues() const
{
    std::vector<BindValue> binds;
    binds.reserve(static_cast<std::size_t>(params_.count()));
    for (int i = 0; i < params_.count(); ++i) {
        const Param& p = params_[i];
        try {
            binds.push_back({p.name(), p.boundValue()});
        } catch (const ConversionError& e) {
            // The conversion message may quote the value, so a secret parameter gets the redaction
            // mark in its place.
            const QString shown = p.isSecret() ? QString::fromUtf16(kRedacted) : e.message();
            throw ConversionError(QStringLiteral("%1: parameter '%2': %3").arg(displayName(), p.name(), shown));
        }
    }
    return binds;
}

// Opening and running

void Query::open()
{
    // An open query is left as it is, without events. When the statement fails, beforeOpen has run
    // but the query is still closed.
    if (active())
        return;
    fire(beforeOpen, *this);
    showResult(runQuery());
}

// On a closed query this works like open, because close then returns at once. If answered or a
// beforeClose handler raises, the new cursor is freed and the old rows stay.
void Query::reopen(const std::function<void()>& answered)
{
    fire(beforeOpen, *this);
    // The statement runs before the rows shown go: when it fails they are still there.
    std::unique_ptr<DriverCursor> cursor = runQuery();
    if (answered)
        answered();
    close();
    showResult(std::move(cursor));
}

std::unique_ptr<DriverCursor> Query::runQuery()
{
    Connection& connection = requireConnection();
    return fetchMode_ == FetchMode::OnDemand
               ? connection.openOnDemand(sqlText(), bindValues(), rowSetSize_, statementSecrets())
               : connection.execute(sqlText(), bindValues(), statementSecrets());
}

void Query::showResult(std::unique_ptr<DriverCursor> cursor)
{
    const bool onDemand = fetchMode_ == FetchMode::OnDemand;
    const std::vector<ColumnDesc>& columns = cursor->columns();
    // Checked before any member changes, so the fields of an earlier open survive the error.
    if (columns.empty())
        throw Error(QStringLiteral("%1: the statement returns no rows; execute it instead").arg(displayName()));

    // Fields keep their settings across a re-open when their column is still there.
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<FieldType> types;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        // close leaves fields_ in place, so these are the fields of the last open. A field already
        // moved to the new list leaves a null behind, hence the test of f; with two columns of one
        // name, the second takes another old field of that name or gets a new one.
        auto old = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) {
            return f && f->name().compare(columns[i].name, Qt::CaseInsensitive) == 0;
        });
        if (old != fields_.end()) {
            (*old)->describe(columns[i], i);
            fields.push_back(std::move(*old));
        } else {
            fields.push_back(std::make_unique<Field>(*this, i, columns[i]));
        }
        types.push_back(fields.back()->dataType());
    }
    // Kept fields stay at their address, so pointers to them remain good. Those whose column is
    // gone are destroyed here.
    fields_ = std::move(fields);

    // Both stores get the same column types in field order, so a field index means the same column
    // in either.
    store_.reset(types);
    originals_.reset(types);
    rows_.clear();
    order_.clear();
    cursor_ = std::move(cursor);
    // The state is still Inactive here, so readRows does not call onRowsRead. If reading raises,
    // the query stays closed.
    readRows(onDemand ? rowSetSize_ : 0);
    changes_.clear();
    buffer_.clear();
    bufferModified_.clear();
    modified_ = false;
    pos_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    // Must come before onRowsRead, whose handler may call setReadValue, and that raises on a query
    // that is not active.
    state_ = DataSetState::Browse;
    if (onRowsRead && !order_.empty())
        onRowsRead(*this, 0, recordCount());
    notify(DataEvent::ActiveChanged);
    fire(afterOpen, *this);
    fire(afterScroll, *this);
}

// An edit under way and any pending changes are dropped, not written. The fields stay, so that the
// next open can reuse them with their settings.
void Query::close()
{
    if (!active())
        return;
    fire(beforeClose, *this);
    state_ = DataSetState::Inactive;
    cursor_.reset();
    store_.clear();
    originals_.clear();
    rows_.clear();
    order_.clear();
    changes_.clear();
    buffer_.clear();
    bufferModified_.clear();
    modified_ = false;
    pos_ = -1;
    bof_ = eof_ = true;
    notify(DataEvent::ActiveChanged);
    fire(afterClose, *this);
}

void Query::setFetchMode(FetchMode mode, int rowSetSize)
{
    // readRows takes a count of 0 as every row left, so a smaller set size would read the whole
    // result at once.
    if (rowSetSize < 1)
        throw Error(QStringLiteral("%1: a row set holds at least one row").arg(displayName()));
    fetchMode_ = mode;
    rowSetSize_ = rowSetSize;
}

int Query::readRows(int count)
{
    if (!cursor_)
        return 0;
    // Storage rows and shown positions are counted apart, since a row pending deletion is still
    // stored but no longer shown.
    const int before = store_.rowCount();
    const int positionBefore = static_cast<int>(order_.size());
    try {
        cursor_->setRowSet(count);
        // A row set after the first runs the statement again past the rows read; rows
        // committed meanwhile before that point shift the result, and the rows read last come
        // again at its start. They are known by their key and dropped.
        bool leading = before > 0;
        while (count <= 0 || store_.rowCount() - before < count) {
            if (!cursor_->next()) {
                // A null cursor marks the result as fully read. With 100 rows read 50 at a time,
                // the second read still leaves the cursor; the third adds 0 rows and drops it.
                cursor_.reset();
                break;
            }
            // Only the rows at the start of a set are compared. The first one not known ends the
            // check, and dropped rows do not count towards count.
            if (leading) {
                if (readBefore(before))
                    continue;
                leading = false;
            }
            const int row = store_.rowCount();
            store_.appendFrom(*cursor_);
            rows_.push_back(row);
            order_.push_back(row);
        }
    } catch (...) {
        // The rows read stay; the statement is given up, so that a failing read is not
        // repeated at every scroll.
        cursor_.reset();
        throw;
    }
    const int added = store_.rowCount() - before;
    // At open the hook runs once the query is open.
    if (added > 0 && onRowsRead && active())
        onRowsRead(*this, positionBefore, added);
    return added;
}

// Compares every key field, newest stored row first. Without key fields nothing can be recognised,
// so no row is dropped. With 1200 rows stored it looks at rows 1199 down to 200.
bool Query::readBefore(int storedRows) const
{
    // How far back a shift is looked for: more rows committed before the read point between
    // two row sets than this is not a desk's pace.
    constexpr int kTail = 1000;
    std::vector<int> key;
    for (const auto& f : fields_)
        if (f->inKey())
            key.push_back(f->index());
    if (key.empty())
        return false;
    for (int row = storedRows - 1; row >= std::max(0, storedRows - kTail); --row) {
        bool same = true;
        for (int i : key) {
            if (!(store_.value(row, i) == cursor_->value(i))) {
                same = false;
                break;
            }
        }
        if (same)
            return true;
    }
    return false;
}

void Query::setReadValue(int row, int field, const Variant& value)
{
    requireActive();
    const int stored = order_.at(row);
    // A row with a pending change keeps its own value for a field that change gave one; what it
    // compares with when written is the value as read, which is this one now.
    if (auto it = changes_.find(stored); it != changes_.end() && it->second.originalRow >= 0) {
        const int original = it->second.originalRow;
        // Worked out before the original is overwritten. Say 5 was read and 7 posted: setting 6
        // makes the original 6 and leaves 7 stored. A field no post touched gets 6 in both places.
        const bool changed = it->second.touched.at(field) && store_.value(stored, field) != originals_.value(original, field);
        originals_.setValue(original, field, value);
        if (changed)
            return;
    }
    store_.setValue(stored, field, value);
    // The buffer was filled before this call, so an edit of this row would go on showing the old
    // value. A field already set in the edit keeps its new one.
    if (stored == currentRow() && state_ == DataSetState::Edit && !bufferModified_[field])
        buffer_[field] = value;
}

int Query::fetchMore(int count)
{
    requireActive();
    const int added = readRows(count > 0 ? count : rowSetSize_);
    if (added > 0)
        notify(DataEvent::RowsFetched);
    return added;
}

void Query::fetchAll()
{
    requireActive();
    if (readRows(0) > 0)
        notify(DataEvent::RowsFetched);
}

// Asks for at least a row set, or more if position lies further. With 50 rows read, a set of 50
// and position 120, it asks for 71 rows. However many reads it takes, the sources are told once.
bool Query::reach(int position)
{
    int added = 0;
    while (position >= static_cast<int>(order_.size()) && cursor_)
        added += readRows(std::max(rowSetSize_, position + 1 - static_cast<int>(order_.size())));
    if (added > 0)
        notify(DataEvent::RowsFetched);
    return position < static_cast<int>(order_.size());
}

void Query::execute()
{
    // Leaves an open result and its state alone and runs no events. When the statement fails,
    // rowsAffected_ keeps its earlier value.
    Connection& connection = requireConnection();
    std::unique_ptr<DriverCursor> cursor = connection.execute(sqlText(), bindValues(), statementSecrets());
    rowsAffected_ = cursor->rowsAffected();
}

// Fields

Field* Query::findField(const QString& name) const
{
    for (const auto& f : fields_) {
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& Query::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw Error(QStringLiteral("%1: Field '%2' not found").arg(displayName(), name));
    return *f;
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto& f : fields_)
        names << f->name();
    return names;
}

Variant Query::fieldValue(int index) const
{
    requireActive();
    if (isEditing(state_))
        return buffer_[index];
    const int row = currentRow();
    return row < 0 ? Variant() : store_.value(row, index);
}

void Query::setFieldValue(Field& field, const Variant& value)
{
    requireActive();
    if (!isEditing(state_))
        throw Error(QStringLiteral("%1: not in edit or insert mode (field '%2')").arg(displayName(), field.name()));
    Variant converted;
    try {
        converted = convertToFieldType(field.dataType(), value);
    } catch (const ConversionError& e) {
        throw ConversionError(QStringLiteral("%1 (campo %2)").arg(e.message(), field.displayLabel()));
    }
    const int i = field.index();
    // The new value goes into the buffer before onValidate, so the handler can read it through the
    // field. If it raises, the previous value returns and the modified marks stay as they were.
    // onChange runs after the marks are set, so raising there undoes nothing.
    Variant previous = std::exchange(buffer_[i], converted);
    if (field.onValidate) {
        try {
            field.onValidate(field);
        } catch (...) {
            buffer_[i] = std::move(previous);
            throw;
        }
    }
    bufferModified_[i] = true;
    modified_ = true;
    if (field.onChange)
        field.onChange(field);
    notify(DataEvent::RecordChanged, &field);
}

Variant Query::originalValue(int index) const
{
    requireActive();
    const int row = currentRow();
    if (row < 0)
        return Variant();
    // A pending change has the values as read in originals_, and an inserted row has none, so
    // null. Without a pending change the stored row is itself as read, even during an edit, which
    // changes only the buffer.
    auto it = changes_.find(row);
    if (it != changes_.end())
        return it->second.originalRow < 0 ? Variant() : originals_.value(it->second.originalRow, index);
    if (state_ == DataSetState::Insert)
        return Variant();
    return store_.value(row, index);
}

bool Query::fieldModifiedInEdit(int index) const
{
    return isEditing(state_) && bufferModified_[index];
}

std::vector<Variant> Query::storedRow(int row) const
{
    std::vector<Variant> values;
    values.reserve(fields_.size());
    for (int i = 0; i < fieldCount(); ++i)
        values.push_back(store_.value(row, i));
    return values;
}

Variant Query::rowValue(int row, int field) const
{
    requireActive();
    if (row == pos_ && isEditing(state_))
        return buffer_.at(field);
    return store_.value(order_.at(row), field);
}

// Notifications

void Query::notify(DataEvent event, Field* field, int distance)
{
    // A held event is not queued: only the fact that something happened is kept, and
    // enableControls works out what to send.
    if (disableCount_ > 0) {
        heldChange_ = true;
        return;
    }
    for (DataSource* s : std::vector<DataSource*>(sources_))
        s->dataEvent(event, field, distance);
}

void Query::attachSource(DataSource* source)
{
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Query::detachSource(DataSource* source)
{
    std::erase(sources_, source);
}

void Query::disableControls()
{
    // Calls nest. Only the outermost one records the state that enableControls later compares
    // with.
    if (disableCount_++ == 0) {
        heldChange_ = false;
        stateBeforeDisable_ = state_;
    }
}

void Query::enableControls()
{
    // A call without a matching disableControls does nothing, so the count never goes below 0.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    if (!heldChange_)
        return;
    heldChange_ = false;
    // Compares the two ends only. Opened meanwhile, the sources get ActiveChanged and then
    // DataSetChanged; closed and opened again into the same state, they get DataSetChanged alone.
    if (active() != (stateBeforeDisable_ != DataSetState::Inactive))
        notify(DataEvent::ActiveChanged);
    else if (state_ != stateBeforeDisable_)
        notify(DataEvent::StateChanged);
    notify(DataEvent::DataSetChanged);
}

}  // namespace erp

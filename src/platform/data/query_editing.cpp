// Query: edit states. Each operation fires its before-events first, so a handler that raises
// leaves the query exactly as it was.

#include "query.h"

namespace erp {

// Sets the state before telling the sources, which therefore see the new one. Callers fill buffer_
// before entering Edit or Insert and clear it after leaving, because fieldValue reads the buffer
// as long as the state is an editing one.
void Query::setState(DataSetState state)
{
    if (state == state_)
        return;
    state_ = state;
    notify(DataEvent::StateChanged);
}

void Query::checkBrowseMode()
{
    if (!isEditing(state_))
        return;
    // Sent before modified_ is looked at: a source that now writes its value to a field sets it.
    // An insert holding nothing but defaults from onNewRecord counts as unmodified and is
    // cancelled.
    notify(DataEvent::UpdateData);
    if (modified_)
        post();
    else
        cancel();
}

void Query::edit()
{
    requireActive();
    if (isEditing(state_))
        return;
    if (order_.empty()) {
        insert();
        return;
    }
    fire(beforeEdit, *this);
    buffer_ = storedRow(currentRow());
    bufferModified_.assign(fields_.size(), false);
    modified_ = false;
    setState(DataSetState::Edit);
    fire(afterEdit, *this);
}

void Query::insert()
{
    beginInsert(false);
}

void Query::append()
{
    beginInsert(true);
}

void Query::beginInsert(bool append)
{
    requireActive();
    // Settles the edit in progress first; if its post raises, no insert has begun.
    checkBrowseMode();
    fire(beforeInsert, *this);
    fire(beforeScroll, *this);

    rowBeforeInsert_ = currentRow();
    const int row = store_.addRow();
    // The new row goes to the end for append and in front of the current row for insert: with
    // storage rows 0, 1, 2 and 1 current, new row 3 gives 0, 3, 1, 2.
    if (append || rowBeforeInsert_ < 0)
        rows_.push_back(row);
    else
        rows_.insert(std::find(rows_.begin(), rows_.end(), rowBeforeInsert_), row);
    rebuildOrder();
    pos_ = positionOf(row);
    bof_ = eof_ = false;
    buffer_.assign(fields_.size(), Variant());
    bufferModified_.assign(fields_.size(), false);
    setState(DataSetState::Insert);
    try {
        // By now the row is current and the state is Insert, so the handler can set fields; if it
        // raises, the row is taken out again and the exception goes on.
        fire(onNewRecord, *this);
    } catch (...) {
        discardInsertedRow();
        notify(DataEvent::DataSetChanged);
        throw;
    }
    // Defaults set by the new-record handler do not count as the user's changes.
    modified_ = false;
    notify(DataEvent::DataSetChanged);
    fire(afterInsert, *this);
    fire(afterScroll, *this);
}

void Query::discardInsertedRow()
{
    const int row = currentRow();
    std::erase(rows_, row);
    rebuildOrder();
    // Goes back to the row that was current before the insert; if that is not shown, pos_ is held
    // within the rows left: position 5 with 5 rows left becomes 4.
    const int back = rowBeforeInsert_ >= 0 ? positionOf(rowBeforeInsert_) : -1;
    pos_ = back >= 0 ? back : (order_.empty() ? -1 : std::min(pos_, static_cast<int>(order_.size()) - 1));
    bof_ = eof_ = order_.empty();
    setState(DataSetState::Browse);
    buffer_.clear();
    bufferModified_.clear();
    modified_ = false;
}

void Query::checkRequired() const
{
    for (const auto& f : fields_) {
        if (f->isRequired() && buffer_[f->index()].isNullOrEmpty())
            throw Error(QStringLiteral("%1: Field '%2' must have a value").arg(displayName(), f->name()));
    }
}

void Query::post()
{
    requireActive();
    if (!isEditing(state_))
        return;
    notify(DataEvent::UpdateData);
    fire(beforePost, *this);
    // Comes after beforePost, so a handler can still fill in a required field; a missing one
    // raises with the edit still open.
    checkRequired();

    const int row = currentRow();
    const bool inserting = state_ == DataSetState::Insert;
    std::vector<Variant> stored = storedRow(row);
    std::vector<bool> differs(fields_.size());
    bool changed = inserting;
    for (std::size_t i = 0; i < differs.size(); ++i) {
        // An insert counts every column as changed. In an edit the values decide, not the flags: a
        // field set from 10 to 12 and back to 10 does not count.
        differs[i] = inserting || !(buffer_[i] == stored[i]);
        changed = changed || differs[i];
    }
    if (changed) {
        const auto kind = inserting ? PendingChange::Kind::Inserted : PendingChange::Kind::Modified;
        if (!cachedUpdates_) {
            if (updateTable_.isEmpty())
                throw Error(QStringLiteral("%1: cannot modify a read-only query (no update table)").arg(displayName()));
            PendingChange change;
            change.kind = kind;
            if (!inserting)
                change.originalRow = keepOriginal(row);
            change.touched = differs;
            // Writes to the database before the stored row changes, so a failed write leaves that
            // row as it was and the edit open.
            applyChange([this](int i) { return buffer_[i]; }, change);
        } else {
            // Must come before the loop below, as keepOriginal copies the stored row while it
            // still has the old values.
            recordChange(row, kind, differs);
        }
        for (int i = 0; i < fieldCount(); ++i) {
            if (differs[i])
                store_.setValue(row, i, buffer_[i]);
        }
    }
    setState(DataSetState::Browse);
    buffer_.clear();
    bufferModified_.clear();
    modified_ = false;
    notify(DataEvent::DataSetChanged);
    fire(afterPost, *this);
}

void Query::cancel()
{
    requireActive();
    if (!isEditing(state_))
        return;
    fire(beforeCancel, *this);
    // An edit lives only in the buffer, but an insert has also put a row in rows_ that must go.
    if (state_ == DataSetState::Insert) {
        discardInsertedRow();
    } else {
        setState(DataSetState::Browse);
        buffer_.clear();
        bufferModified_.clear();
        modified_ = false;
    }
    notify(DataEvent::DataSetChanged);
    fire(afterCancel, *this);
}

void Query::deleteRecord()
{
    requireActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (order_.empty())
        throw Error(QStringLiteral("%1: cannot perform this operation on an empty query").arg(displayName()));
    fire(beforeDelete, *this);
    fire(beforeScroll, *this);

    const int row = currentRow();
    auto it = changes_.find(row);
    if (!cachedUpdates_) {
        if (updateTable_.isEmpty())
            throw Error(QStringLiteral("%1: cannot modify a read-only query (no update table)").arg(displayName()));
        PendingChange change;
        change.kind = PendingChange::Kind::Deleted;
        change.originalRow = keepOriginal(row);
        applyChange([](int) { return Variant(); }, change);
        std::erase(rows_, row);
    } else if (it != changes_.end() && it->second.kind == PendingChange::Kind::Inserted) {
        // Never written: the row simply goes.
        changes_.erase(it);
        std::erase(rows_, row);
    } else {
        // The row stays in rows_, so that cancelUpdates can bring it back at its place.
        recordChange(row, PendingChange::Kind::Deleted, {});
    }
    setState(DataSetState::Browse);
    buffer_.clear();
    bufferModified_.clear();
    modified_ = false;
    rebuildOrder();
    const int n = static_cast<int>(order_.size());
    // The next row moves up into the position; deleting position 4 of 5 rows leaves 3, the new
    // last row.
    pos_ = n == 0 ? -1 : std::min(pos_, n - 1);
    bof_ = eof_ = n == 0;
    notify(DataEvent::DataSetChanged);
    fire(afterDelete, *this);
    fire(afterScroll, *this);
}

int Query::keepOriginal(int row)
{
    const int kept = originals_.addRow();
    originals_.copyRow(store_, row, kept);
    return kept;
}

void Query::recordChange(int row, PendingChange::Kind kind, const std::vector<bool>& touched)
{
    auto it = changes_.find(row);
    if (it == changes_.end()) {
        PendingChange change;
        change.kind = kind;
        if (kind != PendingChange::Kind::Inserted)
            change.originalRow = keepOriginal(row);
        change.touched = touched;
        change.touched.resize(fields_.size(), false);
        change.sequence = ++changeSequence_;
        changes_.emplace(row, std::move(change));
        return;
    }
    for (std::size_t i = 0; i < touched.size() && i < it->second.touched.size(); ++i) {
        if (touched[i])
            it->second.touched[i] = true;
    }
    // An inserted row stays an insert however often it is edited; a modified row keeps the
    // values as read, also when it is deleted afterwards.
    if (kind == PendingChange::Kind::Deleted)
        it->second.kind = kind;
    // A later change moves the row to the end of the applying order: if rows A and B have 1 and 2,
    // A posted again gets 3 and is applied after B.
    it->second.sequence = ++changeSequence_;
}

}  // namespace erp

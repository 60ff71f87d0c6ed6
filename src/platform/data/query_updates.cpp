// Query: writing rows back. Every change goes through the one statement generator; the
// update flags of the fields decide what is written and how the row is found.

#include "query.h"

#include "sql_generator.h"

namespace erp {

const PendingChange* Query::currentChange() const
{
    auto it = changes_.find(currentRow());
    return it == changes_.end() ? nullptr : &it->second;
}

void Query::setCachedUpdates(bool on)
{
    if (on == cachedUpdates_)
        return;
    if (!on && updatesPending())
        throw Error(QStringLiteral("%1: apply or cancel the pending changes first").arg(displayName()));
    cachedUpdates_ = on;
}

QString Query::keyText(const PendingChange& change) const
{
    QStringList parts;
    for (const auto& f : fields_) {
        if (f->inKey())
            parts << f->name() + u'=' + originals_.value(change.originalRow, f->index()).toString();
    }
    return parts.join(QStringLiteral(", "));
}

void Query::applyChange(const std::function<Variant(int)>& current, const PendingChange& change)
{
    std::vector<SqlColumnValue> set;
    std::vector<SqlColumnValue> where;
    std::vector<SqlColumnValue> asRead;  // what a written column held when read
    StatementKind kind = StatementKind::Insert;
    switch (change.kind) {
    case PendingChange::Kind::Inserted:
        for (const auto& f : fields_) {
            if (f->inUpdate())
                set.push_back({f->name(), current(f->index())});
        }
        break;
    case PendingChange::Kind::Modified:
        kind = StatementKind::Update;
        for (const auto& f : fields_) {
            const int i = f->index();
            if (!f->inUpdate() || !change.touched[i])
                continue;  // only what a post changed can differ from the row as read
            Variant value = current(i);
            Variant original = originals_.value(change.originalRow, i);
            if (value == original)
                continue;
            set.push_back({f->name(), std::move(value)});
            // Large objects cannot be compared in a WHERE; a key column is matched by the key.
            if (!f->isLargeObject() && !f->inKey())
                asRead.push_back({f->name(), std::move(original)});
        }
        if (set.empty())
            return;  // nothing written has changed
        break;
    case PendingChange::Kind::Deleted: kind = StatementKind::Delete; break;
    }
    if (kind != StatementKind::Insert) {
        for (const auto& f : fields_) {
            if (f->inKey())
                where.push_back({f->name(), originals_.value(change.originalRow, f->index())});
        }
    }

    const SqlStatement st = sqlStatement(kind, updateTable_, set, where, asRead);
    const qint64 touched = requireConnection().execute(st.sql, st.binds, statementSecrets())->rowsAffected();
    // The row left the result this query reads on demand: the rows after it move up.
    if (kind == StatementKind::Delete && touched > 0 && cursor_)
        cursor_->forgetRows(touched);
    if (kind != StatementKind::Insert && touched == 0) {
        const QString key = keyText(change);
        throw LostUpdateError(
            QStringLiteral("O registro de %1 (%2) foi alterado ou excluído por outro usuário depois de lido; nada foi "
                           "gravado. Abra o registro de novo para ver o que está gravado.")
                .arg(updateTable_, key),
            updateTable_, key);
    }
}

void Query::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    if (changes_.empty())
        return;
    Connection& connection = requireConnection();

    std::vector<std::pair<int, const PendingChange*>> ordered;
    ordered.reserve(changes_.size());
    for (const auto& [row, change] : changes_)
        ordered.emplace_back(row, &change);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second->sequence < b.second->sequence; });

    // Without the caller's transaction a failure half way would leave some rows written and
    // every change still pending: run in one of our own.
    const bool own = !connection.inTransaction();
    if (own)
        connection.startTransaction();
    try {
        for (const auto& [row, change] : ordered)
            applyChange([this, row = row](int i) { return store_.value(row, i); }, *change);
        if (own)
            connection.commit();
    } catch (...) {
        if (own && connection.inTransaction()) {
            try {
                connection.rollback();
            } catch (const Error&) {
                // The first failure is the one to report.
            }
        }
        throw;
    }
}

void Query::commitUpdates()
{
    for (const auto& [row, change] : changes_) {
        if (change.kind == PendingChange::Kind::Deleted)
            std::erase(rows_, row);
    }
    changes_.clear();
    rebuildOrder();
}

void Query::cancelUpdates()
{
    if (!active())
        return;
    if (isEditing(state_))
        cancel();
    const int current = currentRow();
    for (const auto& [row, change] : changes_) {
        if (change.kind == PendingChange::Kind::Inserted) {
            std::erase(rows_, row);
            continue;
        }
        store_.copyRow(originals_, change.originalRow, row);
    }
    changes_.clear();
    rebuildOrder();
    const int n = static_cast<int>(order_.size());
    const int back = current >= 0 ? positionOf(current) : -1;
    pos_ = back >= 0 ? back : (n == 0 ? -1 : std::clamp(pos_, 0, n - 1));
    bof_ = eof_ = n == 0;
    notify(DataEvent::DataSetChanged);
}

}  // namespace erp

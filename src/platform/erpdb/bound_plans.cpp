/*
 * Picks the prepared statement that fits the bind values of one run. A helper statement evaluates
 * the fold points, its integer results form a key, and the query is translated with those results
 * as facts and prepared once per key.
 */
#include "bound_plans.h"

namespace erp::erpdb {

BoundPlans::BoundPlans(sql::Statement statement, std::vector<sql::FoldPoint> points, std::shared_ptr<Prepared> decisions)
    : statement_(std::move(statement)), points_(std::move(points)), decisions_(std::move(decisions))
{
}

BoundPlans::~BoundPlans() = default;

std::shared_ptr<Prepared> BoundPlans::choose(SessionImpl& session, const BindLookup& lookup)
{
    // Points of literals alone decide the same way every time: decided once.
    if (decisions_->translation.params.isEmpty() && shapes_.size() == 1) return *shapes_.constBegin();
    QByteArray key;
    sql::BindFacts facts;
    try {
        sqlite3_stmt* st = decisions_->statement.get();
        StatementReset reset(st);
        session.bind(st, decisions_->translation.params, lookup);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) session.raise(rc);
        for (int k = 0; k < int(points_.size()); ++k) {
            const int decision = sqlite3_column_int(st, k);
            facts.insert(points_[size_t(k)].expr, decision);
            // Decisions 1 and 0 give the key "1,0,"; the comma keeps 1 then 11 apart from 11 then
            // 1.
            key += QByteArray::number(decision) + ',';
        }
    } catch (const Error&) {
        // Covers the decisions alone: an error while preparing the specialised statement below
        // reaches the caller.
        return nullptr;
    }
    auto it = shapes_.constFind(key);
    if (it != shapes_.constEnd()) return *it;
    if (shapes_.size() >= kMaxShapes) shapes_.clear();
    auto p = session.prepare(sql::translateStatement(statement_, session, nullptr, &facts));
    shapes_.insert(key, p);
    return p;
}

}  // namespace erp::erpdb

#pragma once
// BoundPlans: the plans of one query text for the bind values it runs with (see
// sql/bind_folding.h). It keeps the parsed query, the statement that decides its fold points,
// and one prepared statement specialised per set of decisions met so far. The session's
// statement cache owns it beside the generic statement, so it goes when the catalog changes.
// Internal to the engine.

#include "session_impl.h"
#include "sql/ast.h"
#include "sql/bind_folding.h"

#include <QByteArray>
#include <QHash>
#include <memory>
#include <vector>

namespace erp::erpdb {

class BoundPlans {
public:
    BoundPlans(sql::Statement statement, std::vector<sql::FoldPoint> points, std::shared_ptr<Prepared> decisions);
    ~BoundPlans();
    BoundPlans(const BoundPlans&) = delete;
    BoundPlans& operator=(const BoundPlans&) = delete;

    // The statement specialised for these bind values; nullptr when the decisions cannot be
    // evaluated (a bind missing, a conversion failing): the generic statement then runs and
    // reports what there is to report, where and when it would anyway.
    std::shared_ptr<Prepared> choose(SessionImpl& session, const BindLookup& lookup);

    std::size_t shapeCount() const { return std::size_t(shapes_.size()); }

private:
    // More shapes than this means binds that change every decision; start over then.
    static constexpr int kMaxShapes = 32;

    sql::Statement statement_;
    std::vector<sql::FoldPoint> points_;
    std::shared_ptr<Prepared> decisions_;
    QHash<QByteArray, std::shared_ptr<Prepared>> shapes_;
};

}  // namespace erp::erpdb

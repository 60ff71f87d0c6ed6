/*
 * Runs a query through the caller's session and reduces its result to one value, and turns a
 * routine's refusal into an engine exception.
 */
#include "platform/erpdb/schema/routines/sql_helpers.h"

#include "platform/erpdb/engine_error.h"

namespace erp::erpdb::schema {

Variant firstValue(Session& session, const QString& sql, const BindList& binds)
{
    const ResultSet result = session.query(sql, binds);
    // A row without columns counts as no result too, so front() is not called on an empty row.
    if (result.rows.empty() || result.rows.front().empty())
        return Variant();
    return result.rows.front().front();
}

void raiseApplicationError(const QString& text)
{
    throw EngineError(QStringLiteral("ORA-20001"), text);
}

}  // namespace erp::erpdb::schema

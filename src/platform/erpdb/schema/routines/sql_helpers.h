#pragma once
// Small helpers for routines that read the database through the calling session.

#include "platform/erpdb/session.h"

namespace erp::erpdb::schema {

// The first column of the first row, or null when the query returns no row.
Variant firstValue(Session& session, const QString& sql, const BindList& binds = {});

// Raises the error a routine reports to its caller (ORA-20001, Oracle's first user code).
[[noreturn]] void raiseApplicationError(const QString& text);

}  // namespace erp::erpdb::schema

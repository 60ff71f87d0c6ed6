#pragma once
// The plain SQLite driver ("SQLite"): a database file named by the "Database" parameter
// (":memory:" for a private in-memory one). It serves this layer's own tests and benchmarks.
// Column types come from the declared types of the table columns (NUMBER(p,s), VARCHAR2(n),
// DATE, CLOB, BLOB...); dates are stored as REAL day counts. Prepared statements are cached
// by statement text.

#include "driver.h"

namespace erp {

std::shared_ptr<Driver> makeSqliteDriver();

// Parses a declared column type ("NUMBER(10,2)", "VARCHAR2(40)", "DATE"...) into its
// description; an empty text gives DbType::Unknown.
ColumnDesc columnDescFromDeclaredType(const QString& declared);

}  // namespace erp

#pragma once
// Column sizes enforced as Oracle enforces them. A VARCHAR2(n) or CHAR(n) column refuses a value
// of more than n characters (ORA-12899, naming the column with the actual and maximum length);
// a NUMBER(p,s) column refuses a value that, rounded to s decimals, has more than p - s digits
// before the point (ORA-01438). The refusal is a CHECK constraint of the stored table that calls
// a function of this file, so every write meets it: statements, blocks and the demo data's bulk
// writer alike. A CHAR(n) value is blank-padded to n by the statement that writes it.

#include "platform/erpdb/types.h"

#include <QString>

struct sqlite3;

namespace erp::erpdb::sql {

// The CHECK constraint that keeps a column within its declared size ("CHECK (...)"), or an
// empty text when the type has no size to keep. qualifiedTable: "SCHEMA.TABLE".
QString columnLimitCheck(const ColumnInfo& column, const QString& qualifiedTable);

// Registers the functions the checks and the padding call (erpdb_fit_text, erpdb_fit_number,
// erpdb_pad_char) on a connection. They need no session.
void registerColumnLimitFunctions(sqlite3* db);

}  // namespace erp::erpdb::sql

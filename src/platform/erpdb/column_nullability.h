#pragma once
// Whether a column of a table or view of the embedded database can hold a null, as SQLite's
// own schema tells it.

#include <QString>

struct sqlite3;

namespace erp::erpdb {

// True for a NOT NULL column of a table, and for a view's column taken straight from such a
// column of the table the view reads first (not one it joins, which an outer join may leave
// empty). False whenever that cannot be told.
bool columnNeverNull(sqlite3* db, const QString& relation, const QString& column);

}  // namespace erp::erpdb

#pragma once
// The one generator of the statements that write rows back: INSERT, UPDATE and DELETE, always
// with bound values. New values bind as :NEW_<column>, the key's original values as
// :OLD_<column>; a null key value is matched with IS NULL. Same columns give the same text, so
// the driver's prepared statement cache is reused from row to row.

#include "driver.h"

#include <QString>
#include <vector>

namespace erp {

enum class StatementKind { Insert, Update, Delete };

struct SqlColumnValue {
    QString column;
    Variant value;
};

struct SqlStatement {
    QString sql;
    std::vector<BindValue> binds;
};

// set: the columns written (Insert, Update); where: the key columns with their values as read
// (Update, Delete). asRead (Update): written columns with the values they had when read; the
// row is written only while each still holds that value or already the new one, so that a
// value another user stored in between is never overwritten. Raises Error when a list the kind
// needs is empty.
SqlStatement sqlStatement(StatementKind kind, const QString& table, const std::vector<SqlColumnValue>& set,
                          const std::vector<SqlColumnValue>& where, const std::vector<SqlColumnValue>& asRead = {});

}  // namespace erp

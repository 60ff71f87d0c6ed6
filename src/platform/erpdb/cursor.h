#pragma once
// Cursor: the rows of one query, read one at a time (Session::open). It borrows the session's
// connection: destroy it before the Session, and read it to the end or destroy it before the
// session commits or rolls back.
//
//   auto c = session.open("SELECT NOME FROM TAURA_MAT.MATERIAL WHERE CODIGO_MATERIAL = :c",
//                         {{"c", 10}});
//   while (c->next()) use(c->value(0));

#include "types.h"

#include <memory>
#include <vector>

namespace erp {
class RowSink;
}

namespace erp::erpdb {

class Cursor {
public:
    virtual ~Cursor() = default;

    virtual const std::vector<ColumnInfo>& columns() const = 0;
    // Moves to the next row; false once the rows are exhausted.
    virtual bool next() = 0;
    // A value of the current row, typed by its column (see types.h).
    virtual Variant value(int column) const = 0;
    // Hands every value of the current row to a sink, as value() gives it; a cursor overrides
    // it to hand over what the database holds without making a Variant of each value.
    virtual void readRow(RowSink& sink) const;
};

}  // namespace erp::erpdb

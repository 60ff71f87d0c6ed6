/*
 * Supplies the default row hand-over: value() is called once per column, left to right.
 */
#include "cursor.h"

#include "platform/data/driver.h"

namespace erp::erpdb {

void Cursor::readRow(RowSink& sink) const
{
    const int n = int(columns().size());
    for (int c = 0; c < n; ++c)
        sink.putValue(c, value(c));
}

}  // namespace erp::erpdb

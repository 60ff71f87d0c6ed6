/*
 * Looks columns up by linear scan; the first of equal names wins.
 */
#include "types.h"

namespace erp::erpdb {

int ResultSet::columnIndex(const QString& name) const
{
    for (size_t k = 0; k < columns.size(); ++k)
        if (columns[k].name == name) return int(k);
    return -1;
}

}  // namespace erp::erpdb

/*
 * Registers the driver first and the ERP's routines second, under a once_flag that makes
 * concurrent callers wait; if registration throws, the next call tries again.
 */
#include "embedded_database.h"

#include "platform/erpdb/ora_driver.h"
#include "platform/erpdb/schema/routines/erp_routines.h"

#include <mutex>

namespace erp {

void registerEmbeddedDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        erpdb::registerOraDriver();
        erpdb::schema::registerErpRoutines();
    });
}

}  // namespace erp

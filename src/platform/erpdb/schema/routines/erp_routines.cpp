/*
 * Fills the process-wide routine registry by handing it to five registration functions in turn.
 */
#include "platform/erpdb/schema/routines/erp_routines.h"

#include "platform/erpdb/routines.h"

#include <mutex>

namespace erp::erpdb::schema {

void registerTauraRoutines(RoutineRegistry& r);
void registerFinanceiroRoutines(RoutineRegistry& r);
void registerMateriaisRoutines(RoutineRegistry& r);
void registerGerencialRoutines(RoutineRegistry& r);
void registerOrdemCompraRoutines(RoutineRegistry& r);

void registerErpRoutines()
{
    static std::once_flag once;
    // Concurrent first callers wait here until the registration is done; if it throws, the flag
    // stays unset and the next call starts again.
    std::call_once(once, [] {
        RoutineRegistry& r = RoutineRegistry::instance();
        registerTauraRoutines(r);
        registerFinanceiroRoutines(r);
        registerMateriaisRoutines(r);
        registerGerencialRoutines(r);
        registerOrdemCompraRoutines(r);
    });
}

}  // namespace erp::erpdb::schema

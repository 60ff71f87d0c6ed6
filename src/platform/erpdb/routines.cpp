/*
 * Keeps the process-wide table of routines that SQL can call by name. Registration builds a
 * Routine with an upper-cased name and passes it to one insertion point, which checks the argument
 * range and either replaces or appends. Lookups go by name, by position or by address, and a
 * routine's id is simply its position in the vector.
 */
#include "routines.h"

#include "engine_error.h"

namespace erp::erpdb {

RoutineRegistry& RoutineRegistry::instance()
{
    static RoutineRegistry registry;
    return registry;
}

// A fixed count is a range whose ends are equal, so 2 is stored as minArgs 2 and maxArgs 2.
void RoutineRegistry::addFunction(const QString& name, int argCount, DbType resultType, FunctionBody body)
{
    addFunction(name, argCount, argCount, resultType, std::move(body));
}

void RoutineRegistry::addFunction(const QString& name, int minArgs, int maxArgs, DbType resultType, FunctionBody body)
{
    Routine r;
    r.name = name.toUpper();
    r.minArgs = minArgs;
    r.maxArgs = maxArgs;
    r.isFunction = true;
    r.resultType = resultType;
    r.function = std::move(body);
    add(std::move(r));
}

void RoutineRegistry::addProcedure(const QString& name, int argCount, ProcedureBody body)
{
    addProcedure(name, argCount, argCount, std::move(body));
}

void RoutineRegistry::addProcedure(const QString& name, int minArgs, int maxArgs, ProcedureBody body)
{
    Routine r;
    r.name = name.toUpper();
    r.minArgs = minArgs;
    r.maxArgs = maxArgs;
    r.procedure = std::move(body);
    add(std::move(r));
}

// Names must arrive in upper case, since they are compared exactly. A replacement is assigned into
// the existing object, so pointers handed out by find() stay valid and see the new body. Entries
// are not removed or reordered, which keeps ids stable.
void RoutineRegistry::add(Routine routine)
{
    if (routine.minArgs < 0 || routine.maxArgs < routine.minArgs)
        throw EngineError(QString(), QStringLiteral("invalid argument counts for routine %1").arg(routine.name));
    // A second registration under the same name replaces the first (the id stays, so cached
    // translations keep calling the routine by its name).
    for (auto& existing : routines_)
        if (existing->name == routine.name) {
            *existing = std::move(routine);
            return;
        }
    routines_.push_back(std::make_unique<Routine>(std::move(routine)));
}

const Routine* RoutineRegistry::find(const QString& name) const
{
    const QString upper = name.toUpper();
    for (const auto& r : routines_)
        if (r->name == upper) return r.get();
    return nullptr;
}

const Routine* RoutineRegistry::at(int id) const
{
    if (id < 0 || id >= int(routines_.size())) return nullptr;
    return routines_[size_t(id)].get();
}

// Compares addresses, not names, so a copy of a Routine gives -1.
int RoutineRegistry::idOf(const Routine* routine) const
{
    for (size_t k = 0; k < routines_.size(); ++k)
        if (routines_[k].get() == routine) return int(k);
    return -1;
}

}  // namespace erp::erpdb

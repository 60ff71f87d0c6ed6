#pragma once
// The ERP's own database routines (package functions and procedures) written in C++.
//
// Registration is process-wide, done once at start-up before sessions run statements that call
// the routines (later registrations are seen by every session too):
//
//   auto& r = erp::erpdb::RoutineRegistry::instance();
//   r.addFunction("TAURA.PKG_TAURA.GET_EMPRESA", 0, DbType::Number,
//                 [](Session& s, const Args&) { return s.packageValue("TAURA.PKG_TAURA.EMPRESA"); });
//   r.addProcedure("TAURA.PKG_TAURA.SET_EMPRESA", 1,
//                  [](Session& s, const Args& a) { s.setPackageValue("TAURA.PKG_TAURA.EMPRESA", a[0]); });
//
// Names are qualified as the SQL writes them ("SCHEMA.PACKAGE.NAME" or "SCHEMA.NAME") and match
// without regard to case. A function is callable in any SQL expression (without parentheses when
// it takes no arguments); a procedure is callable from blocks ("BEGIN X.Y(:a); END;").
// Arguments arrive as Variants: NULL as null, numbers as Int64 or Double, dates as Double day
// counts (use toDateTime()), texts as QString. A function's result is converted to its declared
// type (a TDateTime or a day count for Date). A body may run SQL through the Session it gets
// and may throw EngineError (or any erp::Error) to fail the calling statement.

#include "types.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace erp::erpdb {

class Session;
using Args = std::vector<Variant>;
using FunctionBody = std::function<Variant(Session&, const Args&)>;
using ProcedureBody = std::function<void(Session&, const Args&)>;

struct Routine {
    QString name;      // upper case, qualified
    int minArgs = 0;
    int maxArgs = 0;
    bool isFunction = false;
    DbType resultType = DbType::Unknown;  // functions only
    FunctionBody function;
    ProcedureBody procedure;
};

class RoutineRegistry {
public:
    static RoutineRegistry& instance();

    void addFunction(const QString& name, int argCount, DbType resultType, FunctionBody body);
    void addFunction(const QString& name, int minArgs, int maxArgs, DbType resultType,
                     FunctionBody body);
    void addProcedure(const QString& name, int argCount, ProcedureBody body);
    void addProcedure(const QString& name, int minArgs, int maxArgs, ProcedureBody body);

    // nullptr when no routine has that name. The pointer stays valid for the process's life.
    const Routine* find(const QString& name) const;
    const Routine* at(int id) const;  // by the id that find()'s routine carries
    int idOf(const Routine* routine) const;

private:
    RoutineRegistry() = default;
    void add(Routine routine);

    std::vector<std::unique_ptr<Routine>> routines_;
};

}  // namespace erp::erpdb

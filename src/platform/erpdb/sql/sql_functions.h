#pragma once
// The engine's SQLite functions (erpdb_*), registered on every connection: Oracle's built-ins
// with Oracle's semantics (empty text is NULL, exact division, ROUND on the decimal value,
// TO_CHAR models, Unicode UPPER/LOWER, LISTAGG ordering) and the session-bound ones (SYSDATE,
// USER, sequences, the ERP's routines).

#include "platform/core/variant.h"
#include "platform/erpdb/routines.h"

#include <exception>
#include <sqlite3.h>

namespace erp::erpdb::sql {

// What the session-bound functions need from their session.
class FunctionHost {
public:
    virtual ~FunctionHost() = default;
    virtual double statementClock() = 0;  // SYSDATE as a day count
    virtual QString userName() const = 0;
    virtual qint64 nextValue(const QString& sequence) = 0;
    virtual qint64 currentValue(const QString& sequence) = 0;
    virtual Variant callFunction(const Routine& routine, const Args& args) = 0;
    // The session's package state (null when never set); names in upper case.
    virtual Variant packageValue(const QString& name) const = 0;
    // What the client said of itself at the logon (empty when nothing).
    virtual QString clientInformation() const = 0;
    // An exception thrown inside a function, kept so that the statement rethrows it as it was.
    virtual void keepError(std::exception_ptr error) = 0;
};

void registerFunctions(sqlite3* db, FunctionHost* host);

Variant valueToVariant(sqlite3_value* v);

}  // namespace erp::erpdb::sql

#pragma once
// What the block interpreter needs from a session, whichever engine runs it: translated
// statements it can run with the block's binds, savepoints around the block, and the ERP's
// procedures. The embedded session and the server session both provide it.

#include "cursor.h"
#include "routines.h"
#include "sql/translator.h"

#include <QByteArray>
#include <QHash>
#include <functional>
#include <memory>

namespace erp::erpdb {

// Looks up the value of a bind by the name the translation gave it (host binds by upper-case
// name, block variables by "$n"); nullptr when nobody supplied it.
using BindLookup = std::function<const Variant*(const QString& name)>;

// Binds from the caller's list, by upper-case name.
BindLookup hostBinds(const BindList& binds, QHash<QString, const Variant*>& index);

// A translated statement as its engine keeps it ready to run.
struct CompiledStatement {
    virtual ~CompiledStatement() = default;
    sql::Translation translation;
};

class StatementHost {
public:
    virtual ~StatementHost() = default;
    virtual sql::Environment& environment() = 0;
    virtual std::shared_ptr<CompiledStatement> compile(sql::Translation translation) = 0;
    virtual std::unique_ptr<Cursor> runCompiledQuery(const std::shared_ptr<CompiledStatement>& statement,
                                                     const BindLookup& lookup) = 0;
    virtual qint64 runCompiledDml(CompiledStatement& statement, const BindLookup& lookup) = 0;
    virtual void callProcedure(const Routine& routine, const Args& args) = 0;

    // The block's atomicity: a savepoint set when it begins (opening a transaction when none is
    // open: own), released when it ends, rolled back to when it fails.
    virtual QByteArray beginBlock(bool& own) = 0;
    virtual void endBlock(const QByteArray& savepoint, bool own) = 0;
    virtual void failBlock(const QByteArray& savepoint, bool own) = 0;
    // A COMMIT or ROLLBACK inside the block: ends the session's work, opens a new transaction
    // and sets the block's savepoint again.
    virtual void commitInBlock(bool rollback, const QByteArray& savepoint) = 0;
};

}  // namespace erp::erpdb

/*
 * Builds the database schema through one administrative session: it splits each script into
 * statements, runs them one at a time and finishes with the order triggers. The first failure ends
 * the run.
 */
#include "platform/core/errors.h"
#include "platform/erpdb/schema/schema_loader.h"

#include "platform/erpdb/schema/order_amount_triggers.h"
#include "platform/erpdb/schema/order_triggers.h"
#include "platform/erpdb/schema/schema_scripts.h"
#include "platform/erpdb/session.h"

namespace erp::erpdb::schema {

void createSchema(Session& admin)
{
    for (const SqlScript& script : schemaScripts()) {
        // On the server the routines are functions of the database; the views call them.
        if (admin.isServer() && script.name.startsWith(QLatin1String("10_")))
            for (const SqlScript& routines : serverRoutineScripts()) admin.runEngineScript(routines.text);
        for (const QString& statement : splitStatements(script.text)) {
            try {
                admin.execute(statement);
            } catch (const Error& e) {
                // Only the statement's first line is quoted, so a long CREATE TABLE does not bury
                // the database's message.
                throw Error(QStringLiteral("%1: %2\n  in: %3")
                                .arg(script.name, e.message(), statement.section(u'\n', 0, 0)));
            }
        }
    }
    // The triggers come last because the tables they stand on must already exist.
    installOrderTriggers(admin);
    installOrderAmountTriggers(admin);
}

}  // namespace erp::erpdb::schema

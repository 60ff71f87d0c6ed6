#include "platform/core/errors.h"
#include "platform/erpdb/schema/schema_loader.h"

#include "platform/erpdb/schema/schema_scripts.h"
#include "platform/erpdb/session.h"

namespace erp::erpdb::schema {

void createSchema(Session& admin)
{
    for (const SqlScript& script : schemaScripts()) {
        for (const QString& statement : splitStatements(script.text)) {
            try {
                admin.execute(statement);
            } catch (const Error& e) {
                throw Error(QStringLiteral("%1: %2\n  in: %3")
                                .arg(script.name, e.message(), statement.section(u'\n', 0, 0)));
            }
        }
    }
}

}  // namespace erp::erpdb::schema

// erpdb create PATH --schema: the ERP's schema, routines and the module's role (its password
// from ERPDB_ROLE_PASSWORD), without demo data: a company's own database.

#include "command.h"
#include "platform/core/errors.h"
#include "platform/erpdb/database.h"
#include "platform/erpdb/schema/erp_database.h"
#include "tool_support.h"

namespace erp::erpdb::tool {
namespace {

void applySchema(Database& db, const QString&)
{
    const QString password = qEnvironmentVariable("ERPDB_ROLE_PASSWORD");
    // The module sends the role's password unquoted after "IDENTIFIED BY": one word of letters
    // and digits that begins with a letter.
    bool word = !password.isEmpty() && password.at(0).isLetter();
    for (const QChar c : password) word = word && c.isLetterOrNumber() && c.unicode() < 128;
    if (!word)
        throw Error(QStringLiteral("--schema precisa de ERPDB_ROLE_PASSWORD: só letras e dígitos, começando por uma letra"));
    schema::installErpSchema(db, password);
}

const CreateOptionRegistration schemaOption{"--schema", false,
                                            "cria o esquema do ERP e o papel do módulo (senha em ERPDB_ROLE_PASSWORD)",
                                            applySchema};

}  // namespace
}  // namespace erp::erpdb::tool

// DataHoraServidor, UsuarioBanco, EmpresaAtual: what the database session knows of itself.
#include "helpers.h"

#include "global_library.h"
#include "helper_query.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"

namespace erp {

Connection& mainConnection()
{
    if (!Global_Library)
        throw Error(QStringLiteral("Não há sessão com o banco de dados (Global_Library)."));
    // libExit deletes Global_Library, so fetch the connection anew for each query instead of
    // keeping the reference.
    return Global_Library->DBXConnection;
}

}  // namespace erp

erp::TDateTime DataHoraServidor()
{
    erp::Query query(&erp::mainConnection());
    query.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    query.open();
    // The value is copied out of the field before the query closes.
    const erp::TDateTime now = query.fieldByName(QStringLiteral("Data")).asDateTime();
    query.close();
    return now;
}

QString UsuarioBanco()
{
    erp::Query query(&erp::mainConnection());
    // USER is a reserved word in Oracle, so it can only serve as a column alias inside quotes.
    query.setSql(QStringLiteral("select user \"USER\" from dual"));
    query.open();
    return query.fieldByName(QStringLiteral("USER")).asString();
}

erp::Variant EmpresaAtual()
{
    erp::Query query(&erp::mainConnection());
    query.setSql(QStringLiteral("select TAURA.PKG_TAURA.Get_Empresa EMPRESA from dual"));
    query.open();
    // The cast selects the variant's 32-bit integer type, which limits company codes to
    // 2147483647.
    return erp::Variant(static_cast<std::int32_t>(query.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

// LimpaClausulaIn and InsereClausulaIn: the key lists of TAURA.CLAUSULA_IN that windows fill
// before running a query that reads them as a sub-query.
#include "helpers.h"

#include "helper_query.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"

namespace {

// The value column for a value's type; null for a type the list does not take.
const char* valueColumnLine(erp::Variant::Type type)
{
    using T = erp::Variant::Type;
    switch (type) {
    case T::Int16:
    case T::Int32:
    case T::Double:
        return "NUMERO ) ";
    case T::DateTime:
        return "DATA )";
    case T::Text:
        return "CARACTER ) ";
    case T::Null:
    case T::Empty:
    case T::Bool:
    case T::Int8:  // a signed byte, refused like the 64-bit integers
    case T::Int64:
    case T::Bytes:
        return nullptr;
    }
    return nullptr;
}

}  // namespace

void LimpaClausulaIn(std::int32_t chave)
{
    erp::Query query(&erp::mainConnection());
    query.setSql(QStringLiteral("DELETE TAURA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    query.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    query.execute();
}

void InsereClausulaIn(std::int32_t chave, const erp::Variant& valor)
{
    const char* columnLine = valueColumnLine(valor.type());
    if (!columnLine)
        throw erp::Error(QStringLiteral("Tipo de dado inválido!"));

    erp::Query query(&erp::mainConnection());
    query.setSql(QStringList{QStringLiteral("INSERT INTO TAURA.CLAUSULA_IN ( CHAVE , "),
                             QString::fromLatin1(columnLine),
                             QStringLiteral("VALUES ( :CHAVE , :DADOS )")});
    query.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    query.paramByName(QStringLiteral("DADOS")).setValue(valor);
    query.execute();
}

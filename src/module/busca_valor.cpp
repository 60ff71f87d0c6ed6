// BuscaValor and BuscaValores: one row looked up by a bound key.
#include "helpers.h"

#include "helper_query.h"
#include "platform/data/query.h"

namespace {

// "SELECT ... WHERE key = :1" and, when there is a condition, "AND (condition)" on a second
// line; the key bound with its own type. The query comes back open.
void openLookup(erp::Query& query, const QString& tabela, const QString& campos,
                const QString& campoChave, const erp::Variant& valorChave, const QString& condicao)
{
    QStringList lines{QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ") + tabela
                      + QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty())
        lines << QStringLiteral("AND (") + condicao + QStringLiteral(")");
    query.setSql(lines);
    query.paramByName(QStringLiteral("1")).setValue(valorChave);
    query.open();
}

}  // namespace

erp::Variant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                        const erp::Variant& valorChave, const QString& condicao)
{
    erp::Query query(&erp::mainConnection());
    openLookup(query, tabela, campo, campoChave, valorChave, condicao);
    if (query.isEmpty())
        return erp::Variant();
    return erp::Variant(query.field(0).asString());
}

std::optional<NamedValueList> BuscaValores(const QString& tabela, const QString& campos,
                                           const QString& campoChave,
                                           const erp::Variant& valorChave, const QString& condicao)
{
    erp::Query query(&erp::mainConnection());
    openLookup(query, tabela, campos, campoChave, valorChave, condicao);
    if (query.isEmpty())
        return std::nullopt;
    NamedValueList list;
    list.reserve(static_cast<std::size_t>(query.fieldCount()));
    for (int i = 0; i < query.fieldCount(); ++i) {
        const erp::Field& field = query.field(i);
        list.push_back({field.name(), field.dataType(), field.asString()});
    }
    return list;
}

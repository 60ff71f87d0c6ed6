// ValorConfiguracao and ProximoSequencial.
#include "helpers.h"

#include "helper_query.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"

// Reads campo from the first row; an empty table gives an empty Variant. campo becomes part of the
// statement text because a column name cannot be bound as a parameter.
erp::Variant ValorConfiguracao(const QString& campo)
{
    erp::Query query(&erp::mainConnection());
    query.setSql(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM TAURA.CONFIG_TAURA"));
    query.open();
    if (query.isEmpty())
        return erp::Variant();
    return query.field(0).value();
}

double ProximoSequencial(const QString& sequencia)
{
    const QString name = sequencia.trimmed();
    try {
        // The query is built inside the try block, so a failure to reach the connection ends in
        // the same message as a failing statement.
        erp::Query query(&erp::mainConnection());
        query.setSql(QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        query.open();
        return query.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception&) {
        // Whatever went wrong (no such sequence, no grant, a lost connection), callers show this.
        throw erp::Error(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

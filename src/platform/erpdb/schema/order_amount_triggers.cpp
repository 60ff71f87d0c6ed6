#include "platform/erpdb/schema/order_amount_triggers.h"

#include "platform/erpdb/session.h"

#include <QString>

namespace erp::erpdb::schema {

namespace {

// The terms an order's total is made of: a change of any of them is a new total.
const char* const kTerms[] = {"VALOR_TOTAL", "DESCONTO", "TIPO_DESCONTO", "DESCONTO2", "ACRESCIMOS", "TIPO_ACRESCIMO"};

QString table(bool server, const char* name)
{
    return server ? QStringLiteral("\"TAURA_MAT\".\"%1\"").arg(QLatin1String(name))
                  : QStringLiteral("\"TAURA_MAT.%1\"").arg(QLatin1String(name));
}

QString termsChanged(bool server)
{
    QString condition;
    for (const char* term : kTerms) {
        if (!condition.isEmpty()) condition += QStringLiteral(" OR ");
        condition += QStringLiteral("OLD.\"%1\" %2 NEW.\"%1\"")
                         .arg(QLatin1String(term), server ? QLatin1String("IS DISTINCT FROM") : QLatin1String("IS NOT"));
    }
    return condition;
}

// Sets the two amounts of the order NEW from its items, as the order editor computes its total.
QString update(bool server)
{
    const QString round = server ? QStringLiteral("round((%1)::numeric, 2)") : QStringLiteral("erpdb_round(%1, 2)");
    const auto r2 = [&round](const QString& x) { return round.arg(x); };
    const QString key = QStringLiteral("\"ANO_ORDEM_COMPRA\" = NEW.\"ANO_ORDEM_COMPRA\""
                                       " AND \"NUMERO_ORDEM_COMPRA\" = NEW.\"NUMERO_ORDEM_COMPRA\"");
    // S: the items' value B and the order's terms, null as 0; T adds the commercial discount
    // D1 (none when only the condition's applies).
    const QString terms = QStringLiteral(
        "SELECT SUM(COALESCE(I.\"VALOR_TOTAL\", 0) + COALESCE(I.\"VALOR_IPI\", 0) + COALESCE(I.\"VALOR_ICMS_ST\", 0)) AS B,"
        " COALESCE(NEW.\"DESCONTO\", 0) AS D, COALESCE(NEW.\"DESCONTO2\", 0) AS D2, COALESCE(NEW.\"ACRESCIMOS\", 0) AS A"
        " FROM %1 I WHERE I.%2")
                              .arg(table(server, "ITEM_COMPRA"), key);
    const QString first = QStringLiteral(
        "SELECT S.B, S.D2, S.A, CASE WHEN S.D2 > 0 AND S.D <= 0 THEN 0"
        " WHEN NEW.\"TIPO_DESCONTO\" = 'P' THEN S.B * S.D / 100 ELSE S.D END AS D1 FROM (%1) S")
                              .arg(terms);
    const QString amounts =
        QStringLiteral("SELECT CASE WHEN T.B = 0 THEN 0 ELSE %1 END,"
                       " CASE WHEN NEW.\"TIPO_ACRESCIMO\" = 'P' THEN %2 ELSE %3 END FROM (%4) T")
            .arg(r2(QStringLiteral("T.D1 + CASE WHEN T.D2 > 0 THEN (T.B - T.D1) * T.D2 / 100 ELSE 0 END")),
                 r2(QStringLiteral("T.A * T.B / 100")), r2(QStringLiteral("T.A")), first);
    return QStringLiteral("UPDATE %1 SET (\"VALOR_DESCONTOS\", \"VALOR_ACRESCIMOS\") = (%2) WHERE %3"
                          " AND EXISTS (SELECT 1 FROM %4 I WHERE I.%3)")
        .arg(table(server, "ORDEM_COMPRA"), amounts, key, table(server, "ITEM_COMPRA"));
}

}  // namespace

void installOrderAmountTriggers(Session& admin)
{
    const bool server = admin.isServer();
    const QString orders = table(server, "ORDEM_COMPRA");
    // The second update writes only the two amounts, so it does not come back here. On the
    // server the function runs with the session's rights; its names are looked up in the
    // server's catalog first and never among the session's temporary objects.
    if (!server) {
        admin.runEngineScript(QStringLiteral("CREATE TRIGGER \"TAURA_MAT.ORDEM_COMPRA#VALORES\" AFTER UPDATE ON %1"
                                             " WHEN %2 BEGIN %3; END;\n")
                                  .arg(orders, termsChanged(false), update(false)));
        return;
    }
    admin.runEngineScript(QStringLiteral("CREATE OR REPLACE FUNCTION \"TAURA_MAT\".\"ORDEM_COMPRA#VALORES\"() RETURNS pg_catalog.trigger"
                                         " LANGUAGE plpgsql SET search_path = pg_catalog, erpdb, pg_temp AS $amounts$\nBEGIN\n%1;\n"
                                         "RETURN NULL;\nEND\n$amounts$;\n"
                                         "CREATE OR REPLACE TRIGGER \"VALORES\" AFTER UPDATE ON %2 FOR EACH ROW WHEN (%3)"
                                         " EXECUTE FUNCTION \"TAURA_MAT\".\"ORDEM_COMPRA#VALORES\"();\n")
                              .arg(update(true), orders, termsChanged(true)));
}

}  // namespace erp::erpdb::schema

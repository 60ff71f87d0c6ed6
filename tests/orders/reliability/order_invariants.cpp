/*
 * Audits the purchase orders left in a database and returns one text line for each breach it
 * finds. One function recomputes every order's total in C++, because that takes the module's own
 * discount and addition functions. The other rules are single SQL statements that select only
 * offending rows, handed to a helper that turns each row into a line. Everything appends to one
 * shared list, so the checks don't depend on each other and a breach in one doesn't stop the next.
 */
#include "order_invariants.h"

#include "orders/model/order_totals.h"
#include "platform/core/decimal.h"
#include "platform/erpdb/session.h"

namespace erp::test {

namespace {

// Each row of the statement is a broken rule; its columns, joined, describe it.
void quebradas(erpdb::Session& admin, const QString& regra, const QString& sql, QStringList& saida)
{
    // A rule that holds selects no rows and adds nothing, so each statement has to be written to
    // find the breach, not the good case.
    for (const auto& row : admin.query(sql).rows) {
        QStringList valores;
        for (const Variant& v : row)
            valores << v.toString();
        // An order number 15 found on two orders reads "número de ordem usado duas vezes: 15, 2".
        saida << regra + QStringLiteral(": ") + valores.join(QStringLiteral(", "));
    }
}

// The total the editor stores for an order: its items' value (goods, IPI and ST) plus freight,
// less the discount, plus the addition, each to the cent.
void totais(erpdb::Session& admin, QStringList& saida)
{
    // The columns are read by position below, so a change to this list must be carried to the
    // r.at() indexes. The inner join leaves out orders without items: their stored total is not
    // checked.
    const auto rows = admin.query(QStringLiteral(
        "SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.VALOR_TOTAL, NVL(O.FRETE, 0), NVL(O.DESCONTO, 0),"
        "       NVL(O.TIPO_DESCONTO, 'P'), NVL(O.DESCONTO2, 0), NVL(O.ACRESCIMOS, 0), NVL(O.TIPO_ACRESCIMO, 'P'),"
        "       SUM(NVL(I.VALOR_TOTAL, 0) + NVL(I.VALOR_IPI, 0) + NVL(I.VALOR_ICMS_ST, 0))"
        "  FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.ITEM_COMPRA I"
        " WHERE I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA"
        " GROUP BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.VALOR_TOTAL, O.FRETE, O.DESCONTO, O.TIPO_DESCONTO,"
        "          O.DESCONTO2, O.ACRESCIMOS, O.TIPO_ACRESCIMO"));
    for (const auto& r : rows.rows) {
        // Rounded to the cent first, since the discount and the addition are both worked out from
        // this same base; the addition is not taken on the discounted value.
        const double base = Decimal::fromDouble(r.at(9).toDouble()).roundedTo(2).toDouble();
        orders::DescontosOrdem d;
        d.desconto = r.at(4).toDouble();
        d.tipoDesconto = r.at(5).toString();
        d.desconto2 = r.at(6).toDouble();
        d.acrescimos = r.at(7).toDouble();
        d.tipoAcrescimo = r.at(8).toString();
        // With a base of 20,00, freight 5,00, a discount worth 2,00 and an addition worth 1,00,
        // the expected total is 24,00.
        const Decimal esperado = Decimal::fromDouble(base)
                                     .plus(Decimal::fromDouble(r.at(3).toDouble()))
                                     .minus(Decimal::fromDouble(orders::valorDesconto(base, d)))
                                     .plus(Decimal::fromDouble(orders::valorAcrescimo(base, d)))
                                     .roundedTo(2);
        const Decimal gravado = Decimal::fromDouble(r.at(2).toDouble()).roundedTo(2);
        // A total never stored is a breach even when the items give 0,00, hence the null test
        // beside the comparison. Otherwise a difference of one cent is enough: 24,01 stored
        // against 24,00 is reported.
        if (r.at(2).isNull() || esperado.minus(gravado).roundedTo(2).isZero() == false)
            saida << QStringLiteral("total da ordem %1/%2: gravado %3, os itens dão %4")
                         .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString())
                         .arg(esperado.toDouble(), 0, 'f', 2);
    }
}

}  // namespace

QStringList invariantesQuebradas(erpdb::Session& admin, std::int64_t enviadasDesde)
{
    QStringList saida;
    totais(admin, saida);
    // The outer join keeps items that have no cost rows at all; their sum counts as 0, so they are
    // reported unless the item's value is also zero.
    quebradas(admin, QStringLiteral("distribuição que não fecha com o item"),
              QStringLiteral("SELECT I.ID_ITEM_COMPRA, I.VALOR_TOTAL, NVL(SUM(C.VALOR), 0)"
                             "  FROM TAURA_MAT.ITEM_COMPRA I, TAURA_MAT.ITEM_COMPRA_CUSTO C"
                             " WHERE I.TIPO_APLICACAO = 'A' AND C.ID_ITEM_COMPRA (+) = I.ID_ITEM_COMPRA"
                             " GROUP BY I.ID_ITEM_COMPRA, I.VALOR_TOTAL"
                             " HAVING ROUND(NVL(SUM(C.VALOR), 0), 2) <> ROUND(NVL(I.VALOR_TOTAL, 0), 2)"),
              saida);
    // The DECODE gives 0 for a breach. In an order approved with 'S', an item of quantity 0 passes
    // whatever its approval, and any other must be approved. In an order not approved, an item
    // with APROVADO 1 is a breach, even one of quantity 0.
    quebradas(admin, QStringLiteral("aprovação da ordem diferente da dos itens"),
              QStringLiteral("SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, NVL(O.APROVADO, '-'),"
                             "       I.ID_ITEM_COMPRA, NVL(TO_CHAR(I.APROVADO), '-')"
                             "  FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.ITEM_COMPRA I"
                             " WHERE I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA"
                             "   AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA"
                             "   AND DECODE(NVL(O.APROVADO, 'N'), 'S', DECODE(I.QUANTIDADE, 0, 1, NVL(I.APROVADO, 0)),"
                             "                                    DECODE(NVL(I.APROVADO, 0), 1, 0, 1)) = 0"),
              saida);
    // The queue's key is the year and the number joined without a separator: order 15 of 2030 is
    // '203015'. Orders numbered below enviadasDesde may be marked sent with nothing queued.
    quebradas(admin, QStringLiteral("ordem marcada enviada sem e-mail na fila"),
              QStringLiteral("SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA FROM TAURA_MAT.ORDEM_COMPRA O"
                             " WHERE O.NUMERO_ORDEM_COMPRA >= %1 AND O.ENVIADA = 1"
                             "   AND NOT EXISTS (SELECT 1 FROM TAURA.NOTIFICACAO N"
                             "                    WHERE N.TABELA = 'TAURA_MAT.ORDEM_COMPRA'"
                             "                      AND N.CHAVE = O.ANO_ORDEM_COMPRA || O.NUMERO_ORDEM_COMPRA)")
                  .arg(enviadasDesde),
              saida);
    // Shared by the next three statements, which must therefore alias TAURA.NOTIFICACAO as N. They
    // have no lower limit on the order number, so they cover every order e-mail in the table.
    const QString emailsDeOrdem = QStringLiteral("N.TABELA = 'TAURA_MAT.ORDEM_COMPRA' AND N.TIPO = 'E'");
    quebradas(admin, QStringLiteral("e-mail de ordem na fila sem o PDF"),
              QStringLiteral("SELECT N.ID_NOTIFICACAO, N.CHAVE FROM TAURA.NOTIFICACAO N WHERE %1"
                             "   AND NOT EXISTS (SELECT 1 FROM TAURA.NOTIFICACAO_ANEXO A WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO)")
                  .arg(emailsDeOrdem),
              saida);
    // The reverse of the earlier check on orders marked sent: together they catch a mark and an
    // e-mail that were not stored together, whichever of the two is missing.
    quebradas(admin, QStringLiteral("e-mail de ordem na fila de uma ordem não marcada enviada"),
              QStringLiteral("SELECT N.ID_NOTIFICACAO, N.CHAVE FROM TAURA.NOTIFICACAO N WHERE %1"
                             "   AND NOT EXISTS (SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA O"
                             "                    WHERE N.CHAVE = O.ANO_ORDEM_COMPRA || O.NUMERO_ORDEM_COMPRA"
                             "                      AND O.ENVIADA = 1)")
                  .arg(emailsDeOrdem),
              saida);
    quebradas(admin, QStringLiteral("ordem com mais de um e-mail na fila"),
              QStringLiteral("SELECT N.CHAVE, COUNT(*) FROM TAURA.NOTIFICACAO N WHERE %1 GROUP BY N.CHAVE HAVING COUNT(*) > 1")
                  .arg(emailsDeOrdem),
              saida);
    // Grouped on NUMERO_ORDEM alone, without the year, so the same value in two different years is
    // a breach. Nulls fall into one group, so two orders without a value are reported too.
    quebradas(admin, QStringLiteral("número de ordem usado duas vezes"),
              QStringLiteral("SELECT NUMERO_ORDEM, COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA"
                             " GROUP BY NUMERO_ORDEM HAVING COUNT(*) > 1"),
              saida);
    // Empty when every rule held.
    return saida;
}

}  // namespace erp::test

// TAURA_GER and TAURA_FIS: distribution tables and the chart of accounts.

#include "platform/erpdb/routines.h"
#include "platform/erpdb/schema/routines/distribution.h"
#include "platform/erpdb/schema/routines/sql_helpers.h"

namespace erp::erpdb::schema {

namespace {

// Replaces the item's distribution rows by the table's shares of the item's total.
void incluirDistribuicaoCompra(Session& s, const Variant& table, const Variant& item)
{
    // A null total is read as 0, so such an item still gets its rows, with values of 0. No row at
    // all means that the item does not exist, and the call must end in the error below, because
    // the total is then read from the first row.
    const ResultSet itemRow = s.query(
        QStringLiteral("SELECT NVL(VALOR_TOTAL, 0) FROM TAURA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = :i"),
        {{QStringLiteral("i"), item}});
    if (itemRow.rows.empty())
        raiseApplicationError(QStringLiteral("Item de compra %1 não cadastrado.").arg(item.toString()));
    const double total = itemRow.rows.front().front().toDouble();

    // The order decides who gets the rounding difference: distributeByPercentages gives the
    // remainder to the last row, here the one with the highest ID_TABELA_RATEIO_ITEM.
    const ResultSet shares = s.query(
        QStringLiteral("SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL"
                       "  FROM TAURA_GER.TABELA_RATEIO_ITEM"
                       " WHERE ID_TABELA_RATEIO = :t ORDER BY ID_TABELA_RATEIO_ITEM"),
        {{QStringLiteral("t"), table}});
    if (shares.rows.empty()) {
        // Asked only to choose the message: a table that exists but has no rows, or no such table.
        const bool exists = !firstValue(s,
                                        QStringLiteral("SELECT 1 FROM TAURA_GER.TABELA_RATEIO"
                                                       " WHERE ID_TABELA_RATEIO = :t"),
                                        {{QStringLiteral("t"), table}})
                                 .isNull();
        raiseApplicationError(exists
                                  ? QStringLiteral("Tabela de rateio %1 não possui distribuição.")
                                        .arg(table.toString())
                                  : QStringLiteral("Tabela de rateio %1 não cadastrada.")
                                        .arg(table.toString()));
    }

    std::vector<double> percentages;
    for (const auto& row : shares.rows)
        percentages.push_back(row[2].toDouble());
    // One value per row of shares, in the same order, which the insert loop relies on. A total of
    // 100.00 at 33.33 three times gives 33.33, 33.33 and 33.34, while PERCENTUAL is still stored
    // as 33.33 in the third row.
    const std::vector<double> values = distributeByPercentages(total, percentages);

    // Deleted only after both checks, so a refused call leaves the old distribution as it was, and
    // a repeated call replaces the rows instead of adding to them.
    s.execute(QStringLiteral("DELETE FROM TAURA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :i"),
              {{QStringLiteral("i"), item}});
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& row = shares.rows[i];
        s.execute(QStringLiteral("INSERT INTO TAURA_MAT.ITEM_COMPRA_CUSTO"
                                 " (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, CODIGO_EMPENHO,"
                                 "  CODIGO_OBJETO_CUSTO, VALOR, PERCENTUAL)"
                                 " VALUES (TAURA_MAT.SQ_ITEM_COMPRA_CUSTO.NEXTVAL, :i, :e, :o, :v, :p)"),
                  {{QStringLiteral("i"), item},
                   {QStringLiteral("e"), row[0]},
                   {QStringLiteral("o"), row[1]},
                   {QStringLiteral("v"), values[i]},
                   {QStringLiteral("p"), row[2]}});
    }
}

}  // namespace

void registerGerencialRoutines(RoutineRegistry& r)
{
    // The distribution table comes first and the item second.
    r.addProcedure("TAURA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA", 2,
                   [](Session& s, const Args& a) { incluirDistribuicaoCompra(s, a[0], a[1]); });

    // 1 when some account has this one as its parent, else 0.
    r.addFunction("TAURA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", 1, DbType::Number,
                  [](Session& s, const Args& a) {
                      // One child is enough, so ROWNUM stops at the first. A null account equals
                      // no parent and gives 0.
                      const Variant child = firstValue(
                          s,
                          QStringLiteral("SELECT 1 FROM TAURA_FIS.CONTA_CONTABIL"
                                         " WHERE CODIGO_CONTA_CONTABIL_PAI = :c AND ROWNUM = 1"),
                          {{QStringLiteral("c"), a[0]}});
                      return Variant(std::int64_t(child.isNull() ? 0 : 1));
                  });
}

}  // namespace erp::erpdb::schema

// TAURA_MAT: suppliers' payment data, their names for materials and the payment condition text.

#include "platform/erpdb/routines.h"
#include "platform/erpdb/schema/routines/payment_data.h"
#include "platform/erpdb/schema/routines/sql_helpers.h"

namespace erp::erpdb::schema {

// The three functions only read, and none raises an error of its own when it finds nothing: the
// first answers 1, the other two null.
void registerMateriaisRoutines(RoutineRegistry& r)
{
    // 1 when the supplier's payment preference or bank data is incomplete (an unknown supplier
    // included), 0 when complete.
    r.addFunction("TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO", 1, DbType::Number,
                  [](Session& s, const Args& a) {
                      // The columns are handed on by position to SupplierPaymentData, so their
                      // order here must stay that of the struct's fields.
                      const ResultSet rows = s.query(
                          QStringLiteral("SELECT FORMA_LANCAMENTO, CODIGO_BANCO, CODIGO_AGENCIA,"
                                         " DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR,"
                                         " DIGITO_CONTA_CORRENTE, TIPO_CHAVE, CHAVE_PIX"
                                         " FROM TAURA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :f"),
                          {{QStringLiteral("f"), a[0]}});
                      // A null supplier code also ends here, since it equals no row.
                      if (rows.rows.empty())
                          return Variant(std::int64_t(1));
                      const auto& v = rows.rows.front();
                      const SupplierPaymentData data{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
                      // With method "B", a bank code of 0 gives 1 and a bank code of 12 gives 0.
                      return Variant(std::int64_t(paymentDataPending(data) ? 1 : 0));
                  });

    // The supplier's own name for the material, or null.
    r.addFunction("TAURA_MAT.NOME_MATERIAL", 2, DbType::Text, [](Session& s, const Args& a) {
        // Null stands for two cases that the caller cannot tell apart: no row for this material
        // and supplier, or a row without a name. The material is the first argument, the supplier
        // the second.
        return firstValue(s,
                          QStringLiteral("SELECT NOME_MATERIAL_FORNECEDOR FROM TAURA_MAT.MATERIAL_FORNECEDOR"
                                         " WHERE CODIGO_MATERIAL = :m AND CODIGO_FORNECEDOR = :f"),
                          {{QStringLiteral("m"), a[0]}, {QStringLiteral("f"), a[1]}});
    });

    // The order's payment condition as printed: its description, followed by the installments'
    // terms ("30/60/90 dias") when the order has installments; null for an order without a
    // condition and without installments.
    r.addFunction("TAURA_MAT.F_CONDICAO_PAGAMENTO", 2, DbType::Text,
                  [](Session& s, const Args& a) -> Variant {
                      const BindList key{{QStringLiteral("a"), a[0]}, {QStringLiteral("n"), a[1]}};
                      // The join yields no row for an order without a condition or for an order
                      // that does not exist; the text then rests on the installments alone.
                      const Variant description = firstValue(
                          s,
                          QStringLiteral("SELECT C.DESCRICAO FROM TAURA_MAT.ORDEM_COMPRA O,"
                                         " TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA C"
                                         " WHERE O.ANO_ORDEM_COMPRA = :a AND O.NUMERO_ORDEM_COMPRA = :n"
                                         " AND C.ID_CONDICAO_PAGAMENTO_COMPRA = O.ID_CONDICAO_PAGAMENTO_COMPRA"),
                          key);
                      // Sorted by due date, so the terms read in the order of payment; the id
                      // keeps installments due on the same day in a fixed order. An installment
                      // whose CODIGO_FORMA_PAGAMENTO has no match drops out of the join and is not
                      // printed.
                      const ResultSet terms = s.query(
                          QStringLiteral("SELECT NVL(F.DIAS, 0) FROM TAURA_MAT.PAGAMENTO_ORDEM P,"
                                         " TAURA_MAT.FORMA_PAGAMENTO F"
                                         " WHERE P.ANO_ORDEM_COMPRA = :a AND P.NUMERO_ORDEM_COMPRA = :n"
                                         " AND F.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO"
                                         " ORDER BY P.DATA_VENCIMENTO, P.ID_PAGAMENTO_ORDEM"),
                          key);
                      QStringList days;
                      for (const auto& row : terms.rows)
                          days.append(QString::number(row[0].toInt()));
                      QString text = description.isNull() ? QString() : description.toString();
                      if (!days.isEmpty()) {
                          // Only a single installment of 0 days reads "À vista"; installments of 0
                          // and 30 days read "0/30 dias".
                          const QString plan = days == QStringList{QStringLiteral("0")}
                              ? QStringLiteral("À vista")
                              : days.join(u'/') + QStringLiteral(" dias");
                          // The brackets appear only after a description: "Mensal" with 30 and 60
                          // days gives "Mensal (30/60 dias)", and without a description the result
                          // is "30/60 dias".
                          text = text.isEmpty() ? plan : text + QStringLiteral(" (") + plan + u')';
                      }
                      // An empty description without installments also comes out as null, not as
                      // an empty text.
                      return text.isEmpty() ? Variant() : Variant(text);
                  });
}

}  // namespace erp::erpdb::schema

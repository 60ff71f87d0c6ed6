// What the orders' triggers cost a save: an order of 50 items written as the editor saves it
// (the header, the items, the installment; then a second save that changes every item's price
// and the order's total), as the buyer with the role, in one transaction each. The same save runs
// on a database with the triggers and on one without them in the same run; BM_SaveOrder/1 (with
// them) reports its time over the other's as the counter "ratio", whose bound is 1.3.

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/schema/order_triggers.h"
#include "platform/erpdb/session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace erp;
using namespace erp::erpdb;
using namespace erp::erpdb::testing;

constexpr int kItems = 50;

struct Side {
    ErpFixture fx{FixtureOptions{.server = false}};
    std::vector<int> materials;
    int paymentForm = 0;

    explicit Side(bool triggers)
    {
        if (!triggers)
            schema::removeOrderTriggers(fx.admin());
        for (int k = 0; k < kItems; ++k)
            materials.push_back(fx.material());
        paymentForm = fx.paymentForm(30);
        fx.order();  // the default supplier and category exist
    }

    Variant next(const char* sequence)
    {
        return fx.session().query(QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(QLatin1String(sequence))).rows.at(0).at(0);
    }

    void save()
    {
        Session& s = fx.session();
        const Variant numero = next("TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA");
        const BindList chave{{QStringLiteral("A"), std::int64_t(2025)}, {QStringLiteral("N"), numero}};
        s.startTransaction();
        s.execute(QStringLiteral("INSERT INTO TAURA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,"
                                 " SEQUENCIAL_ORDEM_COMPRA, NUMERO_ORDEM, CODIGO_EMPRESA, CODIGO_FORNECEDOR,"
                                 " ID_CATEGORIA_COMPRA_DIRETA, CODIGO_INDICE, DATA_EMISSAO, PREVISAO_ENTREGA, VALOR_TOTAL,"
                                 " USUARIO_CRIACAO, DATA_CRIACAO)"
                                 " VALUES (:A, :N, :N, :A || '/' || :N, 1, 1, 2, 1, TRUNC(SYSDATE), TRUNC(SYSDATE) + 10,"
                                 " :T, USER, SYSDATE)"),
                  {chave[0], chave[1], {QStringLiteral("T"), double(kItems) * 10}});
        for (int material : materials)
            s.execute(QStringLiteral("INSERT INTO TAURA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,"
                                     " CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_GERADA, CODIGO_UNIDADE_MEDIDA, VALOR_UNITARIO,"
                                     " TIPO_IPI, VALOR_TOTAL, TIPO_APLICACAO)"
                                     " VALUES (TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL, :A, :N, :M, 1, 1, 'UN', 10, 'P', 10, 'E')"),
                      {chave[0], chave[1], {QStringLiteral("M"), std::int64_t(material)}});
        s.execute(QStringLiteral("INSERT INTO TAURA_MAT.PAGAMENTO_ORDEM (ID_PAGAMENTO_ORDEM, ANO_ORDEM_COMPRA,"
                                 " NUMERO_ORDEM_COMPRA, CODIGO_FORMA_PAGAMENTO, PERCENTUAL_PAGAMENTO, DATA_VENCIMENTO,"
                                 " VALOR_PARCELA) VALUES (TAURA_MAT.SQ_PAGAMENTO_ORDEM.NEXTVAL, :A, :N, :F, 100,"
                                 " TRUNC(SYSDATE) + 40, :T)"),
                  {chave[0], chave[1], {QStringLiteral("F"), std::int64_t(paymentForm)}, {QStringLiteral("T"), double(kItems) * 10}});
        s.commit();

        s.startTransaction();
        for (int material : materials)
            s.execute(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_UNITARIO = 12.5, VALOR_TOTAL = 12.5"
                                     " WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N AND CODIGO_MATERIAL = :M"),
                      {chave[0], chave[1], {QStringLiteral("M"), std::int64_t(material)}});
        s.execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = :T"
                                 " WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N"),
                  {chave[0], chave[1], {QStringLiteral("T"), double(kItems) * 12.5}});
        s.commit();
    }
};

double baselineSeconds = 0;  // one save without the triggers, from BM_SaveOrder/0

void BM_SaveOrder(benchmark::State& state)
{
    const bool triggers = state.range(0) == 1;
    Side side(triggers);
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        side.save();
        spent += std::chrono::steady_clock::now() - start;
    }
    const double perSave = spent.count() / double(state.iterations());
    if (!triggers)
        baselineSeconds = perSave;
    else if (baselineSeconds > 0)
        state.counters["ratio"] = perSave / baselineSeconds;
    state.SetLabel(triggers ? "with the triggers" : "without the triggers");
}
// Without first: the ratio needs the baseline.
BENCHMARK(BM_SaveOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

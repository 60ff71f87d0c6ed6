// What the orders' triggers cost a save: an order of 50 items written as the editor saves it
// (the header, the items, the installment; then a second save that changes every item's price
// and the order's total), as the buyer with the role, in one transaction each. On each engine
// (the first argument: 0 embedded, 1 the server) the same save runs on a database without the
// triggers, on one with all but the checks that keep approved orders and keys as they are, and
// on one with all of them (the second argument: 0, 1, 2). The last two report their time over
// the first's as the counter "ratio"; the last one its time over the second's as "frozen", what
// those checks alone add. Both bounds are 1.3. The server's side needs a cluster
// (ERP_BENCH_SERVER, which bench/run starts).

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/schema/order_triggers.h"
#include "platform/erpdb/session.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QUuid>
#include <QtGlobal>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace erp;
using namespace erp::erpdb;
using namespace erp::erpdb::testing;

constexpr int kItems = 50;

enum class Triggers { None, NotFrozen, All };

// The fixture's server is the benchmark's cluster.
bool serverAvailable()
{
    if (qEnvironmentVariableIsEmpty("ERP_TEST_SERVER")) {
        const QByteArray cluster = qgetenv("ERP_BENCH_SERVER");
        if (cluster.isEmpty()) return false;
        qputenv("ERP_TEST_SERVER", cluster);
    }
    if (qEnvironmentVariableIsEmpty("ERP_TEST_SERVER_SECRET"))
        qputenv("ERP_TEST_SERVER_SECRET", QUuid::createUuid().toByteArray(QUuid::Id128));
    return true;
}

struct Side {
    ErpFixture fx;
    std::vector<int> materials;
    int paymentForm = 0;

    Side(bool server, Triggers triggers) : fx(FixtureOptions{.server = server})
    {
        if (triggers == Triggers::None)
            schema::removeOrderTriggers(fx.admin());
        else if (triggers == Triggers::NotFrozen)
            schema::removeFrozenOrderChecks(fx.admin());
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

// One save's time, by engine and triggers, as the runs before measured it.
std::array<std::array<double, 3>, 2> secondsPerSave{};

void BM_SaveOrder(benchmark::State& state)
{
    const bool server = state.range(0) == 1;
    const auto triggers = Triggers(state.range(1));
    if (server && !serverAvailable()) {
        state.SkipWithError("ERP_BENCH_SERVER names no server cluster (run through bench/run)");
        return;
    }
    Side side(server, triggers);
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        side.save();
        spent += std::chrono::steady_clock::now() - start;
    }
    auto& seconds = secondsPerSave[server ? 1 : 0];
    seconds[int(triggers)] = spent.count() / double(state.iterations());
    const double none = seconds[int(Triggers::None)];
    const double notFrozen = seconds[int(Triggers::NotFrozen)];
    if (triggers != Triggers::None && none > 0)
        state.counters["ratio"] = seconds[int(triggers)] / none;
    if (triggers == Triggers::All && notFrozen > 0)
        state.counters["frozen"] = seconds[int(triggers)] / notFrozen;
    static const char* const labels[] = {"without the triggers", "without the frozen-order checks", "with the triggers"};
    state.SetLabel(QStringLiteral("%1, %2").arg(QLatin1String(server ? "server" : "embedded"),
                                                QLatin1String(labels[int(triggers)])).toStdString());
}
// In this order: the ratios need the runs before.
BENCHMARK(BM_SaveOrder)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

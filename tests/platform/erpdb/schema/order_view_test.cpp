// The order view: one row per direct order, its descriptions, and the situation derived from
// what the module and the ERP write.

#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

#include <functional>

namespace erp::erpdb::testing {
namespace {

// The cases place deliveries before, on and after this day, so their expected texts hold only
// while the view judges lateness against the same date.
const TDateTime kToday = TDateTime::fromParts(2025, 3, 15);

// One row of the table below. The order is a function rather than a key because the fixture it
// writes to exists only once the test is running.
struct SituationCase {
    const char* name;
    std::function<OrderKey(ErpFixture&)> order;
    const char* situation;
};

class OrderSituationTest : public ::testing::TestWithParam<SituationCase> {
protected:
    // GoogleTest builds a new test object for each case, so the orders of one case are not left in
    // the fixture object of the next.
    ErpFixture fx;

    QString situationOf(const OrderKey& key)
    {
        const ResultSet r = fx.session().query(
            QStringLiteral("SELECT SITUACAO_COMPRA FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA"
                           " WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :n"),
            {{QStringLiteral("a"), std::int64_t(key.ano)}, {QStringLiteral("n"), key.numero}});
        // A missing row becomes a readable text, so an order the view drops fails the comparison
        // instead of reaching front() on an empty result.
        return r.rows.empty() ? QStringLiteral("<no row>") : r.rows.front().front().toString();
    }
};

TEST_P(OrderSituationTest, ViewDerivesTheSituation)
{
    const OrderKey key = GetParam().order(fx);
    // The expected text is a plain char string holding accented letters such as those in
    // "Aprovação", so it is decoded as UTF-8 before the comparison.
    EXPECT_EQ(situationOf(key), QString::fromUtf8(GetParam().situation));
}

// Builds a sent order whose second item is always complete, 5 of 5, so the outcome hangs on the
// first item and the date. With received = 4, six units are still open and a passed date means
// late; with 10 nothing is open and the same date does not. The order is issued on 23 February
// 2025, before each delivery date the cases pass.
OrderKey late(ErpFixture& fx, double received, TDateTime expected)
{
    return fx.order({.situation = Situation::AguardandoRecebimento,
                     .emissao = kToday.addDays(-20),
                     .previsaoEntrega = expected,
                     .items = {{.quantidade = 10, .quantidadeRecebida = received}, {.quantidade = 5, .quantidadeRecebida = 5}}});
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, so a new case must follow the same pattern.
INSTANTIATE_TEST_SUITE_P(
    Situations, OrderSituationTest,
    ::testing::Values(
        SituationCase{"new_order_is_pending", [](ErpFixture& fx) { return fx.order({}); }, "Pendente"},
        SituationCase{"submitted_order_awaits_approval",
                      [](ErpFixture& fx) { return fx.order({.situation = Situation::LiberadoAprovacao}); },
                      "Liberado Aprovação"},
        SituationCase{"rejected_in_the_workflow",
                      [](ErpFixture& fx) { return fx.order({.situation = Situation::Reprovado}); }, "Reprovado"},
        SituationCase{"approval_after_a_rejection_is_the_newest_answer",
                      [](ErpFixture& fx) {
                          // The order starts out rejected and then gets an "A" answer on the same
                          // key. The view must go by the later answer; taking any rejection in the
                          // history as final would still give "Reprovado".
                          OrderKey k = fx.order({.situation = Situation::Reprovado});
                          fx.workflowAnswer(k.sequencial, QStringLiteral("A"));
                          return k;
                      },
                      "Liberado Aprovação"},
        SituationCase{"rejection_of_a_reopened_order_does_not_count",
                      [](ErpFixture& fx) {
                          // The order keeps its default state while its history holds an "R". The
                          // expected "Pendente" shows that a rejection counts only together with
                          // the order's own state.
                          OrderKey k = fx.order({});
                          fx.workflowAnswer(k.sequencial, QStringLiteral("R"));
                          return k;
                      },
                      "Pendente"},
        SituationCase{"rejection_of_another_record_kind_does_not_count",
                      [](ErpFixture& fx) {
                          OrderKey k = fx.order({.situation = Situation::LiberadoAprovacao});
                          // The history row carries the order's key in CHAVE but belongs to
                          // another base table. It is written directly because workflowAnswer
                          // takes only a key and an answer. A view matching on CHAVE alone would
                          // pick up this "R" and report the order as rejected.
                          fx.insert(QStringLiteral("TAURA_GER.HISTORICO_WORKFLOW"),
                                    {{QStringLiteral("ID_HISTORICO_WORKFLOW"), std::int64_t(900)},
                                     {QStringLiteral("ID_TABELA_BASE"), std::int64_t(1)},
                                     {QStringLiteral("CHAVE"), k.sequencial},
                                     {QStringLiteral("USERNAME"), QStringLiteral("APROVADOR")},
                                     {QStringLiteral("RESPOSTA"), QStringLiteral("R")},
                                     {QStringLiteral("DATA"), kToday}});
                          return k;
                      },
                      "Liberado Aprovação"},
        SituationCase{"approved_not_sent",
                      [](ErpFixture& fx) { return fx.order({.situation = Situation::Aprovado}); }, "Aprovado"},
        SituationCase{"approved_and_sent_before_its_delivery",
                      [](ErpFixture& fx) {
                          // Delivery is due on 20 March, five days ahead, so the date alone keeps
                          // this order from being late.
                          return fx.order({.situation = Situation::AguardandoRecebimento,
                                           .previsaoEntrega = kToday.addDays(5),
                                           .items = {{.quantidade = 3}}});
                      },
                      "Aguardando Recebimento"},
        SituationCase{"delivery_date_passed_and_not_fully_received",
                      [](ErpFixture& fx) { return late(fx, 4, kToday.addDays(-1)); }, "Recebimento em Atraso"},
        SituationCase{"delivery_date_passed_and_nothing_received",
                      [](ErpFixture& fx) { return late(fx, 0, kToday.addDays(-3)); }, "Recebimento em Atraso"},
        SituationCase{"delivery_date_passed_and_fully_received",
                      [](ErpFixture& fx) { return late(fx, 10, kToday.addDays(-1)); }, "Aguardando Recebimento"},
        SituationCase{"delivery_due_today_is_not_late",
                      [](ErpFixture& fx) { return late(fx, 0, kToday); }, "Aguardando Recebimento"},
        SituationCase{"late_delivery_of_an_unsent_order_is_still_approved",
                      [](ErpFixture& fx) {
                          // The delivery date is ten days past, yet the order was not sent.
                          // Lateness applies only to orders awaiting receipt, so the state must be
                          // checked before the date.
                          return fx.order({.situation = Situation::Aprovado,
                                           .previsaoEntrega = kToday.addDays(-10),
                                           .items = {{.quantidade = 3}}});
                      },
                      "Aprovado"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrderViewTest : ::testing::Test {
    ErpFixture fx;
};

TEST_F(OrderViewTest, ShowsTheDescriptionsOfTheOrdersCodes)
{
    // The accented name also checks that text comes back unchanged after being stored and read
    // through the view.
    const int supplier = fx.supplier({.razaoSocial = QStringLiteral("AÇOS DO SUL LTDA")});
    const OrderKey k = fx.order({.fornecedor = supplier, .origem = QStringLiteral("O"), .ordemVenda = 77});
    const ResultSet r = fx.session().query(
        QStringLiteral("SELECT RAZAO_SOCIAL_FORNECEDOR, ORIGEM_DESCRICAO, DESCRICAO_MOEDA, CIFRA,"
                       " RAZAO_SOCIAL_EMPRESA, CODIGO_CATEGORIA, DESCRICAO_CATEGORIA, REDESPACHO,"
                       " NUMERO_ORDEM"
                       " FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA WHERE SEQUENCIAL_ORDEM_COMPRA = :s"),
        {{QStringLiteral("s"), k.sequencial}});
    // This must be an ASSERT: the lines below read the first row, which does not exist in an empty
    // result.
    ASSERT_EQ(r.rows.size(), 1u);
    const auto& row = r.rows.front();
    EXPECT_EQ(row[0].toString(), QStringLiteral("AÇOS DO SUL LTDA"));
    EXPECT_EQ(row[1].toString(), QStringLiteral("Ordem Venda"));
    // Currency, company and category are not set by this test, so these expectations depend on the
    // fixture's defaults and change with them.
    EXPECT_EQ(row[2].toString(), QStringLiteral("REAL"));
    EXPECT_EQ(row[3].toString(), QStringLiteral("R$"));
    EXPECT_EQ(row[4].toString(), QStringLiteral("EMPRESA TESTE 1"));
    EXPECT_EQ(row[5].toInt(), 20);
    EXPECT_EQ(row[6].toString(), QStringLiteral("COMPRA DIRETA"));
    EXPECT_EQ(row[7].toString(), QStringLiteral("0"));
    // The view joins year and number with a slash: year 2025 and number 12 would read "2025/12".
    EXPECT_EQ(row[8].toString(), QStringLiteral("%1/%2").arg(k.ano).arg(k.numero));
}

TEST_F(OrderViewTest, ListsOnlyDirectOrdersAndKeepsOrdersWithoutMasterData)
{
    const OrderKey direct = fx.order({.fornecedor = 0});
    const OrderKey other = fx.order({});
    // The second order loses its direct flag after it is built, so it differs from a listed order
    // by this column.
    fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET DIRETA = 0 WHERE SEQUENCIAL_ORDEM_COMPRA = :s"),
                       {{QStringLiteral("s"), other.sequencial}});
    // Supplier 0 and a NULL carrier have no master row to join to. An inner join on either would
    // drop the order, and the row count below would be 0 instead of 1.
    fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET CODIGO_FORNECEDOR = 0,"
                                      " SEQUENCIAL_TRANSPORTADORA = NULL WHERE SEQUENCIAL_ORDEM_COMPRA = :s"),
                       {{QStringLiteral("s"), direct.sequencial}});
    const ResultSet r = fx.session().query(
        QStringLiteral("SELECT SEQUENCIAL_ORDEM_COMPRA, RAZAO_SOCIAL_FORNECEDOR FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt(), direct.sequencial);
    // The supplier name must be NULL, which shows that the row was kept without a match.
    EXPECT_TRUE(r.rows[0][1].isNull());
}

TEST_F(OrderViewTest, BrowserFilterSelectsTheCompanysPeriod)
{
    fx.company({.codigo = 2});
    // Only the first of these orders passes both filters for company 1: the second falls before
    // the period, and the third belongs to company 2.
    fx.order({.emissao = TDateTime::fromParts(2025, 3, 1)});
    fx.order({.emissao = TDateTime::fromParts(2025, 1, 1)});
    fx.order({.empresa = 2, .emissao = TDateTime::fromParts(2025, 3, 2)});
    // AND binds tighter than OR, so the company and period conditions form one branch and the
    // sales order the other; :ORIGEM picks between them. DECODE turns company 0 into a comparison
    // of the column with itself, which lets all companies through.
    const QString sql = QStringLiteral(
        "SELECT 0 SELECIONADO, V.*, V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA DESCRICAO_EMPRESA,"
        " '('|| V.CIFRA || ') ' || V.DESCRICAO_MOEDA DESCRICAO_MOEDA_CIFRA"
        " FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA V\n"
        "WHERE V.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, V.CODIGO_EMPRESA, :CODIGO_EMPRESA)\n"
        "AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND :ORIGEM = 'C'\n"
        "OR (V.ID_ORDEM_VENDA = DECODE(NVL(:ID_ORDEM_VENDA,0),0,V.ID_ORDEM_VENDA,:ID_ORDEM_VENDA) AND :ORIGEM = 'O')\n"
        "ORDER BY V.ANO_ORDEM_COMPRA DESC, V.NUMERO_ORDEM_COMPRA DESC");
    // Origin "C" switches the sales order branch off, but its bind still needs a value because the
    // statement names it. The period runs from 13 February to 15 March 2025, which leaves out the
    // January order.
    auto count = [&](double company) {
        return fx.session()
            .query(sql, {{QStringLiteral("CODIGO_EMPRESA"), company},
                         {QStringLiteral("DATA_INICIAL"), TDateTime::fromParts(2025, 2, 13)},
                         {QStringLiteral("DATA_FINAL"), TDateTime::fromParts(2025, 3, 15)},
                         {QStringLiteral("ORIGEM"), QStringLiteral("C")},
                         {QStringLiteral("ID_ORDEM_VENDA"), 0.0}})
            .rows.size();
    };
    EXPECT_EQ(count(1), 1u);
    // Company 0 counts the orders of 1 and 2 March, one from each company; the January order stays
    // out here too.
    EXPECT_EQ(count(0), 2u);
}

}  // namespace
}  // namespace erp::erpdb::testing

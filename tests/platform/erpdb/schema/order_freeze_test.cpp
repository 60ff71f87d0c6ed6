// An approved or sent order is what the buyer's authority covered and what the supplier holds:
// the database keeps it, its items, installments and distribution as they are until it is
// reopened, whoever writes (here a buyer with the role, as from any SQL client). What the
// module and the ERP write to such orders still goes through: the sending's marks, the delivery
// term, the reopening and the receipt. The rows' keys never move, and the approval check reads
// what the order is worth from its rows.

#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/schema/routines/order_guard.h"
#include "platform/erpdb/session.h"
#include "platform/erpdb/settings.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

using schema::kApprovalRefused;
using schema::kChangeRefused;
using schema::kKeyChangeRefused;

constexpr double kLimite = 1500;  // the buyer's limit in company 1

// The code a statement is refused with, "" when it runs; the message goes to *mensagem.
QString recusa(Session& s, const QString& sql, QString* mensagem = nullptr)
{
    try {
        s.execute(sql);
    } catch (const EngineError& e) {
        if (mensagem) *mensagem = e.message();
        return e.code();
    }
    return QString();
}

// Every stored column of the order and of its rows, as one text.
QString retrato(Session& admin, std::int64_t ano, std::int64_t numero)
{
    const QString onde = QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(ano).arg(numero);
    QStringList linhas;
    for (const QString& sql :
         {QStringLiteral("SELECT * FROM TAURA_MAT.ORDEM_COMPRA") + onde,
          QStringLiteral("SELECT * FROM TAURA_MAT.ITEM_COMPRA%1 ORDER BY ID_ITEM_COMPRA").arg(onde),
          QStringLiteral("SELECT * FROM TAURA_MAT.PAGAMENTO_ORDEM%1 ORDER BY ID_PAGAMENTO_ORDEM").arg(onde),
          QStringLiteral("SELECT C.* FROM TAURA_MAT.ITEM_COMPRA_CUSTO C, TAURA_MAT.ITEM_COMPRA I"
                         " WHERE I.ID_ITEM_COMPRA = C.ID_ITEM_COMPRA AND I.ANO_ORDEM_COMPRA = %1 AND I.NUMERO_ORDEM_COMPRA = %2"
                         " ORDER BY C.ID_ITEM_COMPRA_CUSTO").arg(ano).arg(numero)})
        for (const auto& row : admin.query(sql).rows) {
            QStringList valores;
            for (const Variant& v : row) valores << (v.isNull() ? QStringLiteral("-") : v.toString());
            linhas << valores.join(QLatin1Char('|'));
        }
    return linhas.join(QLatin1Char('\n'));
}

struct FreezeFixture {
    ErpFixture fx;
    std::unique_ptr<Session> comprador;
    std::int64_t proximoCusto = 1;

    FreezeFixture()
    {
        fx.user({.name = QStringLiteral("COMPRADOR_OC"), .empresas = {1}, .limiteAprovacao = kLimite});
        comprador = fx.logon(QStringLiteral("COMPRADOR_OC"));
    }
    // 2 x valorUnitario, one installment and one distribution row.
    OrderKey pedido(Situation situacao, double valorUnitario = 500)
    {
        const OrderKey k = fx.order({.situation = situacao,
                                     .items = {{.quantidade = 2, .valorUnitario = valorUnitario}},
                                     .installments = {{.valor = 2 * valorUnitario}}});
        // A starting row: an approved order takes no new rows.
        fx.admin().withoutTriggers([&] {
            fx.insert(QStringLiteral("TAURA_MAT.ITEM_COMPRA_CUSTO"),
                      {{QStringLiteral("ID_ITEM_COMPRA_CUSTO"), Variant(proximoCusto++)},
                       {QStringLiteral("ID_ITEM_COMPRA"), Variant(k.items.at(0))},
                       {QStringLiteral("VALOR"), Variant(2 * valorUnitario)}});
        });
        return k;
    }
    QString retrato(const OrderKey& k) { return testing::retrato(fx.admin(), k.ano, k.numero); }
};

// ---- Attacks: each refused, and the order as it was ------------------------------------------

// The statements name the order under attack as {A}/{N}, its first item as {I}, a second, pending
// order worth ten times as much as {P}, a company where the buyer holds a huge limit as {E} and
// one where he holds none as {S}.
struct AttackCase {
    const char* name;
    Situation situacao;
    std::vector<const char*> preparo;  // what the buyer may do first
    const char* ataque;
    const char* recusa;
};

class OrderFreezeAttackTest : public ::testing::TestWithParam<AttackCase>, protected FreezeFixture {
protected:
    int empresa = 0;
    int semAlcada = 0;

    QString sql(const char* texto, const OrderKey& k, const OrderKey& outra) const
    {
        return QString::fromUtf8(texto)
            .replace(QLatin1String("{A}"), QString::number(k.ano))
            .replace(QLatin1String("{N}"), QString::number(k.numero))
            .replace(QLatin1String("{I}"), QString::number(k.items.at(0)))
            .replace(QLatin1String("{P}"), QString::number(outra.numero))
            .replace(QLatin1String("{E}"), QString::number(empresa))
            .replace(QLatin1String("{S}"), QString::number(semAlcada));
    }
};

#define ONDE " WHERE ANO_ORDEM_COMPRA = {A} AND NUMERO_ORDEM_COMPRA = {N}"
#define APROVA_ORDEM "UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = 'S', DATA_APROVADO = SYSDATE, ENVIADA = 1"
#define APROVA_ITENS "UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = 1, USUARIO = USER, DATA_APROVADO = SYSDATE"

TEST_P(OrderFreezeAttackTest, IsRefusedAndTheOrderStaysAsItWas)
{
    const AttackCase& c = GetParam();
    const OrderKey k = pedido(c.situacao);                       // 1.000,00
    const OrderKey outra = pedido(Situation::Pendente, 5000);    // 10.000,00
    empresa = fx.company();
    semAlcada = fx.company();
    fx.insert(QStringLiteral("TAURA_MAT.ALCADA"), {{QStringLiteral("SEQUENCIAL_ALCADA"), Variant(std::int64_t(900))},
                                                   {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(empresa))},
                                                   {QStringLiteral("VALOR_LIMITE"), Variant(1e9)}});
    fx.insert(QStringLiteral("TAURA_MAT.USUARIO_ALCADA"), {{QStringLiteral("SEQUENCIAL_ALCADA"), Variant(std::int64_t(900))},
                                                           {QStringLiteral("CODIGO_USUARIO"), Variant(comprador->user())}});
    for (const char* passo : c.preparo) {
        const QString s = sql(passo, k, outra);
        ASSERT_EQ(recusa(*comprador, s), QString()) << s.toStdString();
    }
    const QString antes = retrato(k);
    const QString outraAntes = retrato(outra);
    const QString ataque = sql(c.ataque, k, outra);
    EXPECT_EQ(recusa(*comprador, ataque), QLatin1String(c.recusa)) << ataque.toStdString();
    EXPECT_EQ(retrato(k), antes);
    EXPECT_EQ(retrato(outra), outraAntes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderFreezeAttackTest,
    ::testing::Values(
        // The approval reads what the order is worth, not the header's total.
        AttackCase{"TotalBaixadoParaAprovar", Situation::Pendente,
                   {"UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 20, VALOR_TOTAL = 10000" ONDE,
                    "UPDATE TAURA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = 1000" ONDE},
                   APROVA_ORDEM ONDE, kApprovalRefused},
        AttackCase{"TotalBaixadoNaPropriaAprovacao", Situation::Pendente,
                   {"UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 20, VALOR_TOTAL = 10000" ONDE},
                   APROVA_ORDEM ", VALOR_TOTAL = 1000" ONDE, kApprovalRefused},
        AttackCase{"AprovadaDentroDoLimiteETotalErguido", Situation::Pendente, {APROVA_ITENS ONDE, APROVA_ORDEM ONDE},
                   "UPDATE TAURA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = 100000" ONDE, kChangeRefused},
        AttackCase{"AprovadaDentroDoLimiteEPrecoErguido", Situation::Pendente, {APROVA_ITENS ONDE, APROVA_ORDEM ONDE},
                   "UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_UNITARIO = 50000, VALOR_TOTAL = 100000" ONDE, kChangeRefused},
        AttackCase{"QuantidadeDezVezes", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = QUANTIDADE * 10, VALOR_TOTAL = VALOR_TOTAL * 10" ONDE,
                   kChangeRefused},
        // The company is the one the order has after the change.
        AttackCase{"AprovadaNaOutraEmpresaETrazidaDeVolta", Situation::Pendente,
                   {"UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 20, VALOR_TOTAL = 10000" ONDE,
                    APROVA_ORDEM ", CODIGO_EMPRESA = {E}" ONDE},
                   "UPDATE TAURA_MAT.ORDEM_COMPRA SET CODIGO_EMPRESA = 1" ONDE, kChangeRefused},
        AttackCase{"AprovadaAoIrParaEmpresaSemAlcada", Situation::Pendente, {},
                   APROVA_ORDEM ", CODIGO_EMPRESA = {S}" ONDE, kApprovalRefused},
        // A small order approved, then grown.
        AttackCase{"ItemAprovadoIncluido", Situation::Aprovado, {},
                   "INSERT INTO TAURA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL,"
                   " QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, TIPO_APLICACAO, APROVADO, USUARIO, DATA_APROVADO)"
                   " SELECT TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL, {A}, {N}, CODIGO_MATERIAL, 100, 5000, 500000, 'E', 1, USER, SYSDATE"
                   " FROM TAURA_MAT.ITEM_COMPRA WHERE ANO_ORDEM_COMPRA = {A} AND NUMERO_ORDEM_COMPRA = {P}",
                   kChangeRefused},
        AttackCase{"ItensMovidosParaAOrdemAprovada", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.ITEM_COMPRA SET NUMERO_ORDEM_COMPRA = {N}"
                   " WHERE ANO_ORDEM_COMPRA = {A} AND NUMERO_ORDEM_COMPRA = {P}",
                   kKeyChangeRefused},
        AttackCase{"ItensLevadosDaOrdemAprovada", Situation::AguardandoRecebimento, {},
                   "UPDATE TAURA_MAT.ITEM_COMPRA SET NUMERO_ORDEM_COMPRA = {P}" ONDE, kKeyChangeRefused},
        // Every other column of the order and of its rows.
        AttackCase{"FornecedorTrocado", Situation::AguardandoRecebimento, {},
                   "UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'Outro fornecedor', CODIGO_FORNECEDOR = NULL" ONDE,
                   kChangeRefused},
        AttackCase{"DescontoRetirado", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.ORDEM_COMPRA SET FRETE = 900, DESCONTO = 0" ONDE, kChangeRefused},
        AttackCase{"ParcelaAlterada", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 1, DATA_VENCIMENTO = SYSDATE" ONDE, kChangeRefused},
        AttackCase{"ParcelaIncluida", Situation::AguardandoRecebimento, {},
                   "INSERT INTO TAURA_MAT.PAGAMENTO_ORDEM (ID_PAGAMENTO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,"
                   " CODIGO_FORMA_PAGAMENTO, PERCENTUAL_PAGAMENTO, DATA_VENCIMENTO, VALOR_PARCELA)"
                   " SELECT TAURA_MAT.SQ_PAGAMENTO_ORDEM.NEXTVAL, {A}, {N}, CODIGO_FORMA_PAGAMENTO, 10, SYSDATE, 100"
                   " FROM TAURA_MAT.PAGAMENTO_ORDEM" ONDE,
                   kChangeRefused},
        AttackCase{"RateioAlterado", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.ITEM_COMPRA_CUSTO SET VALOR = 1 WHERE ID_ITEM_COMPRA = {I}", kChangeRefused},
        AttackCase{"RateioIncluido", Situation::Aprovado, {},
                   "INSERT INTO TAURA_MAT.ITEM_COMPRA_CUSTO (ID_ITEM_COMPRA_CUSTO, ID_ITEM_COMPRA, VALOR) VALUES (500, {I}, 1)",
                   kChangeRefused},
        // The reopening's columns change only to reopen.
        AttackCase{"ItemReabertoEAlteradoDeUmaVez", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL, QUANTIDADE = 20" ONDE,
                   kChangeRefused},
        AttackCase{"ItemReabertoNaOrdemAprovadaEAlterado", Situation::Aprovado,
                   {"UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL" ONDE},
                   "UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 20" ONDE, kChangeRefused},
        AttackCase{"AprovacaoRedatada", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.ORDEM_COMPRA SET DATA_APROVADO = SYSDATE - 30" ONDE, kChangeRefused},
        AttackCase{"AprovadorDoItemTrocado", Situation::Aprovado, {},
                   "UPDATE TAURA_MAT.ITEM_COMPRA SET USUARIO = 'DIRETOR'" ONDE, kChangeRefused},
        // An order worth less than nothing is approved by nobody, whatever the limit.
        AttackCase{"OrdemDeValorNegativo", Situation::Pendente,
                   {"UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_TOTAL = -1000" ONDE},
                   APROVA_ORDEM ONDE, kApprovalRefused},
        AttackCase{"DescontoMaiorQueAOrdem", Situation::Pendente,
                   {"UPDATE TAURA_MAT.ORDEM_COMPRA SET TIPO_DESCONTO = 'V', DESCONTO = 5000" ONDE},
                   APROVA_ITENS ONDE, kApprovalRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What the module and the ERP write to such orders ----------------------------------------

struct AllowedCase {
    const char* name;
    Situation situacao;
    std::vector<const char*> passos;  // over the order {A}/{N}
    const char* depois;               // a column the steps leave changed, as "TABELA.COLUNA=valor"
};

class OrderFreezeAllowedTest : public ::testing::TestWithParam<AllowedCase>, protected FreezeFixture {};

TEST_P(OrderFreezeAllowedTest, GoesThrough)
{
    const AllowedCase& c = GetParam();
    const OrderKey k = pedido(c.situacao);
    for (const char* passo : c.passos) {
        const QString sql = QString::fromUtf8(passo)
                                .replace(QLatin1String("{A}"), QString::number(k.ano))
                                .replace(QLatin1String("{N}"), QString::number(k.numero));
        QString mensagem;
        EXPECT_EQ(recusa(*comprador, sql, &mensagem), QString()) << sql.toStdString() << ": " << mensagem.toStdString();
    }
    const QStringList depois = QString::fromUtf8(c.depois).split(QLatin1Char('='));
    const QStringList coluna = depois.at(0).split(QLatin1Char('.'));
    const ResultSet r = fx.admin().query(QStringLiteral("SELECT MAX(%1) FROM TAURA_MAT.%2 WHERE ANO_ORDEM_COMPRA = %3"
                                                        " AND NUMERO_ORDEM_COMPRA = %4")
                                             .arg(coluna.at(1), coluna.at(0))
                                             .arg(k.ano)
                                             .arg(k.numero));
    EXPECT_EQ(r.rows.at(0).at(0).toString(), depois.at(1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderFreezeAllowedTest,
    ::testing::Values(
        AllowedCase{"Envio", Situation::Aprovado,
                    {"UPDATE TAURA_MAT.ORDEM_COMPRA SET ENVIADA = 1, DATA_ENVIO = SYSDATE" ONDE}, "ORDEM_COMPRA.ENVIADA=1"},
        AllowedCase{"PrazoDeEntregaRecalculado", Situation::AguardandoRecebimento,
                    {"UPDATE TAURA_MAT.ORDEM_COMPRA SET PRAZO_ENTREGA = 12" ONDE}, "ORDEM_COMPRA.PRAZO_ENTREGA=12"},
        AllowedCase{"Recebimento", Situation::AguardandoRecebimento,
                    {"UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE_RECEBIDA = 1" ONDE}, "ITEM_COMPRA.QUANTIDADE_RECEBIDA=1"},
        // A save that writes the columns as they are changes nothing.
        AllowedCase{"ColunasRegravadasComoEstao", Situation::AguardandoRecebimento,
                    {"UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = OBSERVACAO, VALOR_TOTAL = VALOR_TOTAL" ONDE,
                     "UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = QUANTIDADE" ONDE},
                    "ORDEM_COMPRA.ENVIADA=1"},
        // The reopening as the editor runs it: the items, then the order; then the order is
        // pending and changes again.
        AllowedCase{"ReaberturaEAlteracao", Situation::AguardandoRecebimento,
                    {"UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL" ONDE,
                     "UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = NULL, DATA_APROVADO = NULL, ENVIADA = 0, DATA_ENVIO = NULL" ONDE,
                     "UPDATE TAURA_MAT.ORDEM_COMPRA SET WORKFLOW = 0, PRAZO_ENTREGA = 9" ONDE,
                     "UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 3, VALOR_TOTAL = 1500" ONDE,
                     "UPDATE TAURA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 1500" ONDE},
                    "ITEM_COMPRA.QUANTIDADE=3"},
        AllowedCase{"ReaberturaDaOrdemDoWorkflowDeUmaVez", Situation::Aprovado,
                    {"UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = NULL, DATA_APROVADO = NULL, ENVIADA = 0, DATA_ENVIO = NULL,"
                     " WORKFLOW = 0" ONDE},
                    "ORDEM_COMPRA.WORKFLOW=0"},
        AllowedCase{"PendenteMudaALivre", Situation::Pendente,
                    {"UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'Urgente', FRETE = 10" ONDE,
                     "UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 4" ONDE},
                    "ITEM_COMPRA.QUANTIDADE=4"}),
    [](const auto& info) { return std::string(info.param.name); });

class OrderFreezeTest : public ::testing::Test, protected FreezeFixture {};

// The refusal names the order and its situation, and says what to do.
TEST_F(OrderFreezeTest, TheRefusalNamesTheOrderAndItsSituation)
{
    for (const auto& [situacao, texto] : {std::pair{Situation::Aprovado, "Aprovado"},
                                          std::pair{Situation::AguardandoRecebimento, "Aguardando Recebimento"}}) {
        const OrderKey k = pedido(situacao);
        QString mensagem;
        EXPECT_EQ(recusa(*comprador,
                         QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 3 WHERE ID_ITEM_COMPRA = %1").arg(k.items.at(0)),
                         &mensagem),
                  QLatin1String(kChangeRefused));
        EXPECT_EQ(mensagem.toStdString(),
                  QStringLiteral("%1: A Ordem de Compra %2/%3 está na situação \"%4\": aprovada ou enviada ao fornecedor, ela "
                                 "não pode ser alterada, nem seus itens, parcelas e rateios. Reabra-a primeiro.")
                      .arg(QLatin1String(kChangeRefused))
                      .arg(k.ano)
                      .arg(k.numero)
                      .arg(QLatin1String(texto))
                      .toStdString());
    }
}

// Two sessions at once: an approval and a change of the order's rows never pass each other. The
// one that comes second waits for the first (here until the busy timeout), and once the first is
// committed it sees what the first did.
TEST_F(OrderFreezeTest, AnApprovalAndAChangeOfTheRowsAtOnceDoNotPassEachOther)
{
    const ScopedEngineSettings curto(EngineSettings{.passwordIterations = engineSettings().passwordIterations,
                                                    .busyTimeoutMs = 300});
    auto altera = fx.logon(QStringLiteral("COMPRADOR_OC"));
    auto aprova = fx.logon(QStringLiteral("COMPRADOR_OC"));
    const auto onde = [](const OrderKey& k) {
        return QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(k.ano).arg(k.numero);
    };
    const auto aprovacao = [&](const OrderKey& k) {
        return QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = 'S', DATA_APROVADO = SYSDATE, ENVIADA = 1") + onde(k);
    };
    const auto aumento = [&](const OrderKey& k) {
        return QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET QUANTIDADE = 20, VALOR_TOTAL = 10000") + onde(k);
    };

    // The change first: the approval waits, then reads the order as it became.
    const OrderKey primeiro = pedido(Situation::Pendente);
    altera->startTransaction();
    altera->execute(aumento(primeiro));
    EXPECT_EQ(recusa(*aprova, aprovacao(primeiro)), QStringLiteral("ORA-00054"));
    altera->commit();
    EXPECT_EQ(recusa(*aprova, aprovacao(primeiro)), QLatin1String(kApprovalRefused));

    // The approval first: the change waits, then finds the order approved.
    const OrderKey segundo = pedido(Situation::Pendente);
    aprova->startTransaction();
    aprova->execute(aprovacao(segundo));
    EXPECT_EQ(recusa(*altera, aumento(segundo)), QStringLiteral("ORA-00054"));
    aprova->commit();
    EXPECT_EQ(recusa(*altera, aumento(segundo)), QLatin1String(kChangeRefused));

    // What each order ends as: its approval and its quantity.
    const auto estado = [&](const OrderKey& k) {
        return fx.admin()
            .query(QStringLiteral("SELECT NVL(O.APROVADO, '-') || '/' || I.QUANTIDADE FROM TAURA_MAT.ORDEM_COMPRA O,"
                                  " TAURA_MAT.ITEM_COMPRA I WHERE I.ID_ITEM_COMPRA = %1"
                                  " AND O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA")
                       .arg(k.items.at(0)))
            .rows.at(0)
            .at(0)
            .toString();
    };
    EXPECT_EQ(estado(primeiro), QStringLiteral("-/20"));
    EXPECT_EQ(estado(segundo), QStringLiteral("S/2"));
}

// ---- Keys -------------------------------------------------------------------------------------

// No row of an order moves, pending or not: the history of each row stays filed under its
// order, and nothing reaches an approved order by the back door.
TEST_F(OrderFreezeTest, KeysDoNotMove)
{
    const OrderKey k = pedido(Situation::Pendente);
    const OrderKey outra = pedido(Situation::Pendente);
    const QString onde = QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(k.ano).arg(k.numero);
    const QString antes = retrato(k);
    const int historico = fx.admin().query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA")).rows.at(0).at(0).toInt();
    for (const QString& sql :
         {QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET NUMERO_ORDEM_COMPRA = NUMERO_ORDEM_COMPRA + 1000") + onde,
          QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET ANO_ORDEM_COMPRA = ANO_ORDEM_COMPRA - 1") + onde,
          QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET SEQUENCIAL_ORDEM_COMPRA = SEQUENCIAL_ORDEM_COMPRA + 1000") + onde,
          QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET NUMERO_ORDEM_COMPRA = %1").arg(outra.numero) + onde,
          QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET ID_ITEM_COMPRA = ID_ITEM_COMPRA + 1000") + onde,
          QStringLiteral("UPDATE TAURA_MAT.PAGAMENTO_ORDEM SET NUMERO_ORDEM_COMPRA = %1").arg(outra.numero) + onde,
          QStringLiteral("UPDATE TAURA_MAT.PAGAMENTO_ORDEM SET ID_PAGAMENTO_ORDEM = ID_PAGAMENTO_ORDEM + 1000") + onde,
          QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA_CUSTO SET ID_ITEM_COMPRA = %1 WHERE ID_ITEM_COMPRA = %2")
              .arg(outra.items.at(0))
              .arg(k.items.at(0)),
          QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA_CUSTO SET ID_ITEM_COMPRA_CUSTO = ID_ITEM_COMPRA_CUSTO + 1000"
                         " WHERE ID_ITEM_COMPRA = %1").arg(k.items.at(0))}) {
        QString mensagem;
        EXPECT_EQ(recusa(*comprador, sql, &mensagem), QLatin1String(kKeyChangeRefused)) << sql.toStdString();
        EXPECT_TRUE(mensagem.contains(QStringLiteral("a chave de uma linha de ordem de compra, e a ordem a que ela pertence, "
                                                     "não podem ser alteradas")))
            << mensagem.toStdString();
    }
    EXPECT_EQ(retrato(k), antes);
    EXPECT_EQ(fx.admin().query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA")).rows.at(0).at(0).toInt(),
              historico);
}

// ---- What the order is worth ------------------------------------------------------------------

struct ValueCase {
    const char* name;
    const char* cabecalho;  // SET clause of the order's header
    double valor;           // 2 x 500,00 of goods, 50,00 of IPI, 30,00 of freight, and the header's terms
};

class OrderValueTest : public ::testing::TestWithParam<ValueCase>, protected FreezeFixture {};

// The approval check's value of an order is the editor's total: goods, IPI and ST, freight,
// minus the discount plus the addition, whatever the header's VALOR_TOTAL says.
TEST_P(OrderValueTest, IsTheOrdersTotal)
{
    const ValueCase& c = GetParam();
    const OrderKey k = fx.order({.valorTotal = 1.0, .items = {{.quantidade = 2, .valorUnitario = 500, .valorIpi = 50}}});
    const QString onde = QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(k.ano).arg(k.numero);
    fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET FRETE = 30, %1").arg(QLatin1String(c.cabecalho)) + onde);
    const ResultSet r = fx.session().query(
        QStringLiteral("SELECT TAURA_MAT.PKG_ORDEM_COMPRA.VALOR_ORDEM(%1, %2), TAURA_MAT.PKG_ORDEM_COMPRA.VALOR_ORDEM(%1, -1)"
                       " FROM DUAL").arg(k.ano).arg(k.numero));
    EXPECT_DOUBLE_EQ(r.rows.at(0).at(0).toDouble(), c.valor);
    EXPECT_TRUE(r.rows.at(0).at(1).isNull());  // no such order

    // The buyer's limit covers exactly that value, and not a cent less.
    const QString aprova = QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = 'S', DATA_APROVADO = SYSDATE") + onde;
    fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ALCADA SET VALOR_LIMITE = %1").arg(c.valor - 0.01));
    EXPECT_EQ(recusa(*comprador, aprova), QLatin1String(kApprovalRefused));
    if (c.valor < 0)
        return;
    fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ALCADA SET VALOR_LIMITE = %1").arg(c.valor));
    EXPECT_EQ(recusa(*comprador, aprova), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderValueTest,
    ::testing::Values(ValueCase{"SemDescontos", "DESCONTO = 0, DESCONTO2 = 0, ACRESCIMOS = 0", 1080},
                      ValueCase{"DescontoPercentual", "TIPO_DESCONTO = 'P', DESCONTO = 10", 975},
                      ValueCase{"DescontoEmValor", "TIPO_DESCONTO = 'V', DESCONTO = 20", 1060},
                      ValueCase{"DescontoDaCondicao", "DESCONTO = 0, DESCONTO2 = 5", 1027.5},
                      ValueCase{"DescontoComercialEDaCondicao", "TIPO_DESCONTO = 'P', DESCONTO = 10, DESCONTO2 = 5", 927.75},
                      ValueCase{"AcrescimoPercentual", "TIPO_ACRESCIMO = 'P', ACRESCIMOS = 2", 1101},
                      ValueCase{"AcrescimoEmValor", "TIPO_ACRESCIMO = 'V', ACRESCIMOS = 7.5", 1087.5},
                      ValueCase{"DescontoArredondadoAoCentavo", "TIPO_DESCONTO = 'P', DESCONTO = 0.333", 1076.5},
                      ValueCase{"DescontoMaiorQueAOrdem", "TIPO_DESCONTO = 'V', DESCONTO = 5000", -3920}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::erpdb::testing

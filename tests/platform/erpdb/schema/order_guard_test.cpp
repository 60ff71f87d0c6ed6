// The database guards the orders for every client, not only for the module: an approval needs
// the approving user's authority, an approved or sent order cannot be deleted, and every change
// of an order is written to its history, which the module's role may read but never change.
// Each case writes as a logged-on user with the role, as any program with the role could.

#include "platform/erpdb/engine_error.h"
#include "platform/erpdb/schema/fixture/erp_fixture.h"
#include "platform/erpdb/schema/routines/order_guard.h"
#include "platform/erpdb/session.h"

#include <gtest/gtest.h>

namespace erp::erpdb::testing {
namespace {

using schema::kApprovalRefused;
using schema::kDeletionRefused;

// The order's stored columns that an approval writes, as one text.
QString aprovacaoGravada(Session& s, const OrderKey& k)
{
    // The key goes in as bound values. An order that has never been approved has a NULL APROVADO,
    // which prints as empty text, so the result then starts with a blank.
    const ResultSet o = s.query(QStringLiteral("SELECT APROVADO, DATA_APROVADO FROM TAURA_MAT.ORDEM_COMPRA"
                                               " WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :n"),
                                {{QStringLiteral("a"), k.ano}, {QStringLiteral("n"), k.numero}});
    // COUNT of a column skips NULLs, so the two numbers are the items with any APROVADO value and
    // the items with an approval date. An item with APROVADO 0 is counted in the first one too.
    const ResultSet i = s.query(QStringLiteral("SELECT COUNT(APROVADO), COUNT(DATA_APROVADO) FROM TAURA_MAT.ITEM_COMPRA"
                                               " WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :n"),
                                {{QStringLiteral("a"), k.ano}, {QStringLiteral("n"), k.numero}});
    // The date is reduced to present or absent, so texts taken at different moments compare equal.
    // An approved order with one item gives "S data itens 1/1".
    return QStringLiteral("%1 %2 itens %3/%4")
        .arg(o.rows.at(0).at(0).toString(), o.rows.at(0).at(1).isNull() ? QStringLiteral("-") : QStringLiteral("data"),
             i.rows.at(0).at(0).toString(), i.rows.at(0).at(1).toString());
}

// The error a statement fails with, or "" when it runs.
EngineError falha(Session& s, const QString& sql)
{
    // Turns the exception into a value, so that one loop can check accepted and refused statements
    // alike. Only EngineError is caught; anything else ends the test.
    try {
        s.execute(sql);
    } catch (const EngineError& e) {
        return e;
    }
    // Success is an error with an empty code, so callers test code().isEmpty(). Nothing is
    // committed or rolled back here.
    return EngineError(QString(), QString());
}

// Shared by the three test classes through protected inheritance. GoogleTest builds a new object
// for each test and each parameter, so every case starts with its own ErpFixture, which is what
// lets the tests count history rows from zero.
struct GuardFixture {
    ErpFixture fx;

    // A user with the role; limiteEmpresa a limit in company 1.
    std::unique_ptr<Session> usuario(const QString& nome, std::optional<double> limiteEmpresa = {},
                                     bool aprovadorWorkflow = false)
    {
        // The user must exist before the logon. Without limiteEmpresa he gets no limit at all,
        // which is not the same as a limit of 0: the refusal then names "nenhum".
        fx.user({.name = nome, .empresas = {1}, .limiteAprovacao = limiteEmpresa, .aprovadorWorkflow = aprovadorWorkflow});
        return fx.logon(nome);
    }
    OrderKey pedido(Situation situacao = Situation::Pendente, double valorUnitario = 500)
    {
        // Family 3 and group 4 are the ones the special limit in aprovador() is created for;
        // change them together. With quantity 2 and the default unit price of 500 the order is
        // worth 1.000,00, and its single installment carries the same total.
        const int material = fx.material({.familia = 3, .grupo = 4});
        return fx.order({.situation = situacao, .items = {{.material = material, .quantidade = 2, .valorUnitario = valorUnitario}},
                         .installments = {{.valor = 2 * valorUnitario}}});
    }
    static QString onde(const OrderKey& k)
    {
        // Starts with a blank because it is appended directly to a statement. It fits any table
        // that has both key columns, here the orders, their items and their installments.
        return QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(k.ano).arg(k.numero);
    }
    static QString aprovaOrdem(const OrderKey& k)
    {
        // The order marks its approval with 'S', whereas an item uses the number 1 in a column of
        // the same name. This statement leaves the items alone.
        return QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = 'S', DATA_APROVADO = SYSDATE, ENVIADA = 1") + onde(k);
    }
    static QString aprovaItens(const OrderKey& k)
    {
        // USER is the database user of the session that runs the statement, so the same text
        // serves for any of the test's users.
        return QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = 1, USUARIO = USER, DATA_APROVADO = SYSDATE") + onde(k);
    }
    int historico(const QString& filtro = QString())
    {
        // Counts through the administrator's session, so the result does not depend on what the
        // tested user may read. A filtro must bring its own leading " WHERE"; without one the
        // history of all orders is counted.
        return int(fx.admin()
                       .query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA") + filtro)
                       .rows.at(0)
                       .at(0)
                       .toInt());
    }
};

// ---- Approval: only with the authority the editor checks --------------------------------------

enum class Quem { SemAlcada, DentroDoLimite, AcimaDoLimite, AprovadorWorkflow, ServicoWorkflow, AlcadaEspecial };

struct ApprovalCase {
    const char* name;
    Quem quem;
    Situation situacao;
    // Decides which half of the test applies: both statements run and the approval is stored, or
    // both are refused and nothing changes.
    bool aprova;
    // Compared as the end of the refusal's message, so it is left empty where aprova is true.
    const char* limite;  // the limit the refusal names
};

class OrderApprovalTest : public ::testing::TestWithParam<ApprovalCase>, protected GuardFixture {
protected:
    // Creates the user together with whatever gives him, or denies him, the authority, and returns
    // his open session. All amounts are chosen against the order of 1.000,00 that the test
    // creates.
    std::unique_ptr<Session> aprovador(Quem quem)
    {
        // The name comes from the enumerator's position, GUARDA_0 to GUARDA_5, so it differs for
        // each kind of authority and can be read back from the refusal's message.
        const QString nome = QStringLiteral("GUARDA_%1").arg(int(quem));
        switch (quem) {
        case Quem::SemAlcada: return usuario(nome);
        // 50.000 covers the order's 1.000, while the 500 of the next case does not, so the two
        // cases differ in nothing but the limit.
        case Quem::DentroDoLimite: return usuario(nome, 50000);
        case Quem::AcimaDoLimite: return usuario(nome, 500);
        case Quem::AprovadorWorkflow: return usuario(nome, {}, true);
        case Quem::ServicoWorkflow: {
            // Called for its side effect; the returned session is dropped at once. The UPDATE
            // below needs an existing row, since on an empty table it would change nothing and
            // still succeed.
            usuario(QStringLiteral("GUARDA_APROVADOR"), {}, true);  // the workflow's row
            fx.admin().execute(QStringLiteral("UPDATE TAURA_GER.WORKFLOW SET USUARIO_SERVICO = '%1'").arg(nome));
            // This user has neither a limit nor the approver's mark, so whatever he may approve
            // comes from being the workflow's service user.
            return usuario(nome);
        }
        case Quem::AlcadaEspecial: {
            // The first item's group has a special limit: the company's limit no longer counts.
            auto s = usuario(nome, 50000);
            // The special limit of 300 is below the order's 1.000, while the company's limit of
            // 50.000 is above it. A refusal that names 300,00 therefore shows which of the two was
            // applied.
            fx.insert(QStringLiteral("TAURA_MAT.ALCADA_ESPECIAL"),
                      {{QStringLiteral("SEQUENCIAL_ALCADA_ESPECIAL"), Variant(std::int64_t(77))},
                       {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                       {QStringLiteral("CODIGO_FAMILIA"), Variant(std::int64_t(3))},
                       {QStringLiteral("CODIGO_GRUPO"), Variant(std::int64_t(4))},
                       {QStringLiteral("VALOR_LIMITE"), Variant(300.0)}});
            // Links the user to the special limit by its number, 77, which the refusal's message
            // also shows. He is refused although he belongs to that limit, because the amount
            // exceeds it.
            fx.insert(QStringLiteral("TAURA_MAT.USUARIO_ALCADA_ESPECIAL"),
                      {{QStringLiteral("SEQUENCIAL_ALCADA_ESPECIAL"), Variant(std::int64_t(77))},
                       {QStringLiteral("CODIGO_USUARIO"), Variant(nome)}});
            return s;
        }
        }
        // Not reached for the enumerators, each of which returns above; it gives the function a
        // value on every path.
        return nullptr;
    }
};

TEST_P(OrderApprovalTest, ApprovingNeedsTheUsersAuthority)
{
    const ApprovalCase& c = GetParam();
    const OrderKey k = pedido(c.situacao);  // 1.000,00
    auto s = aprovador(c.quem);
    // Taken before the first statement, because a refused approval is later compared with this
    // text and not with a fixed one.
    const QString antes = aprovacaoGravada(fx.admin(), k);
    // Items and order are approved by separate statements, and each must be refused by itself: a
    // guard on the order's table alone would let the first one through.
    for (const QString& sql : {aprovaItens(k), aprovaOrdem(k)}) {
        const EngineError e = falha(*s, sql);
        if (c.aprova) {
            EXPECT_TRUE(e.code().isEmpty()) << e.message().toStdString();
            // An accepted statement has no message to compare; what it stored is checked after the
            // loop.
            continue;
        }
        EXPECT_EQ(e.code(), QLatin1String(kApprovalRefused)) << sql.toStdString();
        // The whole text is compared, including the amount in Brazilian notation, so a change of
        // wording in the guard must be repeated here. The amount is written out and holds only
        // while pedido() keeps its default price and quantity.
        EXPECT_EQ(e.message().toStdString(), QStringLiteral("%1: Ordem de Compra %2/%3 de 1.000,00: o usuário %4 não tem "
                                                            "alçada para aprová-la (limite na %5).")
                                                 .arg(QLatin1String(kApprovalRefused))
                                                 .arg(k.ano)
                                                 .arg(k.numero)
                                                 .arg(s->user(), QString::fromUtf8(c.limite))
                                                 .toStdString());
    }
    // The order's 'S' and date, and the one item with both its columns filled, show that both
    // statements took effect.
    if (c.aprova)
        EXPECT_EQ(aprovacaoGravada(fx.admin(), k), QStringLiteral("S data itens 1/1"));
    else
        EXPECT_EQ(aprovacaoGravada(fx.admin(), k), antes);  // nothing of the refused statements stays
}

// The two service user cases differ only in the order's situation: he approves what was released
// to the workflow and is refused on a pending order. The last line makes each case's name part of
// the test's name, so names must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderApprovalTest,
    ::testing::Values(
        ApprovalCase{"SemAlcada", Quem::SemAlcada, Situation::Pendente, false, "alçada da empresa 1: nenhum"},
        ApprovalCase{"DentroDoLimiteDaEmpresa", Quem::DentroDoLimite, Situation::Pendente, true, ""},
        ApprovalCase{"AcimaDoLimiteDaEmpresa", Quem::AcimaDoLimite, Situation::Pendente, false, "alçada da empresa 1: 500,00"},
        ApprovalCase{"AprovadorDoWorkflowAprovaQualquerOrdem", Quem::AprovadorWorkflow, Situation::Pendente, true, ""},
        ApprovalCase{"ServicoDoWorkflowAprovaOrdemNoWorkflow", Quem::ServicoWorkflow, Situation::LiberadoAprovacao, true, ""},
        ApprovalCase{"ServicoDoWorkflowNaoAprovaOrdemPendente", Quem::ServicoWorkflow, Situation::Pendente, false,
                     "alçada da empresa 1: nenhum"},
        ApprovalCase{"AlcadaEspecialDoGrupoValeSobreADaEmpresa", Quem::AlcadaEspecial, Situation::Pendente, false,
                     "alçada especial 77: 300,00"}),
    [](const auto& info) { return std::string(info.param.name); });

class OrderGuardTest : public ::testing::Test, protected GuardFixture {};

// Reopening, the submission to the workflow and a quantity-0 item's APROVADO 0 need nobody's
// authority; an approval smuggled in with an insert does.
TEST_F(OrderGuardTest, OnlyApprovingIsChecked)
{
    // A user without any limit, so a statement that runs here cannot owe it to his authority.
    auto s = usuario(QStringLiteral("GUARDA_SEM"));
    const OrderKey aprovada = pedido(Situation::AguardandoRecebimento);
    const OrderKey pendente = pedido();
    // The first two statements undo the approval of the approved order, items before order; the
    // other two touch the pending one. None of them sets APROVADO to an approving value.
    for (const QString& sql :
         {QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL") + onde(aprovada),
          QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = NULL, DATA_APROVADO = NULL, ENVIADA = 0, DATA_ENVIO = NULL,"
                         " WORKFLOW = 0") + onde(aprovada),
          QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET WORKFLOW = 1") + onde(pendente),
          QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET APROVADO = 0") + onde(pendente)})
        EXPECT_TRUE(falha(*s, sql).code().isEmpty()) << sql.toStdString();

    // The new item would arrive already approved with APROVADO 1, so no UPDATE ever takes place.
    // The same user has just written APROVADO 0 to this order without a refusal, which leaves the
    // value 1 as the difference.
    const EngineError e = falha(*s, QStringLiteral("INSERT INTO TAURA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA,"
                                                   " NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, QUANTIDADE, TIPO_APLICACAO, APROVADO)"
                                                   " VALUES (TAURA_MAT.SQ_ITEM_COMPRA.NEXTVAL, %1, %2, %3, 1, 'E', 1)")
                                        .arg(pendente.ano)
                                        .arg(pendente.numero)
                                        .arg(fx.material()));
    EXPECT_EQ(e.code(), QLatin1String(kApprovalRefused));
}

// ---- Deletion: an approved or sent order binds the company and stays --------------------------

struct DeletionCase {
    const char* name;
    Situation situacao;
    // Also the switch between the two outcomes: with nullptr the test expects all four deletions
    // to run and no row to remain.
    const char* recusa;  // the situation the refusal names; nullptr: deleted
};

class OrderDeletionTest : public ::testing::TestWithParam<DeletionCase>, protected GuardFixture {};

TEST_P(OrderDeletionTest, BindingOrdersCannotBeDeleted)
{
    const DeletionCase& c = GetParam();
    const OrderKey k = pedido(c.situacao);
    // A starting row: an approved order takes no new rows.
    fx.admin().withoutTriggers([&] {
        // The fixture's order has no cost row, so one is added to its first item; otherwise the
        // deletion from this table would find nothing to refuse.
        fx.insert(QStringLiteral("TAURA_MAT.ITEM_COMPRA_CUSTO"), {{QStringLiteral("ID_ITEM_COMPRA_CUSTO"), Variant(std::int64_t(1))},
                                                                  {QStringLiteral("ID_ITEM_COMPRA"), Variant(k.items.at(0))},
                                                                  {QStringLiteral("VALOR"), Variant(1000.0)}});
    });
    // Gives order/items/installments/costs as one text. A single arg() call replaces all the %1
    // markers with the order's condition. The costs are counted without it, which works because
    // the table holds just the row inserted above.
    const QString linhas = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM TAURA_MAT.ORDEM_COMPRA%1) || '/' || (SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA%1)"
        " || '/' || (SELECT COUNT(*) FROM TAURA_MAT.PAGAMENTO_ORDEM%1) || '/' || (SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA_CUSTO)"
        " FROM DUAL").arg(onde(k));
    const QString todas = QStringLiteral("1/1/1/1");
    // Stops the test if a row is missing at the start, since a DELETE that finds no rows could run
    // without proving anything.
    ASSERT_EQ(fx.admin().query(linhas).rows.at(0).at(0).toString(), todas);

    // Each of the order's rows alone, then the order with them (the schema cascades).
    for (const QString& sql : {QStringLiteral("DELETE FROM TAURA_MAT.ITEM_COMPRA_CUSTO"),
                               QStringLiteral("DELETE FROM TAURA_MAT.PAGAMENTO_ORDEM") + onde(k),
                               QStringLiteral("DELETE FROM TAURA_MAT.ITEM_COMPRA") + onde(k),
                               QStringLiteral("DELETE FROM TAURA_MAT.ORDEM_COMPRA") + onde(k)}) {
        // Children go before their parents, so for a deletable order each table still has its row
        // when its turn comes. For a binding order each statement meets all four rows, because the
        // ones before it were refused.
        const EngineError e = falha(fx.session(), sql);
        if (!c.recusa) {
            EXPECT_TRUE(e.code().isEmpty()) << sql.toStdString() << ": " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(e.code(), QLatin1String(kDeletionRefused)) << sql.toStdString();
        EXPECT_EQ(e.message().toStdString(),
                  QStringLiteral("%1: A Ordem de Compra %2/%3 está na situação \"%4\": aprovada ou enviada ao fornecedor, ela "
                                 "não pode ser excluída, nem seus itens, parcelas e rateios.")
                      .arg(QLatin1String(kDeletionRefused))
                      .arg(k.ano)
                      .arg(k.numero)
                      .arg(QString::fromUtf8(c.recusa))
                      .toStdString());
    }
    // Looks at the rows themselves and not just at the error codes: a refusal must leave 1/1/1/1,
    // a permitted deletion 0/0/0/0.
    EXPECT_EQ(fx.admin().query(linhas).rows.at(0).at(0).toString(), c.recusa ? todas : QStringLiteral("0/0/0/0"));
}

// Release to the workflow alone does not bind the order, so it can still be deleted. The two
// refused cases also show that the message carries the order's own situation and not a fixed word.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderDeletionTest,
    ::testing::Values(DeletionCase{"Pendente", Situation::Pendente, nullptr},
                      DeletionCase{"Reprovada", Situation::Reprovado, nullptr},
                      DeletionCase{"LiberadaSemAprovacao", Situation::LiberadoAprovacao, nullptr},
                      DeletionCase{"Aprovada", Situation::Aprovado, "Aprovado"},
                      DeletionCase{"Enviada", Situation::AguardandoRecebimento, "Aguardando Recebimento"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- History ----------------------------------------------------------------------------------

TEST_F(OrderGuardTest, HistoryKeepsWhoChangedWhatFromWhereAndWhen)
{
    // Quantity 2 at a unit price of 10 gives the old total of 20 that the history must show.
    const OrderKey k = pedido(Situation::Pendente, 10);
    EXPECT_EQ(historico(), 0);  // the fixture's order is a starting point, not a change
    // Who and where: what the client said of itself at the logon.
    const auto sessao = fx.logon(QStringLiteral("COMPRADOR"), true, QStringLiteral("COMPRAS-07@maria"));
    Session& s = *sessao;
    // Changes two columns of one row in one statement, which must give two history lines: 10 to
    // 12.5 and 20 to 25, the latter being 2 times 12.5.
    s.execute(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_UNITARIO = 12.5, VALOR_TOTAL = 25 WHERE ID_ITEM_COMPRA = %1")
                  .arg(k.items.at(0)));
    s.execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET PREVISAO_ENTREGA = TO_DATE('30/04/2025', 'DD/MM/YYYY')") + onde(k));
    // The order has one installment, so this gives one line. A deletion is recorded once for the
    // row, with operation E and no column or values.
    s.execute(QStringLiteral("DELETE FROM TAURA_MAT.PAGAMENTO_ORDEM") + onde(k));

    // Sorted by the history's own number, because all the lines fall in the same minute and the
    // date could not order them. In Oracle a NULL joins a text as nothing, so empty columns appear
    // as adjacent bars.
    const ResultSet h = fx.admin().query(
        QStringLiteral("SELECT TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI') || '|' || USUARIO || '|' || USUARIO_MODULO || '|' || ESTACAO"
                       " || '|' || TABELA || '|' || OPERACAO || '|' || ANO_ORDEM_COMPRA || '/' || NUMERO_ORDEM_COMPRA"
                       " || '|' || CODIGO_MATERIAL || '|' || CAMPO || '|' || VALOR_ANTERIOR || '|' || VALOR_NOVO"
                       " FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA ORDER BY ID_HISTORICO_ORDEM_COMPRA"));
    QStringList linhas;
    for (const auto& row : h.rows) linhas << row.at(0).toString();
    // The part that all four lines share. The logon text "COMPRAS-07@maria" appears here split at
    // the "@", user first and workstation second. The fixed date and time rely on the clock the
    // fixture gives the database.
    const QString quem = QStringLiteral("15/03/2025 10:00|COMPRADOR|maria|COMPRAS-07|");
    const QString ordem = QStringLiteral("%1/%2").arg(k.ano).arg(k.numero);
    // pedido() creates the material but returns only the order's key, so its code is read back
    // through the item. The lines of the order and of the installment leave this column empty.
    const QString material = fx.admin()
                                 .query(QStringLiteral("SELECT CODIGO_MATERIAL FROM TAURA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = %1")
                                            .arg(k.items.at(0)))
                                 .rows.at(0)
                                 .at(0)
                                 .toString();
    // Columns in the table's order; only the ones that changed.
    EXPECT_EQ(linhas, (QStringList{
                          quem + QStringLiteral("ITEM_COMPRA|A|%1|%2|VALOR_UNITARIO|10|12.5").arg(ordem, material),
                          quem + QStringLiteral("ITEM_COMPRA|A|%1|%2|VALOR_TOTAL|20|25").arg(ordem, material),
                          quem + QStringLiteral("ORDEM_COMPRA|A|%1||PREVISAO_ENTREGA|25/03/2025 00:00:00|30/04/2025 00:00:00").arg(ordem),
                          quem + QStringLiteral("PAGAMENTO_ORDEM|E|%1||||").arg(ordem),
                      }));
}

TEST_F(OrderGuardTest, TheRoleReadsTheHistoryAndCannotChangeIt)
{
    const OrderKey k = pedido();
    Session& s = fx.session();
    // Changes a single column, so exactly one history line exists for the statements below to
    // attack.
    s.execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'Urgente'") + onde(k));
    ASSERT_EQ(s.query(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA")).rows.at(0).at(0).toInt(), 1);
    // ORA-01031 is Oracle's "insufficient privileges". Checking the code matters, because a
    // statement that failed for another reason, such as a constraint, would not show that the
    // right is missing.
    for (const QString& sql : {QStringLiteral("UPDATE TAURA_MAT.HISTORICO_ORDEM_COMPRA SET VALOR_NOVO = 'Normal'"),
                               QStringLiteral("DELETE FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA"),
                               QStringLiteral("INSERT INTO TAURA_MAT.HISTORICO_ORDEM_COMPRA (ID_HISTORICO_ORDEM_COMPRA, DATA,"
                                              " TABELA, OPERACAO) VALUES (999, SYSDATE, 'ORDEM_COMPRA', 'A')")})
        EXPECT_EQ(falha(s, sql).code(), QStringLiteral("ORA-01031")) << sql.toStdString();
    // The two counts together cover all three statements: an UPDATE that worked would leave no
    // 'Urgente', a DELETE would leave no line, and an INSERT would make two.
    EXPECT_EQ(historico(QStringLiteral(" WHERE VALOR_NOVO = 'Urgente'")), 1);
    EXPECT_EQ(historico(), 1);
}

// A refused change leaves no history of itself.
TEST_F(OrderGuardTest, ARefusedChangeWritesNoHistory)
{
    const OrderKey k = pedido(Situation::Aprovado);
    EXPECT_EQ(falha(fx.session(), QStringLiteral("DELETE FROM TAURA_MAT.ORDEM_COMPRA") + onde(k)).code(),
              QLatin1String(kDeletionRefused));
    // A second order, still pending, so this refusal is about the approval and not about the first
    // order's situation.
    EXPECT_EQ(falha(fx.session(), aprovaOrdem(pedido())).code(), QLatin1String(kApprovalRefused));
    // Counts the history of both orders, so neither the refused deletion nor the refused approval
    // may have left a line.
    EXPECT_EQ(historico(), 0);
}

// The approval limits and the workflow's participants are the administrator's: the role that the
// database checks cannot grant itself an authority.
TEST_F(OrderGuardTest, TheRoleCannotGrantItselfAnAuthority)
{
    Session& s = fx.session();
    // Covers the company's limits, the special limits and the workflow's tables, since any of them
    // could raise a user's authority. Oracle checks the privilege before it looks for rows, so the
    // UPDATE and DELETE statements must fail even where a table is empty.
    for (const QString& sql :
         {QStringLiteral("INSERT INTO TAURA_MAT.ALCADA (SEQUENCIAL_ALCADA, CODIGO_EMPRESA, VALOR_LIMITE) VALUES (1, 1, 1E9)"),
          QStringLiteral("INSERT INTO TAURA_MAT.USUARIO_ALCADA (SEQUENCIAL_ALCADA, CODIGO_USUARIO) VALUES (1, USER)"),
          QStringLiteral("UPDATE TAURA_MAT.ALCADA_ESPECIAL SET VALOR_LIMITE = 1E9"),
          QStringLiteral("DELETE FROM TAURA_MAT.USUARIO_ALCADA_ESPECIAL"),
          QStringLiteral("UPDATE TAURA_GER.WORKFLOW SET USUARIO_SERVICO = USER"),
          QStringLiteral("INSERT INTO TAURA_GER.WORKFLOW_ITEM (ID_WORKFLOW_ITEM, ID_WORKFLOW, USERNAME, OPERACAO)"
                         " VALUES (1, 1, USER, 'A')"),
          QStringLiteral("INSERT INTO TAURA_GER.ALCADA_WF (ID_ALCADA_WF, CODIGO_EMPRESA, DESCRICAO) VALUES (1, 1, 'Minha')"),
          QStringLiteral("UPDATE TAURA_GER.ALCADA_WF SET ATIVO = 0"),
          QStringLiteral("DELETE FROM TAURA_GER.ALCADA_WF_CUSTO"),
          QStringLiteral("UPDATE TAURA_GER.ALCADA_WF_CUSTO SET ALCADA_VALOR = 1E9"),
          // Nor can a user hand his rights on them, or more, to anyone.
          QStringLiteral("GRANT INSERT ON TAURA_MAT.USUARIO_ALCADA TO %1").arg(s.user()),
          QStringLiteral("GRANT SELECT ON TAURA_MAT.ORDEM_COMPRA TO PUBLIC")})
        EXPECT_EQ(falha(s, sql).code(), QStringLiteral("ORA-01031")) << sql.toStdString();
}

}  // namespace
}  // namespace erp::erpdb::testing

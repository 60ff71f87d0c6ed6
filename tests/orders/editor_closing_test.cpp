// Closing and reopening an order in the editor: approval at once when the buyer's authority
// covers the order, submission to the workflow otherwise, the checks that stop a closing, the
// supplier's payment data asked on the way, and reopening. What counts is what the database
// holds afterwards and what the window and the browser show.
#include "closing_fixture.h"

#include "orders/details/ordem_compra_direta_detalhe_pagamento_dados_bancarios.h"
#include "orders/model/closing_statements.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_radio_group.h"

#include <QRadioButton>
#include <gtest/gtest.h>
#include <optional>

namespace erp::test {
namespace {

// ---- Approval authority: approved at once or submitted to the workflow ----------------------

struct AlcadaCase {
    const char* name;
    // No value means that no limit row is inserted at all, which is not the same as a limit of 0.
    std::optional<double> limiteEmpresa;
    // When the group has a special limit, it decides in place of the company limit: with 10 held
    // by the buyer and a company limit of 1000, the order of 20 is still submitted.
    std::optional<double> limiteEspecial;
    // Read just when limiteEspecial has a value.
    bool especialDoComprador;
    const char* workflow;  // "" none, "A" approver, "C" informed only, "I" inactive approver
    // True expects "Aguardando Recebimento" straight after the closing, false expects "Liberado
    // Aprovação".
    bool aprova;
};

// GoogleTest finds this function through the namespace of its argument and uses it in failure
// messages. Without it the case would be printed as raw bytes.
void PrintTo(const AlcadaCase& c, std::ostream* os)
{
    *os << c.name;
}

// ClosingFixture already derives from testing::Test, so the parameter interface is added alone.
// TestWithParam would bring in a second Test base.
class ClosingAuthority : public ClosingFixture, public ::testing::WithParamInterface<AlcadaCase> {};

TEST_P(ClosingAuthority, ApprovesWhenTheAuthorityCoversTheOrderElseSubmitsIt)
{
    const AlcadaCase& c = GetParam();
    if (c.limiteEmpresa)
        limiteEmpresa(*c.limiteEmpresa);
    if (c.limiteEspecial)
        limiteEspecial(*c.limiteEspecial, c.especialDoComprador);
    // The first character decides. An empty string gives the terminating zero, so neither branch
    // runs. "I" is a code of this test and is stored as operation "A" with ATIVO 0; the other
    // codes are stored as they are.
    if (*c.workflow == 'I')
        itemWorkflow("A", 0);
    else if (*c.workflow)
        itemWorkflow(c.workflow);
    const OrderKey o = pronta();

    altera(o.numero, [&](Editor& e) {
        // The answer is queued before the click because the box opens, and is answered, while
        // click() is still running.
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento);
        e.B_FecharReabrir->click();
        // Exactly one box means that no check spoke up after the question. A failed ASSERT leaves
        // just this lambda, so the database checks after altera still run and report.
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Reabrir"));
        EXPECT_FALSE(e.permiteAlteracao);
        EXPECT_TRUE(e.edtFornecedor->isReadOnly());
        EXPECT_EQ(e.txtSituacao->text(), c.aprova ? kAguardando : kLiberado);
    });

    EXPECT_EQ(situacao(o.numero), c.aprova ? kAguardando : kLiberado);
    EXPECT_EQ(situacaoNaLista(o.numero), c.aprova ? kAguardando : kLiberado);
    if (c.aprova) {
        EXPECT_EQ(aprovacao(o.numero), (QStringList{"S", "1", "0", "data", "data"}));
        // The item of quantity 0 is approved with 0: the document leaves it out.
        EXPECT_EQ(itens(o.numero, "APROVADO"), (QStringList{"1", "0"}));
        EXPECT_EQ(itens(o.numero, "USUARIO"), (QStringList{"COMPRADOR", "COMPRADOR"}));
    } else {
        // Submitted means neither approved nor sent: APROVADO stays null, the dates stay empty and
        // WORKFLOW alone turns to 1. The items are left undecided too.
        EXPECT_EQ(aprovacao(o.numero), (QStringList{QString(), "0", "1", "-", "-"}));
        EXPECT_EQ(itens(o.numero, "APROVADO"), (QStringList{QString(), QString()}));
    }
}

// The order is worth 20,00.
INSTANTIATE_TEST_SUITE_P(
    Limits, ClosingAuthority,
    ::testing::Values(AlcadaCase{"company_limit_covers", 20.0, std::nullopt, false, "", true},
                      AlcadaCase{"company_limit_below_the_total", 19.99, std::nullopt, false, "", false},
                      AlcadaCase{"no_limit_at_all", std::nullopt, std::nullopt, false, "", false},
                      AlcadaCase{"workflow_approver_without_a_limit", std::nullopt, std::nullopt, false, "A", true},
                      AlcadaCase{"workflow_member_only_informed", std::nullopt, std::nullopt, false, "C", false},
                      AlcadaCase{"inactive_workflow_approver", std::nullopt, std::nullopt, false, "I", false},
                      AlcadaCase{"special_limit_held_without_a_company_limit", std::nullopt, 50.0, true, "", true},
                      AlcadaCase{"special_limit_of_another_user_overrides_the_company_limit", 1000.0, 50.0, false,
                                 "", false},
                      AlcadaCase{"special_limit_held_but_below_the_total", 1000.0, 10.0, true, "", false},
                      AlcadaCase{"special_limit_not_held_but_a_workflow_approver", std::nullopt, 50.0, false, "A",
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The order's history ----------------------------------------------------------------------

// What changed the order, newest first, as the "Histórico" tab lists it: the closing's approval
// after the price change the buyer made before, with the material of the item.
TEST_F(ClosingFixture, HistoryTabListsAPriceChangeAndTheClosing)
{
    // 100 is well above the order's total, so the closing approves directly and leaves approval
    // rows in the history instead of a submission.
    limiteEmpresa(100.0);
    const OrderKey o = pronta();
    // Changes the first item, the one of quantity 2, from 10 to 9.5 before the editor opens. This
    // gives the history an entry older than the closing.
    fx.session().execute(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_UNITARIO = 9.5 WHERE ID_ITEM_COMPRA = %1")
                             .arg(o.items.at(0)));
    // The history names an item by its material, as "code - name". The text is built from the
    // database because the fixture chooses both parts.
    const QString material = committed(QStringLiteral("SELECT I.CODIGO_MATERIAL || ' - ' || M.NOME FROM TAURA_MAT.ITEM_COMPRA I,"
                                                      " TAURA_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                                                      " AND I.ID_ITEM_COMPRA = %1")
                                           .arg(o.items.at(0)))
                                 .value(0);

    altera(o.numero, [&](Editor& e) {
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento);
        e.B_FecharReabrir->click();
        e.PageControl1->setCurrentWidget(e.tabHistorico);
        const DataGrid& h = *e.view_HistoricoOrdem;
        QStringList linhas;
        // Each row becomes one string with the five columns joined by a bar. A null old value
        // leaves two bars together, as in "APROVADO||S", so null to S can be told from a change
        // between two values.
        for (int r = 0; r < h.dataRowCount(); ++r) {
            QStringList celulas;
            for (const char* campo : {"USUARIO", "O_QUE", "CAMPO", "VALOR_ANTERIOR", "VALOR_NOVO"})
                celulas << h.cellValue(r, QString::fromLatin1(campo)).toString();
            linhas << celulas.join(u'|');
        }
        // The closing comes first: the order's approval and sending, then its items' approval.
        ASSERT_FALSE(linhas.isEmpty());
        // The test looks for this row anywhere in the list, since the closing writes several rows
        // and their order among themselves is not what matters here.
        EXPECT_TRUE(linhas.contains(QStringLiteral("COMPRADOR|Ordem: alteração|APROVADO||S"))) << linhas.join(u'\n').toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("COMPRADOR|Item %1: alteração|APROVADO||1").arg(material)))
            << linhas.join(u'\n').toStdString();
        // With the newest first, the price change made before the closing must be the last row.
        // The assertion that the list is not empty has to come first, as last() needs an element.
        EXPECT_EQ(linhas.last(), QStringLiteral("COMPRADOR|Item %1: alteração|VALOR_UNITARIO|10|9.5").arg(material));
        // indexOf gives -1 for a row that is absent, which would also pass this comparison. The
        // contains check above is what proves that the row exists.
        EXPECT_LT(linhas.indexOf(QStringLiteral("COMPRADOR|Ordem: alteração|APROVADO||S")), linhas.size() - 1);
    });
}

// The history's rows as the tab shows them: the column's caption, from and to.
QStringList historicoMostrado(const Editor& e)
{
    const DataGrid& h = *e.view_HistoricoOrdem;
    QStringList linhas;
    for (int r = 0; r < h.dataRowCount(); ++r) {
        QStringList celulas;
        for (const char* campo : {"CAMPO", "VALOR_ANTERIOR", "VALOR_NOVO"})
            celulas << h.gridModel().displayText(r, h.columnIndex(QString::fromLatin1(campo)));
        linhas << celulas.join(u'|');
    }
    return linhas;
}

// The tab used to show the database's own names and texts ("VALOR_UNITARIO", "624.4001",
// "25/03/2025 00:00:00"): it shows each column by its caption and each value as the windows do.
TEST_F(ClosingFixture, HistoryTabShowsCaptionsAndValuesAsTheWindowsDo)
{
    const OrderKey o = pronta();
    const QString item = QString::number(o.items.at(0));
    for (const QString& alteracao :
         {QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_UNITARIO = 624.4001 WHERE ID_ITEM_COMPRA = ") + item,
          QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET VALOR_UNITARIO = 700.5 WHERE ID_ITEM_COMPRA = ") + item,
          QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET FRETE = 1234.5, TIPO_FRETE = 'F',"
                         " PREVISAO_ENTREGA = PREVISAO_ENTREGA + 5 WHERE NUMERO_ORDEM_COMPRA = %1")
              .arg(o.numero)})
        fx.session().execute(alteracao);

    altera(o.numero, [&](Editor& e) {
        e.PageControl1->setCurrentWidget(e.tabHistorico);
        const QStringList linhas = historicoMostrado(e);
        const char* const esperadas[] = {
            "Valor Unitário|10,0000|624,4001",
            "Valor Unitário|624,4001|700,5000",
            "Valor Frete|0,00|1.234,50",
            "Frete por Conta|Emitente|Destinatário",
            "Previsão de Entrega|25/03/2025|30/03/2025",
        };
        for (const char* esperada : esperadas)
            EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada)))
                << esperada << " not among:\n" << linhas.join(u'\n').toStdString();
    });
}

// Closing or reopening with the history on the screen used to leave it as it was until the tab
// was changed: it shows what the action stored at once.
TEST_F(ClosingFixture, HistoryOnTheScreenFollowsClosingAndReopening)
{
    limiteEmpresa(100.0);
    const OrderKey o = pronta();
    altera(o.numero, [&](Editor& e) {
        e.PageControl1->setCurrentWidget(e.tabHistorico);
        ASSERT_FALSE(historicoMostrado(e).contains(QStringLiteral("Aprovado||S")));
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento);
        e.B_FecharReabrir->click();
        ASSERT_EQ(e.PageControl1->currentWidget(), e.tabHistorico);
        EXPECT_TRUE(historicoMostrado(e).contains(QStringLiteral("Aprovado||S"))) << historicoMostrado(e).join(u'\n').toStdString();

        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaReabertura);
        e.B_FecharReabrir->click();
        EXPECT_TRUE(historicoMostrado(e).contains(QStringLiteral("Aprovado|S|"))) << historicoMostrado(e).join(u'\n').toStdString();
    });
}

// ---- Checks that stop the closing -------------------------------------------------------------

struct ParadaCase {
    const char* name;
    // A function and not a ready row, because the cases are built before a test has a database,
    // while the material number exists once the fixture has inserted it. The lambdas capture
    // nothing, so they convert to this pointer.
    OrderRow (*ordem)(int material);
    const char* mensagem;  // the one box after the question
};

void PrintTo(const ParadaCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClosingStops : public ClosingFixture, public ::testing::WithParamInterface<ParadaCase> {};

TEST_P(ClosingStops, ShowsTheOneMessageAndLeavesTheOrderPending)
{
    const ParadaCase& c = GetParam();
    // A limit far above the orders' 20 rules out missing authority, so it is the check under test
    // that decides the outcome.
    limiteEmpresa(1000);
    // The order is made directly and not through pronta(), which would fill in the empty items and
    // installments and so remove the fault that the "no_items" case needs.
    const OrderKey o = fx.order(c.ordem(material_()));
    altera(o.numero, [&](Editor& e) {
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento);
        // Queued in the order of appearance: first the question, then the message of the check
        // that stops the closing.
        boxes.expect(MsgResult::Ok, QString::fromUtf8(c.mensagem));
        e.B_FecharReabrir->click();
        ASSERT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.shown().back().text.startsWith(QString::fromUtf8(c.mensagem)))
            << boxes.shown().back().text.toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Fechar"));
        EXPECT_TRUE(e.permiteAlteracao);
    });
    EXPECT_EQ(situacao(o.numero), kPendente);
    // The whole list is compared, so a closing that stopped but had already submitted the order to
    // the workflow would fail here.
    EXPECT_EQ(aprovacao(o.numero), naoAprovada());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ClosingStops,
    ::testing::Values(
        ParadaCase{"installments_do_not_add_up",
                   [](int m) {
                       // The items come to 2 x 10 = 20 and the single installment to 15, the two
                       // amounts that the message quotes.
                       return OrderRow{.items = {{.material = m, .quantidade = 2, .valorUnitario = 10}},
                                       .installments = {{.valor = 15}}};
                   },
                   "ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 15,00) está divergente do Valor "
                   "Total da Compra(R$ 20,00). Por favor verifique."},
        ParadaCase{"no_expected_delivery",
                   [](int m) {
                       // Total and installments agree at 20, so the missing delivery date is the
                       // one thing left to stop the closing.
                       return OrderRow{.semPrevisao = true,
                                       .items = {{.material = m, .quantidade = 2, .valorUnitario = 10}},
                                       .installments = {{.valor = 20}}};
                   },
                   "ATENÇÃO! É obrigatório informar o Prazo Entrega. Por favor verifique"},
        // Day 0 passes the save check (which refuses dates before it) but not the closing.
        ParadaCase{"expected_delivery_on_day_0",
                   [](int m) {
                       return OrderRow{.previsaoEntrega = TDateTime{},
                                       .items = {{.material = m, .quantidade = 2, .valorUnitario = 10}},
                                       .installments = {{.valor = 20}}};
                   },
                   "OPERAÇÃO NÃO PERMITIDA! É obrigatório preencher a Previsão de Entrega da Ordem de Compra. Por "
                   "favor verifique."},
        ParadaCase{"no_items", [](int) { return OrderRow{}; },
                   "OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o(s) Iten(s) da Ordem de Compra. Por favor "
                   "verifique."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClosingFixture, AnsweringNoStillSavesThePendingHeaderChanges)
{
    limiteEmpresa(1000);
    const OrderKey o = pronta();
    altera(o.numero, [&](Editor& e) {
        // campo() reaches the field of the browser's dataset, so the change is pending in the row
        // and not yet stored when the button is clicked.
        campo("OBSERVACAO").setAsString(QStringLiteral("ENTREGA URGENTE"));
        boxes.expect(MsgResult::No, ::orders::kMsgConfirmaFechamento);
        e.B_FecharReabrir->click();
        EXPECT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Fechar"));
    });
    // The answer No refuses the closing but not the save: the text is in the database although the
    // order is still pending and unapproved.
    EXPECT_EQ(ordem(o.numero, "OBSERVACAO"), QStringLiteral("ENTREGA URGENTE"));
    EXPECT_EQ(situacao(o.numero), kPendente);
    EXPECT_EQ(aprovacao(o.numero), naoAprovada());
}

// ---- The supplier's payment data --------------------------------------------------------------

struct PagamentoCase {
    const char* name;
    bool completa;  // the user completes the data in the window, else leaves it
};

void PrintTo(const PagamentoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClosingPaymentData : public ClosingFixture, public ::testing::WithParamInterface<PagamentoCase> {};

TEST_P(ClosingPaymentData, IncompleteDataOpensTheBankWindowAndOnlyCompleteDataLetsTheClosingGoOn)
{
    const PagamentoCase& c = GetParam();
    // Switches on the payment check in the row that SetUp inserted, before the editor is opened.
    admin(QStringLiteral("UPDATE TAURA_MAT.PARAMETRO_MATERIAIS SET ATIVA_VALIDACAO_PAGAMENTO_OC = 1"));
    limiteEmpresa(1000);
    // A deposit without agency or account: incomplete.
    const int fornecedor = fx.supplier({.formaLancamento = QStringLiteral("D")});
    const OrderKey o = pronta({.fornecedor = fornecedor});
    altera(o.numero, [&](Editor& e) {
        // Registered before the click, since the bank window opens modally inside it. This handler
        // therefore runs nested within the editor's own.
        modals.on(kDadosBancarios, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            // The cast is unchecked and rests on the handler being registered under this window's
            // class name.
            auto& j = static_cast<TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios&>(w);
            if (c.completa) {
                j.DBRG_FormaLancamento->button(1)->click();  // boleto, with the bank it has
                j.B_Grava->click();
            }
            // Saving may already have closed the window. If it is still open it must be left here,
            // because the click on the closing button does not return while the modal window is
            // shown.
            if (w.isVisible())
                j.B_Sair->click();
        });
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento);
        // The warning names the supplier and is expected in both cases, as it announces the
        // incomplete data. Leaving the window without saving adds no further box, so the count
        // stays at two.
        boxes.expect(MsgResult::Ok, ::orders::msgDadosPagamentoIncompletos(fornecedor));
        e.B_FecharReabrir->click();
        EXPECT_EQ(modals.shownCount(kDadosBancarios), 1);
        ASSERT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.shown().back().kind, MsgKind::Warning);
        EXPECT_EQ(e.B_FecharReabrir->text(), c.completa ? QStringLiteral("&Reabrir") : QStringLiteral("&Fechar"));
    });
    EXPECT_EQ(situacao(o.numero), c.completa ? kAguardando : kPendente);
    EXPECT_EQ(ordem(o.numero, "APROVADO"), c.completa ? QStringLiteral("S") : QString());
}

INSTANTIATE_TEST_SUITE_P(BankWindow, ClosingPaymentData,
                         ::testing::Values(PagamentoCase{"completed_in_the_window", true},
                                           PagamentoCase{"window_left_without_saving", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClosingFixture, CompletePaymentDataOpensNoWindow)
{
    admin(QStringLiteral("UPDATE TAURA_MAT.PARAMETRO_MATERIAIS SET ATIVA_VALIDACAO_PAGAMENTO_OC = 1"));
    limiteEmpresa(1000);
    // The fixture's default supplier is used, whose payment data the check accepts. The situation
    // is tested as well as the window count, so a closing that never happened cannot pass for one
    // that needed no window.
    const OrderKey o = pronta();
    altera(o.numero, [&](Editor& e) {
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaFechamento);
        e.B_FecharReabrir->click();
    });
    EXPECT_EQ(modals.shownCount(kDadosBancarios), 0);
    EXPECT_EQ(situacao(o.numero), kAguardando);
}

// ---- Reopening --------------------------------------------------------------------------------

struct ReaberturaCase {
    const char* name;
    Situation situacao;
};

void PrintTo(const ReaberturaCase& c, std::ostream* os)
{
    *os << c.name;
}

class Reopening : public ClosingFixture, public ::testing::WithParamInterface<ReaberturaCase> {};

TEST_P(Reopening, ClearsApprovalSendingAndWorkflowAndMakesTheOrderEditable)
{
    // The order is created directly in its closed situation, and no limit or workflow member is
    // set up: the reopening has to work without approval authority.
    const OrderKey o = pronta({.situation = GetParam().situacao});
    altera(o.numero, [&](Editor& e) {
        // Asserted before the click because the same button closes and reopens. On a pending order
        // it would ask the other question.
        ASSERT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Reabrir"));
        ASSERT_TRUE(e.edtFornecedor->isReadOnly());
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaReabertura);
        e.B_FecharReabrir->click();
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Fechar"));
        EXPECT_TRUE(e.permiteAlteracao);
        EXPECT_FALSE(e.edtFornecedor->isReadOnly());
        EXPECT_EQ(e.txtSituacao->text(), kPendente);
    });
    EXPECT_EQ(situacao(o.numero), kPendente);
    EXPECT_EQ(situacaoNaLista(o.numero), kPendente);
    EXPECT_EQ(aprovacao(o.numero), naoAprovada());
    // Both items must lose all three approval columns, including the item of quantity 0.
    for (const char* coluna : {"APROVADO", "USUARIO", "DATA_APROVADO"})
        EXPECT_EQ(itens(o.numero, coluna), (QStringList{QString(), QString()})) << coluna;
}

INSTANTIATE_TEST_SUITE_P(Situations, Reopening,
                         ::testing::Values(ReaberturaCase{"approved_and_sent", Situation::AguardandoRecebimento},
                                           ReaberturaCase{"in_the_workflow", Situation::LiberadoAprovacao}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClosingFixture, AnsweringNoToTheReopeningChangesNothing)
{
    const OrderKey o = pronta({.situation = Situation::AguardandoRecebimento});
    altera(o.numero, [&](Editor& e) {
        boxes.expect(MsgResult::No, ::orders::kMsgConfirmaReabertura);
        e.B_FecharReabrir->click();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Reabrir"));
    });
    EXPECT_EQ(situacao(o.numero), kAguardando);
    // The answer No must leave the stored approval in place, not just the caption on the button.
    EXPECT_EQ(ordem(o.numero, "APROVADO"), QStringLiteral("S"));
}

// ---- The block and the row's save are one transaction -----------------------------------------

// The approval (or reopening) block used to commit on its own before the row was saved: when
// the browser's save checks then refused the row, items and order stayed approved in the
// database while the window still said "Pendente" (and the other way round for reopening).
struct FalhaCase {
    const char* name;
    Situation situacao;  // before the click
    const char* pergunta;
    const char* botao;   // the caption, which stays
};

void PrintTo(const FalhaCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailingRowSave : public ClosingFixture, public ::testing::WithParamInterface<FalhaCase> {};

TEST_P(FailingRowSave, StoresNeitherTheBlockNorTheRowAndShowsWhatIsStored)
{
    const FalhaCase& c = GetParam();
    // The limit covers the order, and its items and installments pass the closing's checks. The
    // refusal therefore comes from the row's save, after the approval block has begun its work.
    limiteEmpresa(1000);
    // An expected delivery before the emission: the browser's save check refuses the row.
    const OrderKey o = pronta({.situation = c.situacao,
                               .emissao = hoje(),
                               .previsaoEntrega = TDateTime::fromParts(2025, 3, 10)});
    // The state is read before the click and compared afterwards, so the test does not depend on
    // the situation its case starts from.
    const QString antes = situacao(o.numero);
    const QStringList aprovacaoAntes = aprovacao(o.numero);
    const QStringList itensAntes = itens(o.numero, "APROVADO");
    altera(o.numero, [&](Editor& e) {
        boxes.expect(MsgResult::Yes, QString::fromUtf8(c.pergunta));
        boxes.expect(MsgResult::Ok, QString::fromUtf8("precisa ser maior ou igual a Data de Emissão"));
        e.B_FecharReabrir->click();
        ASSERT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QString::fromLatin1(c.botao));
        EXPECT_EQ(e.txtSituacao->text(), antes);
        // The dataset's field is checked beside the label: after the refusal, the row held in
        // memory must also be back to what is stored.
        EXPECT_EQ(campo("SITUACAO_COMPRA").asString(), antes);
    });
    EXPECT_EQ(situacao(o.numero), antes);
    EXPECT_EQ(aprovacao(o.numero), aprovacaoAntes);
    EXPECT_EQ(itens(o.numero, "APROVADO"), itensAntes);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FailingRowSave,
    ::testing::Values(FalhaCase{"closing", Situation::Pendente, "Confirma o Fechamento", "&Fechar"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reopening changes no header field. It used to run the browser's save checks on the stored
// header, so an order whose delivery place was deleted after its closing (or whose dates no
// longer pass) could never be reopened, and so never corrected.
struct CabecalhoCase {
    const char* name;
    // %1 takes the order number. One case, for example, moves the expected delivery to five days
    // before the emission date, which the browser's save check would refuse.
    const char* alteracao;  // makes the stored header fail a save check
};

class ReopeningAStaleHeader : public ClosingFixture, public ::testing::WithParamInterface<CabecalhoCase> {};

TEST_P(ReopeningAStaleHeader, GoesThroughAndTheOrderCanBeCorrected)
{
    const OrderKey o = pronta({.situation = Situation::AguardandoRecebimento});
    // What the header became while the order was approved, from before the database kept such
    // orders as they are: made with the triggers off.
    fx.admin().withoutTriggers([&] { admin(QString::fromLatin1(GetParam().alteracao).arg(o.numero)); });
    altera(o.numero, [&](Editor& e) {
        boxes.expect(MsgResult::Yes, ::orders::kMsgConfirmaReabertura);
        e.B_FecharReabrir->click();
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Fechar"));
        EXPECT_TRUE(e.permiteAlteracao);
    });
    EXPECT_EQ(situacao(o.numero), kPendente);
    EXPECT_EQ(ordem(o.numero, "APROVADO"), QString());
    EXPECT_EQ(itens(o.numero, "APROVADO"), (QStringList{QString(), QString()}));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ReopeningAStaleHeader,
    ::testing::Values(
        CabecalhoCase{"DeliveryPlaceDeletedSince",
                      "UPDATE TAURA_MAT.ORDEM_COMPRA SET SEQUENCIAL_LOCAL_ENTREGA = 987 WHERE NUMERO_ORDEM_COMPRA = %1"},
        CabecalhoCase{"ExpectedDeliveryBeforeEmission",
                      "UPDATE TAURA_MAT.ORDEM_COMPRA SET PREVISAO_ENTREGA = DATA_EMISSAO - 5 WHERE NUMERO_ORDEM_COMPRA = %1"},
        CabecalhoCase{"CategoryEmptied",
                      "UPDATE TAURA_MAT.ORDEM_COMPRA SET ID_CATEGORIA_COMPRA_DIRETA = NULL WHERE NUMERO_ORDEM_COMPRA = %1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test

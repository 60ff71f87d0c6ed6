// The order editor's header: showing an order, the lookups and F3, the code rules as the user
// meets them, the save checks and the read-only orders.
#include "editor_fixture.h"

#include "platform/core/errors.h"
#include "platform/widgets/data_check_box.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/data_memo.h"
#include "platform/widgets/data_radio_group.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Exercises the order editor through its own widgets: a typical test creates rows with fx, opens
// the order with altera and acts inside the lambda, which runs while the editor is open. Two sides
// of one state are compared, what the controls show and what the dataset fields behind campo hold.
// Message boxes and modal dialogs block, so boxes.expect and modals.on have to be set up before
// the action that raises them. Boxes shown are counted after altera returns, and stored values are
// read there through gravado. The two tests for a new order start from the browser's button
// instead.
class EditorHeaderTest : public EditorFixture {};

TEST_F(EditorHeaderTest, TheWindowCarriesItsControlsTabsAndToolBar)
{
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Detalhes Compra Direta"));
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Fechar"));
        EXPECT_EQ(e.B_FecharReabrir->toolTip(), QStringLiteral("Fechar/Reabrir Compra Direta"));
        QStringList abas;
        // count() includes hidden tabs, so the divergence tab is expected in this list whether or
        // not the company's settings show it. The comparison also fixes the order of the tabs.
        for (int i = 0; i < e.PageControl1->count(); ++i)
            abas << e.PageControl1->tabText(i);
        EXPECT_EQ(abas, (QStringList{QStringLiteral("Itens Comprados"), QStringLiteral("Condições Comerciais"),
                                     QStringLiteral("Entrega"), QStringLiteral("Observação"),
                                     QStringLiteral("Ocorrências de Divergências"), QStringLiteral("Histórico")}));
        EXPECT_EQ(e.PageControl1->currentWidget(), e.tabItensComprados);
        // findChild goes by object name through the whole widget tree, so renaming a widget's
        // objectName fails here even if the member pointer still works. The name is streamed to
        // tell which one is missing.
        for (const char* nome : {"edtFornecedor", "btnFornecedor", "txtFornecedor", "edtCategoria", "btnCategoria",
                                 "edtMoeda", "btnMoeda", "edtEmissao", "edtFaturamento", "DBCkB_Redespacho",
                                 "DBT_Destino", "txtTotal", "txtOrdemCompra", "txtSituacao", "txtOrigem",
                                 "lblOrdemVenda", "txtOrdemVenda", "imgBRCFOOD", "edtPrevisaoEntrega",
                                 "cmbPrazoPagamento", "txtPercentualDescontoPrazoPagamento", "cxGridParcelas",
                                 "btnGeraParcelas", "btnAlteraParcela", "edtDesconto", "cmbTipoDesconto",
                                 "edtAcrescimo", "cmbTipoAcrescimo", "edtLocalEntrega", "btnLocalEntrega",
                                 "edtTransportadora", "btnTransportadora", "rgFretePorConta", "edtValorFrete",
                                 "edtJustificativa", "view_ItensOcorrencias", "view_ConsultaLog", "B_Adiciona",
                                 "B_Altera", "B_Exclui"})
            EXPECT_NE(e.findChild<QWidget*>(QString::fromLatin1(nome)), nullptr) << nome;
        EXPECT_EQ(e.txtOrdemCompra->text(), campo("NUMERO_ORDEM").asString());
        EXPECT_EQ(e.txtSituacao->text(), QStringLiteral("Pendente"));
    });
}

// An empty code and a 0 both count as "no supplier": the name is cleared, no box appears and the
// focus may leave the edit.
TEST_F(EditorHeaderTest, ClearingTheSupplierClearsItsNameWithoutAMessage)
{
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        // Without a name to begin with, the later null check would pass for nothing. A failed
        // ASSERT inside the lambda leaves the lambda only; the lines after altera still run.
        ASSERT_FALSE(campo("RAZAO_SOCIAL_FORNECEDOR").isNull());
        e.edtFornecedor->setFocus();
        e.edtFornecedor->clear();
        sai(*e.edtFornecedor);
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FORNECEDOR").isNull());
        digita(*e.edtFornecedor, QStringLiteral("0"));
        sai(*e.edtFornecedor);
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FORNECEDOR").isNull());
        EXPECT_NE(QApplication::focusWidget(), e.edtFornecedor);
    });
    EXPECT_TRUE(boxes.shown().empty());
}

// A code that finds nothing is refused but not undone. The field and the edit keep 9876 so the
// user can correct it, while the old supplier's name must go, or the order would show a name that
// does not belong to its code.
TEST_F(EditorHeaderTest, AnUnknownSupplierKeepsTheTypedCodeClearsTheNameAndKeepsTheFocus)
{
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtFornecedor, QStringLiteral("9876"));
        // Queued before sai, because the box opens while the focus is leaving the edit.
        boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! Fornecedor não localizado. Por favor verifique."));
        sai(*e.edtFornecedor);
        EXPECT_EQ(QApplication::focusWidget(), e.edtFornecedor);
        EXPECT_EQ(campo("CODIGO_FORNECEDOR").asInteger(), 9876);
        EXPECT_EQ(e.edtFornecedor->text(), QStringLiteral("9876"));
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FORNECEDOR").isNull());
        EXPECT_TRUE(e.txtFornecedor->text().isEmpty());
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
}

// Unlike an unknown supplier, a refused category leaves its fields null: the typed 10 stays in the
// edit only, and neither the id nor the description reaches the order.
TEST_F(EditorHeaderTest, TheCategoryOfIdOneTypedByHandIsRefused)
{
    // The id and the typed code are different things. The row is created with id 1, and the
    // message shows that typing 10 finds it; the refusal depends on the id.
    fx.category({.id = 1, .descricao = QStringLiteral("PROCESSO DE COMPRA")});
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        digita(*e.edtCategoria, QStringLiteral("10"));
        boxes.expect(MsgResult::Ok,
                     QStringLiteral("ATENÇÃO! Categoria (10 - PROCESSO DE COMPRA) não permitida. Por favor verifique."));
        sai(*e.edtCategoria);
        EXPECT_EQ(QApplication::focusWidget(), e.edtCategoria);
        EXPECT_EQ(e.edtCategoria->text(), QStringLiteral("10"));
        EXPECT_TRUE(campo("ID_CATEGORIA_COMPRA_DIRETA").isNull());
        EXPECT_TRUE(campo("DESCRICAO_CATEGORIA").isNull());
    });
}

// A pick has to end the same way as a typed code: the code is written and the rule that fetches
// the name runs. The second supplier makes sure that the search text selects, and the lower-case
// "acm" that it ignores case.
TEST_F(EditorHeaderTest, ALookupPickWritesTheCodeAndRunsTheRule)
{
    const int acme = fx.supplier({.razaoSocial = QStringLiteral("ACME INSUMOS")});
    fx.supplier({.razaoSocial = QStringLiteral("BETA PEÇAS")});
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        // The handler runs while the search dialog is open inside click(), so it must be
        // registered first, and it must make the dialog close for click() to return.
        modals.on(kPesquisa, [&](QDialog&) {
            // One row starts with "ACM": the dialog returns it at once.
            F_PesquisaGlobalXE->Word_Search->setText(QStringLiteral("acm"));
            QTest::keyClick(F_PesquisaGlobalXE->Word_Search, Qt::Key_Return);
        });
        e.btnFornecedor->click();
        EXPECT_EQ(campo("CODIGO_FORNECEDOR").asInteger(), acme);
        EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").asString(), QStringLiteral("ACME INSUMOS"));
        EXPECT_EQ(e.txtFornecedor->text(), QStringLiteral("ACME INSUMOS"));
        // Asked of the editor and not of QApplication: QWidget::focusWidget() gives the window's
        // own focus child even when the window is not the active one, as can happen just after a
        // modal dialog closes.
        EXPECT_EQ(e.focusWidget(), e.edtFornecedor);
    });
    EXPECT_TRUE(boxes.shown().empty());
}

// The dialog is checked for its starting choices while it is open, and the statement it was given
// is looked up afterwards among those the recorder captured.
TEST_F(EditorHeaderTest, TheLookupIsHandedItsStatementAndDefaults)
{
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        modals.on(kPesquisa, [&](QDialog&) {
            EXPECT_EQ(F_PesquisaGlobalXE->ComboBox1->currentText(), QStringLiteral("Descrição"));
            EXPECT_EQ(F_PesquisaGlobalXE->ComboBox2->currentText(), QStringLiteral("Iniciado"));
            F_PesquisaGlobalXE->B_Cancela->click();
        });
        e.btnCategoria->click();
    });
    bool visto = false;
    // The condition keeps the category of id 1 out of the list, so a pick cannot run into the
    // refusal that a typed code meets. The match is on the literal text, so a change of spacing or
    // alias in the statement fails here.
    for (const MonitoredStatement& s : recorder.statements())
        visto = visto || s.sql.contains(QStringLiteral("WHERE CCD.ID_CATEGORIA_COMPRA_DIRETA > 1"));
    EXPECT_TRUE(visto);
}

// F3 has to reach the lookup from the edit itself, without the button. The count proves that the
// dialog did open; otherwise an unchanged currency would prove nothing.
TEST_F(EditorHeaderTest, F3InACodeEditOpensItsLookupAndACancelChangesNothing)
{
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        const QString antes = campo("CODIGO_INDICE").asString();
        modals.on(kPesquisa, [&](QDialog&) { F_PesquisaGlobalXE->B_Cancela->click(); });
        // The edit gets the focus first, as it would have when a user presses the key.
        e.edtMoeda->setFocus();
        QTest::keyClick(e.edtMoeda, Qt::Key_F3);
        EXPECT_EQ(modals.shownCount(kPesquisa), 1);
        EXPECT_EQ(campo("CODIGO_INDICE").asString(), antes);
    });
}

// The tick works at once, without a save: it shows the destination and its caption and puts "1" in
// the field, and a second click hides the destination again.
TEST_F(EditorHeaderTest, ARedispatchTickShowsTheDestination)
{
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        EXPECT_FALSE(e.DBT_Destino->isVisible());
        e.DBCkB_Redespacho->click();
        // isVisible() is true only if every ancestor is shown too, so this holds only while the
        // editor is open on screen.
        EXPECT_TRUE(e.DBT_Destino->isVisible());
        EXPECT_TRUE(e.Destino->isVisible());
        EXPECT_EQ(campo("REDESPACHO").asString(), QStringLiteral("1"));
        e.DBCkB_Redespacho->click();
        EXPECT_FALSE(e.DBT_Destino->isVisible());
    });
}

// The plain order is opened first and the one with origin "O" and sales order 77 second, so the
// fields must be shown anew for the order at hand and not stay as the previous opening left them.
TEST_F(EditorHeaderTest, TheSalesOrderFieldsShowOnlyForOrdersOfASalesOrder)
{
    const auto cadastro = fx.order();
    const auto venda = fx.order({.origem = QStringLiteral("O"), .ordemVenda = 77});
    altera(cadastro.numero, [&](Editor& e) { EXPECT_FALSE(e.txtOrdemVenda->isVisible()); });
    altera(venda.numero, [&](Editor& e) {
        EXPECT_TRUE(e.lblOrdemVenda->isVisible());
        EXPECT_EQ(e.txtOrdemVenda->text(), QStringLiteral("77"));
    });
}

// The situations and what the editor lets the buyer do with each.
struct SituacaoCase {
    const char* name;
    erpdb::testing::Situation situation;
    // The text expected in txtSituacao, accents included, hence the conversion with fromUtf8.
    const char* texto;
    // True when the order may be changed: inputs are then writable and the buttons that change the
    // order enabled.
    bool editavel;
    // Kept apart from editavel because an order may be closed to changes and still be reopened, as
    // LiberadoAprovacao and AguardandoRecebimento are.
    bool botaoAtivo;
    // Includes the ampersand that marks the shortcut letter, since text() returns it.
    const char* caption;
    // Red when true, otherwise the dark blue with components 0, 0, 0x80.
    bool vermelho;
};

// Runs the one test below once for each row of kSituacoes.
class EditorSituationTest : public EditorHeaderTest, public ::testing::WithParamInterface<SituacaoCase> {};

// Text inputs, the memo, the combo boxes and the grid become read-only, so their content can still
// be read and copied, while buttons, the tick and the radio group are disabled. A new input
// belongs in the matching list here, or nothing notices when it stays writable in a closed order.
TEST_P(EditorSituationTest, InputsAndTheCloseButtonFollowTheSituation)
{
    const SituacaoCase& c = GetParam();
    const auto ordem = fx.order({.situation = c.situation});
    altera(ordem.numero, [&](Editor& e) {
        EXPECT_EQ(e.txtSituacao->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(e.permiteAlteracao, c.editavel);
        EXPECT_EQ(e.B_FecharReabrir->isEnabled(), c.botaoAtivo);
        EXPECT_EQ(e.B_FecharReabrir->text(), QString::fromUtf8(c.caption));
        // The base type is spelled out so that controls of different classes can share one list; a
        // braced list of mixed pointer types has no type of its own to deduce.
        for (QLineEdit* edit : std::initializer_list<QLineEdit*>{e.edtFornecedor, e.edtCategoria, e.edtEmissao,
                                                                 e.edtFaturamento, e.edtMoeda, e.edtAcrescimo,
                                                                 e.edtDesconto, e.edtPrevisaoEntrega, e.edtLocalEntrega,
                                                                 e.edtTransportadora, e.edtValorFrete})
            EXPECT_EQ(edit->isReadOnly(), !c.editavel) << edit->objectName().toStdString();
        EXPECT_EQ(e.edtJustificativa->isReadOnly(), !c.editavel);
        for (erp::DataLookupComboBox* box : {e.cmbPrazoPagamento, e.cmbTipoAcrescimo, e.cmbTipoDesconto})
            EXPECT_EQ(box->isReadOnly(), !c.editavel) << box->objectName().toStdString();
        EXPECT_EQ(e.rgFretePorConta->isEnabled(), c.editavel);
        for (QWidget* w : std::initializer_list<QWidget*>{e.btnFornecedor, e.btnCategoria, e.btnMoeda,
                                                          e.btnGeraParcelas, e.btnAlteraParcela, e.btnLocalEntrega,
                                                          e.btnTransportadora, e.B_Adiciona, e.B_Exclui,
                                                          e.DBCkB_Redespacho})
            EXPECT_EQ(w->isEnabled(), c.editavel) << w->objectName().toStdString();
        EXPECT_EQ(e.cxGridParcelas->isReadOnly(), !c.editavel);
        // The items may always be opened, and the tool bar stays as it is.
        EXPECT_TRUE(e.B_Altera->isEnabled());
        EXPECT_TRUE(e.B_Grava->isEnabled());
        EXPECT_TRUE(e.B_Sair->isEnabled());
        const QColor cor = e.txtSituacao->palette().color(QPalette::WindowText);
        // The colour does not follow editavel: Pendente is red and may be changed, Reprovado is
        // red and may not.
        EXPECT_EQ(cor, c.vermelho ? QColor(Qt::red) : QColor(0, 0, 0x80));
    });
}

// Only Pendente may be changed, and only it offers "&Fechar". Aprovado and Reprovado still carry
// the caption "&Reabrir", but on a disabled button.
const SituacaoCase kSituacoes[] = {
    {"Pendente", erpdb::testing::Situation::Pendente, "Pendente", true, true, "&Fechar", true},
    {"LiberadoAprovacao", erpdb::testing::Situation::LiberadoAprovacao, "Liberado Aprovação", false, true, "&Reabrir",
     false},
    {"Aprovado", erpdb::testing::Situation::Aprovado, "Aprovado", false, false, "&Reabrir", false},
    {"Reprovado", erpdb::testing::Situation::Reprovado, "Reprovado", false, false, "&Reabrir", true},
    {"AguardandoRecebimento", erpdb::testing::Situation::AguardandoRecebimento, "Aguardando Recebimento", false, true,
     "&Reabrir", false},
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores; the displayed text with its spaces and accents would not do.
INSTANTIATE_TEST_SUITE_P(Situations, EditorSituationTest, ::testing::ValuesIn(kSituacoes),
                         [](const auto& info) { return std::string(info.param.name); });

// The order of the two openings is the point: the pending one leaves permiteAlteracao true, and
// the approved one has to work it out again. Opened alone, the approved order would not show a
// value carried over.
TEST_F(EditorHeaderTest, AnApprovedOrderAfterAPendingOneOpensReadOnly)
{
    const auto pendente = fx.order();
    const auto aprovada = fx.order({.situation = Situation::Aprovado});
    altera(pendente.numero, [&](Editor& e) { EXPECT_TRUE(e.permiteAlteracao); });
    altera(aprovada.numero, [&](Editor& e) {
        EXPECT_FALSE(e.permiteAlteracao);
        EXPECT_TRUE(e.edtFornecedor->isReadOnly());
    });
}

TEST_F(EditorHeaderTest, AnApprovedOrderWhoseCategoryIsRefusedStillOpensReadOnly)
{
    // Regression: the category refusal on showing used to skip the read-only step, so an
    // approved order shown after a pending one stayed writable.
    fx.category({.id = 1, .descricao = QStringLiteral("PROCESSO DE COMPRA")});
    const auto pendente = fx.order();
    const auto aprovada = fx.order({.categoria = 1, .situation = Situation::Aprovado});
    altera(pendente.numero, [&](Editor& e) { EXPECT_TRUE(e.permiteAlteracao); });
    // Set up before altera, since the refusal appears while the editor is being shown, before the
    // lambda runs. A fragment of the message is enough for the match.
    boxes.expect(MsgResult::Ok, QStringLiteral("não permitida"));
    altera(aprovada.numero, [&](Editor& e) {
        EXPECT_FALSE(e.permiteAlteracao);
        EXPECT_TRUE(e.edtFornecedor->isReadOnly());
        // The close button is checked as well, because it has to follow the situation even though
        // the refusal came up during the showing.
        EXPECT_FALSE(e.B_FecharReabrir->isEnabled());
    });
}

TEST_F(EditorHeaderTest, TheDivergenceTabShowsOnlyForCompaniesUsingTheConsole)
{
    // The setting goes in before the editor opens, as the tab's visibility is already decided when
    // the lambda runs.
    parametros(0);
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        // The tab is hidden, not removed, so indexOf still finds it.
        EXPECT_FALSE(e.PageControl1->isTabVisible(e.PageControl1->indexOf(e.tabOcorrenciasDivergencias)));
    });
}

// Gives two orders one occurrence each, with an item and a log line, and opens the first. Rows of
// the second order in either grid would mean that the filter on the order is lost.
TEST_F(EditorHeaderTest, TheDivergenceTabListsTheOrdersOccurrencesGrouped)
{
    parametros(1);
    const auto ordem = fx.order();
    const auto outra = fx.order();
    // One divergence and one purchase occurrence serve both orders: every item inserted below
    // points to ids 1 and 5.
    admin(QStringLiteral("INSERT INTO TAURA_MAT.NOTA_ENTRADA_DIVERGENCIA VALUES (1, 'Preço divergente')"));
    admin(QStringLiteral("INSERT INTO TAURA_MAT.OCORRENCIAS_COMPRAS (ID_OCORRENCIAS_COMPRAS, DESCRICAO) "
                         "VALUES (5, 'Aceitar preço')"));
    // The id is used again for the occurrence, its item and its log line, so 1 belongs wholly to
    // the opened order and 2 to the other. In the statements arg() fills every %1 with the same
    // value.
    for (const auto& [id, numero] : {std::pair{1, ordem.numero}, std::pair{2, outra.numero}}) {
        admin(QStringLiteral("INSERT INTO TAURA_MAT.NOTA_ENTRADA_OCORRENCIA (ID_NOTA_ENTRADA_OCORRENCIA, "
                             "ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SITUACAO) VALUES (%1, 2025, %2, 'A')")
                  .arg(id)
                  .arg(numero));
        admin(QStringLiteral("INSERT INTO TAURA_MAT.NOTA_ENTRADA_OCORR_ITEM (ID_NOTA_ENTRADA_OCORR_ITEM, "
                             "ID_NOTA_ENTRADA_OCORRENCIA, ID_NOTA_ENTRADA_DIVERGENCIA, ID_OCORRENCIAS_COMPRAS, "
                             "TIPO_DIVERGENCIA, SITUACAO) VALUES (%1, %1, 1, 5, 'NO', 'N')")
                  .arg(id));
        admin(QStringLiteral("INSERT INTO TAURA_MAT.NOTA_ENTRADA_OCORR_LOG (ID_NOTA_ENTRADA_OCORR_LOG, "
                             "ID_NOTA_ENTRADA_OCORRENCIA, DATA, DESCRICAO) VALUES (%1, %1, DATE '2025-03-15', 'Registrada')")
                  .arg(id));
    }
    altera(ordem.numero, [&](Editor& e) {
        const int indice = e.PageControl1->indexOf(e.tabOcorrenciasDivergencias);
        ASSERT_TRUE(e.PageControl1->isTabVisible(indice));
        e.PageControl1->setCurrentIndex(indice);
        // Counts data rows without the group rows. The 2 occurrences in the table must come down
        // to the 1 of this order.
        ASSERT_EQ(e.view_ItensOcorrencias->dataRowCount(), 1);
        EXPECT_EQ(e.view_ItensOcorrencias->cellValue(0, QStringLiteral("DESCRICAO_TIPO_DIVERGENCIA")).toString(),
                  QStringLiteral("Nota Entrada x Ordem Compra"));
        // The tables hold codes and the grid shows words: 'NO' reads as "Nota Entrada x Ordem
        // Compra", and the item's 'N' and the occurrence's 'A' both read as "Aguardando
        // Aprovação".
        EXPECT_EQ(e.view_ItensOcorrencias->cellValue(0, QStringLiteral("DESCRICAO_SITUACAO")).toString(),
                  QStringLiteral("Aguardando Aprovação"));
        EXPECT_EQ(e.view_ItensOcorrencias->cellValue(0, QStringLiteral("SITUACAO_OCORRENCIA")).toString(),
                  QStringLiteral("Aguardando Aprovação"));
        EXPECT_EQ(e.view_ItensOcorrencias->cellValue(0, QStringLiteral("DESCRICAO_OCORRENCIA_COMPRAS")).toString(),
                  QStringLiteral("Aceitar preço"));
        // A group row for the occurrence and one for its situation, then the row, all open.
        EXPECT_EQ(e.view_ItensOcorrencias->model()->rowCount(), 3);
        ASSERT_EQ(e.view_ConsultaLog->dataRowCount(), 1);
        EXPECT_EQ(e.view_ConsultaLog->cellValue(0, QStringLiteral("DESCRICAO")).toString(),
                  QStringLiteral("Registrada"));
    });
}

// The justification a category asks for, as typed in the memo.
struct JustificativaCase {
    const char* name;
    // A "\n" in the text starts a new line in the memo.
    const char* texto;
    // What ValidaGravacao must return for this text.
    bool passa;
};

class JustificationTest : public EditorHeaderTest, public ::testing::WithParamInterface<JustificativaCase> {};

// The order has no items or installments and does have a delivery date, so the other checks pass
// and the text alone decides. ValidaGravacao is called directly, without a save.
TEST_P(JustificationTest, TheCategoryAsksForTenCharactersCountingALineBreakAfterEachLine)
{
    const JustificativaCase& c = GetParam();
    const int categoria = fx.category({.solicitaJustificativa = 1});
    const auto ordem = fx.order({.categoria = categoria});
    altera(ordem.numero, [&](Editor& e) {
        e.edtJustificativa->setPlainText(QString::fromUtf8(c.texto));
        if (!c.passa)
            boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! A Categoria da Compra solicita que seja informado "
                                                       "uma justificativa com mais de 10 caracteres. Por favor verifique."));
        EXPECT_EQ(e.ValidaGravacao(), c.passa);
    });
    if (!c.passa) {
        // The size is asserted before the first element is read; with no box shown, index 0 would
        // be out of range.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Warning);
    }
}

// A line counts its characters plus 2 for its break, and 10 are needed. "12345678" gives 8 + 2 =
// 10 and passes, "1234567" gives 9 and fails, and "abc\ndef" gives 3 + 2 + 3 + 2 = 10 and passes.
const JustificativaCase kJustificativas[] = {
    {"EightCharactersOnOneLine", "12345678", true},
    {"SevenCharactersOnOneLine", "1234567", false},
    {"TwoLinesOfThree", "abc\ndef", true},
    {"Empty", "", false},
    {"TenCharacters", "1234567890", true},
};

INSTANTIATE_TEST_SUITE_P(Lengths, JustificationTest, ::testing::ValuesIn(kJustificativas),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed check must not stop the later ones: the user gets the whole list in one go,
// installments first, then justification, then delivery date.
TEST_F(EditorHeaderTest, AllThreeChecksRunAndEachShowsItsBoxInOrder)
{
    const int categoria = fx.category({.solicitaJustificativa = 1});
    // Breaks all three rules at once: an item of 100 without installments, a category that asks
    // for a justification while none is typed, and no expected delivery.
    const auto ordem = fx.order({.categoria = categoria, .semPrevisao = true, .items = {{.valorUnitario = 100}}});
    altera(ordem.numero, [&](Editor& e) {
        boxes.expect(MsgResult::Ok, QStringLiteral("Condições Comerciais(R$ 0,00) está divergente do Valor Total "
                                                   "da Compra(R$ 100,00)"));
        boxes.expect(MsgResult::Ok, QStringLiteral("justificativa"));
        boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! É obrigatório informar o Prazo Entrega. Por favor verifique"));
        e.B_Grava->click();
        EXPECT_TRUE(e.isVisible());
    });
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    // Box 1, the justification, is left out here because its kind differs: JustificationTest
    // expects a warning.
    EXPECT_EQ(boxes.shown()[2].kind, MsgKind::Error);
}

// The item gives 4 x 250 = 1000 and the installments 600 + 400 = 1000, so the check passes, the
// save goes through and the editor closes itself.
TEST_F(EditorHeaderTest, InstallmentsThatRoundToTheTotalPass)
{
    const auto ordem = fx.order({.items = {{.quantidade = 4, .valorUnitario = 250}},
                                 .installments = {{.valor = 600}, {.valor = 400}}});
    altera(ordem.numero, [&](Editor& e) {
        EXPECT_TRUE(e.ValidaGravacao());
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(EditorHeaderTest, ADifferingInstallmentTotalSavesTheRowAnywayAndRefuses)
{
    // The stored total is stale: the items add up to 100.00, the installments to 90.00.
    const auto ordem = fx.order({.valorTotal = 50, .items = {{.valorUnitario = 100}}, .installments = {{.valor = 90}}});
    altera(ordem.numero, [&](Editor& e) {
        // The freight enters the total: 100 + 7 = 107, which is what the message must compare with
        // 90, and not the stored 50.
        digita(*e.edtValorFrete, QStringLiteral("7"));
        boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ "
                                                   "90,00) está divergente do Valor Total da Compra(R$ 107,00). "
                                                   "Por favor verifique."));
        e.B_Grava->click();
        EXPECT_TRUE(e.isVisible());
        // After the refusal the row is back in edit, so the user can go on correcting it in the
        // open editor.
        EXPECT_EQ(lista().state(), DataSetState::Edit);
    });
    // Refusing keeps the editor open but does not take back what was written: the recalculated
    // total has replaced the stale 50, and the typed freight is stored with it.
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("107"));
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("FRETE")), QStringLiteral("7"));
}

// With no delivery date and 100 without installments, a pending order would get two boxes. Here
// the situation is looked at first, and ValidaGravacao returns true without a message.
TEST_F(EditorHeaderTest, AnOrderThatMayNotBeChangedIsNotChecked)
{
    const auto ordem = fx.order({.situation = Situation::Aprovado, .semPrevisao = true,
                                 .items = {{.valorUnitario = 100}}});
    altera(ordem.numero, [&](Editor& e) { EXPECT_TRUE(e.ValidaGravacao()); });
    EXPECT_TRUE(boxes.shown().empty());
}

// The new order is started inside the same open dialog, so the handler runs once and sees both
// numbers: campo gives the first order before the click on B_Novo and the second after it.
TEST_F(EditorHeaderTest, NewSavesAndShowsTheEditorAgainOnAFreshOrder)
{
    fx.category({.id = 2});
    abre();
    std::int64_t primeiro = 0;
    std::int64_t segundo = 0;
    modals.on(kEditor, [&](QDialog& w) {
        // Widgets take the focus only in an active window, and the typing below depends on it.
        QApplication::setActiveWindow(&w);
        auto& e = static_cast<Editor&>(w);
        primeiro = campo("NUMERO_ORDEM_COMPRA").asInteger();
        // Without the expected delivery the save check would refuse and no second order would
        // begin; the next test covers that path.
        digita(*e.edtPrevisaoEntrega, QStringLiteral("25032025"));
        e.B_Novo->click();
        segundo = campo("NUMERO_ORDEM_COMPRA").asInteger();
        EXPECT_EQ(lista().state(), DataSetState::Insert);
        EXPECT_TRUE(e.permiteAlteracao);
        EXPECT_EQ(e.B_FecharReabrir->text(), QStringLiteral("&Fechar"));
        // Ends the modal dialog. Until then the click on btnNovo below does not return.
        w.close();
    });
    browser->btnNovo->click();
    EXPECT_NE(primeiro, segundo);
    EXPECT_FALSE(gravado(primeiro, QStringLiteral("NUMERO_ORDEM")).isEmpty());
    // The second order was only started. Closing the editor must leave no row of it behind.
    EXPECT_TRUE(gravado(segundo, QStringLiteral("NUMERO_ORDEM")).isEmpty());
}

// No delivery date is typed, so the save behind B_Novo is refused. The number has to stay the
// same, as a changed one would mean that the user's unsaved order was replaced.
TEST_F(EditorHeaderTest, NewWithAFailingCheckSavesNothing)
{
    abre();
    std::int64_t numero = 0;
    modals.on(kEditor, [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        numero = campo("NUMERO_ORDEM_COMPRA").asInteger();
        boxes.expect(MsgResult::Ok, QStringLiteral("Prazo Entrega"));
        static_cast<Editor&>(w).B_Novo->click();
        EXPECT_EQ(campo("NUMERO_ORDEM_COMPRA").asInteger(), numero);
        w.close();
    });
    browser->btnNovo->click();
    EXPECT_TRUE(gravado(numero, QStringLiteral("NUMERO_ORDEM")).isEmpty());
}

}  // namespace
}  // namespace erp::test

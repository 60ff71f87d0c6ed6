// The plain order editor: new, alter and delete from the browser reach TAURA_MAT.ORDEM_COMPRA;
// the header's code fields check their codes.
#include "orders_fixture.h"

#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "platform/core/errors.h"
#include "platform/core/number_format.h"
#include "platform/erpdb/session.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace erp::test {
namespace {

// Each test here works in the same order: rows are created through the fixture, the list is
// opened, and the handler for the modal window or the answer to a message box is registered. Only
// then is the button clicked. The click returns after the window has closed, so what the handler
// leaves behind can be checked against the database on the lines that follow.
class EditorTest : public OrdersFixture {
protected:
    // The cast is unchecked, so it holds only inside a handler registered under
    // TF_OrdemCompraDiretaDetalhe; with another dialog the behaviour is undefined.
    static TF_OrdemCompraDiretaDetalhe& editor(QDialog& window) { return static_cast<TF_OrdemCompraDiretaDetalhe&>(window); }

    // Types into a control as the user does: focus on it, its text replaced.
    static void digita(QLineEdit& control, const QString& text)
    {
        // Moving the focus here also takes it from the control typed into before, so consecutive
        // calls leave each field in turn. Qt delivers focus only in the active window, which is
        // why the handlers activate theirs before typing.
        control.setFocus(Qt::TabFocusReason);
        // With everything selected, the first key replaces the old value; otherwise the new digits
        // would be mixed into it.
        control.selectAll();
        QTest::keyClicks(&control, text);
    }
    // Reads the current row of the list, so the result depends on where the list stands: a test
    // with several orders has to position it with foca first.
    Field& campo(const char* nome) { return lista().fieldByName(QString::fromLatin1(nome)); }
};

TEST_F(EditorTest, NewOrderTypedInTheEditorIsStored)
{
    // Nothing in the editor types a category, yet the stored order is expected to carry this id:
    // the new order has to take it by itself.
    fx.category({.id = 2});
    const int fornecedor = fx.supplier({.razaoSocial = QStringLiteral("ACME INSUMOS")});
    abre();
    std::int64_t numero = 0;
    // Registered before the click on btnNovo, because that click does not return until the window
    // is closed.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        TF_OrdemCompraDiretaDetalhe& e = editor(w);
        // The number is already in the list's row while the window is open; it is kept outside the
        // handler to find the order after saving.
        numero = campo("NUMERO_ORDEM_COMPRA").asInteger();
        digita(*e.edtPrevisaoEntrega, QStringLiteral("25032025"));
        digita(*e.edtValorFrete, QStringLiteral("150,5"));
        digita(*e.edtFornecedor, QString::number(fornecedor));
        // click() does not move the focus, so the supplier's edit still holds it here: the save
        // has to take in a code that was typed but not left.
        e.B_Grava->click();
    });
    browser->btnNovo->click();

    // Had the handler not run, the number would still be 0 and the queries below would look for an
    // order that does not exist.
    ASSERT_GT(numero, 0);
    EXPECT_EQ(gravado(numero, QStringLiteral("CODIGO_FORNECEDOR")), QString::number(fornecedor));
    // The expected text goes through the same number formatting as the application rather than
    // being written out, so the decimal separator is not fixed here.
    EXPECT_EQ(gravado(numero, QStringLiteral("FRETE")), floatToStr(150.5));
    EXPECT_EQ(gravado(numero, QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")), QStringLiteral("2"));
    EXPECT_EQ(gravado(numero, QStringLiteral("USUARIO_CRIACAO")), QStringLiteral("COMPRADOR"));
    EXPECT_EQ(committed(QStringLiteral("SELECT SITUACAO_COMPRA FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA "
                                       "WHERE NUMERO_ORDEM_COMPRA = %1").arg(numero)),
              QStringList{QStringLiteral("Pendente")});
    // From the expected delivery, 25/03 00:00, to the server's 15/03 10:00.
    EXPECT_EQ(gravado(numero, QStringLiteral("PRAZO_ENTREGA")), QStringLiteral("9"));
    EXPECT_GE(linhaDe(numero), 0);
    EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").asString(), QStringLiteral("ACME INSUMOS"));
    // The new row must be fully applied: a change still pending in the list could be sent again by
    // a later operation.
    EXPECT_FALSE(lista().updatesPending());
}

TEST_F(EditorTest, AlteredOrderIsStoredAndOthersStayAsTheyWere)
{
    const auto alterada = fx.order();
    // A second order with its freight untouched shows that the update reaches only the row being
    // altered.
    const auto outra = fx.order();
    abre();
    // btnAltera works on the list's current row, so the order has to be made current before the
    // click.
    foca(alterada.numero);
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        digita(*editor(w).edtValorFrete, QStringLiteral("42"));
        editor(w).B_Grava->click();
    });
    browser->btnAltera->click();
    EXPECT_EQ(gravado(alterada.numero, QStringLiteral("FRETE")), QStringLiteral("42"));
    EXPECT_EQ(gravado(outra.numero, QStringLiteral("FRETE")), QStringLiteral("0"));
    EXPECT_EQ(lista().state(), DataSetState::Browse);
}

// The order's number, situation, origin and total stand out: larger than the window's text.
TEST_F(EditorTest, TheHighlightedFieldsAreLargerThanTheWindowsText)
{
    const auto ordem = fx.order();
    abre();
    foca(ordem.numero);
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& w) {
        const QFont janela = w.font();
        const auto& e = editor(w);
        for (const QWidget* destaque :
             std::initializer_list<const QWidget*>{e.txtOrdemCompra, e.txtSituacao, e.txtOrigem, e.txtTotal}) {
            // QFontInfo gives the size really in use, in pixels, even for a font set in points,
            // for which QFont::pixelSize() would return -1. Both sides of the comparison are thus
            // in the same unit.
            const QFontInfo info(destaque->font());
            EXPECT_GT(info.pixelSize(), QFontInfo(janela).pixelSize()) << destaque->objectName().toStdString();
            EXPECT_TRUE(info.bold()) << destaque->objectName().toStdString();
        }
        w.close();
    });
    browser->btnAltera->click();
}

TEST_F(EditorTest, DoubleClickOnARowAltersIt)
{
    const auto ordem = fx.order();
    abre();
    // No foca is needed, since this is the only order the test creates. The list is expected to be
    // in Edit by the time the window shows, with nothing typed yet.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& w) {
        EXPECT_EQ(campo("NUMERO_ORDEM_COMPRA").asInteger(), ordem.numero);
        EXPECT_EQ(lista().state(), DataSetState::Edit);
        w.close();
    });
    grade().onDblClick();
    // The expectations inside the handler count only if it ran; this check keeps the test from
    // passing when the double click opens nothing.
    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_OrdemCompraDiretaDetalhe")), 1);
}

TEST_F(EditorTest, DeletedOrderLeavesTheTableAndTheList)
{
    const auto apagada = fx.order();
    const auto fica = fx.order();
    abre();
    foca(apagada.numero);
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
    browser->btnExclui->click();
    // gravado gives an empty text when the order has no row, so the order's own number serves as
    // the test of existence.
    EXPECT_TRUE(gravado(apagada.numero, QStringLiteral("NUMERO_ORDEM")).isEmpty());
    EXPECT_FALSE(gravado(fica.numero, QStringLiteral("NUMERO_ORDEM")).isEmpty());
    EXPECT_EQ(linhaDe(apagada.numero), -1);
}

TEST_F(EditorTest, ADeleteTheDatabaseRefusesShowsItsErrorAndKeepsTheOrder)
{
    // A pending order, which the browser lets go: a row that references it with no delete rule
    // refuses the delete (the order's items would go with it: their key cascades).
    const auto ordem = fx.order({.items = {{}}});
    // The foreign key has no ON DELETE clause, so Oracle answers ORA-02292 as long as a child row
    // exists. The key covers year and number, hence both columns in the row inserted next.
    fx.admin().execute(QStringLiteral("CREATE TABLE TAURA_MAT.RECEBIMENTO_TESTE (ANO NUMBER(4), NUMERO NUMBER(8),"
                                      " FOREIGN KEY (ANO, NUMERO) REFERENCES TAURA_MAT.ORDEM_COMPRA"
                                      " (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA))"));
    fx.insert(QStringLiteral("TAURA_MAT.RECEBIMENTO_TESTE"),
              {{QStringLiteral("ANO"), Variant(std::int64_t(ordem.ano))}, {QStringLiteral("NUMERO"), Variant(std::int64_t(ordem.numero))}});
    abre();
    foca(ordem.numero);
    // The two boxes are scripted in the order they appear: first the question, then the database's
    // error once the delete has been tried.
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
    boxes.expect(MsgResult::Ok, QStringLiteral("ORA-02292"));
    browser->btnExclui->click();
    EXPECT_FALSE(gravado(ordem.numero, QStringLiteral("NUMERO_ORDEM")).isEmpty());
    EXPECT_GE(linhaDe(ordem.numero), 0);
    // The row must be back in the list and the failed delete discarded; if it stayed pending, the
    // next update of the list would try it again.
    EXPECT_FALSE(lista().updatesPending());
}

// An approved or sent order binds the company to its supplier: the browser refuses its
// deletion before asking, in its own words, and stays on it; an order not yet approved goes as
// any other. The refusal used to come from the database after the question, with its code, and
// the list then stood on the next order, which a second "Exclui" deleted.
struct DeletionCase {
    const char* name;
    erpdb::testing::Situation situacao;
    const char* recusa;  // the situation the refusal names; nullptr: deleted
};

// Runs one deletion per situation. Counting the child rows as well as the order itself shows
// whether a refusal left everything in place and whether a deletion took everything along.
class BrowserDeletionTest : public EditorTest, public ::testing::WithParamInterface<DeletionCase> {
protected:
    // Items and installments of an order, as "items/installments".
    QString linhas(std::int64_t numero)
    {
        // Both subqueries use %1 and a single arg() fills them, because QString::arg replaces
        // every occurrence of the lowest marker. An order with one item and no installments gives
        // "1/0".
        return committed(QStringLiteral("SELECT (SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1)"
                                        " || '/' || (SELECT COUNT(*) FROM TAURA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = %1)"
                                        " FROM DUAL")
                             .arg(numero))
            .value(0);
    }
    std::int64_t corrente() { return lista().fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger(); }
};

TEST_P(BrowserDeletionTest, ApprovedOrSentOrdersAreRefusedBeforeTheQuestion)
{
    const DeletionCase& c = GetParam();
    const auto seguinte = fx.order({.items = {{}}});  // listed after it: newest first
    // One item and one installment, so a kept order must count "1/1" and a deleted one "0/0".
    const auto ordem = fx.order({.situation = c.situacao, .items = {{}}, .installments = {{.valor = 20}}});
    abre();
    foca(ordem.numero);
    // Each arg() fills the lowest marker left, so the calls must follow the order year, number,
    // situation.
    const QString recusa = c.recusa ? QStringLiteral("OPERAÇÃO NÃO PERMITIDA! A Ordem de Compra %1/%2 está na situação %3 "
                                                     "e não pode ser excluída.")
                                          .arg(ordem.ano)
                                          .arg(ordem.numero)
                                          .arg(QString::fromUtf8(c.recusa))
                                    : QString();
    if (c.recusa) {
        // Twice: the second "Exclui" is on the same order.
        boxes.expect(MsgResult::Ok, recusa).expect(MsgResult::Ok, recusa);
        browser->btnExclui->click();
        EXPECT_EQ(corrente(), ordem.numero);
        browser->btnExclui->click();
        // An assertion that stops the test, because the lines below index the first box.
        ASSERT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(boxes.shown()[0].text, recusa);
        EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
        EXPECT_EQ(corrente(), ordem.numero);
    } else {
        boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
        browser->btnExclui->click();
        EXPECT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'\n').toStdString();
    }
    // The null pointer doubles as the expected outcome: with no refusal text the row must be gone,
    // with one it must remain.
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("NUMERO_ORDEM")).isEmpty(), !c.recusa);
    EXPECT_EQ(linhas(ordem.numero), c.recusa ? QStringLiteral("1/1") : QStringLiteral("0/0"));
    EXPECT_EQ(linhaDe(ordem.numero) >= 0, c.recusa != nullptr);
    // The neighbour must survive in every case; it is the order a delete would hit if the list had
    // moved on.
    EXPECT_FALSE(gravado(seguinte.numero, QStringLiteral("NUMERO_ORDEM")).isEmpty());
    EXPECT_FALSE(lista().updatesPending());
}

INSTANTIATE_TEST_SUITE_P(
    Situations, BrowserDeletionTest,
    ::testing::Values(DeletionCase{"pending", erpdb::testing::Situation::Pendente, nullptr},
                      DeletionCase{"rejected", erpdb::testing::Situation::Reprovado, nullptr},
                      DeletionCase{"submitted", erpdb::testing::Situation::LiberadoAprovacao, nullptr},
                      DeletionCase{"approved", erpdb::testing::Situation::Aprovado, "Aprovado"},
                      DeletionCase{"sent", erpdb::testing::Situation::AguardandoRecebimento, "Aguardando Recebimento"}),
    [](const auto& info) { return std::string(info.param.name); });

// Answers the boxes through the test's script; on the first confirmation, something happens
// elsewhere before the answer.
class MeanwhileDialogs final : public DialogService {
public:
    // Keeps only a reference to the script, which must therefore outlive this object; the action
    // is moved in and owned.
    MeanwhileDialogs(DialogService& script, std::function<void()> meanwhile)
        : script_(script), meanwhile_(std::move(meanwhile))
    {
    }
    MsgResult show(const MessageRequest& request) override
    {
        // std::exchange empties the member before the action is called, so it runs at most once,
        // even if it led to another confirmation. Errors and notices pass straight through to the
        // script.
        if (request.kind == MsgKind::Confirmation && meanwhile_)
            std::exchange(meanwhile_, nullptr)();
        return script_.show(request);
    }

private:
    DialogService& script_;
    std::function<void()> meanwhile_;
    // Declared last on purpose: members are built in order of declaration and destroyed in
    // reverse, so the script and the action exist for as long as this scope does.
    ScopedDialogService scope_{*this};
};

// The database stays the guarantee: an order the workflow approved while the question was up
// is refused by it, and the list stays on that order.
TEST_F(BrowserDeletionTest, AnOrderApprovedWhileAskingIsRefusedByTheDatabaseAndTheListStaysOnIt)
{
    const auto seguinte = fx.order({.items = {{}}});
    const auto ordem = fx.order({.items = {{}}});
    abre();
    foca(ordem.numero);
    // The change is committed between the browser's own check and the delete: the order is still
    // pending when the question is raised and approved by the time "Yes" is returned.
    MeanwhileDialogs outraEstacao(boxes, [&] {
        fx.admin().withoutTriggers([&] {
            admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET WORKFLOW = 1, APROVADO = 'S', DATA_APROVADO = SYSDATE"
                                 " WHERE NUMERO_ORDEM_COMPRA = %1")
                      .arg(ordem.numero));
        });
    });
    // Codes from ORA-20000 to ORA-20999 are raised by the database's own PL/SQL, so this prefix
    // shows that the refusal came from there and not from the browser.
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"))
        .expect(MsgResult::Ok, QStringLiteral("ORA-20102: A Ordem de Compra %1/%2").arg(ordem.ano).arg(ordem.numero));
    browser->btnExclui->click();
    EXPECT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
    // The order was created with one item and no installments, and the refused delete must leave
    // exactly that.
    EXPECT_EQ(linhas(ordem.numero), QStringLiteral("1/0"));
    EXPECT_EQ(corrente(), ordem.numero);
    EXPECT_FALSE(gravado(seguinte.numero, QStringLiteral("NUMERO_ORDEM")).isEmpty());
    EXPECT_FALSE(lista().updatesPending());
}

TEST_F(EditorTest, DeleteAnsweredNoKeepsTheOrder)
{
    const auto ordem = fx.order();
    abre();
    boxes.expect(MsgResult::No, QStringLiteral("Deseja excluir registro?"));
    browser->btnExclui->click();
    EXPECT_FALSE(gravado(ordem.numero, QStringLiteral("NUMERO_ORDEM")).isEmpty());
    EXPECT_GE(linhaDe(ordem.numero), 0);
}

// One code field of the header with its rule: the field that takes the code, the field that shows
// its description, the exit handler linking them and the message for an unknown code.
struct RegraCase {
    const char* name;
    const char* campo;
    const char* derivado;
    // The tests call the handler directly with a null sender, so a rule listed here must not
    // depend on who triggered it.
    void (TF_OrdemCompraDiretaDetalhe::*regra)(QObject*);
    const char* mensagem;
};

class CodeRuleTest : public EditorTest, public ::testing::WithParamInterface<RegraCase> {};

TEST_P(CodeRuleTest, UnknownCodeShowsItsErrorClearsTheDescriptionAndAborts)
{
    const RegraCase& c = GetParam();
    const auto ordem = fx.order();
    abre();
    foca(ordem.numero);
    // The dataset must be in Edit before its fields are set, as the rules also write to the row.
    lista().edit();
    campo(c.campo).setAsInteger(9876);
    // A stale description is planted first; without it the field might be empty anyway and the
    // clearing would go unnoticed.
    campo(c.derivado).setAsString(QStringLiteral("ANTIGA"));
    boxes.expect(MsgResult::Ok, QString::fromUtf8(c.mensagem));
    // Abort stops whatever was in progress without a further message of its own; the scripted box
    // is the only one the buyer should see.
    EXPECT_THROW((F_OrdemCompraDiretaDetalhe->*c.regra)(nullptr), Abort);
    EXPECT_TRUE(campo(c.derivado).isNull());
    EXPECT_EQ(campo(c.campo).asInteger(), 9876);  // the typed code stays
}

TEST_P(CodeRuleTest, ZeroCodeClearsTheDescriptionWithoutAMessage)
{
    const RegraCase& c = GetParam();
    const auto ordem = fx.order();
    abre();
    foca(ordem.numero);
    lista().edit();
    // Zero stands for "no code": the description is cleared, but unlike the unknown 9876 there is
    // neither a box nor an Abort. An exception from the call below would fail the test.
    campo(c.campo).setAsInteger(0);
    campo(c.derivado).setAsString(QStringLiteral("ANTIGA"));
    (F_OrdemCompraDiretaDetalhe->*c.regra)(nullptr);
    EXPECT_TRUE(campo(c.derivado).isNull());
    EXPECT_TRUE(boxes.shown().empty());
}

// Each entry runs through both tests above, so a new header rule needs only a line here. The name
// becomes part of the test's name and must be unique, with letters, digits or underscores only.
const RegraCase kRegras[] = {
    {"Supplier", "CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", &TF_OrdemCompraDiretaDetalhe::edtFornecedorExit,
     "ATENÇÃO! Fornecedor não localizado. Por favor verifique."},
    {"Category", "CODIGO_CATEGORIA", "DESCRICAO_CATEGORIA", &TF_OrdemCompraDiretaDetalhe::edtCategoriaExit,
     "ATENÇÃO! Categoria não localizada. Por favor verifique."},
    {"Currency", "CODIGO_INDICE", "DESCRICAO_MOEDA_CIFRA", &TF_OrdemCompraDiretaDetalhe::edtMoedaExit,
     "ATENÇÃO! Moeda não localizada. Por favor verifique."},
    {"DeliveryPlace", "SEQUENCIAL_LOCAL_ENTREGA", "LOCAL_ENTREGA", &TF_OrdemCompraDiretaDetalhe::edtLocalEntregaExit,
     "ATENÇÃO! Local de Entrega não localizado. Por favor verifique."},
    {"Carrier", "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA",
     &TF_OrdemCompraDiretaDetalhe::edtTransportadoraExit, "ATENÇÃO! Transportadora não localizada. Por favor verifique."},
};

INSTANTIATE_TEST_SUITE_P(Fields, CodeRuleTest, ::testing::ValuesIn(kRegras),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, CategoryOneIsRefusedEvenWhenTypedByHand)
{
    // The category exists and its code is found, so the refusal comes from the rule about this
    // category and not from a failed lookup.
    fx.category({.id = 1, .descricao = QStringLiteral("PROCESSO DE COMPRA")});
    const auto ordem = fx.order();
    abre();
    foca(ordem.numero);
    lista().edit();
    campo("CODIGO_CATEGORIA").setAsInteger(10);  // the fixture's code of category 1
    boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! Categoria (10 - PROCESSO DE COMPRA) não permitida. Por favor verifique."));
    EXPECT_THROW(F_OrdemCompraDiretaDetalhe->edtCategoriaExit(nullptr), Abort);
    // The typed code and the category's id are separate fields; after the refusal the id must be
    // empty, so the row does not point to the refused category.
    EXPECT_TRUE(campo("ID_CATEGORIA_COMPRA_DIRETA").isNull());
}

TEST_F(EditorTest, CurrencyRuleComposesSymbolAndDescription)
{
    fx.currency(7, QStringLiteral("DÓLAR AMERICANO"), QStringLiteral("US$"));
    const auto ordem = fx.order();
    abre();
    foca(ordem.numero);
    lista().edit();
    // Only the code is set; the handler must look up the currency and build the text as symbol in
    // parentheses, a space, then the description.
    campo("CODIGO_INDICE").setAsInteger(7);
    F_OrdemCompraDiretaDetalhe->edtMoedaExit(nullptr);
    EXPECT_EQ(campo("DESCRICAO_MOEDA_CIFRA").asString(), QStringLiteral("(US$) DÓLAR AMERICANO"));
}

}  // namespace
}  // namespace erp::test

// The entry dialog's account and cost object: the chart-dependent label, the account check of
// each mode, the account's rules over the cost object, the cost-object warnings, the row checks
// of the unified chart and the approval limits per cost object.
#include "distribuicao_fixture.h"

#include "orders/details/item_distribuicao_sql.h"
#include "platform/data/field.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

using orders::distribuicao::ModoConta;

// Adds the account set-up to the distribution fixture. The helpers first write accounts, groups
// and cost objects to the database, abreItem then opens an item on them, and novaLinha works the
// entry dialog. The tests check the row's fields through campo, or the database once the dialog
// has closed.
class ContaTest : public DistribuicaoFixture {
protected:
    // A material whose group has its own account 3101001; 3101002 exists but is not the group's.
    int materialComConta()
    {
        // Both accounts exist, so a refusal of 3101002 has to come from the group and not from a
        // missing account. Case UnknownAccount covers the missing one with 999.
        fx.account(3101001);
        fx.account(3101002);
        const int material = fx.material({.familia = 7, .grupo = 1});
        // Family and group must be the same as those given to fx.material above, otherwise the
        // update touches no row and the material is left without its account.
        admin(QStringLiteral("UPDATE TAURA_MAT.GRUPO SET CODIGO_EMPENHO = 3101001 WHERE CODIGO_FAMILIA = 7 AND CODIGO_GRUPO = 1"));
        return material;
    }
    // A material whose group allows every consumption account.
    int materialLivre()
    {
        const int material = fx.material({.familia = 8, .grupo = 1});
        // The condition names only the family, so every group of family 8 would get the flag. The
        // material above uses group 1.
        admin(QStringLiteral("UPDATE TAURA_MAT.GRUPO SET PERMITE_TODAS_CONTAS_CONSUMO = 1 WHERE CODIGO_FAMILIA = 8"));
        return material;
    }
    // An account charged by cost centre (or not), with these cost objects allowed.
    void contaComObjetos(std::int64_t conta, bool centroCusto, std::initializer_list<int> objetos)
    {
        // chave is the account's key, CODIGO_CONTA_CONTABIL, while conta is its number in the
        // chart, CONTA. The tests type the number; the update and the link rows below need the
        // key.
        const int chave = fx.account(conta);
        admin(QStringLiteral("UPDATE TAURA_FIS.CONTA_CONTABIL SET POSSUI_CENTRO_CUSTO = %1, CODIGO_GRUPO_EMPENHO = 1 "
                             "WHERE CODIGO_CONTA_CONTABIL = %2")
                  .arg(centroCusto ? 1 : 0)
                  .arg(chave));
        // An empty list writes no link rows, which leaves an account that has the cost centre flag
        // but no cost object of its own.
        for (int objeto : objetos)
            fx.insert(QStringLiteral("TAURA_FIS.CONTA_CONTABIL_OBJETO_CUSTO"),
                      {{QStringLiteral("CODIGO_CONTA_CONTABIL"), Variant(std::int64_t(chave))},
                       {QStringLiteral("CODIGO_OBJETO_CUSTO"), Variant(std::int64_t(objeto))}});
    }
    // Opens a new row in the dialog and runs the script on it; the dialog is closed afterwards
    // when the script left it open.
    void novaLinha(const std::function<void(Dialogo&)>& script)
    {
        // The handler has to be in place before the click below, because the dialog is served
        // while that click is still running. Callers count on this: what their scripts write to
        // local variables is read right after novaLinha returns.
        modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalheItemDistribuicao"), [&](QDialog& w) {
            // Qt reports hasFocus() only for widgets of the active window, so without this line
            // the focus checks in the scripts would fail whatever the dialog does.
            QApplication::setActiveWindow(&w);
            script(dialogo(w));
            // A stored row has already closed the dialog through B_Grava, while a refused one
            // keeps it open. Leaving by B_Sair gives up the pending row and lets the click on
            // B_Adiciona return.
            if (w.isVisible())
                dialogo(w).B_Sair->click();
        });
        secao().B_Adiciona->click();
    }
    // Reads the current record of the section's dataset, which is the row the dialog is editing. A
    // test thus sees what reached the field and not just what an editor displays.
    Field& campo(const char* nome) { return secao().Q_Distrib->fieldByName(QString::fromLatin1(nome)); }
};

// plano tells two situations apart: 0 is a configuration that asks for the company's own chart,
// nullopt is no configuration at all. Both must give the same label.
struct RotuloCase {
    const char* name;
    std::optional<int> plano;
    const char* rotulo;
};

class ChartLabelTest : public ContaTest, public ::testing::WithParamInterface<RotuloCase> {};

TEST_P(ChartLabelTest, AccountLabelFollowsTheChart)
{
    if (GetParam().plano)
        planoUnificado(*GetParam().plano);
    abreItem(100);
    QString rotulo;
    // No case expects -1, so a dialog that never opened fails the comparison below instead of
    // passing as chart 0.
    int plano = -1;
    novaLinha([&](Dialogo& d) {
        rotulo = d.Label4->text();
        plano = d.plano_contas_unificado;
        EXPECT_EQ(d.Empresa, 1);
        // Typing starts at the value. The new row has no account yet, so no account rule has
        // locked the cost object and its button is enabled under each chart setting.
        EXPECT_TRUE(d.dbValor->hasFocus());
        EXPECT_TRUE(d.b_ObjCusto->isEnabled());
    });
    // The table holds the labels as UTF-8 bytes, so they go through fromUtf8. Read as Latin-1, the
    // "á" of "Contábil" would turn into two characters and never match.
    EXPECT_EQ(rotulo, QString::fromUtf8(GetParam().rotulo));
    // A missing configuration counts as 0, the same as the company's own chart.
    EXPECT_EQ(plano, GetParam().plano.value_or(0));
}

const RotuloCase kRotulos[] = {
    {"UnifiedChart", 1, "Conta Contábil"},
    {"OwnChart", 0, "Empenho"},
    {"NoConfiguration", std::nullopt, "Empenho"},
};

// The name field becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there, and each name must be unique within the suite, which also holds for the other
// case tables.
INSTANTIATE_TEST_SUITE_P(Charts, ChartLabelTest, ::testing::ValuesIn(kRotulos),
                         [](const auto& info) { return std::string(info.param.name); });

struct ContaMaterialCase {
    const char* name;
    const char* conta;
    bool aceita;
};

class MaterialAccountTest : public ContaTest, public ::testing::WithParamInterface<ContaMaterialCase> {};

TEST_P(MaterialAccountTest, OnlyTheMaterialsGroupAccountsAreAccepted)
{
    // materialComConta runs as an argument, so the accounts and the group's setting are in the
    // database before the item is opened.
    abreItem(100, materialComConta());
    const ContaMaterialCase& c = GetParam();
    // The answer is queued before the dialog runs, because the message comes up inside the script,
    // when the focus leaves the account.
    if (!c.aceita)
        boxes.expect(MsgResult::Ok,
                     QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar "
                                    "no grupo famila deste material! Verifique o cadastro de Conta Contábil!"));
    novaLinha([&](Dialogo& d) {
        digita(*d.dbEmpenho, QString::fromUtf8(c.conta));
        sai(*d.dbEmpenho);
        EXPECT_EQ(d.dbEmpenho->hasFocus(), !c.aceita);  // a refused account keeps the focus
        // The description shows whether the check found the account: 3101001 gives "CONTA
        // 3101001", while 3101002 and 999 both leave it empty.
        EXPECT_EQ(campo("DESCRICAO_EMPENHO").asString(),
                  c.aceita ? QStringLiteral("CONTA %1").arg(QString::fromUtf8(c.conta)) : QString());
    });
    if (!c.aceita) {
        // One message for the whole script: closing the dialog with the focus still on the refused
        // account must not repeat it. The ASSERT also stops the test before an empty list is
        // indexed.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Warning);
    }
}

const ContaMaterialCase kContasMaterial[] = {
    {"GroupsOwnAccount", "3101001", true},
    {"AccountOfAnotherGroup", "3101002", false},
    {"UnknownAccount", "999", false},
};

INSTANTIATE_TEST_SUITE_P(Accounts, MaterialAccountTest, ::testing::ValuesIn(kContasMaterial),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContaTest, EmptiedAccountClearsItsDescriptionWithoutAMessage)
{
    abreItem(100, materialComConta());
    novaLinha([&](Dialogo& d) {
        digita(*d.dbEmpenho, QStringLiteral("3101001"));
        sai(*d.dbEmpenho);
        // The description must be filled first, otherwise finding it null at the end would prove
        // nothing about the clearing.
        ASSERT_EQ(campo("DESCRICAO_EMPENHO").asString(), QStringLiteral("CONTA 3101001"));
        digita(*d.dbEmpenho, QString());
        // Empties the editor directly as well, so the step does not depend on what digita does
        // with an empty text.
        d.dbEmpenho->clear();
        sai(*d.dbEmpenho);
        // Null is stricter than empty: asString() would also return an empty text for a field that
        // holds an empty string.
        EXPECT_TRUE(campo("DESCRICAO_EMPENHO").isNull());
    });
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ContaTest, AccountLookupWithF3ListsTheMaterialsAccounts)
{
    abreItem(100, materialComConta());
    // F3 opens a second dialog from inside the first one, so its handler is registered before
    // novaLinha starts.
    modals.on(QStringLiteral("TF_PesquisaGlobalXE"), [](QDialog& w) {
        // The cast is unchecked. It relies on the handler being registered under the name of the
        // same class.
        auto& pesquisa = static_cast<TF_PesquisaGlobalXE&>(w);
        // Two accounts exist, but only 3101001 belongs to the material's group. A count of 2 would
        // mean that the lookup ignores the material.
        EXPECT_EQ(pesquisa.query.recordCount(), 1);
        pesquisa.B_OK->click();
    });
    novaLinha([&](Dialogo& d) {
        d.dbEmpenho->setFocus();
        QTest::keyClick(d.dbEmpenho, Qt::Key_F3);
        // The account has not been left at this point, so the pick itself must have filled both
        // the code and the description.
        EXPECT_EQ(campo("CODIGO_EMPENHO").asInteger(), 3101001);
        EXPECT_EQ(campo("DESCRICAO_EMPENHO").asString(), QStringLiteral("CONTA 3101001"));
    });
}

struct ObjetoCase {
    const char* name;
    const char* codigo;
    const char* aviso;  // empty: found and active
};

class CostObjectCheckTest : public ContaTest, public ::testing::WithParamInterface<ObjetoCase> {};

TEST_P(CostObjectCheckTest, WarnsAndKeepsTheCode)
{
    // 501 is active and 502 is not, by the second argument. 777 is never created, which gives the
    // third outcome.
    fx.costObject(501);
    fx.costObject(502, false);
    abreItem(100);
    const ObjetoCase& c = GetParam();
    const QString aviso = QString::fromUtf8(c.aviso);
    if (!aviso.isEmpty())
        boxes.expect(MsgResult::Ok, aviso);
    novaLinha([&](Dialogo& d) {
        digita(*d.dbObjCusto, QString::fromUtf8(c.codigo));
        sai(*d.dbObjCusto);
        // A warning does not discard the typed code: 502 stays in the record, its description
        // stays empty although the object exists, and the focus stays on the field for a
        // correction.
        EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO").asString(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(campo("DESCRICAO_OBJ").asString(),
                  aviso.isEmpty() ? QStringLiteral("OBJETO %1").arg(QString::fromUtf8(c.codigo)) : QString());
        EXPECT_EQ(d.dbObjCusto->hasFocus(), !aviso.isEmpty());
    });
    if (!aviso.isEmpty()) {
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, aviso);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Warning);
    }
}

const ObjetoCase kObjetos[] = {
    {"Active", "501", ""},
    {"Inactive", "502", "\"Objeto de Custo\" não ativado!"},
    {"Unknown", "777", "\"Objeto de Custo\" não encontrado!"},
};

INSTANTIATE_TEST_SUITE_P(Objects, CostObjectCheckTest, ::testing::ValuesIn(kObjetos),
                         [](const auto& info) { return std::string(info.param.name); });

// One account rule. objetos are the cost objects linked to account 4001, objetoAntes is typed
// before the account, objetoDepois is what must be there once the account is left, and travado
// tells whether the user may still change it.
struct RegraContaCase {
    const char* name;
    bool centroCusto;
    std::vector<int> objetos;
    const char* objetoAntes;
    const char* objetoDepois;
    bool travado;
};

class AccountRuleTest : public ContaTest, public ::testing::WithParamInterface<RegraContaCase> {};

// Shows through the dialog the three outcomes that CostObjectRuleTest checks on the bare rule:
// Fixo for a cost centre account with exactly one object, Livre for one with several, Nenhum for
// an account without cost centre.
TEST_P(AccountRuleTest, LeavingTheAccountFixesFreesOrClearsTheCostObject)
{
    const RegraContaCase& c = GetParam();
    planoUnificado(1);
    for (int objeto : {601, 602})
        fx.costObject(objeto);
    // The list stays empty here because an initializer_list cannot be built from the case's
    // vector. The loop below writes the link rows instead.
    contaComObjetos(4001, c.centroCusto, {});
    // contaComObjetos does not hand back the account's key, so it is read again by the account
    // number. If the account were missing, value(0) would give an empty text and the key would
    // become 0.
    for (int objeto : c.objetos)
        fx.insert(QStringLiteral("TAURA_FIS.CONTA_CONTABIL_OBJETO_CUSTO"),
                  {{QStringLiteral("CODIGO_CONTA_CONTABIL"),
                    Variant(std::int64_t(committed(QStringLiteral("SELECT CODIGO_CONTA_CONTABIL FROM TAURA_FIS.CONTA_CONTABIL "
                                                                  "WHERE CONTA = 4001"))
                                             .value(0)
                                             .toLongLong()))},
                   {QStringLiteral("CODIGO_OBJETO_CUSTO"), Variant(std::int64_t(objeto))}});
    // The group of this material allows every consumption account, so 4001 passes the material's
    // check and what follows depends on the account's own rule.
    abreItem(100, materialLivre());
    novaLinha([&](Dialogo& d) {
        // The cost object is typed before the account so that there is something to overwrite,
        // keep or clear when the account is left.
        digita(*d.dbObjCusto, QString::fromUtf8(c.objetoAntes));
        digita(*d.dbEmpenho, QStringLiteral("4001"));
        sai(*d.dbEmpenho);
        EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO").asString(), QString::fromUtf8(c.objetoDepois));
        // Locked covers two different results, an object fixed at 601 and no object at all. In
        // both, the button and the editor must agree, or one of them would remain a way to change
        // the object.
        EXPECT_EQ(d.b_ObjCusto->isEnabled(), !c.travado);
        EXPECT_EQ(d.dbObjCusto->isReadOnly(), c.travado);
        // Only the fixed case has a description that the rule itself must fill in. The cleared
        // case has no object left to describe.
        if (c.travado && !QString::fromUtf8(c.objetoDepois).isEmpty()) {
            EXPECT_EQ(campo("DESCRICAO_OBJ").asString(), QStringLiteral("OBJETO 601"));
        }
    });
    EXPECT_TRUE(boxes.shown().empty());
}

// 602 is typed each time. With 601 as the only allowed object it becomes 601, with 601 and 602
// allowed it stays, and without a cost centre it is emptied.
const RegraContaCase kRegrasConta[] = {
    {"OneObjectByCostCentreIsFixed", true, {601}, "602", "601", true},
    {"SeveralObjectsByCostCentreAreFree", true, {601, 602}, "602", "602", false},
    {"NoCostCentreClearsTheObject", false, {}, "602", "", true},
};

INSTANTIATE_TEST_SUITE_P(Accounts, AccountRuleTest, ::testing::ValuesIn(kRegrasConta),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContaTest, CostObjectLookupListsOnlyTheAccountsObjectsWhenItHasSeveral)
{
    planoUnificado(1);
    // 603 is an existing object that is not linked to the account. A lookup over all objects would
    // therefore show 3 rows instead of the 2 expected below.
    for (int objeto : {601, 602, 603})
        fx.costObject(objeto);
    contaComObjetos(4001, true, {601, 602});
    abreItem(100, materialLivre());
    modals.on(QStringLiteral("TF_PesquisaGlobalXE"), [](QDialog& w) {
        auto& pesquisa = static_cast<TF_PesquisaGlobalXE&>(w);
        EXPECT_EQ(pesquisa.query.recordCount(), 2);
        pesquisa.B_OK->click();
    });
    novaLinha([&](Dialogo& d) {
        digita(*d.dbEmpenho, QStringLiteral("4001"));
        // The account has to be left before F3 is pressed, since its rule over the cost object is
        // applied at that moment. Two linked objects leave the field free, so the lookup may open.
        sai(*d.dbEmpenho);
        QTest::keyClick(d.dbObjCusto, Qt::Key_F3);
        // The handler confirms without moving in the list, so the current row is taken, which is
        // expected to be 601.
        EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO").asInteger(), 601);
        EXPECT_EQ(campo("DESCRICAO_OBJ").asString(), QStringLiteral("OBJETO 601"));
    });
}

TEST_F(ContaTest, ChangingAStoredRowOfAFixedAccountLocksItsCostObjectAtOnce)
{
    planoUnificado(1);
    fx.costObject(601);
    contaComObjetos(4001, true, {601});
    // The order is built here, and not by abreItem, so that the row is already stored when the
    // window loads the item.
    const auto ciclo = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")}}});
    linha(ciclo.items[0], 100, 4001, 601);
    janela = std::make_unique<ItemEditorStandIn>(connection());
    janela->edita(ciclo.items[0]);
    secao().ConfiguraEdicao(true);
    secao().AjustaTipoAplicacao(true);
    // novaLinha does not fit here because it clicks B_Adiciona, while this test opens an existing
    // row through B_Altera.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalheItemDistribuicao"), [&](QDialog& w) {
        QApplication::setActiveWindow(&w);
        Dialogo& d = dialogo(w);
        // Nothing has been typed and no field has been left so far, so the lock must come from
        // opening the row and not from leaving the account.
        EXPECT_FALSE(d.b_ObjCusto->isEnabled());
        EXPECT_TRUE(d.dbObjCusto->isReadOnly());
        // F3 on a locked cost object opens no lookup.
        d.dbObjCusto->setFocus();
        QTest::keyClick(d.dbObjCusto, Qt::Key_F3);
        d.B_Sair->click();
    });
    secao().B_Altera->click();
    // No handler is registered for the lookup; the count shows that F3 did not open it.
    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_PesquisaGlobalXE")), 0);
    // Leaving by B_Sair must end the change that B_Altera began, otherwise the dataset would stay
    // in edit state.
    EXPECT_EQ(secao().Q_Distrib->state(), DataSetState::Browse);
}

struct RecusaUnificadaCase {
    const char* name;
    const char* conta;
    const char* objeto;
    const char* recusa;  // empty: stored
};

class UnifiedRowCheckTest : public ContaTest, public ::testing::WithParamInterface<RecusaUnificadaCase> {};

// Both rules are checked when the row is saved. novaLinha closes the dialog after a refusal, so
// the database can be read in either case.
TEST_P(UnifiedRowCheckTest, RowIsRefusedOrStored)
{
    const RecusaUnificadaCase& c = GetParam();
    planoUnificado(1);
    for (int objeto : {601, 602, 603})
        fx.costObject(objeto);
    // Two linked objects keep the cost object editable. With a single one the field would be
    // fixed, and 603 could not be typed to provoke the refusal.
    contaComObjetos(4001, true, {601, 602});
    const int pai = fx.account(4003);
    fx.account(4004, 0, pai);  // 4003 has a child: it is no leaf of the chart
    const std::int64_t item = abreItem(100, materialLivre());
    const QString recusa = QString::fromUtf8(c.recusa);
    // A single answer covers the whole script, so leaving the account and saving the row must not
    // both complain.
    if (!recusa.isEmpty())
        boxes.expect(MsgResult::Ok, recusa);
    novaLinha([&](Dialogo& d) {
        digita(*d.dbValor, QStringLiteral("100"));
        digita(*d.dbEmpenho, QString::fromUtf8(c.conta));
        sai(*d.dbEmpenho);
        digita(*d.dbObjCusto, QString::fromUtf8(c.objeto));
        d.B_Grava->click();
        EXPECT_EQ(d.isVisible(), !recusa.isEmpty());
    });
    if (recusa.isEmpty()) {
        // valores and committed read the database and not the dialog's dataset, which proves that
        // the row was really written, with the chosen object.
        EXPECT_EQ(valores(item), (std::vector<double>{100}));
        EXPECT_EQ(committed(QStringLiteral("SELECT CODIGO_OBJETO_CUSTO FROM TAURA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = %1")
                                .arg(item)),
                  QStringList{QString::fromUtf8(c.objeto)});
    } else {
        EXPECT_TRUE(valores(item).empty());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, recusa);
        EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    }
}

// The row with account 4003 leaves the object empty: its refusal has to name the account, since
// there is no object to complain about.
const RecusaUnificadaCase kRecusasUnificadas[] = {
    {"AllowedObject", "4001", "602", ""},
    {"ObjectNotAllowedForTheAccount", "4001", "603",
     "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "},
    {"AccountThatIsNoLeaf", "4003", "",
     "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
     "configurá-la no cadastro de Plano de Contas! "},
};

INSTANTIATE_TEST_SUITE_P(Rows, UnifiedRowCheckTest, ::testing::ValuesIn(kRecusasUnificadas),
                         [](const auto& info) { return std::string(info.param.name); });

struct AlcadaCase {
    const char* name;
    const char* objeto;
    const char* recusa;  // empty: stored
};

class ApprovalLimitTest : public ContaTest, public ::testing::WithParamInterface<AlcadaCase> {};

// The row stored for 701 sets the rule that the item's further rows are compared with. Each case
// adds one row of 10 for another object.
TEST_P(ApprovalLimitTest, RowWhoseRuleDiffersFromTheFirstIsRefusedAndTheItemMayBeLeft)
{
    const AlcadaCase& c = GetParam();
    for (int objeto : {701, 702, 703, 704})
        fx.costObject(objeto);
    // Switches the approval limits on for company 1. The rules inserted below belong to the same
    // company.
    fx.insert(QStringLiteral("TAURA_MAT.PARAMETRO_MATERIAIS"),
              {{QStringLiteral("ID_PARAMETRO_MATERIAIS"), Variant(std::int64_t(1))},
               {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
               {QStringLiteral("ATIVAR_ALCADAS_COMPRAS"), Variant(std::int64_t(1))}});
    fx.insert(QStringLiteral("TAURA_GER.ALCADA_WF"), {{QStringLiteral("ID_ALCADA_WF"), Variant(std::int64_t(1))},
                                                      {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                                                      {QStringLiteral("DESCRICAO"), Variant(QStringLiteral("REGRAS"))}});
    // 701 and 702 share a rule; 703 has another; 704 has none.
    const std::tuple<int, double> regras[] = {{701, 20000}, {702, 20000}, {703, 80000}};
    int id = 0;
    // Apart from their own ids, the rules differ only in object and value, so 703 diverges from
    // 701 by its 80000 against 20000 and by nothing else.
    for (const auto& [objeto, valor] : regras)
        fx.insert(QStringLiteral("TAURA_GER.ALCADA_WF_CUSTO"),
                  {{QStringLiteral("ID_ALCADA_WF_CUSTO"), Variant(std::int64_t(++id))},
                   {QStringLiteral("ID_ALCADA_WF"), Variant(std::int64_t(1))},
                   {QStringLiteral("CODIGO_OBJETO_CUSTO"), Variant(std::int64_t(objeto))},
                   {QStringLiteral("ALCADA_VALOR"), Variant(valor)},
                   {QStringLiteral("NIVEL_1"), Variant(std::int64_t(1))}});
    const auto ciclo = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")}}});
    const std::int64_t item = ciclo.items[0];
    // Stored before the window loads the item, so that it counts as the first row when the dialog
    // adds the second.
    linha(item, 50, 0, 701);
    janela = std::make_unique<ItemEditorStandIn>(connection());
    janela->edita(item);
    secao().ConfiguraEdicao(true);
    secao().AjustaTipoAplicacao(true);

    const QString recusa = QString::fromUtf8(c.recusa);
    if (!recusa.isEmpty())
        boxes.expect(MsgResult::Ok, recusa);
    novaLinha([&](Dialogo& d) {
        digita(*d.dbValor, QStringLiteral("10"));
        digita(*d.dbObjCusto, QString::fromUtf8(c.objeto));
        d.B_Grava->click();
    });
    if (recusa.isEmpty()) {
        // 60 of 100 are distributed after an accepted row, so the item is still incomplete. The
        // flag stays off, which keeps the completeness check in force.
        EXPECT_EQ(valores(item), (std::vector<double>{50, 10}));
        EXPECT_FALSE(secao().vNaoValidarDistribuicao);
        return;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, recusa);
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Warning);
    EXPECT_EQ(valores(item), (std::vector<double>{50}));
    // 50 of 100 distributed, and yet the item window may close.
    EXPECT_TRUE(secao().vNaoValidarDistribuicao);
    EXPECT_TRUE(secao().podeFechar());
    // Still just the refusal: podeFechar let the item go without adding a message about the 50
    // that are not distributed.
    EXPECT_EQ(boxes.shown().size(), 1u);
}

const AlcadaCase kAlcadas[] = {
    {"SameRuleAsTheFirstRow", "702", ""},
    {"RuleDiffersFromTheFirstRow", "703",
     "Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para o Objeto de Custo "
     "703 - OBJETO 703 diverge da regra dos ítens já incluídos!"},
    {"NoRuleForTheObject", "704",
     "Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para o Objeto de Custo "
     "704 - OBJETO 704"},
};

INSTANTIATE_TEST_SUITE_P(Rules, ApprovalLimitTest, ::testing::ValuesIn(kAlcadas),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModoCase {
    const char* name;
    ModoConta modo;
};

class AccountStatementTest : public ContaTest, public ::testing::WithParamInterface<ModoCase> {};

// Each mode's check and lookup run on the database and find the one account the mode allows:
// the material's group account, the leaf account whose chart entry is in an expense group, the
// account of the user's cost object.
TEST_P(AccountStatementTest, CheckAndLookupFindTheModesAccount)
{
    const int material = materialComConta();
    // The helper puts 4001 into expense group 1. The two accounts created above do not get that
    // update, so the unified mode has one account to find.
    contaComObjetos(4001, true, {});
    fx.costObject(801);
    // The employee mode depends on a chain: username COMPRADOR is employee 1, who is linked to
    // cost object 801, which in turn is linked to account 3101002. If one link is missing, that
    // mode finds no account.
    fx.insert(QStringLiteral("TAURA_GER.EMPENHO_CONTA"), {{QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                                                          {QStringLiteral("CODIGO_OBJETO_CUSTO"), Variant(std::int64_t(801))},
                                                          {QStringLiteral("CODIGO_EMPENHO"), Variant(std::int64_t(3101002))}});
    fx.insert(QStringLiteral("TAURA_RH.FUNCIONARIO"), {{QStringLiteral("CODIGO_FUNCIONARIO"), Variant(std::int64_t(1))},
                                                       {QStringLiteral("NOME"), Variant(QStringLiteral("COMPRADOR"))},
                                                       {QStringLiteral("USERNAME"), Variant(QStringLiteral("COMPRADOR"))}});
    fx.insert(QStringLiteral("TAURA_GER.OBJETO_CUSTO_FUNCIONARIO"),
              {{QStringLiteral("CODIGO_OBJETO_CUSTO"), Variant(std::int64_t(801))},
               {QStringLiteral("CODIGO_FUNCIONARIO"), Variant(std::int64_t(1))}});
    // Each mode expects a different account, so a statement returned for the wrong mode cannot
    // pass by accident.
    const std::int64_t esperada = GetParam().modo == ModoConta::Material    ? 3101001
                                  : GetParam().modo == ModoConta::Unificado ? 4001
                                                                            : 3101002;

    Query pesquisa(&connection());
    pesquisa.setSql(orders::distribuicao::sqlPesquisaConta(GetParam().modo, material, 1));
    pesquisa.open();
    ASSERT_EQ(pesquisa.recordCount(), 1);
    EXPECT_EQ(pesquisa.field(0).displayLabel(), QStringLiteral("Descrição"));

    // The check runs on all three accounts, not just the expected one, so it must also reject the
    // two that belong to the other modes.
    for (const std::int64_t conta : {std::int64_t(3101001), std::int64_t(3101002), std::int64_t(4001)}) {
        Query valida(&connection());
        valida.setSql(orders::distribuicao::sqlValidaConta(GetParam().modo));
        // A double holds whole numbers of this size exactly, so the account number loses nothing
        // on the way.
        valida.paramByName(QStringLiteral("empenho")).setAsFloat(double(conta));
        // The parameters depend on the mode: the material's statement is bound to the material,
        // the other two to the company.
        if (GetParam().modo == ModoConta::Material)
            valida.paramByName(QStringLiteral("codigo_material")).setAsFloat(material);
        else
            valida.paramByName(QStringLiteral("empresa")).setAsFloat(1);
        valida.open();
        EXPECT_EQ(valida.recordCount(), conta == esperada ? 1 : 0) << conta;
    }
}

const ModoCase kModos[] = {
    {"Material", ModoConta::Material},
    {"Unified", ModoConta::Unificado},
    {"Employee", ModoConta::Funcionario},
};

INSTANTIATE_TEST_SUITE_P(Modes, AccountStatementTest, ::testing::ValuesIn(kModos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test

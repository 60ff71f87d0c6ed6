// The item editor as a buyer meets it: the distribution checked against what is typed, orders
// that may not change never written by looking at them, traceability over every stored item,
// the totals panel while an item is entered, the category's application read one way, and an
// item's discard or stock save stored whole or not at all.
#include "editor_fixture.h"

#include "orders/details/item_distribuicao.h"
#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "orders/details/ordem_compra_direta_detalhe_item_distribuicao.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_radio_group.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

using Item = TF_OrdemCompraDiretaDetalheItem;

class ItemGuardsTest : public EditorFixture {
protected:
    QString itemGravado(std::int64_t idItem, const char* coluna)
    {
        return committed(QStringLiteral("SELECT %1 FROM TAURA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = %2")
                             .arg(QString::fromLatin1(coluna))
                             .arg(idItem))
            .value(0);
    }
    // The item's stored distribution values, in key order.
    QStringList rateios(std::int64_t idItem)
    {
        return committed(QStringLiteral("SELECT VALOR FROM TAURA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = %1 "
                                        "ORDER BY ID_ITEM_COMPRA_CUSTO")
                             .arg(idItem));
    }
    void distribuicao(std::int64_t idItem, double valor)
    {
        fx.insert(QStringLiteral("TAURA_MAT.ITEM_COMPRA_CUSTO"),
                  {{QStringLiteral("ID_ITEM_COMPRA_CUSTO"), Variant(std::int64_t(++custos_))},
                   {QStringLiteral("ID_ITEM_COMPRA"), Variant(idItem)},
                   {QStringLiteral("VALOR"), Variant(valor)}});
    }
    // The buyer may buy the fixture's materials (family 1, group 1) for direct application.
    void permiteCompraDireta()
    {
        fx.insert(QStringLiteral("TAURA_MAT.GRUPO_USUARIO"),
                  {{QStringLiteral("CODIGO_FAMILIA"), Variant(std::int64_t(1))},
                   {QStringLiteral("CODIGO_GRUPO"), Variant(std::int64_t(1))},
                   {QStringLiteral("USUARIO"), Variant(QStringLiteral("COMPRADOR"))},
                   {QStringLiteral("PERMITE_COMPRA_DIRETA"), Variant(std::int64_t(1))}});
    }
    // An order with one direct-application item of 100,00 distributed as 60 + 40, whose material
    // the buyer may buy directly.
    erpdb::testing::OrderKey itemDistribuido()
    {
        const auto ordem = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")}}});
        permiteCompraDireta();
        distribuicao(ordem.items.at(0), 60);
        distribuicao(ordem.items.at(0), 40);
        return ordem;
    }
    // Opens an item of the order in the item editor as "Altera" does (the current one when idItem
    // is 0) and runs script on the editor shown.
    void alteraItem(std::int64_t numero, std::int64_t idItem, const std::function<void(Item&)>& script)
    {
        altera(numero, [&](Editor& e) {
            if (idItem) {
                ASSERT_TRUE(e.Q_ItemCompra->locate(QStringLiteral("ID_ITEM_COMPRA"), {Variant(double(idItem))}));
            }
            modals.on(kEditorItem, [&](QDialog& w) {
                QApplication::setActiveWindow(&w);
                script(static_cast<Item&>(w));
            });
            e.B_Altera->click();
            EXPECT_EQ(modals.shownCount(kEditorItem), 1);
        });
    }
    // Types the quantity into the item editor and leaves the field.
    static void digitaQuantidade(Item& i, const QString& quantidade)
    {
        digita(*i.edtQuantidade, quantidade);
        sai(*i.edtQuantidade);
    }
    // Switches the item to stock: a click on "Estoque", then the group left.
    static void paraEstoque(Item& i)
    {
        ASSERT_TRUE(i.rgAplicacao->isEnabled());
        i.rgAplicacao->button(0)->setFocus(Qt::TabFocusReason);
        i.rgAplicacao->button(0)->click();
        i.edtQuantidade->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(i.gbDistribuicao->isHidden());
    }
    // An order whose category lets each item choose its application, with two direct-application
    // items: 100,00 distributed as 60 + 40, and 50,00 distributed as 50.
    erpdb::testing::OrderKey ordemComEscolha()
    {
        const int escolha = fx.category({.aplicacao = QStringLiteral("A")});
        const auto ordem = fx.order({.categoria = escolha,
                                     .items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")},
                                               {.quantidade = 1, .valorUnitario = 50, .tipoAplicacao = QStringLiteral("A")}}});
        permiteCompraDireta();
        distribuicao(ordem.items.at(0), 60);
        distribuicao(ordem.items.at(0), 40);
        distribuicao(ordem.items.at(1), 50);
        return ordem;
    }
    // "Sair" on an item of 300,00 whose distribution gives 100,00, answering the discard question;
    // the error expected after it, if any.
    void saiDescartando(Item& i, MsgResult resposta, const QString& erro = QString())
    {
        boxes.expect(MsgResult::Ok, QStringLiteral("Valor da distribuição divergente!\nValor do Item: 300,00"));
        boxes.expect(resposta, QStringLiteral("Deseja descartar as alterações do item"));
        if (!erro.isEmpty())
            boxes.expect(MsgResult::Ok, erro);
        i.B_Sair->click();
    }
    int custos_ = 9000;  // keys of the distribution rows made here
};

// The quantity of a direct-application item changed and the window left without leaving the
// field: the distribution used to be checked against the old total ("Grava" and "Novo" first,
// then "Sair" and the close box, where "Dados alterados", Yes, then stored the new quantity with
// a distribution that no longer added up). Leaving is refused, or asks to discard the item.
struct FocusedQuantityCase {
    const char* name;
    void (*sai)(Item&);
    bool perguntaDescarte;  // a way out of the window: the item may be discarded instead
};

class FocusedQuantityTest : public ItemGuardsTest, public ::testing::WithParamInterface<FocusedQuantityCase> {};

TEST_P(FocusedQuantityTest, TheDistributionIsCheckedAgainstTheTypedQuantity)
{
    const FocusedQuantityCase& c = GetParam();
    const auto ordem = fx.order({.items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("A")}}});
    permiteCompraDireta();
    const std::int64_t idItem = ordem.items.at(0);
    distribuicao(idItem, 100);
    altera(ordem.numero, [&](Editor& e) {
        modals.on(kEditorItem, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            auto& i = static_cast<Item&>(w);
            digita(*i.edtQuantidade, QStringLiteral("2"));
            boxes.expect(MsgResult::Ok, QStringLiteral("Valor da distribuição divergente!\nValor do Item: 200,00 , "
                                                       "Valor distribuido: 100,00"));
            if (c.perguntaDescarte)
                boxes.expect(MsgResult::No, QStringLiteral("Deseja descartar as alterações do item"));
            c.sai(i);
            QApplication::processEvents();
            EXPECT_TRUE(w.isVisible());
            i.secaoDistribuicao->vNaoValidarDistribuicao = true;
            boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            w.close();
        });
        e.B_Altera->click();
    });
    EXPECT_EQ(boxes.shown().size(), c.perguntaDescarte ? 3u : 2u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(itemGravado(idItem, "QUANTIDADE"), QStringLiteral("1"));
    EXPECT_EQ(itemGravado(idItem, "VALOR_TOTAL"), QStringLiteral("100"));
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, FocusedQuantityTest,
    ::testing::Values(FocusedQuantityCase{"Grava", [](Item& i) { i.B_Grava->click(); }, false},
                      FocusedQuantityCase{"Novo", [](Item& i) { i.B_Novo->click(); }, false},
                      FocusedQuantityCase{"Sair", [](Item& i) { i.B_Sair->click(); }, true},
                      // The title bar's close box: the window system's close request.
                      FocusedQuantityCase{"CloseBox", [](Item& i) { i.windowHandle()->close(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Looking at an approved order right after a pending one used to run the totals with the
// pending order's right to change, and opening an item saved the order row first: the approved
// order got a new delivery term and a total recomputed from its items.
TEST_F(ItemGuardsTest, LookingAtAnOrderThatMayNotChangeWritesNothing)
{
    const auto pendente = fx.order({.items = {{.quantidade = 1}}});
    const auto aprovada = fx.order({.situation = Situation::Aprovado,
                                    .valorTotal = 999.99,
                                    .items = {{.quantidade = 2, .valorUnitario = 10, .tipoAplicacao = QStringLiteral("E")}}});
    const QStringList colunas = {QStringLiteral("VALOR_TOTAL"), QStringLiteral("PRAZO_ENTREGA"),
                                 QStringLiteral("DATA_EMISSAO"), QStringLiteral("PREVISAO_ENTREGA")};
    auto linha = [&] {
        QStringList valores;
        for (const QString& c : colunas)
            valores << gravado(aprovada.numero, c);
        valores << itemGravado(aprovada.items.at(0), "VALOR_TOTAL") << itemGravado(aprovada.items.at(0), "TIPO_APLICACAO")
                << itemGravado(aprovada.items.at(0), "QUANTIDADE");
        return valores;
    };
    const QStringList antes = linha();

    altera(pendente.numero, [&](Editor& e) { e.B_Sair->click(); });
    altera(aprovada.numero, [&](Editor& e) {
        EXPECT_FALSE(e.permiteAlteracao);
        modals.on(kEditorItem, [&](QDialog& w) { w.close(); });
        e.B_Altera->click();
        EXPECT_EQ(modals.shownCount(kEditorItem), 1);
        e.B_Sair->click();
    });
    EXPECT_EQ(linha(), antes);
}

// "Novo" in the item editor stores the item without re-reading the order's items: a traceable
// item followed by an untraceable one used to end in the same order.
TEST_F(ItemGuardsTest, TraceabilitySeesEveryStoredItemAfterNovo)
{
    parametros(0, 1);
    const int fornecedor = fx.supplier();
    fx.insert(QStringLiteral("TAURA_MAT.BRC_HOMOLOG_FORNECEDOR"),
              {{QStringLiteral("ID_HOMOLOG_FORNECEDOR"), Variant(std::int64_t(1))},
               {QStringLiteral("CODIGO_FORNECEDOR"), Variant(std::int64_t(fornecedor))},
               {QStringLiteral("DATA_INICIAL"), Variant(TDateTime::fromParts(2024, 1, 1))},
               {QStringLiteral("DATA_FINAL"), Variant(TDateTime::fromParts(2026, 1, 1))}});
    const int rastreado = fx.material({.tipoBrc = 7});
    fx.insert(QStringLiteral("TAURA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL"),
              {{QStringLiteral("ID_HOMOLOG_FORNECEDOR"), Variant(std::int64_t(1))},
               {QStringLiteral("ID_TIPO_MATERIAL_BRC"), Variant(std::int64_t(7))}});
    const int comum = fx.material({});
    const int estoque = fx.category({.aplicacao = QStringLiteral("E")});
    const auto ordem = fx.order({.fornecedor = fornecedor, .categoria = estoque});
    altera(ordem.numero, [&](Editor& e) {
        modals.on(kEditorItem, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            auto& i = static_cast<Item&>(w);
            digita(*i.edtMaterial, QString::number(rastreado));
            digita(*i.edtQuantidade, QStringLiteral("1"));
            digita(*i.edtValorUnitario, QStringLiteral("10"));
            i.B_Novo->click();
            digita(*i.edtMaterial, QString::number(comum));
            digita(*i.edtQuantidade, QStringLiteral("1"));
            digita(*i.edtValorUnitario, QStringLiteral("10"));
            boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido "
                                                       "inserir um item não rastreado. Por favor verifique."));
            i.B_Grava->click();
            EXPECT_TRUE(w.isVisible());
            boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            w.close();
        });
        e.B_Adiciona->click();
    });
    EXPECT_EQ(committed(QStringLiteral("SELECT CODIGO_MATERIAL FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1")
                            .arg(ordem.numero)),
              QStringList{QString::number(rastreado)});
}

// The totals panel follows the current item row, which is the new one while an item is added:
// it used to go blank.
TEST_F(ItemGuardsTest, TheTotalsPanelKeepsTheOrdersTotalsWhileAnItemIsAdded)
{
    const int estoque = fx.category({.aplicacao = QStringLiteral("E")});
    const auto ordem = fx.order({.categoria = estoque,
                                 .items = {{.quantidade = 2, .valorUnitario = 10, .valorIpi = 1.5},
                                           {.quantidade = 1, .valorUnitario = 5}}});
    altera(ordem.numero, [&](Editor& e) {
        const QString subtotal = e.txtSubTotal->text();
        const QString ipi = e.txtTotalIPI->text();
        const QString geral = e.txtTotalGeral->text();
        ASSERT_EQ(geral, QStringLiteral("26,50"));
        modals.on(kEditorItem, [&](QDialog& w) {
            EXPECT_EQ(e.txtSubTotal->text(), subtotal);
            EXPECT_EQ(e.txtTotalIPI->text(), ipi);
            EXPECT_EQ(e.txtTotalGeral->text(), geral);
            boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            w.close();
        });
        e.B_Adiciona->click();
        EXPECT_EQ(modals.shownCount(kEditorItem), 1);
    });
}

// The category's application was read by its first letter for a new item's default and by its
// whole value in the item editor: an empty one made the item direct-application in the editor
// and stock in the grid. Both read it one way now, an empty value as stock.
struct AplicacaoCase {
    const char* name;
    const char* aplicacao;
    const char* tipoItem;
    bool escolha;  // the buyer picks per item
};

class CategoryApplicationTest : public ItemGuardsTest, public ::testing::WithParamInterface<AplicacaoCase> {};

TEST_P(CategoryApplicationTest, TheNewItemAndTheItemEditorAgree)
{
    const AplicacaoCase& c = GetParam();
    const int categoria = fx.category({.aplicacao = QString::fromLatin1(c.aplicacao)});
    const auto ordem = fx.order({.categoria = categoria});
    altera(ordem.numero, [&](Editor& e) {
        modals.on(kEditorItem, [&](QDialog& w) {
            auto& i = static_cast<Item&>(w);
            EXPECT_EQ(e.Q_ItemCompra->fieldByName(QStringLiteral("TIPO_APLICACAO")).asString(),
                      QString::fromLatin1(c.tipoItem));
            EXPECT_EQ(i.rgAplicacao->isEnabled(), c.escolha);
            EXPECT_EQ(i.gbDistribuicao->isVisible(), QString::fromLatin1(c.tipoItem) == QLatin1String("A"));
            boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            w.close();
        });
        e.B_Adiciona->click();
    });
}

INSTANTIATE_TEST_SUITE_P(Categories, CategoryApplicationTest,
                         ::testing::Values(AplicacaoCase{"Choice", "A", "A", true},
                                           AplicacaoCase{"Stock", "E", "E", false},
                                           AplicacaoCase{"BlankIsStock", " ", "E", false},
                                           AplicacaoCase{"DirectOnly", "D", "A", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second item of a material the order already holds used to end in the database's raw
// "ORA-00001: unique constraint violated".
TEST_F(ItemGuardsTest, AMaterialAlreadyOnTheOrderIsRefusedByName)
{
    const int estoque = fx.category({.aplicacao = QStringLiteral("E")});
    const int material = fx.material({.nome = QStringLiteral("ARRUELA")});
    const auto ordem = fx.order({.categoria = estoque, .items = {{.material = material, .quantidade = 2}}});
    altera(ordem.numero, [&](Editor& e) {
        modals.on(kEditorItem, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            auto& i = static_cast<Item&>(w);
            digita(*i.edtMaterial, QString::number(material));
            digita(*i.edtQuantidade, QStringLiteral("1"));
            digita(*i.edtValorUnitario, QStringLiteral("10"));
            boxes.expect(MsgResult::Ok, QStringLiteral("ATENÇÃO! O Material %1 - ARRUELA já está nesta Ordem de Compra")
                                            .arg(material));
            i.B_Grava->click();
            EXPECT_TRUE(w.isVisible());
            boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            w.close();
        });
        e.B_Adiciona->click();
    });
    ASSERT_EQ(boxes.shown().size(), 2u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.shown()[0].kind, MsgKind::Error);
    EXPECT_FALSE(boxes.shown()[0].text.contains(QStringLiteral("ORA-")));
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %1")
                            .arg(ordem.numero)),
              QStringList{QStringLiteral("1")});
}

// An item whose distribution no longer adds up used to keep the buyer in the item editor: "Sair"
// refused with the divergence message, whatever the reason the item could not be completed.
// Leaving now asks whether to discard what was entered; Yes puts the item back as stored.
TEST_F(ItemGuardsTest, AnItemThatCannotBeCompletedCanBeLeftDiscardingWhatWasEntered)
{
    const auto ordem = itemDistribuido();
    const std::int64_t idItem = ordem.items.at(0);
    alteraItem(ordem.numero, 0, [&](Item& i) {
        digitaQuantidade(i, QStringLiteral("3"));
        // No: the buyer stays with the item.
        saiDescartando(i, MsgResult::No);
        EXPECT_TRUE(i.isVisible());
        // Yes: the window closes without a further question.
        saiDescartando(i, MsgResult::Yes);
        EXPECT_FALSE(i.isVisible());
    });
    EXPECT_EQ(boxes.shown().size(), 4u) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(itemGravado(idItem, "QUANTIDADE"), QStringLiteral("1"));
    EXPECT_EQ(itemGravado(idItem, "VALOR_TOTAL"), QStringLiteral("100"));
    EXPECT_EQ(rateios(idItem),
              (QStringList{QStringLiteral("60"), QStringLiteral("40")}));
}

// Leaving a stock item of an order that may not change deleted the item's distribution rows and
// committed: the commit also took whatever else the session held with it, and an approved
// order's item could not be left at all (the database refuses the deletion).
struct SaidaCase {
    const char* name;
    erpdb::testing::Situation situacao;
    bool fechaJanela;  // the window's close box; otherwise "Sair"
};

class ReadOnlyStockItemTest : public ItemGuardsTest, public ::testing::WithParamInterface<SaidaCase> {};

TEST_P(ReadOnlyStockItemTest, LeavingItWritesNothing)
{
    const auto fixa = fx.order({.situation = GetParam().situacao,
                                .items = {{.quantidade = 1, .valorUnitario = 100, .tipoAplicacao = QStringLiteral("E")}}});
    const auto outra = fx.order({.items = {{.quantidade = 1}}});
    const std::int64_t idItem = fixa.items.at(0);
    // Left from when it was a direct-application item; written as the fixture writes its orders,
    // since the database keeps an approved order's rows as they are.
    fx.admin().withoutTriggers([&] { distribuicao(idItem, 100); });
    QStringList escritos;
    altera(fixa.numero, [&](Editor& e) {
        ASSERT_FALSE(e.permiteAlteracao);
        // A change the session holds, not committed.
        connection().startTransaction();
        exec(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'pendente' WHERE NUMERO_ORDEM_COMPRA = %1")
                 .arg(outra.numero));
        recorder.clear();
        modals.on(kEditorItem, [&](QDialog& w) {
            auto& i = static_cast<Item&>(w);
            EXPECT_TRUE(i.gbDistribuicao->isHidden());
            if (GetParam().fechaJanela)
                w.close();
            else
                i.B_Sair->click();
        });
        e.B_Altera->click();
        EXPECT_EQ(modals.shownCount(kEditorItem), 1);
        for (const MonitoredStatement& s : recorder.statements()) {
            const QString palavra = s.sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
            if (palavra != QLatin1String("SELECT") && palavra != QLatin1String("WITH"))
                escritos << s.sql;
        }
        EXPECT_TRUE(connection().inTransaction());
        connection().rollback();
    });
    EXPECT_EQ(escritos, QStringList{});
    EXPECT_EQ(rateios(idItem),
              QStringList{QStringLiteral("100")});
    EXPECT_EQ(gravado(outra.numero, QStringLiteral("OBSERVACAO")), QString());
}

INSTANTIATE_TEST_SUITE_P(Exits, ReadOnlyStockItemTest,
                         ::testing::Values(SaidaCase{"ApprovedSair", erpdb::testing::Situation::Aprovado, false},
                                           SaidaCase{"ApprovedCloseBox", erpdb::testing::Situation::Aprovado, true},
                                           SaidaCase{"ReleasedForApprovalSair", erpdb::testing::Situation::LiberadoAprovacao, false},
                                           SaidaCase{"RejectedCloseBox", erpdb::testing::Situation::Reprovado, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Discarding an item put it back in one transaction and corrected the order's total in a second:
// a failure between them left the item as it was stored and the total of what was discarded.
TEST_F(ItemGuardsTest, DiscardingAnItemPutsItBackWithTheOrdersTotalOrNotAtAll)
{
    const auto ordem = itemDistribuido();
    const std::int64_t idItem = ordem.items.at(0);
    auto guardado = [&] {
        return QStringList{itemGravado(idItem, "QUANTIDADE"), gravado(ordem.numero, QStringLiteral("VALOR_TOTAL"))};
    };
    alteraItem(ordem.numero, 0, [&](Item& i) {
        digitaQuantidade(i, QStringLiteral("3"));
        // A new distribution row stores the item, and the order's total with it, before the row.
        modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalheItemDistribuicao"),
                  [](QDialog& d) { static_cast<TCF_DetailGridXE&>(d).B_Sair->click(); });
        i.secaoDistribuicao->B_Adiciona->click();
        ASSERT_EQ(guardado(), (QStringList{QStringLiteral("3"), QStringLiteral("300")}));

        recusaAlteracao(QStringLiteral("ORDEM_COMPRA"), QStringLiteral("VALOR_TOTAL"));
        saiDescartando(i, MsgResult::Yes, QStringLiteral("recusa de teste"));
        EXPECT_TRUE(i.isVisible());
        EXPECT_EQ(guardado(), (QStringList{QStringLiteral("3"), QStringLiteral("300")}));

        aceitaAlteracao();
        saiDescartando(i, MsgResult::Yes);
        EXPECT_FALSE(i.isVisible());
    });
    EXPECT_EQ(guardado(), (QStringList{QStringLiteral("1"), QStringLiteral("100")}));
    EXPECT_EQ(rateios(idItem),
              (QStringList{QStringLiteral("60"), QStringLiteral("40")}));
}

// An item switched from direct application to stock lost its distribution rows in a commit of
// their own before its save: a save refused then left a direct-application item without rows.
struct EstoqueRecusadoCase {
    const char* name;
    const char* tabela;  // the update the database refuses, by the column it changes
    const char* coluna;
    bool pelaPergunta;  // saved through the close box's question; otherwise "Grava"
};

class StockItemSaveTest : public ItemGuardsTest, public ::testing::WithParamInterface<EstoqueRecusadoCase> {};

TEST_P(StockItemSaveTest, ItsRowsGoWithTheItemsSaveOrNotAtAll)
{
    const EstoqueRecusadoCase& c = GetParam();
    const auto ordem = ordemComEscolha();
    const std::int64_t idItem = ordem.items.at(0);
    auto guardado = [&] {
        QStringList valores{itemGravado(idItem, "TIPO_APLICACAO"), itemGravado(idItem, "QUANTIDADE"),
                            gravado(ordem.numero, QStringLiteral("VALOR_TOTAL"))};
        valores << rateios(idItem);
        return valores;
    };
    const QStringList antes = guardado();
    ASSERT_EQ(antes, (QStringList{QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("150"), QStringLiteral("60"),
                                  QStringLiteral("40")}));
    alteraItem(ordem.numero, idItem, [&](Item& i) {
        paraEstoque(i);
        digitaQuantidade(i, QStringLiteral("2"));
        // Saves, expecting the refusal when one is given.
        auto grava = [&](const QString& recusa) {
            if (c.pelaPergunta)
                boxes.expect(MsgResult::Yes, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            if (!recusa.isEmpty())
                boxes.expect(MsgResult::Ok, recusa);
            if (c.pelaPergunta)
                i.close();
            else
                i.B_Grava->click();
        };
        recusaAlteracao(QString::fromLatin1(c.tabela), QString::fromLatin1(c.coluna));
        grava(QStringLiteral("recusa de teste"));
        EXPECT_TRUE(i.isVisible());
        EXPECT_EQ(guardado(), antes);

        aceitaAlteracao();
        grava(QString());
        EXPECT_FALSE(i.isVisible());
    });
    EXPECT_EQ(guardado(), (QStringList{QStringLiteral("E"), QStringLiteral("2"), QStringLiteral("250")}));
    EXPECT_EQ(rateios(ordem.items.at(1)), QStringList{QStringLiteral("50")});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StockItemSaveTest,
    ::testing::Values(EstoqueRecusadoCase{"TheItemOnGrava", "ITEM_COMPRA", "TIPO_APLICACAO", false},
                      EstoqueRecusadoCase{"TheOrdersTotalOnGrava", "ORDEM_COMPRA", "VALOR_TOTAL", false},
                      EstoqueRecusadoCase{"TheItemOnTheCloseQuestion", "ITEM_COMPRA", "TIPO_APLICACAO", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving an item switched to stock without saving it deleted its rows all the same: the item
// stayed a direct-application one without its distribution.
TEST_F(ItemGuardsTest, AnItemSwitchedToStockAndNotSavedKeepsItsRows)
{
    const auto ordem = ordemComEscolha();
    const std::int64_t idItem = ordem.items.at(0);
    alteraItem(ordem.numero, idItem, [&](Item& i) {
        paraEstoque(i);
        boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        i.B_Sair->click();
        EXPECT_FALSE(i.isVisible());
    });
    EXPECT_EQ(itemGravado(idItem, "TIPO_APLICACAO"), QStringLiteral("A"));
    EXPECT_EQ(rateios(idItem), (QStringList{QStringLiteral("60"), QStringLiteral("40")}));
}

// A database error ended the item's first save (the distribution's "Adiciona" stores the item
// before its rows): leaving the window then read the stored rows of a save that did not happen
// and reported "Valor da distribuição divergente! ... Valor distribuido: 0,00" before asking to
// discard. Now the error is the only message of the action, the typed item stays on screen,
// leaving only asks whether to drop it, and the same button stores it once the database lets it.
struct FalhaGravacaoCase {
    const char* name;
    bool itemNovo;     // a new item; otherwise the stored item of 100,00 (60 + 40), quantity 3 typed
    bool bloqueio;     // another workstation holds the order's row; otherwise the database refuses
    const char* erro;  // the message the action ends with
};

class ItemSaveFaultTest : public ItemGuardsTest, public ::testing::WithParamInterface<FalhaGravacaoCase> {};

TEST_P(ItemSaveFaultTest, TheDatabasesMessageIsTheOnlyOneAndTheTypedItemStays)
{
    const FalhaGravacaoCase& c = GetParam();
    const int material = fx.material({});
    const auto ordem = c.itemNovo ? fx.order({.categoria = fx.category({.aplicacao = QStringLiteral("D")})})
                                  : itemDistribuido();
    if (c.itemNovo)
        permiteCompraDireta();
    auto itens = [&] {
        const QString sql = QStringLiteral("SELECT %1 FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %2");
        return committed(sql.arg(QStringLiteral("QUANTIDADE")).arg(ordem.numero))
               + committed(sql.arg(QStringLiteral("VALOR_TOTAL")).arg(ordem.numero));
    };
    const QStringList itensAntes = itens();
    const QString totalAntes = gravado(ordem.numero, QStringLiteral("VALOR_TOTAL"));

    auto script = [&](Item& i) {
        if (c.itemNovo) {
            digita(*i.edtMaterial, QString::number(material));
            digita(*i.edtValorUnitario, QStringLiteral("100"));
        }
        digitaQuantidade(i, QStringLiteral("3"));
        if (c.bloqueio) {
            fx.admin().startTransaction();
            fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET OBSERVACAO = 'outra estação' "
                                              "WHERE NUMERO_ORDEM_COMPRA = %1")
                                   .arg(ordem.numero));
        } else {
            recusaAlteracao(QStringLiteral("ORDEM_COMPRA"), QStringLiteral("VALOR_TOTAL"));
        }
        boxes.expect(MsgResult::Ok, QString::fromUtf8(c.erro));
        i.secaoDistribuicao->B_Adiciona->click();
        ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(i.isVisible());
        EXPECT_EQ(i.edtQuantidade->text(), QStringLiteral("3"));
        EXPECT_EQ(itens(), itensAntes);
        EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), totalAntes);

        boxes.expect(MsgResult::No, QStringLiteral("Deseja descartar as alterações do item"));
        i.B_Sair->click();
        EXPECT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'\n').toStdString();
        EXPECT_TRUE(i.isVisible());
        EXPECT_EQ(i.edtQuantidade->text(), QStringLiteral("3"));

        if (c.bloqueio)
            fx.admin().rollback();
        else
            aceitaAlteracao();
        // The same button again: the item is stored, and its new row with it.
        modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalheItemDistribuicao"), [&](QDialog& d) {
            auto& dialogo = static_cast<TF_OrdemCompraDiretaDetalheItemDistribuicao&>(d);
            digita(*dialogo.dbValor, c.itemNovo ? QStringLiteral("300") : QStringLiteral("200"));
            dialogo.B_Grava->click();
        });
        i.secaoDistribuicao->B_Adiciona->click();
        i.B_Grava->click();
        EXPECT_FALSE(i.isVisible());
    };
    if (c.itemNovo) {
        altera(ordem.numero, [&](Editor& e) {
            modals.on(kEditorItem, [&](QDialog& w) {
                QApplication::setActiveWindow(&w);
                script(static_cast<Item&>(w));
            });
            e.B_Adiciona->click();
        });
    } else {
        alteraItem(ordem.numero, 0, script);
    }
    EXPECT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("3"), QStringLiteral("300")}));
    EXPECT_EQ(gravado(ordem.numero, QStringLiteral("VALOR_TOTAL")), QStringLiteral("300"));
    const QStringList distribuicao = committed(QStringLiteral(
        "SELECT C.VALOR FROM TAURA_MAT.ITEM_COMPRA_CUSTO C, TAURA_MAT.ITEM_COMPRA I WHERE C.ID_ITEM_COMPRA = "
        "I.ID_ITEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = %1 ORDER BY C.VALOR").arg(ordem.numero));
    EXPECT_EQ(distribuicao, c.itemNovo ? QStringList{QStringLiteral("300")}
                                       : (QStringList{QStringLiteral("40"), QStringLiteral("60"), QStringLiteral("200")}));
}

const char kNadaGravado[] = "O banco de dados está ocupado com a gravação de outra estação e não liberou a tempo; nada "
                            "foi gravado. Tente de novo em instantes.\n(ORA-00054: resource busy";

INSTANTIATE_TEST_SUITE_P(
    Faults, ItemSaveFaultTest,
    ::testing::Values(FalhaGravacaoCase{"NewItemRefused", true, false, "ORA-20999: recusa de teste"},
                      FalhaGravacaoCase{"NewItemLocked", true, true, kNadaGravado},
                      FalhaGravacaoCase{"StoredItemRefused", false, false, "ORA-20999: recusa de teste"},
                      FalhaGravacaoCase{"StoredItemLocked", false, true, kNadaGravado}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace erp::test

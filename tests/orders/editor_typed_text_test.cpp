// What the buyer typed and did not leave yet meets a lookup pick or another order: the pick wins,
// and the text never moves to another order.
#include "editor_fixture.h"

#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_label.h"
#include "platform/widgets/data_edit.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

// A header lookup: the edit, its button, the field, and the code the pick must leave there.
struct PickCase {
    const char* name;
    DataEdit* Editor::*edit;
    QToolButton* Editor::*button;
    const char* field;
    bool f3;  // F3 in the edit instead of the button
    // Makes the row the lookup will pick.
    struct Escolha {
        std::int64_t codigo;  // shown in the edit
        QString busca;        // the text that finds only it
        const char* coluna;   // where the order stores it
        std::int64_t gravado;
    };
    Escolha (*escolhido)(erpdb::testing::ErpFixture&);
};

class EditorPickAfterTypingTest : public EditorFixture, public ::testing::WithParamInterface<PickCase> {};

// The pick used to show its name while the edit kept the typed code, which was written back on
// leaving the edit and stored with the order.
TEST_P(EditorPickAfterTypingTest, ThePickReplacesWhatWasTyped)
{
    const PickCase& c = GetParam();
    const auto [codigo, busca, coluna, valorGravado] = c.escolhido(fx);
    const auto ordem = fx.order();
    altera(ordem.numero, [&](Editor& e) {
        DataEdit& edit = *(e.*c.edit);
        digita(edit, QStringLiteral("0"));  // typed, not left: a code that clears without a word
        modals.on(kPesquisa, [&](QDialog&) {
            F_PesquisaGlobalXE->Word_Search->setText(busca);
            QTest::keyClick(F_PesquisaGlobalXE->Word_Search, Qt::Key_Return);
        });
        if (c.f3)
            QTest::keyClick(&edit, Qt::Key_F3);
        else
            (e.*c.button)->click();
        ASSERT_EQ(modals.shownCount(kPesquisa), 1);
        EXPECT_EQ(edit.text(), QString::number(codigo));
        sai(edit);
        EXPECT_EQ(campo(c.field).asInteger(), codigo);
        e.B_Grava->click();
    });
    EXPECT_EQ(gravado(ordem.numero, QString::fromLatin1(coluna)), QString::number(valorGravado));
}

PickCase::Escolha fornecedor(erpdb::testing::ErpFixture& fx)
{
    const int codigo = fx.supplier({.razaoSocial = QStringLiteral("ZETA ESCOLHIDA")});
    return {codigo, QStringLiteral("zeta"), "CODIGO_FORNECEDOR", codigo};
}
PickCase::Escolha moeda(erpdb::testing::ErpFixture& fx)
{
    const int codigo = fx.currency(7, QStringLiteral("IENE"), QStringLiteral("JPY"));
    return {codigo, QStringLiteral("jpy"), "CODIGO_INDICE", codigo};
}
PickCase::Escolha categoria(erpdb::testing::ErpFixture& fx)
{
    const int id = fx.category({.descricao = QStringLiteral("ZETA SERVIÇOS")});
    return {id * 10, QStringLiteral("zeta"), "ID_CATEGORIA_COMPRA_DIRETA", id};
}

const PickCase kPicks[] = {
    {"SupplierButton", &Editor::edtFornecedor, &Editor::btnFornecedor, "CODIGO_FORNECEDOR", false, fornecedor},
    {"SupplierF3", &Editor::edtFornecedor, &Editor::btnFornecedor, "CODIGO_FORNECEDOR", true, fornecedor},
    {"CurrencyButton", &Editor::edtMoeda, &Editor::btnMoeda, "CODIGO_INDICE", false, moeda},
    {"CategoryF3", &Editor::edtCategoria, &Editor::btnCategoria, "CODIGO_CATEGORIA", true, categoria},
};

INSTANTIATE_TEST_SUITE_P(Lookups, EditorPickAfterTypingTest, ::testing::ValuesIn(kPicks),
                         [](const auto& info) { return std::string(info.param.name); });

class EditorTypedTextTest : public EditorFixture {};

TEST_F(EditorTypedTextTest, TheItemEditorsMaterialPickReplacesWhatWasTyped)
{
    const int estoque = fx.category({.aplicacao = QStringLiteral("E")});
    const int material = fx.material({.nome = QStringLiteral("ZETA PARAFUSO")});
    const auto ordem = fx.order({.categoria = estoque});
    altera(ordem.numero, [&](Editor& e) {
        modals.on(kEditorItem, [&](QDialog& w) {
            QApplication::setActiveWindow(&w);
            auto& i = static_cast<TF_OrdemCompraDiretaDetalheItem&>(w);
            digita(*i.edtMaterial, QStringLiteral("0"));
            modals.on(kPesquisa, [&](QDialog&) {
                F_PesquisaGlobalXE->Word_Search->setText(QStringLiteral("zeta"));
                QTest::keyClick(F_PesquisaGlobalXE->Word_Search, Qt::Key_Return);
            });
            QTest::keyClick(i.edtMaterial, Qt::Key_F3);
            EXPECT_EQ(i.edtMaterial->text(), QString::number(material));
            sai(*i.edtMaterial);
            EXPECT_EQ(e.Q_ItemCompra->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asInteger(), material);
            EXPECT_EQ(i.txtMaterial->text(), QStringLiteral("ZETA PARAFUSO"));
            boxes.expect(MsgResult::No, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            w.close();
        });
        e.B_Adiciona->click();
    });
    EXPECT_EQ(modals.shownCount(kPesquisa), 1);
}


// The editor is kept for the browser's lifetime. A date typed on one order and left with "Sair"
// used to show on the next order opened, and "Grava" stored it there.
TEST_F(EditorTypedTextTest, ADateTypedOnAnOrderLeftWithSairNeverReachesTheNextOrder)
{
    const auto primeira = fx.order();
    const auto segunda = fx.order();
    const QString antes = gravado(segunda.numero, QStringLiteral("DATA_FATURAMENTO"));
    altera(primeira.numero, [&](Editor& e) {
        digita(*e.edtFaturamento, QStringLiteral("20122031"));
        e.B_Sair->click();
    });
    altera(segunda.numero, [&](Editor& e) {
        EXPECT_NE(e.edtFaturamento->text(), QStringLiteral("20/12/2031"));
        e.B_Grava->click();
    });
    EXPECT_EQ(gravado(segunda.numero, QStringLiteral("DATA_FATURAMENTO")), antes);
    EXPECT_EQ(gravado(primeira.numero, QStringLiteral("DATA_FATURAMENTO")), antes);
}

}  // namespace
}  // namespace erp::test

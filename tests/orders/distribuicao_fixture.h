#pragma once
// The distribution section on a fresh ERP database, embedded in a small test window that plays
// the item editor: it edits one stored item row in place, says which application type is chosen
// and whether the order may change, and stores the row the way the editor base does. The
// module's lookup dialogs exist, and the dialog and modal services are scripted.

#include "framework/framework_fixture.h"
#include "framework/global_form.h"
#include "framework/lookup/lookup_dialogs.h"
#include "orders/details/item_distribuicao.h"
#include "orders/details/item_distribuicao_host.h"
#include "orders/details/ordem_compra_direta_detalhe_item_distribuicao.h"
#include "framework/lookup/pesquisa_global_xe.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_label.h"

#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace erp::test {

class ItemEditorStandIn : public QWidget, public TItemDistribuicaoHost {
public:
    explicit ItemEditorStandIn(Connection& connection)
    {
        item.setConnection(&connection);
        item.setSql(QStringLiteral("SELECT I.* FROM TAURA_MAT.ITEM_COMPRA I WHERE I.ID_ITEM_COMPRA = :ID_ITEM_COMPRA"));
        item.paramByName(QStringLiteral("ID_ITEM_COMPRA")).setDataType(ParamType::Float);
        item.setUpdateTable(QStringLiteral("TAURA_MAT.ITEM_COMPRA"));
        item.setCachedUpdates(true);
        item.afterOpen = [](Query& q) { TCF_Global_FormXE::SetFlagKey(q, {QStringLiteral("ID_ITEM_COMPRA")}); };
        secao = new TItemDistribuicao(*this, this);
        (new QVBoxLayout(this))->addWidget(secao->gbDistribuicao);
        resize(700, 300);
    }

    // Edits the stored item in place, as AlteraRegistro leaves the order editor's row.
    void edita(std::int64_t idItem)
    {
        item.close();
        item.paramByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(double(idItem));
        item.open();
        item.edit();
    }

    Query& itemCompra() override { return item; }
    bool aplicacaoDireta() const override { return direta; }
    bool permiteAlteracao() const override { return permite; }
    int empresaOrdem() const override { return empresa; }
    int empresaSelecionada() const override { return empresa; }
    void gravaItem(const std::function<void()>& junto = {}) override
    {
        Connection& c = *item.connection();
        c.startTransaction();
        try {
            item.post();
            item.applyUpdates();
            if (junto)
                junto();
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
        item.commitUpdates();
        item.edit();
        ++gravacoes;
    }

    Query item;
    TItemDistribuicao* secao = nullptr;  // a child of this window
    bool direta = true;
    bool permite = true;
    int empresa = 1;
    int gravacoes = 0;
};

class DistribuicaoFixture : public FrameworkFixture {
protected:
    using Dialogo = TF_OrdemCompraDiretaDetalheItemDistribuicao;

    void SetUp() override
    {
        FrameworkFixture::SetUp();
        lookup::createLookupDialogs(&connection());
    }
    void TearDown() override
    {
        janela.reset();
        lookup::destroyLookupDialogs();
    }

    // A pending order of the default company with one direct-application item of this total,
    // shown in the stand-in editor with its distribution section.
    std::int64_t abreItem(double total, int material = 0)
    {
        const auto ordem = fx.order({.items = {{.material = material,
                                                .quantidade = 1,
                                                .valorUnitario = total,
                                                .tipoAplicacao = QStringLiteral("A")}}});
        janela = std::make_unique<ItemEditorStandIn>(connection());
        janela->edita(ordem.items.at(0));
        secao().ConfiguraEdicao(true);
        secao().AjustaTipoAplicacao(true);
        janela->show();
        return ordem.items.at(0);
    }
    TItemDistribuicao& secao() { return *janela->secao; }
    static Dialogo& dialogo(QDialog& w) { return static_cast<Dialogo&>(w); }

    // A stored distribution row of the item.
    void linha(std::int64_t item, double valor, std::int64_t empenho = 0, int objeto = 0)
    {
        fx.insert(QStringLiteral("TAURA_MAT.ITEM_COMPRA_CUSTO"),
                  {{QStringLiteral("ID_ITEM_COMPRA_CUSTO"),
                    Variant(std::int64_t(strToInt(committed(QStringLiteral("SELECT TAURA_MAT.SQ_ITEM_COMPRA_CUSTO.NEXTVAL FROM DUAL")).value(0))))},
                   {QStringLiteral("ID_ITEM_COMPRA"), Variant(item)},
                   {QStringLiteral("CODIGO_EMPENHO"), empenho ? Variant(empenho) : Variant()},
                   {QStringLiteral("CODIGO_OBJETO_CUSTO"), objeto ? Variant(std::int64_t(objeto)) : Variant()},
                   {QStringLiteral("VALOR"), Variant(valor)}});
    }
    // The item's stored rows' values, in key order.
    std::vector<double> valores(std::int64_t item)
    {
        std::vector<double> v;
        for (const QString& s : committed(QStringLiteral("SELECT VALOR FROM TAURA_MAT.ITEM_COMPRA_CUSTO "
                                                         "WHERE ID_ITEM_COMPRA = %1 ORDER BY ID_ITEM_COMPRA_CUSTO")
                                              .arg(item)))
            v.push_back(strToFloat(s));
        return v;
    }
    // The stored sum in whole cents, summed as integers: exact, whatever the binary noise.
    std::int64_t centavos(std::int64_t item)
    {
        std::int64_t total = 0;
        for (double v : valores(item))
            total += std::llround(v * 100);
        return total;
    }

    // Types into a control as the user does: focus on it, its text replaced.
    static void digita(QLineEdit& control, const QString& text)
    {
        control.setFocus(Qt::TabFocusReason);
        control.selectAll();
        QTest::keyClicks(&control, text);
    }
    // Leaves a control for the next one in the window, as Tab does.
    static void sai(QWidget& control) { QTest::keyClick(&control, Qt::Key_Tab); }

    // The unified chart of accounts in the ERP's configuration.
    void planoUnificado(int valor)
    {
        admin(QStringLiteral("INSERT INTO TAURA.CONFIG_TAURA (ID_CONFIG_TAURA, CODIGO_PAIS_EMPRESA, PLANO_CONTAS_UNIFICADO) "
                             "VALUES (1, 1058, %1)")
                  .arg(valor));
    }

    ScriptedDialogs boxes;
    ScriptedModals modals;
    std::unique_ptr<ItemEditorStandIn> janela;
};

}  // namespace erp::test

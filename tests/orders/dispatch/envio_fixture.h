#pragma once
// The browser on a fresh database set up for sending orders by e-mail, with helpers that make
// approved orders of suppliers of each sending form, tick and send them through the sending
// dialog, watch the preview and read back what the sending queued and marked.

#include "../orders_fixture.h"
#include "envio_cadastros.h"

#include "framework/preview_xe.h"
#include "module/helpers.h"
#include "orders/dispatch/ordem_compra_direta_enviar.h"
#include "orders/dispatch/ordem_compra_direta_enviar_sql.h"
#include "platform/widgets/data_grid.h"
#include "support/scripted_progress.h"

#include <QToolButton>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

namespace erp::test {

class EnvioTest : public OrdersFixture {
protected:
    using OrderKey = erpdb::testing::OrderKey;

    void SetUp() override
    {
        OrdersFixture::SetUp();
        cadastraEnvioPorEmail(fx);
    }

    // An approved order of a supplier sent in that form ("F" printed, "E" e-mail, "W" web).
    OrderKey ordemDe(const QString& forma, erpdb::testing::OrderRow row = {})
    {
        return ordemDe(forma, {QStringLiteral("vendas%1@fornecedor.com.br").arg(fornecedores + 1)}, std::move(row));
    }
    // The same, the supplier's entity with these purchase ("CP") addresses.
    OrderKey ordemDe(const QString& forma, std::vector<QString> enderecos, erpdb::testing::OrderRow row = {})
    {
        ++fornecedores;
        const int fornecedor = fx.supplier({.emailsCompra = std::move(enderecos)});
        admin(QStringLiteral("UPDATE TAURA_MAT.FORNECEDOR SET FORMA_ENVIO_COTACAO = '%1' WHERE CODIGO_FORNECEDOR = %2")
                  .arg(forma)
                  .arg(fornecedor));
        row.fornecedor = fornecedor;
        return elegivel(row);
    }

    // Ticks the orders in the browser, presses its send button, and in the dialog presses Enviar.
    void envia(const std::vector<OrderKey>& ordens)
    {
        for (const OrderKey& k : ordens)
            clicaMarca(k.numero, true);
        foca(ordens.front().numero);
        enviaMarcadas();
    }
    // Presses the browser's send button with the orders ticked there, and in the dialog Enviar;
    // depois sees the dialog once Enviar is done.
    void enviaMarcadas(const std::function<void(TF_OrdemCompraDiretaEnviar&)>& depois = {})
    {
        modals.on(QStringLiteral("TF_OrdemCompraDiretaEnviar"), [depois](QDialog& d) {
            auto& enviar = static_cast<TF_OrdemCompraDiretaEnviar&>(d);
            enviar.b_Enviar->click();
            if (depois)
                depois(enviar);
            enviar.close();
        });
        browser->btnEnviarOrdemCompra->click();
    }

    // Notes the preview's pages as text runs and closes it.
    void vePreview()
    {
        modals.on(QStringLiteral("TCF_PreviewXE"), [this](QDialog& d) {
            auto& preview = static_cast<TCF_PreviewXE&>(d);
            progressoNoPreview = progresso.open();
            paginasVistas = preview.pageCount();
            for (const auto& page : preview.document().pages)
                for (const auto& item : page.items)
                    if (const auto* t = std::get_if<report::TextRun>(&item))
                        textosVistos << t->text;
            preview.close();
        });
    }

    // A column of the order as the database holds it (committed), from its table or its view.
    QString daOrdem(const OrderKey& k, const QString& coluna, const QString& tabela = QStringLiteral("TAURA_MAT.ORDEM_COMPRA"))
    {
        return committed(QStringLiteral("SELECT %1 FROM %2 WHERE ANO_ORDEM_COMPRA = %3 AND NUMERO_ORDEM_COMPRA = %4")
                             .arg(coluna, tabela)
                             .arg(k.ano)
                             .arg(k.numero))
            .value(0);
    }
    QString enviada(const OrderKey& k) { return daOrdem(k, QStringLiteral("ENVIADA")); }
    // The key lists of the browser's selection holding this one order, as the browser fills them.
    static void marcaNaLista(const OrderKey& k)
    {
        for (int chave : {20, 21, orders::envio::kListaOrdensMarcadas})
            LimpaClausulaIn(chave);
        InsereClausulaIn(20, Variant(double(k.numero)));
        InsereClausulaIn(21, Variant(double(k.ano)));
        InsereClausulaIn(orders::envio::kListaOrdensMarcadas, Variant(orders::envio::chaveOrdemMarcada(k.ano, k.numero)));
    }
    using OrdersFixture::clicaMarca;
    // Ticks an order of that year and number in the browser.
    void clicaMarca(const OrderKey& k)
    {
        for (int row = 0; row < grade().dataRowCount(); ++row) {
            if (grade().cellValue(row, QStringLiteral("ANO_ORDEM_COMPRA")).toInt() != k.ano
                || grade().cellValue(row, QStringLiteral("NUMERO_ORDEM_COMPRA")).toInt() != k.numero)
                continue;
            GridModel& model = grade().gridModel();
            model.setData(model.index(model.viewRow(row), 0), Qt::Checked, Qt::CheckStateRole);
            return;
        }
        ADD_FAILURE() << "order " << k.ano << "/" << k.numero << " not listed";
    }
    QStringList notificacoes(const QString& coluna)
    {
        return committed(QStringLiteral("SELECT %1 FROM TAURA.NOTIFICACAO ORDER BY ID_NOTIFICACAO").arg(coluna));
    }
    QStringList anexos(const QString& coluna)
    {
        return committed(QStringLiteral("SELECT %1 FROM TAURA.NOTIFICACAO_ANEXO ORDER BY ID_NOTIFICACAO_ANEXO").arg(coluna));
    }
    static QString titulo(const OrderKey& k) { return QStringLiteral("Ordem de Compra Nº %1/%2").arg(k.ano).arg(k.numero); }

    int fornecedores = 0;
    int paginasVistas = -1;
    QStringList textosVistos;
    // The progress of the sending, never cancelled unless a test says so.
    ScriptedProgress progresso;
    // Whether a progress window was still open when the preview showed.
    bool progressoNoPreview = false;
};

}  // namespace erp::test

#pragma once
// The purchase order document on a fresh ERP database: builders for the rows the document
// reads beyond an order (configuration, requisitions, conditions), and the produced PDF read
// back as text.

#include "framework/framework_fixture.h"
#include "orders/dispatch/ordem_compra_documento.h"
#include "support/pdf_text.h"

#include <QTemporaryDir>

namespace erp::test {

class DocumentoFixture : public FrameworkFixture {
protected:
    using OrderKey = erpdb::testing::OrderKey;

    // The configuration row the document reads (country, CNPJ mask, unified chart).
    void configuracao(int pais, const QString& mascara = QStringLiteral("99.999.999/9999-99;0;"), int planoUnificado = 0)
    {
        fx.insert(QStringLiteral("TAURA.CONFIG_TAURA"),
                  {{QStringLiteral("ID_CONFIG_TAURA"), std::int64_t(1)},
                   {QStringLiteral("CODIGO_PAIS_EMPRESA"), std::int64_t(pais)},
                   {QStringLiteral("MASCARA_CNPJ"), mascara},
                   {QStringLiteral("PLANO_CONTAS_UNIFICADO"), std::int64_t(planoUnificado)},
                   {QStringLiteral("UTILIZA_GRUPO_CONTAS"), std::int64_t(0)}});
    }

    // An approved order whose totals are those of the classic example: items 1,000.00, IPI
    // 50.00 (on its first item), ST 0.00, freight 30.00, discount 20.00 (a value), surcharges
    // 0.00, and the order's total 1,060.00 as the editor keeps it.
    OrderKey ordemExemplo(erpdb::testing::OrderRow row = {})
    {
        row.situation = erpdb::testing::Situation::Aprovado;
        if (row.items.empty())
            row.items = {{.quantidade = 10, .valorUnitario = 100}};
        if (row.items.front().valorIpi == 0)
            row.items.front().valorIpi = 50;
        const OrderKey key = fx.order(row);  // its total: the items with their IPI and ST
        inicial(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET PERCENTUAL_IPI = ROUND(VALOR_IPI * 100 / VALOR_TOTAL, 2) "
                               "WHERE ID_ITEM_COMPRA = %1")
                    .arg(key.items.front()));
        // The discount and addition amounts are the database's, as for any order a client writes.
        escreveAberta(key, QStringLiteral("FRETE = 30, TIPO_DESCONTO = 'V', DESCONTO = 20, ACRESCIMOS = 0, "
                                          "VALOR_TOTAL = VALOR_TOTAL + 30 - 20"));
        return key;
    }

    // Writes the order's terms as a client writes them while the order is still open, with the
    // database's triggers, which keep its discount and addition amounts; the order stands
    // approved again afterwards as the fixture approved it (the approval itself not being what
    // these tests are about).
    void escreveAberta(const OrderKey& key, const QString& set)
    {
        const QString onde = QStringLiteral(" WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2").arg(key.ano).arg(key.numero);
        const QString aprovado = committed(QStringLiteral("SELECT APROVADO FROM TAURA_MAT.ORDEM_COMPRA") + onde).value(0);
        fx.admin().withoutTriggers([&] { admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = NULL") + onde); });
        admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET ") + set + onde);
        fx.admin().withoutTriggers([&] {
            admin(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET APROVADO = '%1'").arg(aprovado) + onde);
        });
    }

    // The starting rows of an order, approved ones too: written with the triggers off, as the
    // fixture writes its orders (the database keeps an approved order as it is).
    void inicial(const QString& sql)
    {
        fx.admin().withoutTriggers([&] { admin(sql); });
    }
    void atualiza(const OrderKey& key, const QString& set)
    {
        inicial(QStringLiteral("UPDATE TAURA_MAT.ORDEM_COMPRA SET %1 WHERE ANO_ORDEM_COMPRA = %2 AND NUMERO_ORDEM_COMPRA = %3")
                    .arg(set)
                    .arg(key.ano)
                    .arg(key.numero));
    }
    void atualizaItens(const OrderKey& key, const QString& set)
    {
        inicial(QStringLiteral("UPDATE TAURA_MAT.ITEM_COMPRA SET %1 WHERE ANO_ORDEM_COMPRA = %2 AND NUMERO_ORDEM_COMPRA = %3")
                    .arg(set)
                    .arg(key.ano)
                    .arg(key.numero));
    }

    // A requisition served by an item of the order.
    void requisicao(const OrderKey& key, std::size_t item, int numero, const QString& observacao = QString())
    {
        const QStringList material = committed(
            QStringLiteral("SELECT CODIGO_MATERIAL FROM TAURA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = %1").arg(key.items.at(item)));
        fx.insert(QStringLiteral("TAURA_MAT.SOLICITACAO_COMPRA"),
                  {{QStringLiteral("ANO_SOLICITACAO"), std::int64_t(key.ano)},
                   {QStringLiteral("NUMERO_SOLICITACAO"), std::int64_t(numero)},
                   {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                   {QStringLiteral("CODIGO_MATERIAL"), std::int64_t(material.value(0).toLongLong())},
                   {QStringLiteral("QUANTIDADE"), 4.0},
                   {QStringLiteral("TIPO_SOLICITACAO"), std::int64_t(2)},
                   {QStringLiteral("DATA_SOLICITACAO"), TDateTime::fromParts(2025, 3, 1)},
                   {QStringLiteral("OBSERVACAO"), observacao.isEmpty() ? Variant() : Variant(observacao)},
                   {QStringLiteral("ID_ITEM_COMPRA"), key.items.at(item)}});
    }

    // The document of these orders as a PDF; the text of its pages.
    QStringList produz(const std::vector<OrderKey>& keys)
    {
        std::vector<orders::OrdemDocumento> ordens;
        for (const OrderKey& k : keys)
            ordens.push_back({double(k.ano), double(k.numero)});
        producao = documento.GeraOrdens(ordens);
        pdf = dir.filePath(QStringLiteral("ORDEM_COMPRA.PDF"));
        if (documento.GravaPdf(producao, pdf) == 0)
            return {};
        return pdfPages(pdf);
    }
    QStringList produz(const OrderKey& key) { return produz(std::vector<OrderKey>{key}); }

    QString enviada(const OrderKey& key)
    {
        return committed(QStringLiteral("SELECT ENVIADA || ' ' || TO_CHAR(DATA_ENVIO, 'DD/MM/YYYY') FROM TAURA_MAT.ORDEM_COMPRA "
                                        "WHERE ANO_ORDEM_COMPRA = %1 AND NUMERO_ORDEM_COMPRA = %2")
                             .arg(key.ano)
                             .arg(key.numero))
            .value(0)
            .trimmed();
    }

    QTemporaryDir dir;
    orders::OrdemCompraDocumento documento;
    orders::ProducaoDocumento producao;
    QString pdf;
};

}  // namespace erp::test

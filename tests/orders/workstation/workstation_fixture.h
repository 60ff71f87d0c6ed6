#pragma once
// A fresh ERP database for workstation processes: the users they log on as (company 1, approval
// limit 1.000,00), e-mail sending set up, no traceability, no approval-limit rules and no
// divergence console, and orders that pass every closing check.

#include "../dispatch/envio_cadastros.h"
#include "platform/erpdb/session.h"
#include "workstation_process.h"

#include <gtest/gtest.h>

namespace erp::test::workstation {

class WorkstationFixture : public ::testing::Test {
protected:
    void preparaEstacoes(const QStringList& usuarios)
    {
        for (const QString& nome : usuarios)
            fx.user({.name = nome, .empresas = {1}, .limiteAprovacao = 1000});
        cadastraEnvioPorEmail(fx);
        fx.admin().execute(QStringLiteral("UPDATE TAURA_MAT.PARAMETRO_MATERIAIS SET UTILIZA_NORMATIVA_BRC = 0,"
                                          " ATIVAR_ALCADAS_COMPRAS = 0 WHERE CODIGO_EMPRESA = 1"));
        fx.insert(QStringLiteral("TAURA_MAT.NOTA_ENTRADA_PARAMETROS"),
                  {{QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
                   {QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA"), std::int64_t(0)}});
    }

    // An order that passes every closing check, in the situation asked for, of a supplier with
    // a purchasing e-mail: an item of 2 x 10,00, one of no quantity, and one installment of 20,00.
    erpdb::testing::OrderKey ordem(erpdb::testing::Situation situacao)
    {
        const int fornecedor = fx.supplier({.emailsCompra = {QStringLiteral("vendas@fornecedor.com.br")}});
        const auto material = [this] { return fx.material({.familia = 1, .grupo = 1}); };
        return fx.order(erpdb::testing::OrderRow{
            .fornecedor = fornecedor,
            .situation = situacao,
            .items = {erpdb::testing::ItemRow{.material = material(), .quantidade = 2, .valorUnitario = 10},
                      erpdb::testing::ItemRow{.material = material(), .quantidade = 0, .valorUnitario = 10}},
            .installments = {{.valor = 20}}});
    }

    erpdb::testing::ErpFixture fx;
    QTemporaryDir settings;
};

}  // namespace erp::test::workstation

#pragma once
// The order editor set up for closing orders: the materials parameters, orders that pass every
// closing check, the buyer's approval authority of each kind, and the order's approval columns as
// stored.

#include "editor_fixture.h"

#include <cstdint>

namespace erp::test {

using erpdb::testing::ItemRow;
using erpdb::testing::OrderKey;
using erpdb::testing::OrderRow;
using erpdb::testing::Situation;

inline const QString kDadosBancarios = QStringLiteral("TF_OrdemCompraDiretaDetalhePagamentoDadosBancarios");
inline const QString kAguardando = QStringLiteral("Aguardando Recebimento");
inline const QString kLiberado = QString::fromUtf8("Liberado Aprovação");
inline const QString kPendente = QStringLiteral("Pendente");

class ClosingFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        parametros(0);
    }

    // An order that passes every check: items of 20,00 in all (one of quantity 0), an expected
    // delivery, installments equal to the total.
    OrderKey pronta(OrderRow row = {})
    {
        if (row.items.empty())
            row.items = {ItemRow{.material = material_(), .quantidade = 2, .valorUnitario = 10},
                         ItemRow{.material = material_(), .quantidade = 0, .valorUnitario = 10}};
        if (row.installments.empty())
            row.installments = {{.valor = 20}};
        return fx.order(row);
    }
    // A material of family 1, group 1: the group of the special limits below.
    int material_() { return fx.material({.familia = 1, .grupo = 1}); }

    // The buyer's authority, each kind as the ERP keeps it.
    void limiteEmpresa(double valor)
    {
        const std::int64_t seq = ++alcadas_;
        fx.insert(QStringLiteral("TAURA_MAT.ALCADA"), {{QStringLiteral("SEQUENCIAL_ALCADA"), Variant(seq)},
                                                       {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                                                       {QStringLiteral("VALOR_LIMITE"), Variant(valor)}});
        fx.insert(QStringLiteral("TAURA_MAT.USUARIO_ALCADA"),
                  {{QStringLiteral("SEQUENCIAL_ALCADA"), Variant(seq)},
                   {QStringLiteral("CODIGO_USUARIO"), Variant(QStringLiteral("COMPRADOR"))}});
    }
    void limiteEspecial(double valor, bool doComprador)
    {
        material_();  // the limit's material group exists once a material of it does
        const std::int64_t seq = ++alcadas_;
        fx.insert(QStringLiteral("TAURA_MAT.ALCADA_ESPECIAL"),
                  {{QStringLiteral("SEQUENCIAL_ALCADA_ESPECIAL"), Variant(seq)},
                   {QStringLiteral("CODIGO_EMPRESA"), Variant(std::int64_t(1))},
                   {QStringLiteral("CODIGO_FAMILIA"), Variant(std::int64_t(1))},
                   {QStringLiteral("CODIGO_GRUPO"), Variant(std::int64_t(1))},
                   {QStringLiteral("VALOR_LIMITE"), Variant(valor)}});
        fx.insert(QStringLiteral("TAURA_MAT.USUARIO_ALCADA_ESPECIAL"),
                  {{QStringLiteral("SEQUENCIAL_ALCADA_ESPECIAL"), Variant(seq)},
                   {QStringLiteral("CODIGO_USUARIO"),
                    Variant(doComprador ? QStringLiteral("COMPRADOR") : QStringLiteral("OUTRO"))}});
    }
    // operacao "A" approves, "C" is only informed.
    void itemWorkflow(const char* operacao, int ativo = 1)
    {
        if (!workflow_) {
            fx.insert(QStringLiteral("TAURA_GER.WORKFLOW"),
                      {{QStringLiteral("ID_WORKFLOW"), Variant(std::int64_t(1))},
                       {QStringLiteral("DESCRICAO"), Variant(QStringLiteral("ORDEM DE COMPRA"))},
                       {QStringLiteral("ID_TABELA_BASE"), Variant(std::int64_t(2))}});
            workflow_ = true;
        }
        fx.insert(QStringLiteral("TAURA_GER.WORKFLOW_ITEM"),
                  {{QStringLiteral("ID_WORKFLOW_ITEM"), Variant(++alcadas_)},
                   {QStringLiteral("ID_WORKFLOW"), Variant(std::int64_t(1))},
                   {QStringLiteral("USERNAME"), Variant(QStringLiteral("COMPRADOR"))},
                   {QStringLiteral("OPERACAO"), Variant(QString::fromLatin1(operacao))},
                   {QStringLiteral("ATIVO"), Variant(std::int64_t(ativo))}});
    }

    QString situacao(std::int64_t numero)
    {
        return committed(QStringLiteral("SELECT SITUACAO_COMPRA FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA "
                                        "WHERE NUMERO_ORDEM_COMPRA = %1")
                             .arg(numero))
            .value(0);
    }
    // One column of the order's items, in item order; null reads "".
    QStringList itens(std::int64_t numero, const char* coluna)
    {
        return committed(QStringLiteral("SELECT %1 FROM TAURA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = %2 "
                                        "ORDER BY ID_ITEM_COMPRA")
                             .arg(QString::fromLatin1(coluna))
                             .arg(numero));
    }
    QString ordem(std::int64_t numero, const char* coluna) { return gravado(numero, QString::fromLatin1(coluna)); }

    // The order's approval columns as stored: APROVADO, ENVIADA, WORKFLOW, and whether the two
    // dates are set.
    QStringList aprovacao(std::int64_t numero)
    {
        return {ordem(numero, "APROVADO"), ordem(numero, "ENVIADA"), ordem(numero, "WORKFLOW"),
                ordem(numero, "DATA_APROVADO").isEmpty() ? QStringLiteral("-") : QStringLiteral("data"),
                ordem(numero, "DATA_ENVIO").isEmpty() ? QStringLiteral("-") : QStringLiteral("data")};
    }
    static QStringList naoAprovada() { return {QString(), QStringLiteral("0"), QStringLiteral("0"), "-", "-"}; }

    // The browser's row of the order once the editor has closed.
    QString situacaoNaLista(std::int64_t numero)
    {
        return grade().cellValue(linhaDe(numero), QStringLiteral("SITUACAO_COMPRA")).toString();
    }

    std::int64_t alcadas_ = 900;
    bool workflow_ = false;
};

}  // namespace erp::test

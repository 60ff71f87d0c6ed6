#pragma once
// The statements of a user's approval authority over an order: the special limit of the first
// item's material group, the company's limits, the purchase order workflow's approvers. The
// order editor asks them before it approves an order at once; the database asks the same ones
// before it lets any session approve one (TAURA_MAT.PKG_ORDEM_COMPRA.CONFERE_APROVACAO).

#include <QStringList>

namespace erp::erpdb::schema {

// The special limit of a material group in a company (CODIGO_FAMILIA, CODIGO_GRUPO,
// CODIGO_EMPRESA).
inline QStringList sqlAlcadaEspecial()
{
    return {QStringLiteral("SELECT AE.SEQUENCIAL_ALCADA_ESPECIAL "), QStringLiteral("FROM TAURA_MAT.ALCADA_ESPECIAL AE "),
            QStringLiteral("WHERE AE.CODIGO_FAMILIA = :CODIGO_FAMILIA "), QStringLiteral("AND AE.CODIGO_GRUPO = :CODIGO_GRUPO "),
            QStringLiteral("AND AE.CODIGO_EMPRESA = :CODIGO_EMPRESA ")};
}

// A row when USUARIO holds the special limit ALCADA up to at least VALOR_TOTAL.
inline QStringList sqlUsuarioAlcadaEspecial()
{
    return {QStringLiteral("SELECT AE.NUMERO_ASSINATURA_ELETRONICA, UA.PRIORIDADE "),
            QStringLiteral("FROM TAURA_MAT.ALCADA_ESPECIAL AE, TAURA_MAT.USUARIO_ALCADA_ESPECIAL UA "),
            QStringLiteral("WHERE AE.SEQUENCIAL_ALCADA_ESPECIAL = UA.SEQUENCIAL_ALCADA_ESPECIAL "),
            QStringLiteral("AND AE.SEQUENCIAL_ALCADA_ESPECIAL = :ALCADA "),
            QStringLiteral("AND UA.CODIGO_USUARIO = :USUARIO "),
            QStringLiteral("AND AE.VALOR_LIMITE >= :VALOR_TOTAL "),
            QStringLiteral("AND ROWNUM = 1 "),
            QStringLiteral(" ORDER BY AE.VALOR_LIMITE , UA.PRIORIDADE ")};
}

// A row when USUARIO holds a limit of the company CODIGO_EMPRESA up to at least VALOR_TOTAL.
inline QStringList sqlUsuarioAlcada()
{
    return {QStringLiteral("SELECT A.NUMERO_ASSINATURA_ELETRONICA, UA.PRIORIDADE "),
            QStringLiteral("FROM TAURA_MAT.ALCADA A, TAURA_MAT.USUARIO_ALCADA UA "),
            QStringLiteral(" WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA "),
            QStringLiteral("AND A.SEQUENCIAL_ALCADA = UA.SEQUENCIAL_ALCADA "),
            QStringLiteral("AND UA.CODIGO_USUARIO = :USUARIO "),
            QStringLiteral("AND A.VALOR_LIMITE >= :VALOR_TOTAL "),
            QStringLiteral("AND ROWNUM = 1 "),
            QStringLiteral(" ORDER BY A.VALOR_LIMITE, UA.PRIORIDADE ")};
}

// A row when USUARIO is an active approver of the purchase order workflow (base table 2).
inline QStringList sqlAprovadorWorkflow()
{
    return {QStringLiteral("SELECT 1 "),
            QStringLiteral("FROM TAURA_GER.WORKFLOW W, TAURA_GER.WORKFLOW_ITEM I "),
            QStringLiteral("WHERE I.OPERACAO = 'A' "),
            QStringLiteral("AND I.ATIVO = 1 "),
            QStringLiteral("AND I.USERNAME = :USUARIO "),
            QStringLiteral("AND I.ID_WORKFLOW = W.ID_WORKFLOW "),
            QStringLiteral("AND W.ID_TABELA_BASE = 2 ")};
}

}  // namespace erp::erpdb::schema

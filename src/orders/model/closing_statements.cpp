#include "closing_statements.h"

namespace orders {

namespace {

// The items of the order whose SEQUENCIAL_ORDEM_COMPRA is bound.
const QString kItensDaOrdem = QStringLiteral(
    "   WHERE EXISTS (SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA OC "
    "                  WHERE OC.SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL_ORDEM_COMPRA "
    "                    AND OC.ANO_ORDEM_COMPRA = IC.ANO_ORDEM_COMPRA "
    "                    AND OC.NUMERO_ORDEM_COMPRA = IC.NUMERO_ORDEM_COMPRA);");

}  // namespace

QStringList sqlAprovacaoOrdem()
{
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  UPDATE TAURA_MAT.ITEM_COMPRA IC"),
            QStringLiteral("     SET APROVADO = DECODE(QUANTIDADE, 0, 0, 1),"),
            QStringLiteral("         USUARIO = :USUARIO,"),
            QStringLiteral("         DATA_APROVADO = SYSDATE"),
            kItensDaOrdem,
            QStringLiteral("  UPDATE TAURA_MAT.ORDEM_COMPRA"),
            QStringLiteral("     SET APROVADO = 'S', DATA_APROVADO = SYSDATE, ENVIADA = 1, DATA_ENVIO = SYSDATE"),
            QStringLiteral("   WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL_ORDEM_COMPRA;"),
            QStringLiteral("END;")};
}

QStringList sqlReaberturaOrdem()
{
    return {QStringLiteral("BEGIN"),
            QStringLiteral("  UPDATE TAURA_MAT.ITEM_COMPRA IC"),
            QStringLiteral("     SET APROVADO = NULL, USUARIO = NULL, DATA_APROVADO = NULL"),
            kItensDaOrdem,
            QStringLiteral("  UPDATE TAURA_MAT.ORDEM_COMPRA"),
            QStringLiteral("     SET APROVADO = NULL, DATA_APROVADO = NULL, ENVIADA = 0, DATA_ENVIO = NULL"),
            QStringLiteral("   WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL_ORDEM_COMPRA;"),
            QStringLiteral("END;")};
}

QStringList sqlSituacaoGravada()
{
    return {QStringLiteral("SELECT APROVADO, ENVIADA, WORKFLOW "), QStringLiteral("FROM TAURA_MAT.ORDEM_COMPRA "),
            QStringLiteral("WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL_ORDEM_COMPRA "), QStringLiteral("FOR UPDATE")};
}

QString msgSituacaoAlterada(double ano, double numero)
{
    return QStringLiteral("A Ordem de Compra %1/%2 foi fechada ou reaberta em outra estação depois de aberta nesta "
                          "janela; nada foi gravado. Feche a janela e abra a ordem de novo.")
        .arg(qint64(ano))
        .arg(qint64(numero));
}

QStringList sqlAlcadaEspecial()
{
    return {QStringLiteral("SELECT AE.SEQUENCIAL_ALCADA_ESPECIAL "), QStringLiteral("FROM TAURA_MAT.ALCADA_ESPECIAL AE "),
            QStringLiteral("WHERE AE.CODIGO_FAMILIA = :CODIGO_FAMILIA "), QStringLiteral("AND AE.CODIGO_GRUPO = :CODIGO_GRUPO "),
            QStringLiteral("AND AE.CODIGO_EMPRESA = :CODIGO_EMPRESA ")};
}

QStringList sqlUsuarioAlcadaEspecial()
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

QStringList sqlUsuarioAlcada()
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

QStringList sqlAprovadorWorkflow()
{
    return {QStringLiteral("SELECT 1 "),
            QStringLiteral("FROM TAURA_GER.WORKFLOW W, TAURA_GER.WORKFLOW_ITEM I "),
            QStringLiteral("WHERE I.OPERACAO = 'A' "),
            QStringLiteral("AND I.ATIVO = 1 "),
            QStringLiteral("AND I.USERNAME = :USUARIO "),
            QStringLiteral("AND I.ID_WORKFLOW = W.ID_WORKFLOW "),
            QStringLiteral("AND W.ID_TABELA_BASE = 2 ")};
}

QStringList sqlPendenciaFormaPagamento()
{
    return {QStringLiteral("  SELECT TAURA_MAT.PKG_FORNECEDOR.VERIFICA_PENDENCIA_FORMA_PAGTO(:CODIGO_FORNECEDOR)PENDENCIA "),
            QStringLiteral("    FROM TAURA.DUAL ")};
}

QString msgDadosPagamentoIncompletos(double codigoFornecedor)
{
    return QStringLiteral("Não foi possível Fechar a Ordem de Compra porque o Fornecedor ")
           + QString::number(codigoFornecedor, 'f', 0)
           + QStringLiteral(" está com a Preferência de Pagamento e Dados Bancários incompletos! "
                            "Por favor preencha essas informações para prosseguir!");
}

}  // namespace orders

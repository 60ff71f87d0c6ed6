/*
 * Builds the SQL and the two messages that closing and reopening an order use. Statements come
 * back as lists of text lines whose parameters the caller binds by name. The stored-situation
 * query has to run first in the caller's transaction, since its row lock protects the approval or
 * reopening block that follows. Neither block commits or touches SITUACAO_COMPRA and WORKFLOW,
 * which reach the database with the window's own save of the row.
 */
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
    // DECODE approves by quantity: an item of 0 gets APROVADO 0, one of 5 gets 1, and a null
    // quantity also falls to the default 1.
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
    // Clears what the approval block set on items and order, going back to NULL rather than 0 for
    // APROVADO.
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
    // FOR UPDATE keeps the row locked until the transaction ends; without NOWAIT, a second
    // workstation waits here and then reads the values the first one committed.
    return {QStringLiteral("SELECT APROVADO, ENVIADA, WORKFLOW "), QStringLiteral("FROM TAURA_MAT.ORDEM_COMPRA "),
            QStringLiteral("WHERE SEQUENCIAL_ORDEM_COMPRA = :SEQUENCIAL_ORDEM_COMPRA "), QStringLiteral("FOR UPDATE")};
}

QString msgSituacaoAlterada(double ano, double numero)
{
    // The casts keep large numbers whole: as a double, 1500000 would print as 1.5e+06.
    return QStringLiteral("OPERAÇÃO NÃO PERMITIDA! A Ordem de Compra %1/%2 foi fechada ou reaberta em outra estação "
                          "depois de aberta nesta janela; nada foi gravado. Feche a janela e abra a ordem de novo.")
        .arg(qint64(ano))
        .arg(qint64(numero));
}

QStringList sqlPendenciaFormaPagamento()
{
    // The caller reads the alias PENDENCIA and takes 1 as incomplete payment data.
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

/*
 * Builds the SQL texts for sending approved purchase orders to suppliers, as lists of lines;
 * nothing here opens a query or binds a value. Two supplier queries share one filter over key
 * lists, so those lists must be filled before either is opened. The remaining statements take
 * named parameters or none, and read senders, e-mail contents and recipient addresses. The last
 * three guard against sending twice: a starting mark of the queue, a row lock, then a look for
 * waiting e-mail, which is reliable only while that lock is held.
 */
#include "ordem_compra_direta_enviar_sql.h"

namespace orders::envio {
namespace {

// Carries the WHERE itself and relies on the aliases O and F, so it must directly follow a FROM
// clause that declares both. Further conditions can only be appended with AND.
QStringList filtro()
{
    return {
        QStringLiteral(" WHERE F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR"),
        QStringLiteral("   AND O.APROVADO = 'S'"),
        QStringLiteral("   AND O.ANO_ORDEM_COMPRA IN (SELECT NUMERO FROM TAURA.CLAUSULA_IN WHERE CHAVE = 21)"),
        QStringLiteral("   AND O.NUMERO_ORDEM_COMPRA IN (SELECT NUMERO FROM TAURA.CLAUSULA_IN WHERE CHAVE = 20)"),
        QStringLiteral("   AND O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA"),
        QStringLiteral("       IN (SELECT CARACTER FROM TAURA.CLAUSULA_IN WHERE CHAVE = 22)"),
    };
}

}  // namespace

// Must give the same text as ANO_ORDEM_COMPRA || '/' || NUMERO_ORDEM_COMPRA in filtro, or the
// order drops out of both supplier queries. 2025 and 31 give "2025/31", without padding.
QString chaveOrdemMarcada(double ano, double numero)
{
    // The integer casts matter: formatted as a double, 1234567 would become "1.23457e+06" and
    // match no order.
    return QStringLiteral("%1/%2").arg(qint64(ano)).arg(qint64(numero));
}

// One row per supplier, so the sent flag is condensed with MIN: flags 1 and 0 give 0, hence
// ENVIAR_ORDEM 1; only 1s give 0. A form of sending other than F or W, null included, reads
// E-Mail.
QStringList sqlFornecedorGrid()
{
    return QStringList{
               QStringLiteral("SELECT F.CODIGO_FORNECEDOR,"),
               QStringLiteral("       NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,"),
               QStringLiteral("       DECODE(F.FORMA_ENVIO_COTACAO, 'F', 'Impresso', 'W','Web','E-Mail') FORMA_ENVIO,"),
               QStringLiteral("       DECODE(MIN(O.ENVIADA), 1, 0, 1) ENVIAR_ORDEM"),
               QStringLiteral("  FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F"),
           }
           + filtro()
           + QStringList{
               QStringLiteral(" GROUP BY F.CODIGO_FORNECEDOR, NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL), F.FORMA_ENVIO_COTACAO"),
               QStringLiteral(" ORDER BY 2"),
           };
}

// Unlike the grid, this keeps a row per order, with ENVIAR_ORDEM taken from that order's own flag.
// It has no ORDER BY, so callers cannot count on a row sequence.
QStringList sqlFornecedor()
{
    return QStringList{
               QStringLiteral("SELECT DISTINCT F.CODIGO_FORNECEDOR,"),
               QStringLiteral("       NVL(F.NOME_FANTASIA, F.RAZAO_SOCIAL) RAZAO_SOCIAL_FORNECEDOR,"),
               QStringLiteral("       F.E_MAIL_FORNECEDOR, F.NOME_VENDEDOR,"),
               QStringLiteral("       DECODE(F.FORMA_ENVIO_COTACAO, 'F', 'Impresso', 'W','Web','E-Mail') FORMA_ENVIO,"),
               QStringLiteral("       DECODE(O.ENVIADA, 1, 0, 1) ENVIAR_ORDEM,"),
               QStringLiteral("       O.CODIGO_EMPRESA, O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, F.ID_ENTIDADE,"),
               QStringLiteral("       O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA ORDEM_COMPRA_FORNECEDOR"),
               QStringLiteral("  FROM TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.FORNECEDOR F"),
           }
           + filtro();
}

// ORDEM ranks the process's default sender (1) before the user's own addresses (2). A process with
// a null default still yields the first row, so a row alone does not prove there is an address.
QStringList sqlRemetente()
{
    return {
        QStringLiteral("SELECT REMETENTE_DEFAULT, ORDEM FROM ("),
        QStringLiteral("SELECT PN.REMETENTE_DEFAULT, 1 ORDEM"),
        QStringLiteral("  FROM TAURA.PROCESSO_NOTIFICACAO PN"),
        QStringLiteral(" WHERE PN.ID_PROCESSO_NOTIFICACAO = :ID_PROCESSO"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT EE.E_MAIL REMETENTE_DEFAULT, 2 ORDEM"),
        QStringLiteral("  FROM TAURA_VEN.ENTIDADE_EMAIL EE, TAURA_RH.FUNCIONARIO FU"),
        QStringLiteral(" WHERE EE.ID_ENTIDADE = FU.ID_ENTIDADE"),
        QStringLiteral("   AND TRIM(FU.USERNAME) = :USUARIO)"),
        QStringLiteral(" ORDER BY ORDEM"),
    };
}

// Gives a row only when the company's parameters name an auto text that belongs to notification
// process 2. ID_ORDEM_COMPRA is the digits joined: 2025 and 31 give 202531.
QStringList sqlDadosEmail()
{
    return {
        QStringLiteral("SELECT TO_NUMBER(O.ANO_ORDEM_COMPRA || O.NUMERO_ORDEM_COMPRA) ID_ORDEM_COMPRA,"),
        QStringLiteral("       P.ID_AUTO_TEXTO_ORDEM_COMPRA, ATXT.ASSUNTO, ATXT.MENSAGEM, F.RAZAO_SOCIAL,"),
        QStringLiteral("       PN.ID_PROCESSO_NOTIFICACAO, O.CODIGO_EMPRESA, P.TAMANHO_MAXIMO_ANEXO,"),
        QStringLiteral("       F.CGC, E.CGC CGC_EMPRESA, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.ENDERECO"),
        QStringLiteral("  FROM TAURA_MAT.FORNECEDOR F, TAURA_MAT.ORDEM_COMPRA O, TAURA_MAT.PARAMETRO_MATERIAIS P,"),
        QStringLiteral("       TAURA_FIS.EMPRESA E, TAURA.AUTO_TEXTO ATXT, TAURA.PROCESSO_NOTIFICACAO PN"),
        QStringLiteral(" WHERE O.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
        QStringLiteral("   AND O.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral("   AND O.APROVADO = 'S'"),
        QStringLiteral("   AND F.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR"),
        QStringLiteral("   AND F.ID_ENTIDADE = :ID_ENTIDADE"),
        QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral("   AND P.ID_AUTO_TEXTO_ORDEM_COMPRA = ATXT.ID_AUTO_TEXTO(+)"),
        QStringLiteral("   AND PN.ID_PROCESSO_NOTIFICACAO = ATXT.ID_PROCESSO_NOTIFICACAO"),
        QStringLiteral("   AND PN.ID_PROCESSO_NOTIFICACAO = 2"),
    };
}

// The buyer is the employee of the database session (USER), not one read from an order. Without
// such an employee the inner joins return no row, company data included.
QStringList sqlDadosEmpresa()
{
    return {
        QStringLiteral("SELECT EN.NOME NOME_COMPRADOR, E.E_MAIL_COMPRADOR, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,"),
        QStringLiteral("       E.ENDERECO || ' ' || E.NUMERO ENDERECO_EMPRESA, E.FONE FONE_EMPRESA, P.LINK_COTACAO_WEB"),
        QStringLiteral("  FROM TAURA_MAT.PARAMETRO_MATERIAIS P, TAURA_FIS.EMPRESA E,"),
        QStringLiteral("       TAURA_RH.FUNCIONARIO FU, TAURA_VEN.ENTIDADE EN"),
        QStringLiteral(" WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"),
        QStringLiteral("   AND FU.USERNAME = USER"),
        QStringLiteral("   AND EN.ID_ENTIDADE = FU.ID_ENTIDADE"),
    };
}

// Sorting by the key keeps the addresses in the same sequence on every run.
QStringList sqlEntidade()
{
    return {
        QStringLiteral("SELECT E_MAIL FROM TAURA_VEN.ENTIDADE_EMAIL"),
        QStringLiteral(" WHERE ID_ENTIDADE = :id_entidade"),
        QStringLiteral("   AND TIPO = 'CP'"),
        QStringLiteral(" ORDER BY ID_ENTIDADE_EMAIL"),
    };
}

// MAX without GROUP BY returns a row even for an empty table, and NVL turns its null into 0.
QStringList sqlUltimaNotificacao()
{
    return {QStringLiteral("SELECT NVL(MAX(ID_NOTIFICACAO), 0) ULTIMA FROM TAURA.NOTIFICACAO")};
}

// A second session waits here until the first commits or rolls back, then reads the committed
// ENVIADA. A commit between this and marking the order would release the lock too early.
QStringList sqlReservaOrdem()
{
    return {QStringLiteral("SELECT O.ENVIADA FROM TAURA_MAT.ORDEM_COMPRA O"),
            QStringLiteral(" WHERE O.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
            QStringLiteral("   AND O.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"), QStringLiteral("   FOR UPDATE")};
}

// A null ENVIADO counts as still waiting, the same as 0.
QStringList sqlEmailNaFila()
{
    return {QStringLiteral("SELECT NVL(MAX(N.ID_NOTIFICACAO), 0) NA_FILA FROM TAURA.NOTIFICACAO N"),
            QStringLiteral(" WHERE N.TABELA = 'TAURA_MAT.ORDEM_COMPRA'"), QStringLiteral("   AND N.CHAVE = :CHAVE"),
            QStringLiteral("   AND N.TIPO = 'E'"), QStringLiteral("   AND NVL(N.ENVIADO, 0) = 0")};
}

}  // namespace orders::envio

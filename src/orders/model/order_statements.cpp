/*
 * Builds the SQL texts for the order list, its items and their lookups, together with the column
 * lists that describe how the results are keyed, shown and written back. The fixed statements are
 * returned as they stand, with values left as named parameters. Three functions derive new
 * statements from the order list: one changes its ordering, one sums it and one picks the orders
 * that may be ticked. They work on the text itself, so they depend on its layout: the alias V, a
 * FROM that starts its own line and an outer ordering at the end. Keep that layout when editing
 * the list.
 */
#include "order_statements.h"

#include "order_rules.h"
#include "platform/core/errors.h"
#include "platform/data/sql_text.h"

#include <QRegularExpression>

namespace orders {

// AND binds tighter than OR, so the company and period filters belong to the ORIGEM 'C' branch
// alone; with 'O' only the sales order counts. A parameter of 0 makes the DECODE compare the
// column with itself, which accepts every value except NULL. With ORIGEM 'O' and no sales order
// given, the list therefore holds the orders that have one.
QStringList sqlOrdemCompraDireta()
{
    return {
        QStringLiteral("SELECT 0 SELECIONADO,"),
        QStringLiteral("V.*,"),
        QStringLiteral("V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA DESCRICAO_EMPRESA,"),
        QStringLiteral("'('|| V.CIFRA || ') ' || V.DESCRICAO_MOEDA DESCRICAO_MOEDA_CIFRA"),
        QStringLiteral("FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA V"),
        QStringLiteral("WHERE V.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, V.CODIGO_EMPRESA, :CODIGO_EMPRESA)"),
        QStringLiteral("AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND :ORIGEM = 'C'"),
        QStringLiteral("OR (V.ID_ORDEM_VENDA = DECODE(NVL(:ID_ORDEM_VENDA,0),0,V.ID_ORDEM_VENDA,:ID_ORDEM_VENDA) AND :ORIGEM = 'O')"),
        QStringLiteral("ORDER BY V.ANO_ORDEM_COMPRA DESC,"),
        QStringLiteral("V.NUMERO_ORDEM_COMPRA DESC"),
    };
}

// Replaces the list's ordering with the chosen column, followed by year and number to settle ties.
// For example, "FRETE" with crescente false gives ORDER BY V.FRETE DESC, V.ANO_ORDEM_COMPRA DESC,
// V.NUMERO_ORDEM_COMPRA DESC. A column name cannot be a bound parameter, so it goes into the text
// and its form is checked first; a lower-case name throws erp::Error.
QStringList sqlOrdemCompraDireta(const QString& campoOrdem, bool crescente)
{
    if (campoOrdem.isEmpty())
        return sqlOrdemCompraDireta();
    // The name is one of the list's own columns, never typed text: the caller picks it from
    // its grid's fields, and anything else is refused here too.
    static const QRegularExpression nome(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
    if (!nome.match(campoOrdem).hasMatch())
        throw erp::Error(QStringLiteral("Ordem de Compra: coluna de ordenação inválida: %1").arg(campoOrdem));
    // The old ordering has to go first, since a statement takes only one ORDER BY at its outer
    // level.
    QStringList linhas = semOrdem(sqlOrdemCompraDireta());
    linhas << QStringLiteral("ORDER BY V.%1 %2,").arg(campoOrdem, crescente ? QStringLiteral("ASC") : QStringLiteral("DESC"))
           << QStringLiteral("V.ANO_ORDEM_COMPRA DESC,") << QStringLiteral("V.NUMERO_ORDEM_COMPRA DESC");
    return linhas;
}

// The lines are joined before the search, so an ordering spread over several lines is removed
// whole. The result is a list with a single element that contains line breaks; callers must not
// expect one element per line.
QStringList semOrdem(const QStringList& linhas)
{
    return {erp::withoutOuterOrdering(linhas.join(QLatin1Char('\n')))};
}

// Cuts away the list's select columns, keeps everything from its FROM on and wraps that in a count
// and two sums. With no matching orders the count is 0 while both sums are NULL, as SQL defines
// SUM over no rows.
QStringList sqlResumoOrdens(const QStringList& lista)
{
    // The list's own FROM and WHERE over its view, with only the two sums as columns: the same
    // rows, none of the list's other columns computed, and the view's joins that nothing reads
    // left out (which the embedded engine does for a plain select, not for an aggregate).
    const QString texto = semOrdem(lista).join(QLatin1Char('\n'));
    // Finds the first FROM at the start of a line. A subquery among the select columns must not
    // start a line with FROM, or the cut would fall inside it.
    const qsizetype from = texto.indexOf(QLatin1String("\nFROM "));
    if (from < 0)
        throw erp::Error(QStringLiteral("Ordem de Compra: a lista não tem FROM em linha própria"));
    // The offset of 1 skips the line break found with FROM. The inner select names V.FRETE and
    // V.VALOR_TOTAL, so the list has to keep its alias V.
    return {QStringLiteral("SELECT COUNT(*) QUANTIDADE, SUM(K.FRETE) FRETE, SUM(K.VALOR_TOTAL) VALOR_TOTAL"),
            QStringLiteral("FROM (SELECT V.FRETE, V.VALOR_TOTAL"), texto.mid(from + 1), QStringLiteral(") K")};
}

// Wraps the list as a subquery and applies the tick rules of recusaSelecao as its WHERE, so many
// orders can be judged in one statement. RECUSA comes from a CASE that stops at its first true
// branch, so the branches must keep the order of the save checks: an order without category and
// without emission date gives 1, not 2. The delivery place is looked up only when its number is
// above 0.
QStringList sqlOrdensElegiveis(const QStringList& lista)
{
    // The list's rows under the list's own alias, so that its ordering applies as it stands.
    const QString texto = lista.join(QLatin1Char('\n'));
    const QString linhasDaLista = erp::withoutOuterOrdering(texto);
    // Takes the ordering as the tail left after the shortened text. This holds only while
    // withoutOuterOrdering returns an unchanged beginning of its input.
    const QString ordem = texto.mid(linhasDaLista.size());
    // Writes the enumerator's number into the SQL, so the codes in RECUSA follow RecusaGravacao
    // and can be turned back into it.
    const auto codigo = [](RecusaGravacao r) { return QString::number(static_cast<int>(r)); };
    // RECUSA: the first save check a post of the row would fail, as MainTableBeforePost runs
    // them; a workflow order is accepted without them. The tick test already asks for an
    // expected delivery after day 0, so the comparison of the emission with it always applies.
    QStringList linhas{
        QStringLiteral("SELECT V.ANO_ORDEM_COMPRA, V.NUMERO_ORDEM_COMPRA,"),
        QStringLiteral("CASE WHEN NVL(V.WORKFLOW, 0) <> 0 THEN %1").arg(codigo(RecusaGravacao::Nenhuma)),
        QStringLiteral("WHEN V.ID_CATEGORIA_COMPRA_DIRETA IS NULL THEN %1").arg(codigo(RecusaGravacao::Categoria)),
        QStringLiteral("WHEN V.DATA_EMISSAO IS NULL OR V.DATA_EMISSAO < :DATA_ZERO THEN %1").arg(codigo(RecusaGravacao::Emissao)),
        QStringLiteral("WHEN V.DATA_EMISSAO > V.PREVISAO_ENTREGA THEN %1").arg(codigo(RecusaGravacao::PrevisaoAntesDaEmissao)),
        QStringLiteral("WHEN V.SEQUENCIAL_LOCAL_ENTREGA > 0 AND NOT EXISTS (SELECT 1 FROM TAURA_MAT.LOCAL_ENTREGA L"),
        QStringLiteral("WHERE L.SEQUENCIAL_LOCAL_ENTREGA = V.SEQUENCIAL_LOCAL_ENTREGA) THEN %1").arg(codigo(RecusaGravacao::LocalEntrega)),
        QStringLiteral("ELSE %1 END RECUSA").arg(codigo(RecusaGravacao::Nenhuma)),
        QStringLiteral("FROM ("),
        linhasDaLista,
        QStringLiteral(") V"),
        QStringLiteral("WHERE V.SITUACAO_COMPRA NOT IN ('%1', '%2', '%3')").arg(kPendente, kLiberadoAprovacao, kReprovado),
        QStringLiteral("AND V.PREVISAO_ENTREGA > :DATA_ZERO"),
        QStringLiteral("AND EXISTS (SELECT 1 FROM TAURA_MAT.ITEM_COMPRA I"),
        QStringLiteral("WHERE I.ANO_ORDEM_COMPRA = V.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = V.NUMERO_ORDEM_COMPRA)"),
    };
    // The ordering goes after the outer WHERE. Its V now names the subquery, which carries the
    // same columns, so the text needs no change. A list without ordering adds nothing.
    if (!ordem.isEmpty())
        linhas << ordem;
    return linhas;
}

// The two columns identify an order only together; the statements below that look up one order
// bind both.
QStringList chaveOrdemCompra()
{
    return {QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("NUMERO_ORDEM_COMPRA")};
}

// SELECIONADO, DESCRICAO_EMPRESA and DESCRICAO_MOEDA_CIFRA are made by the list's own select; the
// others arrive through V.*. A display column added to the list belongs here too, or it would
// count as one to be written.
QStringList camposNaoGravadosOrdemCompra()
{
    return {
        QStringLiteral("ORIGEM_DESCRICAO"),        QStringLiteral("SITUACAO_COMPRA"),
        QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("CODIGO_CATEGORIA"),
        QStringLiteral("DESCRICAO_CATEGORIA"),     QStringLiteral("APLICACAO"),
        QStringLiteral("SOLICITA_JUSTIFICATIVA"),  QStringLiteral("DESCRICAO_MOEDA"),
        QStringLiteral("CIFRA"),                   QStringLiteral("RAZAO_SOCIAL_EMPRESA"),
        QStringLiteral("LOCAL_ENTREGA"),           QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"),
        QStringLiteral("REDESPACHO"),              QStringLiteral("SELECIONADO"),
        QStringLiteral("DESCRICAO_EMPRESA"),       QStringLiteral("DESCRICAO_MOEDA_CIFRA"),
    };
}

QStringList camposValorOrdemCompra()
{
    return {QStringLiteral("FRETE"), QStringLiteral("VALOR_TOTAL"), QStringLiteral("ACRESCIMOS"),
            QStringLiteral("DESCONTO"), QStringLiteral("DESCONTO2")};
}

// Gives each company two display texts. RAZAO_SOCIAL is replaced by the code and name, and TO_CHAR
// keeps a blank for the sign, so code 7 reads "( 07) " before the name. DESCRICAO_EMPRESA has the
// same "code - name" form as in the order list; inside the select, RAZAO_SOCIAL still means the
// table's column.
QStringList sqlEmpresas()
{
    return {
        QStringLiteral("SELECT CODIGO_EMPRESA,"),
        QStringLiteral("'(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL RAZAO_SOCIAL,"),
        QStringLiteral("SMTP,"),
        QStringLiteral("PORTA,"),
        QStringLiteral("E_MAIL_COMPRADOR,"),
        QStringLiteral("CODIGO_INDICE,"),
        QStringLiteral("CODIGO_EMPRESA || ' - ' || RAZAO_SOCIAL DESCRICAO_EMPRESA"),
        QStringLiteral("FROM TAURA_FIS.EMPRESA"),
        QStringLiteral("WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TAURA.EMPRESAS_PERMITIDAS)"),
        QStringLiteral("ORDER BY RAZAO_SOCIAL"),
    };
}

// The (+) makes the join to NOTA_ENTRADA_PARAMETROS optional: a company without a row there still
// gets its parameters, with UTILIZA_CONSOLE_DIVERGENCIA as 0. A company without a row in
// PARAMETRO_MATERIAIS gives no row at all.
QStringList sqlParametros()
{
    return {
        QStringLiteral("SELECT P.PERMITE_VARIOS_VENCEDORES,"),
        QStringLiteral("P.ID_PARAMETRO_MATERIAIS,"),
        QStringLiteral("P.UTILIZA_PROCESSO_WEB,"),
        QStringLiteral("P.URL_PROCESSO_WEB,"),
        QStringLiteral("P.URL_CRIPTOGRAFIA_COTACAO,"),
        QStringLiteral("P.UTILIZA_NORMATIVA_BRC,"),
        QStringLiteral("NVL(N.UTILIZA_CONSOLE_DIVERGENCIA,0) UTILIZA_CONSOLE_DIVERGENCIA,"),
        QStringLiteral("NVL(P.ATIVA_VALIDACAO_PAGAMENTO_OC,0)ATIVA_VALIDACAO_PAGAMENTO_OC"),
        QStringLiteral("FROM TAURA_MAT.PARAMETRO_MATERIAIS P,"),
        QStringLiteral("TAURA_MAT.NOTA_ENTRADA_PARAMETROS N"),
        QStringLiteral("WHERE N.CODIGO_EMPRESA(+) = P.CODIGO_EMPRESA"),
        QStringLiteral("AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
}

// The answer is whether a row comes back; the selected 1 carries no information.
QString sqlExisteOrdemCompra()
{
    return QStringLiteral("SELECT 1 FROM TAURA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA "
                          "AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA");
}

// ROWNUM = 1 lets the database stop at the first item, as the number of items does not matter
// here.
QString sqlPossuiItens()
{
    return QStringLiteral("SELECT 1 FROM TAURA_MAT.ITEM_COMPRA WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA "
                          "AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA AND ROWNUM = 1");
}

// The parentheses keep the OR inside the chosen order; without them every sent order would match,
// whatever its key. A NULL in APROVADO or ENVIADA does not match, so an order with both empty
// gives no row.
QString sqlSituacaoAprovadaOuEnviada()
{
    return QStringLiteral("SELECT V.SITUACAO_COMPRA FROM TAURA_MAT.V_ORDEM_COMPRA_DIRETA V "
                          "WHERE V.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA AND V.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA "
                          "AND (V.APROVADO = 'S' OR V.ENVIADA = 1)");
}

// Works in two levels because TOTAL_GERAL uses the sums by their aliases, which SQL does not allow
// within the select that defines them. Each SUM with an empty OVER() covers all rows of the order
// and repeats on each of them, so any row can supply the totals; an order without items gives no
// row and so no totals. The material join is required, while the BRC type is optional through (+).
QStringList sqlItemCompra()
{
    // Worked example: items of 100 and 200 with IPI 10 and 20 and ST 0 and 5, freight 30, discount
    // 15 and no surcharge. SUBTOTAL is 300, VALOR_TOTAL_ITEM is 335 and TOTAL_GERAL is 300 + 30 -
    // 15 + 0 + 30 + 5 = 350. The NVL calls matter because a single NULL term would make such a sum
    // NULL. IPI shows the percentage when TIPO_IPI is 'P' or empty, and the amount otherwise.
    return {
        QStringLiteral("SELECT TMP.*,"),
        QStringLiteral("       TMP.SUBTOTAL + TMP.TOTAL_FRETE - TMP.TOTAL_DESCONTO + TMP.TOTAL_ACRESCIMO + TMP.TOTAL_IPI + TOTAL_ST TOTAL_GERAL,"),
        QStringLiteral("       SUM(DECODE(TMP.ID_TIPO_MATERIAL_BRC, NULL, 0, 1)) OVER() ITENS_BRC_RASTREADO"),
        QStringLiteral("  FROM (SELECT IC.ID_ITEM_COMPRA,"),
        QStringLiteral("               IC.ANO_ORDEM_COMPRA,"),
        QStringLiteral("               IC.NUMERO_ORDEM_COMPRA,"),
        QStringLiteral("               IC.CODIGO_MATERIAL,"),
        QStringLiteral("               IC.QUANTIDADE,"),
        QStringLiteral("               IC.CODIGO_UNIDADE_MEDIDA,"),
        QStringLiteral("               IC.VALOR_UNITARIO,"),
        QStringLiteral("               IC.PERCENTUAL_IPI,"),
        QStringLiteral("               IC.QUANTIDADE_GERADA,"),
        QStringLiteral("               IC.TIPO_APLICACAO,"),
        QStringLiteral("               IC.TIPO_FRETE,"),
        QStringLiteral("               IC.CODIGO_OBJETO_CUSTO,"),
        QStringLiteral("               NVL(IC.VALOR_IPI, 0) VALOR_IPI,"),
        QStringLiteral("               NVL(IC.VALOR_ICMS_ST, 0) VALOR_ICMS_ST,"),
        QStringLiteral("               NVL(IC.DESCONTO_PERCENTUAL, 0) DESCONTO_PERCENTUAL,"),
        QStringLiteral("               NVL(IC.DESCONTO_VALOR, 0) DESCONTO_VALOR,"),
        QStringLiteral("               NVL(IC.DESCONTO_PROMOCIONAL, 0) DESCONTO_PROMOCIONAL,"),
        QStringLiteral("               NVL(IC.DESCONTO_OUTROS, 0) DESCONTO_OUTROS,"),
        QStringLiteral("               NVL(IC.ACRESCIMO_PERCENTUAL, 0) ACRESCIMO_PERCENTUAL,"),
        QStringLiteral("               NVL(IC.ACRESCIMO_VALOR, 0) ACRESCIMO_VALOR,"),
        QStringLiteral("               NVL(IC.VALOR_TOTAL, 0) VALOR_TOTAL,"),
        QStringLiteral("               NVL(IC.TIPO_IPI, 'P') TIPO_IPI,"),
        QStringLiteral("               NVL(IC.MARCA, 'DEFAULT') MARCA,"),
        QStringLiteral("               DECODE(NVL(IC.TIPO_IPI, 'P'), 'P', NVL(IC.PERCENTUAL_IPI,0), NVL(IC.VALOR_IPI,0)) IPI,"),
        QStringLiteral("               NVL(IC.VALOR_TOTAL, 0) + NVL(IC.VALOR_IPI, 0) + NVL(IC.VALOR_ICMS_ST, 0) TOTAL_ITEM,"),
        QStringLiteral("               M.NOME DESCRICAO_MATERIAL,"),
        QStringLiteral("               M.ID_TIPO_MATERIAL_BRC,"),
        QStringLiteral("               M.CODIGO_FAMILIA,"),
        QStringLiteral("               M.CODIGO_GRUPO,"),
        QStringLiteral("               BTM.DESCRICAO DESCRICAO_TIPO_MATERIAL_BRC,"),
        QStringLiteral("               SUM(NVL(IC.VALOR_TOTAL, 0)) OVER() SUBTOTAL,"),
        QStringLiteral("               SUM(NVL(IC.VALOR_IPI, 0)) OVER() TOTAL_IPI,"),
        QStringLiteral("               SUM(NVL(IC.VALOR_ICMS_ST, 0)) OVER() TOTAL_ST,"),
        QStringLiteral("               SUM(NVL(IC.VALOR_TOTAL, 0) + NVL(IC.VALOR_IPI, 0) + NVL(IC.VALOR_ICMS_ST, 0)) OVER() VALOR_TOTAL_ITEM,"),
        QStringLiteral("               NVL(:VALOR_FRETE, 0) TOTAL_FRETE,"),
        QStringLiteral("               NVL(:DESCONTO_COMERCIAL, 0) TOTAL_DESCONTO,"),
        QStringLiteral("               NVL(:ACRESCIMO_COMERCIAL, 0) TOTAL_ACRESCIMO"),
        QStringLiteral("          FROM TAURA_MAT.ITEM_COMPRA IC,"),
        QStringLiteral("               TAURA_MAT.MATERIAL M,"),
        QStringLiteral("               TAURA_MAT.BRC_TIPO_MATERIAL BTM"),
        QStringLiteral("         WHERE IC.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
        QStringLiteral("           AND BTM.ID_TIPO_MATERIAL_BRC (+) = M.ID_TIPO_MATERIAL_BRC"),
        QStringLiteral("           AND IC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
        QStringLiteral("           AND IC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA) TMP"),
    };
}

// ID_ITEM_COMPRA is read but is not part of this key, so the key finds a single row only while a
// material appears once per order.
QStringList chaveItemCompra()
{
    return {QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("NUMERO_ORDEM_COMPRA")};
}

// These come from the joined tables or are calculated by sqlItemCompra. IPI only mirrors
// PERCENTUAL_IPI or VALOR_IPI, which are absent from this list because they are the item's own
// columns. A new calculated or joined column has to be added here as well.
QStringList camposNaoGravadosItemCompra()
{
    return {
        QStringLiteral("TOTAL_GERAL"),          QStringLiteral("ITENS_BRC_RASTREADO"),
        QStringLiteral("IPI"),                  QStringLiteral("TOTAL_ITEM"),
        QStringLiteral("DESCRICAO_MATERIAL"),   QStringLiteral("SUBTOTAL"),
        QStringLiteral("VALOR_TOTAL_ITEM"),     QStringLiteral("TOTAL_ST"),
        QStringLiteral("TOTAL_FRETE"),          QStringLiteral("TOTAL_DESCONTO"),
        QStringLiteral("TOTAL_ACRESCIMO"),      QStringLiteral("TOTAL_IPI"),
        QStringLiteral("ID_TIPO_MATERIAL_BRC"), QStringLiteral("DESCRICAO_TIPO_MATERIAL_BRC"),
        QStringLiteral("CODIGO_FAMILIA"),       QStringLiteral("CODIGO_GRUPO"),
    };
}

// Percentages are listed beside the amounts. VALOR_UNITARIO is left out, since unit prices have a
// four-decimal mask of their own, kFormatoValorUnitario.
QStringList camposValorItemCompra()
{
    return {
        QStringLiteral("SUBTOTAL"),        QStringLiteral("TOTAL_FRETE"),         QStringLiteral("TOTAL_DESCONTO"),
        QStringLiteral("TOTAL_ACRESCIMO"), QStringLiteral("TOTAL_IPI"),           QStringLiteral("TOTAL_ST"),
        QStringLiteral("TOTAL_GERAL"),     QStringLiteral("VALOR_ICMS_ST"),       QStringLiteral("VALOR_TOTAL"),
        QStringLiteral("PERCENTUAL_IPI"),  QStringLiteral("VALOR_IPI"),           QStringLiteral("ACRESCIMO_VALOR"),
        QStringLiteral("DESCONTO_VALOR"),  QStringLiteral("ACRESCIMO_PERCENTUAL"), QStringLiteral("DESCONTO_PERCENTUAL"),
        QStringLiteral("TOTAL_ITEM"),
    };
}

}  // namespace orders

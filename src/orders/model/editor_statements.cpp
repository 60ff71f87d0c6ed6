/*
 * Supplies the SQL text behind the order editor's lookups, payment installments, receipt
 * divergences and history. The functions take no arguments, run nothing and return constant text;
 * values reach the database through the named binds the caller fills. Longer statements are lists
 * of lines, and the order of the lines is the order of the SQL. The payment statements form a
 * chain: one lists the conditions, one adds up the chosen condition's percentages, one turns it
 * into PAGAMENTO_ORDEM rows, and one reads those rows back with computed columns that must stay
 * out of any write.
 */
#include "editor_statements.h"

namespace orders {

// The quotes around the aliases keep their case, accents and spaces; unquoted, Oracle would fold
// them to upper case and reject "Razão Social" for its space. The same holds for the other
// lookups.
QString sqlPesquisaFornecedor()
{
    return QStringLiteral("SELECT F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.CGC \"CNPJ\", "
                          "F.CIDADE \"Cidade\" FROM TAURA_MAT.FORNECEDOR F ORDER BY F.RAZAO_SOCIAL ASC");
}

// The filter is on the internal id, not on the CODIGO shown: ids up to 1 are left out and id 2 is
// the first that can appear, whatever its code.
QString sqlPesquisaCategoria()
{
    return QStringLiteral("SELECT CCD.CODIGO \"Código\", CCD.DESCRICAO \"Descrição\" "
                          "FROM TAURA_MAT.CATEGORIA_COMPRA_DIRETA CCD WHERE CCD.ID_CATEGORIA_COMPRA_DIRETA > 1 "
                          "ORDER BY CCD.CODIGO ASC");
}

QString sqlPesquisaMoeda()
{
    return QStringLiteral("SELECT I.CODIGO_INDICE \"Código\", I.CIFRA \"Cifra\", I.DESCRICAO \"Descrição\" "
                          "FROM TAURA_FIN.INDICE I ORDER BY I.CODIGO_INDICE ASC");
}

QString sqlPesquisaLocalEntrega()
{
    return QStringLiteral("SELECT LE.SEQUENCIAL_LOCAL_ENTREGA \"Código\", LE.DESCRICAO_LOCAL \"Descrição\" "
                          "FROM TAURA_MAT.LOCAL_ENTREGA LE ORDER BY LE.DESCRICAO_LOCAL ASC");
}

QString sqlPesquisaTransportadora()
{
    return QStringLiteral("SELECT TR.SEQUENCIAL_TRANSPORTADORA \"Código\", TR.RAZAO_SOCIAL \"Razão Social\" "
                          "FROM TAURA_VEN.TRANSPORTADORA TR ORDER BY TR.RAZAO_SOCIAL ASC");
}

// Both rows are built from DUAL, so the list depends on no table. UNION ALL just appends the
// second row, with no search for duplicates.
QStringList sqlTipoAcrescimoDesconto()
{
    return {QStringLiteral("SELECT 'P' TIPO, '%' DESCRICAO FROM DUAL UNION ALL"),
            QStringLiteral("SELECT 'V' TIPO, '$' DESCRICAO FROM DUAL")};
}

// Joining the condition to its rows and their payment forms is what drops conditions without a
// usable row, but it also repeats a condition once per row. DISTINCT undoes this: a condition with
// three rows comes out of the inner query three times and is listed once. With a null
// CODIGO_FORNECEDOR the equality is never true, so just the conditions without a supplier remain.
QStringList sqlListaCondicaoPagamento()
{
    return {
        QStringLiteral("SELECT DISTINCT *"),
        QStringLiteral("  FROM (SELECT P.ID_CONDICAO_PAGAMENTO_COMPRA,"),
        QStringLiteral("               P.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO,"),
        QStringLiteral("               P.DESCONTO,"),
        QStringLiteral("               P.CODIGO_FORNECEDOR"),
        QStringLiteral("          FROM TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA P,"),
        QStringLiteral("               TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM CP,"),
        QStringLiteral("               TAURA_MAT.FORMA_PAGAMENTO FP"),
        QStringLiteral("         WHERE P.ID_CONDICAO_PAGAMENTO_COMPRA = CP.ID_CONDICAO_PAGAMENTO_COMPRA"),
        QStringLiteral("           AND FP.CODIGO_FORMA_PAGAMENTO = CP.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral("           AND ((P.CODIGO_FORNECEDOR IS NULL) OR (P.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)))"),
        QStringLiteral(" ORDER BY DESCRICAO_CONDICAO_PAGAMENTO"),
    };
}

// The OVER() sums run over the whole result without grouping it, so each installment stays a row
// of its own and still carries the order's figures. MEDIA is the plain average of the terms, not
// weighted by value: terms of 0, 30 and 90 days give 40, however large each installment is. The
// count cannot be 0, because without installments there is no row to compute it on.
QStringList sqlCondicaoPagamento()
{
    return {
        QStringLiteral("SELECT P.*,"),
        QStringLiteral("       NVL(F.DIAS, 0) DIAS,"),
        QStringLiteral("       (SUM(NVL(F.DIAS, 0)) OVER() / COUNT(1) OVER()) MEDIA,"),
        QStringLiteral("       SUM(P.VALOR_PARCELA) OVER() TOTAL_PARCELAS"),
        QStringLiteral("  FROM TAURA_MAT.PAGAMENTO_ORDEM P,"),
        QStringLiteral("       TAURA_MAT.FORMA_PAGAMENTO F"),
        QStringLiteral(" WHERE F.CODIGO_FORMA_PAGAMENTO = P.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral("   AND P.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
        QStringLiteral("   AND P.NUMERO_ORDEM_COMPRA = :numero_ordem_compra"),
        QStringLiteral(" ORDER BY P.DATA_VENCIMENTO"),
    };
}

// These names are the aliases the installment query adds to P.*; PAGAMENTO_ORDEM is not their
// source, so an update naming them would fail. A computed column added to that query has to be
// added here too.
QStringList camposNaoGravadosCondicaoPagamento()
{
    return {QStringLiteral("DIAS"), QStringLiteral("MEDIA"), QStringLiteral("TOTAL_PARCELAS")};
}

// The outer join keeps a condition that has no rows, and NVL then turns its empty sum into 0. An
// empty result therefore means that the condition itself does not exist, not that its percentage
// is 0.
QStringList sqlPercentualCondicaoPagamento()
{
    return {QStringLiteral("SELECT P.DESCRICAO, NVL(SUM(CP.PERCENTUAL_PAGAMENTO), 0) PERCENTUAL"),
            QStringLiteral("  FROM TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA P, TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM CP"),
            QStringLiteral(" WHERE CP.ID_CONDICAO_PAGAMENTO_COMPRA (+) = P.ID_CONDICAO_PAGAMENTO_COMPRA"),
            QStringLiteral("   AND P.ID_CONDICAO_PAGAMENTO_COMPRA = :ID_CONDICAO_PAGAMENTO_COMPRA"),
            QStringLiteral(" GROUP BY P.DESCRICAO")};
}

// The order row must already be visible to this transaction: SELECT INTO raises an error when it
// finds none, and the emission date comes from there. The old installments are deleted before the
// loop, so a condition without rows leaves the order with no installments at all. ROWNUM and
// COUNT(1) OVER() number and count the same joined rows, which is how the loop recognises its last
// pass; with no ORDER BY, which row comes last is up to the database.
QStringList sqlGeraParcelasPagamento()
{
    // vSoma adds the rounded values, so the last installment absorbs the cents lost on the way:
    // 100.00 at 33.33, 33.33 and 33.34 % gives 33.33, 33.33 and the remainder 33.34. In the due
    // date today's date cancels out: a delivery on 10 March with DIAS 30 gives 9 April before the
    // calendar moves it, and a null PREVISAO_ENTREGA counts from today.
    return {
        QStringLiteral("DECLARE"),
        QStringLiteral("  vSoma NUMBER := 0;"),
        QStringLiteral("  vValor NUMBER;"),
        QStringLiteral("  vVencimento DATE;"),
        QStringLiteral("  vEmissao DATE;"),
        QStringLiteral("BEGIN"),
        QStringLiteral("  DELETE FROM TAURA_MAT.PAGAMENTO_ORDEM"),
        QStringLiteral("   WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
        QStringLiteral("     AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA;"),
        QStringLiteral("  SELECT DATA_EMISSAO INTO vEmissao"),
        QStringLiteral("    FROM TAURA_MAT.ORDEM_COMPRA"),
        QStringLiteral("   WHERE ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
        QStringLiteral("     AND NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA;"),
        QStringLiteral("  FOR R IN (SELECT CP.*, NVL(FP.DIAS, 0) DIAS, ROWNUM LINHA, COUNT(1) OVER() TOTAL_LINHA"),
        QStringLiteral("              FROM TAURA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM CP, TAURA_MAT.FORMA_PAGAMENTO FP"),
        QStringLiteral("             WHERE FP.CODIGO_FORMA_PAGAMENTO = CP.CODIGO_FORMA_PAGAMENTO"),
        QStringLiteral("               AND CP.ID_CONDICAO_PAGAMENTO_COMPRA = :ID_CONDICAO_PAGAMENTO_COMPRA) LOOP"),
        QStringLiteral("    IF NVL(R.GERAR_ADIANTAMENTO, 0) = 0 THEN"),
        QStringLiteral("      vVencimento := TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:CODIGO_EMPRESA,"),
        QStringLiteral("        TRUNC(SYSDATE) + R.DIAS + (NVL(:PREVISAO_ENTREGA, TRUNC(SYSDATE)) - TRUNC(SYSDATE)));"),
        QStringLiteral("    ELSE"),
        QStringLiteral("      vVencimento := TAURA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(:CODIGO_EMPRESA,"),
        QStringLiteral("        TRUNC(vEmissao) + R.DIAS);"),
        QStringLiteral("    END IF;"),
        QStringLiteral("    IF R.LINHA = R.TOTAL_LINHA THEN"),
        QStringLiteral("      vValor := :VALOR_TOTAL - vSoma;"),
        QStringLiteral("    ELSE"),
        QStringLiteral("      vValor := ROUND(:VALOR_TOTAL * R.PERCENTUAL_PAGAMENTO / 100, 2);"),
        QStringLiteral("    END IF;"),
        QStringLiteral("    vSoma := vSoma + vValor;"),
        QStringLiteral("    INSERT INTO TAURA_MAT.PAGAMENTO_ORDEM (ID_PAGAMENTO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA,"),
        QStringLiteral("        CODIGO_FORMA_PAGAMENTO, DATA, PERCENTUAL_PAGAMENTO, DATA_VENCIMENTO, VALOR_PARCELA,"),
        QStringLiteral("        GERAR_ADIANTAMENTO)"),
        QStringLiteral("    VALUES (TAURA_MAT.SQ_PAGAMENTO_ORDEM.NEXTVAL, :ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA,"),
        QStringLiteral("        R.CODIGO_FORMA_PAGAMENTO, R.DATA, R.PERCENTUAL_PAGAMENTO, vVencimento, vValor,"),
        QStringLiteral("        NVL(R.GERAR_ADIANTAMENTO, 0));"),
        QStringLiteral("  END LOOP;"),
        QStringLiteral("END;"),
    };
}

namespace {

// Shared select-list line of the two occurrence queries. It needs the alias oc in the FROM clause
// and must stay the last column, since it ends without a comma. A null or unknown code reads as
// Pendente.
const QString kSituacaoOcorrencia = QStringLiteral(
    "       DECODE(oc.SITUACAO, 'P', 'Pendente', 'A', 'Aguardando Aprovação', 'R', 'Resolvida', 'Pendente') "
    "situacao_ocorrencia");

}  // namespace

// The item and its occurrence use different codes: A is Aprovada in i.situacao but Aguardando
// Aprovação in oc.situacao, so the two DECODEs cannot be merged. The item's DECODEs have no
// default and give null for an unknown code.
QStringList sqlItensOcorrencias()
{
    return {
        QStringLiteral("SELECT i.*,"),
        QStringLiteral("       d.descricao descricao_divergencia,"),
        QStringLiteral("       DECODE(i.tipo_divergencia, 'NO', 'Nota Entrada x Ordem Compra', "
                       "'NF', 'Nota Entrada x Físico') descricao_tipo_divergencia,"),
        QStringLiteral("       DECODE(i.situacao, 'P', 'Pendente', 'N', 'Aguardando Aprovação', 'A', 'Aprovada', "
                       "'R', 'Reprovada') descricao_situacao,"),
        QStringLiteral("       o.descricao descricao_ocorrencia_Compras,"),
        QStringLiteral("       NVL(o.necessita_justificativa, 0) necessita_justificativa,"),
        QStringLiteral("       NVL(o.necessita_aprovacao, 0) necessita_aprovacao,"),
        QStringLiteral("       o.operacao,"),
        kSituacaoOcorrencia,
        QStringLiteral("  FROM taura_mat.nota_entrada_ocorr_item i,"),
        QStringLiteral("       taura_mat.nota_entrada_divergencia d,"),
        QStringLiteral("       taura_mat.ocorrencias_compras o,"),
        QStringLiteral("       taura_mat.nota_entrada_ocorrencia oc"),
        QStringLiteral(" WHERE d.id_nota_entrada_divergencia = i.id_nota_entrada_divergencia"),
        QStringLiteral("   AND o.id_ocorrencias_compras = i.id_ocorrencias_compras"),
        QStringLiteral("   AND oc.id_nota_entrada_ocorrencia = i.id_nota_entrada_ocorrencia"),
        QStringLiteral("   AND oc.ano_ordem_compra = :ano_ordem_compra"),
        QStringLiteral("   AND oc.numero_ordem_compra = :numero_ordem_compra"),
        QStringLiteral(" ORDER BY oc.id_nota_entrada_ocorrencia"),
    };
}

// The order is matched through the occurrence the log row belongs to, so oc is needed for the
// filter as well as for the situation, which is the occurrence's present one and not that at the
// time of the entry.
QStringList sqlHistoricoOcorrencias()
{
    return {
        QStringLiteral("SELECT h.id_nota_entrada_ocorr_log,"),
        QStringLiteral("       h.id_ocorrencias_compras,"),
        QStringLiteral("       h.data,"),
        QStringLiteral("       h.usuario,"),
        QStringLiteral("       h.tipo_divergencia,"),
        QStringLiteral("       h.operacao,"),
        QStringLiteral("       h.id_nota_entrada_ocorrencia,"),
        QStringLiteral("       h.nome_terminal,"),
        QStringLiteral("       h.descricao,"),
        kSituacaoOcorrencia,
        QStringLiteral("  FROM taura_mat.nota_entrada_ocorr_log h,"),
        QStringLiteral("       taura_mat.nota_entrada_ocorrencia oc"),
        QStringLiteral(" WHERE oc.id_nota_entrada_ocorrencia = h.id_nota_entrada_ocorrencia"),
        QStringLiteral("   AND oc.ano_ordem_compra = :ano_ordem_compra"),
        QStringLiteral("   AND oc.numero_ordem_compra = :numero_ordem_compra"),
        QStringLiteral(" order by data DESC"),
    };
}

// O_QUE is put together from table and operation, as in "Parcela 7: alteração"; a table without a
// text of its own appears under its name. The outer join to MATERIAL keeps entries that have no
// matching material. The CASE avoids an empty " ()" after the workstation when no module user is
// recorded, and the id settles the order of entries with the same DATA.
QStringList sqlHistoricoOrdem()
{
    return {
        QStringLiteral("SELECT H.ID_HISTORICO_ORDEM_COMPRA, H.DATA, H.USUARIO,"),
        QStringLiteral("       CASE WHEN H.USUARIO_MODULO IS NULL THEN H.ESTACAO"),
        QStringLiteral("            ELSE H.ESTACAO || ' (' || H.USUARIO_MODULO || ')' END ESTACAO,"),
        QStringLiteral("       DECODE(H.TABELA, 'ORDEM_COMPRA', 'Ordem',"),
        QStringLiteral("                        'ITEM_COMPRA', 'Item ' || H.CODIGO_MATERIAL || ' - ' || M.NOME,"),
        QStringLiteral("                        'PAGAMENTO_ORDEM', 'Parcela ' || H.CHAVE,"),
        QStringLiteral("                        'ITEM_COMPRA_CUSTO', 'Rateio do item ' || H.CODIGO_MATERIAL || ' - ' || M.NOME,"),
        QStringLiteral("                        H.TABELA)"),
        QStringLiteral("       || ': ' || DECODE(H.OPERACAO, 'I', 'inclusão', 'A', 'alteração', 'E', 'exclusão') O_QUE,"),
        QStringLiteral("       H.TABELA, H.CAMPO, H.VALOR_ANTERIOR, H.VALOR_NOVO"),
        QStringLiteral("  FROM TAURA_MAT.HISTORICO_ORDEM_COMPRA H, TAURA_MAT.MATERIAL M"),
        QStringLiteral(" WHERE M.CODIGO_MATERIAL (+) = H.CODIGO_MATERIAL"),
        QStringLiteral("   AND H.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
        QStringLiteral("   AND H.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
        QStringLiteral(" ORDER BY H.DATA DESC, H.ID_HISTORICO_ORDEM_COMPRA DESC"),
    };
}

}  // namespace orders

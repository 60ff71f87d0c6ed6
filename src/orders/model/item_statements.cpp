/*
 * Builds the SQL text and user messages for an order item: finding and checking a material,
 * traceability homologation, repeated materials and approval-limit rules. Nothing here runs a
 * statement; a caller binds the named parameters and reads the columns by their aliases, so both
 * sets of names are a contract with it. The material lookup and the check of a typed code share
 * one filter, and the approval-rule statements share their columns and tables.
 */
#include "item_statements.h"

#include "platform/core/number_format.h"

namespace orders {

namespace {

// The filters a material must pass; a direct-application item asks for more.
QString filtroMaterial(bool aplicacaoDireta)
{
    // The text uses the aliases M, F and G, so it works only where the FROM declares all three, as
    // sqlPesquisaMaterial and kTabelasMaterial do. These are inner joins: a material without a
    // matching family or group row is not found. A group is matched by family and group code
    // together.
    QString filtro = QStringLiteral("M.SITUACAO = 'D' AND M.CODIGO_FAMILIA = F.CODIGO_FAMILIA "
                                    "AND M.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND M.CODIGO_GRUPO = G.CODIGO_GRUPO "
                                    "AND F.CODIGO_FAMILIA = G.CODIGO_FAMILIA");
    // The piece starts with a blank because it is appended straight to the filter. USER is the
    // login of the Oracle session, so the result depends on who is connected. EXISTS instead of
    // another join keeps a material to one row even when several permission rows match.
    if (aplicacaoDireta)
        filtro += QStringLiteral(" AND M.FORMA_COMPRA IN ('DI', 'AM') AND EXISTS (SELECT 1 FROM TAURA_MAT.GRUPO_USUARIO GU "
                                 "WHERE GU.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND GU.CODIGO_GRUPO = M.CODIGO_GRUPO "
                                 "AND GU.USUARIO = USER AND GU.PERMITE_COMPRA_DIRETA = 1)");
    return filtro;
}

QString inteiro(int n)
{
    return QString::number(n);
}

// Shared so that both halves of the union in sqlRegrasAlcadaDiferentes return the same columns in
// the same order, without which their rows could not be compared.
const QString kColunasRegra = QStringLiteral("select a.alcada_valor, a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4 ");
const QString kOrigemRegra = QStringLiteral("  from taura_ger.alcada_wf_grupo a, taura_ger.alcada_wf w ");

}  // namespace

QString sqlPesquisaMaterial(bool aplicacaoDireta)
{
    return QStringLiteral("SELECT M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\", "
                          "M.CODIGO_UNIDADE_MEDIDA \"Unidade Medida\" "
                          "FROM TAURA_MAT.MATERIAL M, TAURA_MAT.FAMILIA F, TAURA_MAT.GRUPO G WHERE ")
           + filtroMaterial(aplicacaoDireta) + QStringLiteral(" ORDER BY M.NOME ASC");
}

// The (+) is Oracle's outer join: a material with no traceability type still gives a row, and the
// NVLs in kCamposMaterial turn the missing type into 0 and '-'. The alias BRC comes from
// kTabelasMaterial, so this condition goes with that table list.
QString condicaoMaterial(bool aplicacaoDireta)
{
    return filtroMaterial(aplicacaoDireta) + QStringLiteral(" AND BRC.ID_TIPO_MATERIAL_BRC(+) = M.ID_TIPO_MATERIAL_BRC");
}

QStringList sqlTipoIpi()
{
    return {QStringLiteral("SELECT 'P' TIPO, '%' DESCRICAO FROM DUAL UNION ALL"),
            QStringLiteral("SELECT 'V' TIPO, '$' DESCRICAO FROM DUAL")};
}

// data_final only sets the order here, so expired homologations come back too and the reader has
// to look at the dates. Oracle puts nulls first in a descending sort.
QStringList sqlFornecedorHomologBRC()
{
    return {QStringLiteral("SELECT v.*"), QStringLiteral("  FROM taura_mat.v_brc_homolog_forncedor v"),
            QStringLiteral(" WHERE v.codigo_fornecedor = :codigo_fornecedor"),
            QStringLiteral(" ORDER BY v.data_final desc")};
}

QStringList sqlTipoMaterialHomologBRC()
{
    return {QStringLiteral("select h.*, t.descricao descricao_tipo_material"),
            QStringLiteral("  from taura_mat.brc_homolog_fornec_material h, taura_mat.brc_tipo_material t"),
            QStringLiteral(" where t.id_tipo_material_brc  = h.id_tipo_material_brc"),
            QStringLiteral("   and h.id_homolog_fornecedor = :id_homolog_fornecedor"),
            QStringLiteral("   and h.id_tipo_material_brc = :id_tipo_material_brc")};
}

// Oracle numbers rows before it sorts them, so the ORDER BY sits in the inner query and ROWNUM
// outside; in a single query the row kept would be arbitrary. First means the lowest
// ID_ITEM_COMPRA.
QStringList sqlDadosPrimeiroItemIncluido()
{
    return {QStringLiteral("SELECT * FROM ("),
            QStringLiteral("SELECT IC.CODIGO_OBJETO_CUSTO, IC.NUMERO_ORDEM_COMPRA, IC.TIPO_APLICACAO,"),
            QStringLiteral("       M.CODIGO_FAMILIA, M.CODIGO_GRUPO"),
            QStringLiteral("  FROM TAURA_MAT.ITEM_COMPRA IC, TAURA_MAT.MATERIAL M"),
            QStringLiteral(" WHERE IC.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
            QStringLiteral("   AND IC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
            QStringLiteral("   AND IC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
            QStringLiteral("   AND IC.TIPO_APLICACAO = :TIPO"),
            QStringLiteral(" order by IC.ID_ITEM_COMPRA"),
            QStringLiteral(") T WHERE ROwNUM = 1")};
}

// NVL covers a null column only: a company without a parameter row gives no row, not 0.
QStringList sqlAtivaAlcadasCompras()
{
    return {QStringLiteral("select nvl(ativar_alcadas_compras,0) ativar_alcadas_compra "),
            QStringLiteral("  from taura_mat.parametro_materiais"), QStringLiteral(" where codigo_empresa = :codigo_empresa")};
}

QStringList sqlFamiliaGrupoMaterial()
{
    return {QStringLiteral("select m.codigo_familia, m.codigo_grupo, "),
            QStringLiteral("       f.nome descricao_familia , g.nome descricao_grupo "),
            QStringLiteral("  from taura_mat.material m, taura_mat.grupo g, taura_mat.familia f "),
            QStringLiteral(" where f.codigo_familia = g.codigo_familia "),
            QStringLiteral("   and g.codigo_familia = m.codigo_familia "),
            QStringLiteral("   and g.codigo_grupo = m.codigo_grupo "),
            QStringLiteral("   and m.codigo_material = :codigo_material")};
}

QStringList sqlRegraAlcadaGrupo()
{
    return {kColunasRegra, kOrigemRegra, QStringLiteral(" where a.id_alcada_wf = w.id_alcada_wf "),
            QStringLiteral("   and w.codigo_empresa = :codigo_empresa "),
            QStringLiteral("   and a.codigo_familia = :codigo_familia "),
            QStringLiteral("   and a.codigo_grupo = :codigo_grupo")};
}

// DECODE gives 1 for a material with a traceability type and 0 for one without: three other items,
// two of them typed, give ITENS 3 and RASTREADOS 2. With no other item the sum is null, hence the
// outer NVL. ID_ITEM_COMPRA must not be bound as null, since <> null matches no row.
QStringList sqlItensRastreadosGravados()
{
    return {QStringLiteral("SELECT COUNT(*) ITENS, NVL(SUM(DECODE(M.ID_TIPO_MATERIAL_BRC, NULL, 0, 1)), 0) RASTREADOS"),
            QStringLiteral("  FROM TAURA_MAT.ITEM_COMPRA IC, TAURA_MAT.MATERIAL M"),
            QStringLiteral(" WHERE IC.CODIGO_MATERIAL = M.CODIGO_MATERIAL"),
            QStringLiteral("   AND IC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
            QStringLiteral("   AND IC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
            QStringLiteral("   AND IC.ID_ITEM_COMPRA <> :ID_ITEM_COMPRA")};
}

QStringList sqlMaterialNaOrdem()
{
    return {QStringLiteral("SELECT IC.ID_ITEM_COMPRA FROM TAURA_MAT.ITEM_COMPRA IC"),
            QStringLiteral(" WHERE IC.ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA"),
            QStringLiteral("   AND IC.NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA"),
            QStringLiteral("   AND IC.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
            QStringLiteral("   AND IC.ID_ITEM_COMPRA <> :ID_ITEM_COMPRA")};
}

QString msgMaterialJaNaOrdem(double material, const QString& descricao)
{
    return QStringLiteral("ATENÇÃO! O Material %1 - %2 já está nesta Ordem de Compra. Altere o item existente. "
                          "Por favor verifique.")
        .arg(erp::floatToStr(material), descricao);
}

// UNION drops equal rows, and nulls count as equal there. If both groups hold only the limit 1000
// with the same levels, one row comes back; if one of them has 2000 instead, two do. A pair
// without rules adds no row, so whether it has any is a question for sqlRegraAlcadaGrupo.
QStringList sqlRegrasAlcadaDiferentes()
{
    return {QStringLiteral("select * from "),
            QStringLiteral("( "),
            kColunasRegra,
            kOrigemRegra,
            QStringLiteral(" where a.id_alcada_wf = w.id_alcada_wf "),
            QStringLiteral("   and w.codigo_empresa = :codigo_empresa "),
            QStringLiteral("   and a.codigo_familia = :codigo_familia_1 "),
            QStringLiteral("   and a.codigo_grupo = :codigo_grupo_1 "),
            QStringLiteral("union "),
            kColunasRegra,
            kOrigemRegra,
            QStringLiteral(" where a.id_alcada_wf = w.id_alcada_wf "),
            QStringLiteral("   and w.codigo_empresa = :codigo_empresa "),
            QStringLiteral("   and a.codigo_familia = :codigo_familia_2 "),
            QStringLiteral("   and a.codigo_grupo = :codigo_grupo_2 "),
            QStringLiteral(") a "),
            QStringLiteral("group by a.alcada_valor, a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4  ")};
}

QString msgTipoMaterialNaoHomologado(int tipo, const QString& descricao)
{
    return QStringLiteral("ATENÇÃO! O Tipo de Material ") + inteiro(tipo) + QStringLiteral(" - ") + descricao
           + QStringLiteral(" não está homologado para o fornecedor informado. Por favor verifique.");
}

QString msgSemRegraAlcada(int familia, const QString& nomeFamilia, int grupo, const QString& nomeGrupo)
{
    return QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque não possui Regras de "
                          "Alçada de compras tipo \"Estoque\" para a Família: ")
           + inteiro(familia) + QStringLiteral(" - ") + nomeFamilia + QStringLiteral(" e o ") + QStringLiteral("Grupo: ")
           + inteiro(grupo) + QStringLiteral(" - ") + nomeGrupo;
}

QString msgRegraAlcadaDivergente(int familia, const QString& nomeFamilia, int grupo, const QString& nomeGrupo)
{
    return QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para "
                          "a Família ")
           + inteiro(familia) + QStringLiteral(" - ") + nomeFamilia + QStringLiteral(" e o Grupo ") + inteiro(grupo)
           + QStringLiteral(" - ") + nomeGrupo + QStringLiteral(" diverge da regra dos ítens já incluídos!");
}

}  // namespace orders

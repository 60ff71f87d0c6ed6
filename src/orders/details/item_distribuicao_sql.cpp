/*
 * Builds the SQL texts of the distribution: reading, totalling, generating and deleting an item's
 * rows, and checking or looking up accounts, cost objects and approval rules. The functions return
 * strings and touch no database; callers set the binds by name and open the result. Account
 * statements come from three private builders, one per ModoConta. For a check they get bind names
 * and a condition on the account code; for a lookup they get literal numbers and no condition.
 * Check, lookup and refusal message have to be asked for with the same mode. The dialect is
 * Oracle's, (+) marking outer joins.
 */
#include "item_distribuicao_sql.h"

namespace orders::distribuicao {

namespace {

// The account's company is the given one or a company of which it is a branch.
QString empresaOuMatriz(const QString& coluna, const QString& empresa)
{
    // The outer parentheses keep the OR together when the text is joined to other conditions with
    // AND. empresa is inserted twice and may be a number or a bind name; a bind is then set once
    // by name for both places.
    return QStringLiteral("(%1 = %2 OR %1 IN (SELECT f.codigo_empresa FROM taura_fis.filial f"
                          " WHERE f.codigo_empresa_filial = %2))")
        .arg(coluna, empresa);
}

// The outer joins keep rows whose cost object or account is null or unknown; plain joins would
// drop them from the grid. The text ends inside the WHERE clause, so callers can append a further
// AND or an ORDER BY.
const QString kColunasDistrib = QStringLiteral(
    "SELECT IT.*, O.DESCRICAO DESCRICAO_OBJ, E.DESCRICAO DESCRICAO_EMPENHO"
    " FROM TAURA_MAT.ITEM_COMPRA_CUSTO IT, TAURA_GER.OBJETO_CUSTO O, TAURA_GER.EMPENHO E"
    " WHERE IT.ID_ITEM_COMPRA = :ID_ITEM_COMPRA"
    " AND O.CODIGO_OBJETO_CUSTO(+) = IT.CODIGO_OBJETO_CUSTO"
    " AND E.CODIGO_EMPENHO(+) = IT.CODIGO_EMPENHO");

// The three ways an account belongs to a material's group: the group's own account, the accounts
// listed for a group without one, any account when the group allows all consumption accounts.
// extraTabelas/extraCondicao add the commitment group of the lookup; condicao the code or none.
QString contasDoMaterial(const QString& material, const QString& condicao, bool comGrupoEmpenho)
{
    // With comGrupoEmpenho the accounts are also limited to groups of type 'D' or 'I'. The lookup
    // asks for this and the check does not, so the list can be narrower than what the check
    // accepts.
    const QString ge = comGrupoEmpenho ? QStringLiteral(", taura_ger.grupo_empenho ge") : QString();
    const QString geCondicao = comGrupoEmpenho ? QStringLiteral(" AND ge.codigo_grupo_empenho = p.codigo_grupo_empenho"
                                                                " AND ge.tipo in ('D','I')")
                                               : QString();
    // These conditions go into each of the three UNION branches, so a rule that holds for all
    // material accounts belongs here. condicao is empty or starts with " AND".
    const QString comum = QStringLiteral(" AND g.codigo_familia = m.codigo_familia AND g.codigo_grupo = m.codigo_grupo"
                                         " AND p.ativo = 1 AND m.codigo_material = %1%2%3")
                              .arg(material, condicao, geCondicao);
    // permite_todas_contas_consumo and the null test on the group's account keep the branches
    // apart: 0 with an account, 0 without one, and 1. In the last branch p is not joined to the
    // group, which is what lets any active account through. UNION also removes accounts reached
    // twice.
    return QStringLiteral("SELECT DISTINCT p.descricao, p.Codigo_Empenho"
                          " FROM taura_mat.grupo g, taura_mat.material m, taura_ger.empenho p%1"
                          " WHERE g.codigo_empenho = p.codigo_empenho AND g.codigo_empenho IS NOT NULL"
                          " AND g.permite_todas_contas_consumo = 0%2"
                          " UNION"
                          " SELECT DISTINCT p.descricao, p.Codigo_Empenho"
                          " FROM taura_mat.grupo g, taura_mat.material m, taura_ger.empenho p,"
                          " taura_mat.grupo_objeto_empenho goe%1"
                          " WHERE goe.codigo_familia = m.codigo_familia AND goe.codigo_grupo = m.codigo_grupo"
                          " AND goe.codigo_empenho = p.codigo_empenho AND g.codigo_empenho IS NULL"
                          " AND g.permite_todas_contas_consumo = 0%2"
                          " UNION"
                          " SELECT DISTINCT p.descricao, p.Codigo_Empenho"
                          " FROM taura_mat.grupo g, taura_mat.material m, taura_ger.empenho p%1"
                          " WHERE g.permite_todas_contas_consumo = 1%2")
        .arg(ge, comum);
}

// possui_filhos = 0 keeps leaf accounts, those without sub-accounts. condicao follows directly on
// that 0, so it has to be empty or begin with a blank and AND.
QString contasUnificadas(const QString& empresa, const QString& condicao)
{
    return QStringLiteral("SELECT DISTINCT p.descricao, p.Codigo_Empenho"
                          " FROM taura_ger.empenho p, taura_ger.grupo_empenho g, taura_fis.conta_contabil cc"
                          " WHERE p.codigo_grupo_empenho = g.codigo_grupo_empenho AND cc.conta = p.codigo_empenho"
                          " AND g.codigo_grupo_empenho(+)   = cc.codigo_grupo_empenho"
                          " AND g.tipo IN ('D','I') AND p.ativo = 1 AND p.tipo_empenho_financeiro = 1"
                          " AND %1"
                          " AND taura_fis.pkg_conta_contabil.possui_filhos(cc.codigo_conta_contabil) = 0%2")
        .arg(empresaOuMatriz(QStringLiteral("cc.codigo_empresa"), empresa), condicao);
}

// Goes from the user to the employee record, to that employee's cost objects, to the accounts of
// those objects. user is Oracle's name for the connected session's user, so the result depends on
// the database login. DISTINCT is needed because several cost objects can lead to the same
// account.
QString contasDoFuncionario(const QString& empresa, const QString& condicao)
{
    return QStringLiteral("SELECT DISTINCT p.descricao, E.Codigo_Empenho"
                          " FROM taura_ger.objeto_custo_funcionario o, taura_ger.empenho_conta e,"
                          " taura_ger.empenho p, taura_ger.grupo_empenho g, taura_rh.funcionario f"
                          " WHERE o.codigo_objeto_custo = e.codigo_objeto_custo AND e.codigo_empresa = %1"
                          " AND e.codigo_empenho = p.codigo_empenho AND p.codigo_grupo_empenho = g.codigo_grupo_empenho"
                          " AND g.tipo IN ('D','I') AND o.codigo_funcionario = f.codigo_funcionario"
                          " AND f.username = user AND p.ativo = 1 AND p.tipo_empenho_financeiro = 1%2")
        .arg(empresa, condicao);
}

// Pasted behind the last condition of each builder, hence the leading " AND". It relies on all
// three naming the empenho table p.
const QString kCondicaoConta = QStringLiteral(" AND p.codigo_empenho = :empenho");

}  // namespace

QString sqlDistrib()
{
    return kColunasDistrib + QStringLiteral(" ORDER BY IT.ID_ITEM_COMPRA_CUSTO");
}

// The subselect refers back to IT, so the item is bound once. "First" means the smallest key, not
// a date; an item without rows gives an empty result.
QString sqlPrimeiroItemIncluido()
{
    return kColunasDistrib
           + QStringLiteral(" AND IT.ID_ITEM_COMPRA_CUSTO = (SELECT MIN(X.ID_ITEM_COMPRA_CUSTO)"
                            " FROM TAURA_MAT.ITEM_COMPRA_CUSTO X WHERE X.ID_ITEM_COMPRA = IT.ID_ITEM_COMPRA)");
}

// The join repeats the item's total on each of its rows, so MAX takes it once while SUM adds the
// shares: a total of 100 with rows of 30 and 20 gives 50 distributed and 50 left. An item not yet
// stored gives 0 and 0, leaving nothing to distribute, which is why the item is saved first.
QString sqlTotalDistrib()
{
    // An aggregate without grouping: one row also for an item without rows.
    return QStringLiteral("SELECT NVL(SUM(IT.VALOR), 0) VALOR_DISTRIBUIDO,"
                          " NVL(MAX(I.VALOR_TOTAL), 0) - NVL(SUM(IT.VALOR), 0) VALOR_A_DISTRIBUIR"
                          " FROM TAURA_MAT.ITEM_COMPRA I, TAURA_MAT.ITEM_COMPRA_CUSTO IT"
                          " WHERE I.ID_ITEM_COMPRA = :ID_ITEM_COMPRA AND IT.ID_ITEM_COMPRA(+) = I.ID_ITEM_COMPRA");
}

// VALOR is rounded for the comparison with the item total, VALOR_FORMATADO is meant for the
// message. The separators are fixed in the statement, so 1234.5 reads 1.234,50 whatever the
// session's settings.
QString sqlSomaDistribuida()
{
    return QStringLiteral("SELECT ROUND(NVL(SUM(IT.VALOR),0), 2) VALOR,"
                          " TO_CHAR(NVL(SUM(IT.VALOR),0), 'FM999G999G990D00','NLS_NUMERIC_CHARACTERS=,.') VALOR_FORMATADO"
                          " FROM TAURA_MAT.ITEM_COMPRA_CUSTO IT WHERE IT.ID_ITEM_COMPRA = :ID_ITEM_COMPRA");
}

// Holds no COMMIT, unlike sqlGeraDistribuicao; when the deletion becomes permanent depends on the
// caller.
QString sqlExcluiDistribuicao()
{
    return QStringLiteral("DELETE FROM TAURA_MAT.ITEM_COMPRA_CUSTO WHERE ID_ITEM_COMPRA = :ID_ITEM_COMPRA");
}

// The block commits by itself, and with it whatever else is pending in the same session, such as
// an item row stored just before. If the procedure raises an error, the COMMIT is not reached.
QString sqlGeraDistribuicao()
{
    return QStringLiteral("BEGIN taura_ger.pkg_tabela_rateio_item.incluir_distribuicao_compra(:p_id_tabela_rateio,"
                          " :p_id_item_compra); COMMIT; END;");
}

// The quoted aliases give the result columns readable titles. Oracle treats quoted names as
// case-sensitive, so code that reads these columns must spell them exactly so.
QString sqlPesquisaTabelaRateio()
{
    return QStringLiteral("SELECT T.ID_TABELA_RATEIO \"Tabela\", T.DESCRICAO \"Descrição\" FROM TAURA_GER.TABELA_RATEIO T");
}

QString sqlContaContabil()
{
    const QString objetos = QStringLiteral("FROM taura_fis.conta_contabil_objeto_custo x"
                                           " WHERE x.codigo_conta_contabil = c.codigo_conta_contabil");
    // Gives the linked cost object when there is exactly one, otherwise NULL. An account linked to
    // object 12 alone yields 12; linked to 12 and 15 it yields NULL, and the description below is
    // then NULL too.
    const QString unico = QStringLiteral("(SELECT DECODE(COUNT(*), 1, MAX(x.codigo_objeto_custo), NULL) %1)").arg(objetos);
    // possui_objeto_custo is a count, not a flag, although possui_centro_custo beside it is a
    // plain column. objetoCustoDaConta needs the count to tell exactly one object from several.
    return QStringLiteral("SELECT e.codigo_empenho, c.possui_centro_custo,"
                          " (SELECT COUNT(*) %1) possui_objeto_custo,"
                          " %2 codigo_objeto_custo,"
                          " c.codigo_conta_contabil, c.conta,"
                          " (SELECT o.descricao FROM taura_ger.objeto_custo o WHERE o.codigo_objeto_custo = %2) descricao"
                          " FROM taura_ger.empenho e, taura_fis.conta_contabil c"
                          " WHERE e.codigo_empenho = c.conta AND e.codigo_empenho = :codigo_empenho AND %3")
        .arg(objetos, unico, empresaOuMatriz(QStringLiteral("c.codigo_empresa"), QStringLiteral(":codigo_empresa")));
}

// An inactive cost object gives no row and is therefore treated as not allowed, even if it is
// still linked to the account. The result matters for its row count alone.
QString sqlObjetoCustoPermitido()
{
    return QStringLiteral("SELECT O.CODIGO_OBJETO_CUSTO FROM TAURA_GER.OBJETO_CUSTO O"
                          " WHERE O.ATIVO = 1"
                          " AND EXISTS (SELECT 1 FROM taura_fis.conta_contabil_objeto_custo X"
                          " WHERE X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
                          " AND X.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil)"
                          " AND O.codigo_objeto_custo = :codigo_objeto_custo");
}

// Repeats the conditions of contasUnificadas for a single account. A change in one has to be made
// in the other, or an account accepted in the dialog could be refused at the post.
QString sqlContaFinanceira()
{
    return QStringLiteral("SELECT E.CODIGO_EMPENHO FROM TAURA_GER.EMPENHO E, TAURA_GER.GRUPO_EMPENHO G,"
                          " taura_fis.conta_contabil cc"
                          " WHERE E.CODIGO_GRUPO_EMPENHO = G.CODIGO_GRUPO_EMPENHO AND cc.conta = e.codigo_empenho"
                          " AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D','I')"
                          " AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO AND %1"
                          " AND TAURA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0")
        .arg(empresaOuMatriz(QStringLiteral("cc.codigo_empresa"), QStringLiteral(":empresa")));
}

// The company sits on the rule's header w, the cost object on its line a, hence the join: a rule
// of another company must not count.
QString sqlAlcadaObjetoCusto()
{
    return QStringLiteral("SELECT a.id_alcada_wf FROM taura_ger.alcada_wf_custo a, taura_ger.alcada_wf w"
                          " WHERE a.id_alcada_wf = w.id_alcada_wf AND w.codigo_empresa = :empresa"
                          " AND a.codigo_objeto_custo = :codigo_objeto_custo");
}

QString sqlAlcadasDistintas()
{
    const QString regras = QStringLiteral("SELECT a.alcada_valor, a.nivel_1, a.nivel_2, a.nivel_3, a.nivel_4"
                                          " FROM taura_ger.alcada_wf_custo a, taura_ger.alcada_wf w"
                                          " WHERE a.id_alcada_wf = w.id_alcada_wf AND w.codigo_empresa = :empresa"
                                          " AND a.codigo_objeto_custo = %1");
    // GROUP BY leaves one row for each distinct combination of limit and levels, and treats two
    // nulls as equal, which a comparison with = would not. That matters for rules that leave a
    // level empty.
    return QStringLiteral("SELECT alcada_valor, nivel_1, nivel_2, nivel_3, nivel_4 FROM (%1 UNION ALL %2)"
                          " GROUP BY alcada_valor, nivel_1, nivel_2, nivel_3, nivel_4")
        .arg(regras.arg(QStringLiteral(":codigo_objeto_custo_1")), regras.arg(QStringLiteral(":codigo_objeto_custo_2")));
}

// nvl turns an unset parameter into 0, but a company without a row still gives an empty result, so
// callers have to check for that before reading the field.
QString sqlAtivarAlcadas()
{
    return QStringLiteral("select nvl(ativar_alcadas_compras,0) ativar_alcadas_compra from taura_mat.parametro_materiais"
                          " where codigo_empresa = :codigo_empresa");
}

// The binds depend on the mode: Material needs :codigo_material and :empenho, the other two
// :empresa and :empenho.
QString sqlValidaConta(ModoConta modo)
{
    switch (modo) {
    case ModoConta::Material:
        return contasDoMaterial(QStringLiteral(":codigo_material"), kCondicaoConta, false);
    case ModoConta::Unificado:
        return contasUnificadas(QStringLiteral(":empresa"), kCondicaoConta);
    case ModoConta::Funcionario:
        return contasDoFuncionario(QStringLiteral(":empresa"), kCondicaoConta);
    }
    // Reached only with a value outside the enumeration; a new mode needs its own case here, in
    // sqlPesquisaConta and in mensagemContaInvalida.
    return {};
}

// The codes are written into the text as digits, so the statement has no binds to set. Material
// uses codigoMaterial and ignores empresa; the other modes do the reverse. The outer SELECT gives
// the columns their titles without touching the UNION inside.
QString sqlPesquisaConta(ModoConta modo, qint64 codigoMaterial, qint64 empresa)
{
    switch (modo) {
    case ModoConta::Material:
        return QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Conta Contábil\" FROM (%1)")
            .arg(contasDoMaterial(QString::number(codigoMaterial), QString(), true));
    case ModoConta::Unificado:
        return QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Conta Contábil\" FROM (%1)")
            .arg(contasUnificadas(QString::number(empresa), QString()));
    case ModoConta::Funcionario:
        return QStringLiteral("SELECT descricao \"Descrição\", codigo_empenho \"Código Empenho\" FROM (%1)")
            .arg(contasDoFuncionario(QString::number(empresa), QString()));
    }
    return {};
}

// Each text lists the reasons for which sqlValidaConta can come back empty in the same mode, so a
// changed condition there calls for a changed text here.
QString mensagemContaInvalida(ModoConta modo)
{
    switch (modo) {
    case ModoConta::Material:
        return QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar no "
                              "grupo famila deste material! Verifique o cadastro de Conta Contábil!");
    case ModoConta::Unificado:
        return QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada "
                              "como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!");
    case ModoConta::Funcionario:
        return QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
                              "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!");
    }
    return {};
}

// Uses the same conditions as sqlObjetoCustoPermitido, so an object picked from this list also
// passes the check at the post, as long as its link and active flag stay unchanged.
QString sqlPesquisaObjetoCustoDaConta(qint64 codigoContaContabil)
{
    return QStringLiteral("SELECT O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", O.DESCRICAO \"Descrição\""
                          " FROM TAURA_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1"
                          " AND EXISTS (SELECT 1 FROM taura_fis.conta_contabil_objeto_custo X"
                          " WHERE X.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND X.CODIGO_CONTA_CONTABIL = %1)")
        .arg(codigoContaContabil);
}

// Not tied to an account: lists the active cost objects in code order.
QString sqlPesquisaObjetoCusto()
{
    return QStringLiteral("SELECT T.CODIGO_OBJETO_CUSTO \"Código\", T.DESCRICAO \"Descrição\""
                          " FROM TAURA_GER.OBJETO_CUSTO T WHERE T.ATIVO = 1 ORDER BY T.CODIGO_OBJETO_CUSTO");
}

}  // namespace orders::distribuicao

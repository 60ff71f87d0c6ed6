// TItemDistribuicao: the checks before a distribution row is stored, in their order; each
// refusal aborts the post, so the row stays in the entry dialog with the user's input.
#include "item_distribuicao.h"
#include "item_distribuicao_host.h"
#include "item_distribuicao_sql.h"
#include "module/helper_query.h"
#include "ordem_compra_direta_detalhe_item_distribuicao.h"
#include "platform/core/errors.h"
#include "platform/core/rounding.h"
#include "platform/data/query.h"
#include "platform/widgets/dialog_service.h"

#include <utility>
#include <vector>

using namespace orders::distribuicao;

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
// Ends in a blank because the code and description of the cost object are appended to it.
const QString kRegraDeAlcada = QStringLiteral(
    "Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para o Objeto de Custo ");

erp::Field& campo(erp::Query& q, const char* nome)
{
    return q.fieldByName(QString::fromLatin1(nome));
}

// Opens a statement with its binds (all numbers) and says how many rows it gave.
int linhas(const QString& sql, const std::vector<std::pair<const char*, double>>& binds)
{
    // Each call has its own query, so a check leaves the section's own queries and their positions
    // alone.
    erp::Query q(&erp::mainConnection());
    q.setSql(sql);
    for (const auto& [nome, valor] : binds)
        q.paramByName(QString::fromLatin1(nome)).setAsFloat(valor);
    q.open();
    return q.recordCount();
}

// Does not return: the abort leaves the post. Callers rely on this, so code after a refusal runs
// only when the check passed, and any flag has to be set before the call.
[[noreturn]] void recusa(const QString& texto, erp::MsgKind tipo, const QString& titulo = QString())
{
    erp::messageDlg(texto, tipo, erp::MsgButtons::Ok, titulo);
    erp::abortAction();
}

}  // namespace

// Checks on the amount come first, as they need at most the totals; those that query accounts and
// approval rules follow. The order also decides which message appears when several rules are
// broken.
void TItemDistribuicao::Q_DistribBeforePost(erp::Query& DataSet)
{
    // The column keeps cents: every check sees the value as it will be stored (0,004 would pass
    // "greater than zero" and store 0,00; 0,125 would pass against 0,12 left and store 0,13).
    erp::Field& valorDigitado = campo(DataSet, "VALOR");
    const double valor = erp::R2(valorDigitado.asFloat());
    // Written back only when rounding changed something; a null amount is left null.
    if (!valorDigitado.isNull() && valorDigitado.asFloat() != valor)
        valorDigitado.setAsFloat(valor);
    // Written as a negation so that a value that is not a number is refused as well.
    if (!(valor > 0))
        recusa(QStringLiteral("O Valor deve ser maior do que 0 (zero)."), erp::MsgKind::Error, kAdvertencia);

    if (!Q_TotalDistrib->active())
        AtualizaTotalDistribuicao();
    const double aDistribuir = campo(*Q_TotalDistrib, "VALOR_A_DISTRIBUIR").asFloat();
    // With 20 left, a row edited from 30 to 45 grows by 15 and passes; edited to 55 it grows by 25
    // and is refused.
    if (ultrapassaRestante(valor, Valor_Antigo_Distrib, aDistribuir))
        recusa(QStringLiteral("Valor a ser distribuído foi ultrapassado !"), erp::MsgKind::Error, kAdvertencia);

    if (dialogo().plano_contas_unificado == 1)
        verificaContaDaLinha(DataSet);
    verificaAlcadas(DataSet);
}

// Checks the account against the dialog's rules and may change the row: the cost object can be
// cleared here, before the approval checks read it.
void TItemDistribuicao::verificaContaDaLinha(erp::Query& linha)
{
    TF_OrdemCompraDiretaDetalheItemDistribuicao& d = dialogo();
    // Comes first because the values taken from d below describe the account checked here.
    d.verifica_conta_contabil(campo(linha, "CODIGO_EMPENHO").asFloat());

    // An account without linked cost objects skips this query; otherwise the row's object must be
    // active and linked to the account.
    if (d.possuiObjetoCusto() >= 1
        && linhas(sqlObjetoCustoPermitido(), {{"codigo_conta_contabil", double(d.codigoContaContabil())},
                                              {"codigo_objeto_custo", campo(linha, "CODIGO_OBJETO_CUSTO").asFloat()}})
               == 0)
        recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
               erp::MsgKind::Error);

    if (d.possuiCentroCusto() == 0 && !campo(linha, "CODIGO_OBJETO_CUSTO").isNull())
        campo(linha, "CODIGO_OBJETO_CUSTO").clear();

    if (!campo(linha, "CODIGO_EMPENHO").isNull()
        && linhas(sqlContaFinanceira(), {{"CODIGO_EMPENHO", campo(linha, "CODIGO_EMPENHO").asFloat()},
                                         {"empresa", double(d.Empresa)}})
               == 0)
        recusa(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                              "É necessário configurá-la no cadastro de Plano de Contas! "),
               erp::MsgKind::Error);
}

// Applies only to items of type "A" in a company whose parameter is 1; a company without a
// parameter row counts as switched off. The switch is read for the company selected in the
// browser, the rules for the dialog's company.
void TItemDistribuicao::verificaAlcadas(erp::Query& linha)
{
    erp::Query parametro(&erp::mainConnection());
    parametro.setSql(sqlAtivarAlcadas());
    parametro.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(host_.empresaSelecionada());
    parametro.open();
    const bool ativas = !parametro.isEmpty() && parametro.field(0).asInteger() == 1;
    if (!ativas || host_.itemCompra().fieldByName(QStringLiteral("TIPO_APLICACAO")).asString() != QLatin1String("A"))
        return;

    // Reopened at each check, because the first stored row may have been changed or deleted since
    // the last one.
    Q_DadosPrimeiroItemIncluido->close();
    Q_DadosPrimeiroItemIncluido->paramByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(idItem());
    Q_DadosPrimeiroItemIncluido->open();
    const qint64 primeiro = Q_DadosPrimeiroItemIncluido->isEmpty()
                                ? 0
                                : campo(*Q_DadosPrimeiroItemIncluido, "CODIGO_OBJETO_CUSTO").asInteger();

    const double objeto = double(campo(linha, "CODIGO_OBJETO_CUSTO").asInteger());
    const double empresa = dialogo().Empresa;
    const QString identificacao = QString::number(qint64(objeto)) + QStringLiteral(" - ")
                                  + campo(linha, "DESCRICAO_OBJ").asString();
    // No approval rule for this cost object in the company: the row is refused whatever the other
    // rows hold.
    if (linhas(sqlAlcadaObjetoCusto(), {{"empresa", empresa}, {"codigo_objeto_custo", objeto}}) == 0) {
        // The item window may be left although its distribution does not add up.
        vNaoValidarDistribuicao = true;
        recusa(kRegraDeAlcada + identificacao, erp::MsgKind::Warning);
    }
    // Identical rules collapse into one result row. If both objects have the limit 1000 and the
    // same levels the count is 1 and the row passes; with 1000 against 5000 it is 2 and the row is
    // refused.
    if (linhas(sqlAlcadasDistintas(), {{"empresa", empresa},
                                       {"codigo_objeto_custo_1", objeto},
                                       {"codigo_objeto_custo_2", double(primeiro)}})
        > 1) {
        vNaoValidarDistribuicao = true;
        recusa(kRegraDeAlcada + identificacao + QStringLiteral(" diverge da regra dos ítens já incluídos!"),
               erp::MsgKind::Warning);
    }
}

// TItemDistribuicao: the distribution from a table and the completeness check.
#include "framework/lookup/pesquisa_global_xe.h"
#include "item_distribuicao.h"
#include "item_distribuicao_host.h"
#include "item_distribuicao_regras.h"
#include "item_distribuicao_sql.h"
#include "module/helper_query.h"
#include "module/helpers.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/dialog_service.h"

#include <QLabel>
#include <QToolButton>

using namespace orders::distribuicao;

// Fills an item's cost distribution from a rateio table and tells whether the stored distribution
// matches the item's total. A code picked in the search dialog and a typed one both go through
// edtTabelaDistribuicaoExit, which looks up the description. Generating the rows saves the item
// first, with the table's statement run as part of that save, and then calls AbreDistribuicao. The
// completeness check sums the rows in the database, so rows not yet stored do not count;
// ValidaDistribuicao, distribuicaoConfere and podeFechar share it and differ in whether the user
// is told.
void TItemDistribuicao::btnTabelaDistribuicaoClick(QObject*)
{
    if (!host_.permiteAlteracao())
        return;
    if (!F_PesquisaGlobalXE)
        throw erp::Error(QStringLiteral("O diálogo de pesquisa não foi criado."));
    const erp::Variant codigo =
        F_PesquisaGlobalXE->Open(sqlPesquisaTabelaRateio(), 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, QString());
    if (codigo.isNull())
        return;
    edtTabelaDistribuicao->setText(codigo.toString());
    // Setting the text does not leave the field, so the exit handler is called by hand to look up
    // the description.
    edtTabelaDistribuicaoExit(edtTabelaDistribuicao);
}

void TItemDistribuicao::edtTabelaDistribuicaoKeyDown(QObject*, int& Key)
{
    if (Key == Qt::Key_F3)
        btnTabelaDistribuicaoClick(btnTabelaDistribuicao);
}

void TItemDistribuicao::edtTabelaDistribuicaoExit(QObject*)
{
    if (!btnTabelaDistribuicao->isEnabled())
        return;
    const QString texto = edtTabelaDistribuicao->text().trimmed();
    // Cleared before the lookup, so an empty, non-numeric or unknown code never stands beside the
    // description of the table chosen earlier.
    txtTabelaDistribuicao->clear();
    if (texto.isEmpty())
        return;
    // A text that is no number is no table either; either way the focus moves on.
    const std::optional<double> numero = erp::tryStrToFloat(texto);
    const erp::Variant descricao =
        numero ? BuscaValor(QStringLiteral("TAURA_GER.TABELA_RATEIO"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("ID_TABELA_RATEIO"), erp::Variant(*numero))
               : erp::Variant();
    if (descricao.isNull()) {
        erp::messageDlg(QStringLiteral("ATENÇÃO! Tabela Distribuição não localizada. Por favor verifique."),
                        erp::MsgKind::Error, erp::MsgButtons::Ok);
        return;
    }
    txtTabelaDistribuicao->setText(descricao.toString());
}

void TItemDistribuicao::btnGerarDistribuicaoClick(QObject*)
{
    const QString texto = edtTabelaDistribuicao->text().trimmed();
    // An empty code skips the question. Both that case and a No still save an item in edit, just
    // without generating rows.
    if (texto.isEmpty()
        || erp::messageDlg(QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ")
                               + txtTabelaDistribuicao->text() + QLatin1Char('?'),
                           erp::MsgKind::Confirmation, erp::MsgButtons::YesNo)
               != erp::MsgResult::Yes) {
        gravaItemSeEditando();
        return;
    }
    // The item and the shares it is split in are stored together: a direct-application item is
    // never stored without its distribution.
    gravaItemSeEditando([&] {
        erp::Query bloco(&erp::mainConnection());
        bloco.setSql(sqlGeraDistribuicao());
        bloco.paramByName(QStringLiteral("p_id_tabela_rateio")).setAsFloat(erp::strToFloat(texto));
        bloco.paramByName(QStringLiteral("p_id_item_compra")).setAsFloat(idItem());
        bloco.execute();
    });
    // Reached only when the save above returned; an exception from it or from the statement skips
    // this call.
    AbreDistribuicao();
}

std::optional<QString> TItemDistribuicao::somaDivergenteGuardada()
{
    // An order that may not be changed is only looked at: nothing to check, nothing written.
    if (!host_.permiteAlteracao())
        return std::nullopt;
    // A stock item has no distribution; its rows go with the item's save (excluiDistribuicao).
    if (!host_.aplicacaoDireta())
        return std::nullopt;

    erp::Query soma(&erp::mainConnection());
    soma.setSql(sqlSomaDistribuida());
    soma.paramByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(idItem());
    soma.open();
    // The comparison uses the numeric VALOR, while the message gets VALOR_FORMATADO from the same
    // row, so both speak of one reading of the sum.
    if (!somaDivergente(soma.fieldByName(QStringLiteral("VALOR")).asFloat(), valorTotalItem()))
        return std::nullopt;
    return soma.fieldByName(QStringLiteral("VALOR_FORMATADO")).asString();
}

bool TItemDistribuicao::ValidaDistribuicao()
{
    const std::optional<QString> distribuido = somaDivergenteGuardada();
    if (!distribuido)
        return true;
    erp::messageDlg(mensagemDivergencia(valorTotalItem(), *distribuido), erp::MsgKind::Error, erp::MsgButtons::Ok);
    return false;
}

bool TItemDistribuicao::distribuicaoConfere()
{
    return !somaDivergenteGuardada();
}

// Starts no transaction of its own: the item editor calls it from gravaNaMesmaTransacao, so the
// deletion stands or falls with the item's save.
void TItemDistribuicao::excluiDistribuicao()
{
    erp::Query exclui(&erp::mainConnection());
    exclui.setSql(sqlExcluiDistribuicao());
    exclui.paramByName(QStringLiteral("ID_ITEM_COMPRA")).setAsFloat(idItem());
    exclui.execute();
}

// With vNaoValidarDistribuicao set, the short circuit skips the query altogether. The item editor
// passes semAviso as true after a save that ended in a database error.
bool TItemDistribuicao::podeFechar(bool semAviso)
{
    return vNaoValidarDistribuicao || (semAviso ? distribuicaoConfere() : ValidaDistribuicao());
}

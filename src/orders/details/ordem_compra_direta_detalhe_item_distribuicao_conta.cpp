// TF_OrdemCompraDiretaDetalheItemDistribuicao: the account and the cost object, their checks,
// their lookups and the account's rules over the cost object.
#include "framework/lookup/pesquisa_global_xe.h"
#include "item_distribuicao.h"
#include "item_distribuicao_host.h"
#include "item_distribuicao_sql.h"
#include "module/helper_query.h"
#include "module/helpers.h"
#include "ordem_compra_direta_detalhe_item_distribuicao.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/dialog_service.h"

#include <QToolButton>

using namespace orders::distribuicao;

namespace {

// Checks the account and the cost object of a distribution row and offers a search for each.
// Either code can be typed or picked with F3 or the button; the code and its description are
// written to the section's Q_Distrib. With the unified chart, verifica_conta_contabil loads the
// account's rules into Q_ContaContabil, and the small getters read them to fill, free or clear the
// cost object. A refused account aborts the action, while a bad cost object only brings a warning.
// Empresa and plano_contas_unificado must be set before any of this runs.
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

erp::Field& campo(erp::Query& q, const char* nome)
{
    return q.fieldByName(QString::fromLatin1(nome));
}

TF_PesquisaGlobalXE& pesquisa()
{
    if (!F_PesquisaGlobalXE)
        throw erp::Error(QStringLiteral("O diálogo de pesquisa não foi criado."));
    return *F_PesquisaGlobalXE;
}

}  // namespace

// Code that writes to the row goes through here, since a data set takes values only while in edit.
// Code that only reads uses secao_.Q_Distrib directly, so that looking at a row does not start an
// edit.
erp::Query& TF_OrdemCompraDiretaDetalheItemDistribuicao::linhaEmEdicao()
{
    erp::Query& linha = *secao_.Q_Distrib;
    if (!erp::isEditing(linha.state()))
        linha.edit();
    return linha;
}

// Worked out anew at each call from the item's current type and the chart flag, so it cannot lag
// behind a change of either.
ModoConta TF_OrdemCompraDiretaDetalheItemDistribuicao::modoConta() const
{
    const QString tipo = secao_.host().itemCompra().fieldByName(QStringLiteral("TIPO_APLICACAO")).asString();
    return orders::distribuicao::modoConta(tipo, plano_contas_unificado);
}

// Zero stands for a closed query, for an account without rules and for a stored 0 alike; callers
// cannot tell them apart. With no rules loaded, objetoCustoDaConta therefore receives 0 and 0.
int TF_OrdemCompraDiretaDetalheItemDistribuicao::possuiCentroCusto() const
{
    return Q_ContaContabil->active() && !Q_ContaContabil->isEmpty()
               ? static_cast<int>(campo(*Q_ContaContabil, "POSSUI_CENTRO_CUSTO").asInteger())
               : 0;
}

int TF_OrdemCompraDiretaDetalheItemDistribuicao::possuiObjetoCusto() const
{
    return Q_ContaContabil->active() && !Q_ContaContabil->isEmpty()
               ? static_cast<int>(campo(*Q_ContaContabil, "POSSUI_OBJETO_CUSTO").asInteger())
               : 0;
}

qint64 TF_OrdemCompraDiretaDetalheItemDistribuicao::codigoContaContabil() const
{
    return Q_ContaContabil->active() && !Q_ContaContabil->isEmpty()
               ? campo(*Q_ContaContabil, "CODIGO_CONTA_CONTABIL").asInteger()
               : 0;
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::travaObjetoCusto(bool travado)
{
    b_ObjCusto->setEnabled(!travado);
    dbObjCusto->setReadOnly(travado);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::verifica_conta_contabil(double codigo_empenho)
{
    // The query is closed first so that opening it runs the statement again with the new account
    // and company.
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName(QStringLiteral("CODIGO_EMPENHO")).setAsFloat(codigo_empenho);
    Q_ContaContabil->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(Empresa);
    Q_ContaContabil->open();

    // Taken before the switch, so the row goes into edit in every case, even when the cost object
    // is free and no field is written.
    erp::Query& linha = linhaEmEdicao();
    switch (objetoCustoDaConta(possuiCentroCusto(), possuiObjetoCusto())) {
    case ObjetoCustoDaConta::Fixo:
        campo(linha, "CODIGO_OBJETO_CUSTO").setValue(campo(*Q_ContaContabil, "CODIGO_OBJETO_CUSTO").value());
        campo(linha, "DESCRICAO_OBJ").setValue(campo(*Q_ContaContabil, "DESCRICAO").value());
        travaObjetoCusto(true);
        break;
    // Only unlocks the controls; a cost object already in the row stays.
    case ObjetoCustoDaConta::Livre:
        travaObjetoCusto(false);
        break;
    // Both fields are cleared so that the cost object of a previous account does not stay in a row
    // whose account takes none.
    case ObjetoCustoDaConta::Nenhum:
        campo(linha, "CODIGO_OBJETO_CUSTO").clear();
        campo(linha, "DESCRICAO_OBJ").clear();
        travaObjetoCusto(true);
        break;
    }
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbEmpenhoExit(QObject*)
{
    erp::Query& linha = *secao_.Q_Distrib;
    // An empty account is no error at this point: its description goes and no message appears.
    if (campo(linha, "CODIGO_EMPENHO").isNull()) {
        linhaEmEdicao();
        campo(linha, "DESCRICAO_EMPENHO").clear();
        return;
    }
    const double codigo = campo(linha, "CODIGO_EMPENHO").asFloat();
    // Only with the unified chart does the account govern the cost object; otherwise the rules are
    // not loaded here.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(codigo);

    const ModoConta modo = modoConta();
    erp::Query valida(&erp::mainConnection());
    valida.setSql(sqlValidaConta(modo));
    valida.paramByName(QStringLiteral("empenho")).setAsFloat(codigo);
    // The statement differs by mode and so do its parameters: Material checks the account against
    // the item's material, the other modes against the company. The account code goes to both.
    if (modo == ModoConta::Material)
        valida.paramByName(QStringLiteral("codigo_material"))
            .setAsFloat(secao_.host().itemCompra().fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    else
        valida.paramByName(QStringLiteral("empresa")).setAsFloat(Empresa);
    valida.open();
    // No row means the account is not valid for this mode. The focus goes back to the field and
    // the action is aborted, so the description below is not looked up.
    if (valida.isEmpty()) {
        erp::messageDlg(mensagemContaInvalida(modo), erp::MsgKind::Warning, erp::MsgButtons::Ok);
        dbEmpenho->setFocus();
        erp::abortAction();
    }
    const erp::Variant descricao = BuscaValor(QStringLiteral("TAURA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                              QStringLiteral("CODIGO_EMPENHO"), erp::Variant(codigo));
    campo(linhaEmEdicao(), "DESCRICAO_EMPENHO").setValue(descricao);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbEmpenhoKeyDown(QObject*, int& Key)
{
    if (Key == Qt::Key_F3)
        b_EmpenhoClick(b_Empenho);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::b_EmpenhoClick(QObject*)
{
    dbEmpenho->setFocus();
    // The search dialog takes finished SQL text, so material and company are handed to the
    // function that builds it and not set as parameters.
    const qint64 material =
        secao_.host().itemCompra().fieldByName(QStringLiteral("CODIGO_MATERIAL")).asInteger();
    const erp::Variant codigo = pesquisa().Open(sqlPesquisaConta(modoConta(), material, Empresa), 2, 2, 1,
                                                TF_PesquisaGlobalXE::pgWordSearch, QString());
    if (codigo.isNull())
        return;
    erp::Query& linha = linhaEmEdicao();
    campo(linha, "CODIGO_EMPENHO").setValue(codigo);
    campo(linha, "DESCRICAO_EMPENHO")
        .setValue(BuscaValor(QStringLiteral("TAURA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_EMPENHO"), codigo, QStringLiteral("ATIVO = 1")));
    // A picked account passes the same check as a typed one. When it is accepted, the description
    // is written again, this time from a lookup without the ATIVO condition.
    dbEmpenhoExit(dbEmpenho);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbObjCustoExit(QObject*)
{
    erp::Query& linha = *secao_.Q_Distrib;
    if (campo(linha, "CODIGO_OBJETO_CUSTO").isNull()) {
        campo(linhaEmEdicao(), "DESCRICAO_OBJ").clear();
        return;
    }
    // The values come back in the order of the column list: 0 is the code, 1 the description, 2
    // ATIVO.
    const auto objeto = BuscaValores(QStringLiteral("TAURA_GER.OBJETO_CUSTO"),
                                     QStringLiteral("CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO"),
                                     QStringLiteral("CODIGO_OBJETO_CUSTO"), campo(linha, "CODIGO_OBJETO_CUSTO").value());
    // A warning only: the code stays, and the row checks decide whether it may be stored.
    if (!objeto) {
        erp::messageDlg(QStringLiteral("\"Objeto de Custo\" não encontrado!"), erp::MsgKind::Warning,
                        erp::MsgButtons::Ok, kAdvertencia);
        dbObjCusto->setFocus();
        return;
    }
    // A value that is no number converts to 0, so a cost object without an ATIVO value counts as
    // inactive.
    if (objeto->at(2).value.toDouble() == 0) {
        erp::messageDlg(QStringLiteral("\"Objeto de Custo\" não ativado!"), erp::MsgKind::Warning, erp::MsgButtons::Ok,
                        kAdvertencia);
        dbObjCusto->setFocus();
        return;
    }
    campo(linhaEmEdicao(), "DESCRICAO_OBJ").setAsString(objeto->at(1).value);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::dbObjCustoKeyDown(QObject*, int& Key)
{
    // travaObjetoCusto disables the button, so testing it here keeps F3 from opening the search
    // while the cost object is locked.
    if (Key == Qt::Key_F3 && b_ObjCusto->isEnabled())
        b_ObjCustoClick(b_ObjCusto);
}

void TF_OrdemCompraDiretaDetalheItemDistribuicao::b_ObjCustoClick(QObject*)
{
    dbObjCusto->setFocus();
    QString sql = sqlPesquisaObjetoCusto();
    if (plano_contas_unificado == 1) {
        // The rules are reloaded for the row's present account, because possuiObjetoCusto reads
        // whatever was loaded last. A value of 2 narrows the search to the account's own cost
        // objects; 0 or 1 keeps the general one.
        verifica_conta_contabil(campo(*secao_.Q_Distrib, "CODIGO_EMPENHO").asFloat());
        if (possuiObjetoCusto() > 1)
            sql = sqlPesquisaObjetoCustoDaConta(codigoContaContabil());
    }
    const erp::Variant codigo = pesquisa().Open(sql, 1, 2, 1, TF_PesquisaGlobalXE::pgWordSearch, QString());
    if (codigo.isNull())
        return;
    // Unlike b_EmpenhoClick, this does not call the exit handler afterwards, so the description
    // written here is the one that stays; it is looked up among active cost objects only.
    erp::Query& linha = linhaEmEdicao();
    campo(linha, "CODIGO_OBJETO_CUSTO").setValue(codigo);
    campo(linha, "DESCRICAO_OBJ")
        .setValue(BuscaValor(QStringLiteral("TAURA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_OBJETO_CUSTO"), codigo, QStringLiteral(" ATIVO = 1 ")));
}

// TF_OrdemCompraDireta: the new-order defaults and the checks before a row of the list is
// posted.
#include "ordem_compra_direta.h"

#include "module/helpers.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "orders/model/order_rules.h"
#include "orders/model/order_statements.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/dialog_service.h"

namespace {

// Shortens field access to a plain literal name and returns the field itself, so a caller can set
// it in place. The name is read as Latin-1.
erp::Field& campo(erp::Query& q, const char* nome)
{
    return q.fieldByName(QString::fromLatin1(nome));
}

// Shows a refusal of the save checks and cancels the post silently.
[[noreturn]] void recusa(const QString& mensagem)
{
    // The message comes before the abort because abortAction does not return. Callers rely on
    // that: the code after a recusa call takes the check as passed.
    erp::messageDlg(mensagem, erp::MsgKind::Error, erp::MsgButtons::Ok);
    erp::abortAction();
}

// A new key pair from the order sequence, the year of the server's date.
void novoNumero(erp::Query& q)
{
    // One sequence value fills both SEQUENCIAL_ORDEM_COMPRA and NUMERO_ORDEM_COMPRA, so a
    // renumbering moves them together. NUMERO_ORDEM is derived from the pair and is stale until
    // refazNumeroOrdem runs.
    const double sequencial = ProximoSequencial(orders::kSequenciaOrdemCompra);
    campo(q, "SEQUENCIAL_ORDEM_COMPRA").setAsFloat(sequencial);
    campo(q, "NUMERO_ORDEM_COMPRA").setAsFloat(sequencial);
    campo(q, "ANO_ORDEM_COMPRA").setAsInteger(DataHoraServidor().year());
}

void refazNumeroOrdem(erp::Query& q)
{
    campo(q, "NUMERO_ORDEM")
        .setAsString(orders::numeroOrdem(campo(q, "ANO_ORDEM_COMPRA").asFloat(),
                                         campo(q, "NUMERO_ORDEM_COMPRA").asFloat()));
}

}  // namespace

void TF_OrdemCompraDireta::MainTableAfterInsert(erp::Query& DataSet)
{
    erp::Query& q = DataSet;
    campo(q, "SELECIONADO").setAsInteger(0);
    novoNumero(q);
    campo(q, "DIRETA").setAsInteger(1);
    campo(q, "WORKFLOW").setAsInteger(0);
    campo(q, "ENVIADA").setAsInteger(0);
    campo(q, "TIPO_ACRESCIMO").setAsString(QStringLiteral("P"));
    campo(q, "TIPO_DESCONTO").setAsString(QStringLiteral("P"));
    campo(q, "TIPO_FRETE").setAsString(QStringLiteral("C"));
    // The company values come from the row qryEmpresa stands on, the same row the search takes its
    // company from.
    campo(q, "CODIGO_INDICE").setValue(qryEmpresa->fieldByName(QStringLiteral("CODIGO_INDICE")).value());
    campo(q, "SITUACAO_COMPRA").setAsString(orders::kPendente);
    campo(q, "USUARIO_CRIACAO").setAsString(UsuarioBanco());
    // One reading of the server's clock serves both dates, so creation and issue fall on the same
    // day even around midnight.
    const erp::TDateTime agora = DataHoraServidor();
    campo(q, "DATA_CRIACAO").setAsDateTime(agora);
    campo(q, "DATA_EMISSAO").setAsDateTime(agora.datePart());
    campo(q, "CODIGO_EMPRESA").setValue(qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    campo(q, "DESCRICAO_EMPRESA").setValue(qryEmpresa->fieldByName(QStringLiteral("DESCRICAO_EMPRESA")).value());
    refazNumeroOrdem(q);
    for (const char* nome : {"ACRESCIMOS", "DESCONTO", "DESCONTO2", "IPI", "FRETE"})
        campo(q, nome).setAsFloat(0);
    campo(q, "ORIGEM").setAsString(OrigemOrdemCompra);
    if (OrigemOrdemCompra != QLatin1String("O")) {
        campo(q, "ORIGEM_DESCRICAO").setAsString(QStringLiteral("Cadastro"));
    } else {
        campo(q, "ID_ORDEM_VENDA").setAsFloat(IdOrdemVenda);
        campo(q, "ORIGEM_DESCRICAO").setAsString(QStringLiteral("Ordem Venda"));
    }

    // Category 2 is proposed only when the table has it. Otherwise the field stays empty, and
    // MainTableBeforePost refuses the row while its header checks apply. The indexes 0 and 1
    // follow the order of the column list.
    if (const auto categoria = BuscaValores(QStringLiteral("TAURA_MAT.CATEGORIA_COMPRA_DIRETA"),
                                            QStringLiteral("CODIGO, DESCRICAO"),
                                            QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA"),
                                            erp::Variant(static_cast<std::int32_t>(2)))) {
        campo(q, "ID_CATEGORIA_COMPRA_DIRETA").setAsInteger(2);
        campo(q, "CODIGO_CATEGORIA").setAsString(categoria->at(0).value);
        campo(q, "DESCRICAO_CATEGORIA").setAsString(categoria->at(1).value);
    }
    // Several places marked as default: the first row the database gives.
    if (const auto local = BuscaValores(QStringLiteral("TAURA_MAT.LOCAL_ENTREGA"),
                                        QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL"),
                                        QStringLiteral("LOCAL_DEFAULT"), erp::Variant(static_cast<std::int32_t>(1)))) {
        campo(q, "SEQUENCIAL_LOCAL_ENTREGA").setAsString(local->at(0).value);
        campo(q, "LOCAL_ENTREGA").setAsString(local->at(1).value);
    }
    campo(q, "REDESPACHO").setAsString(QStringLiteral("0"));
    // The editor's exit handler is called by hand, without a sender, once the defaults above are
    // in the row.
    detalhe_->edtMoedaExit(nullptr);
}

// Runs before every post of the list, including those that only change a tick. A refusal leaves
// through abortAction, so the row is not posted; a bulk selection then cancels that row and ends
// its pass.
void TF_OrdemCompraDireta::MainTableBeforePost(erp::Query& DataSet)
{
    erp::Query& q = DataSet;
    if (q.state() == erp::DataSetState::Insert) {
        // The sequence serves every year: a pair may already be taken, by hand or by an
        // order of another year's numbering.
        while (ExisteOrdemCompra(campo(q, "ANO_ORDEM_COMPRA").asFloat(), campo(q, "NUMERO_ORDEM_COMPRA").asFloat())) {
            // Each round draws a new number and tests again: if 2024/150 is taken, the sequence
            // may give 151, and 2024/151 is looked up next.
            novoNumero(q);
            refazNumeroOrdem(q);
        }
    }
    // Placed after the numbering, so a new row that skips the header checks still gets a free
    // number.
    if (campo(q, "WORKFLOW").asInteger() != 0 || !verificaCabecalho)
        return;
    if (campo(q, "ID_CATEGORIA_COMPRA_DIRETA").isNull())
        recusa(orders::kMsgCategoriaObrigatoria);
    erp::Field& emissao = campo(q, "DATA_EMISSAO");
    // A negative day count is treated as no date, here and for the delivery forecast below.
    if (emissao.isNull() || emissao.asDateTime().days < 0)
        recusa(orders::kMsgEmissaoObrigatoria);
    erp::Field& previsao = campo(q, "PREVISAO_ENTREGA");
    // The forecast is optional: without one, neither the comparison nor PRAZO_ENTREGA is touched.
    if (!previsao.isNull() && previsao.asDateTime().days >= 0) {
        // Equal dates pass: with an issue on 10 March, a forecast of 10 March is accepted and one
        // of 9 March is refused.
        if (emissao.asDateTime() > previsao.asDateTime())
            recusa(orders::kMsgPrevisaoAntesDaEmissao);
        // Counted from the server's current date, not from DATA_EMISSAO, so posting the same row
        // on a later day can store another value.
        campo(q, "PRAZO_ENTREGA").setAsInteger(orders::prazoEntrega(DataHoraServidor(), previsao.asDateTime()));
    }
    erp::Field& local = campo(q, "SEQUENCIAL_LOCAL_ENTREGA");
    // An empty or zero place is accepted without asking the database. For the others the key is
    // looked up by itself, so an empty answer means that no such place exists.
    if (!local.isNull() && local.asFloat() > 0
        && BuscaValor(QStringLiteral("TAURA_MAT.LOCAL_ENTREGA"), QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
                      QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), local.value())
               .isNullOrEmpty()) {
        erp::messageDlg(orders::kMsgLocalEntregaNaoLocalizado, erp::MsgKind::Error, erp::MsgButtons::Ok);
        // The description must be cleared between the message and the abort, which is why recusa,
        // which never returns, is not used here.
        campo(q, "LOCAL_ENTREGA").clear();
        erp::abortAction();
    }
}

bool TF_OrdemCompraDireta::ExisteOrdemCompra(double ano, double numero)
{
    // A query of its own leaves the list's current row and pending edit alone, and it also finds
    // orders outside the period searched.
    erp::Query q(MainTable->connection());
    q.setSql(orders::sqlExisteOrdemCompra());
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(ano);
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(numero);
    q.open();
    return !q.isEmpty();
}

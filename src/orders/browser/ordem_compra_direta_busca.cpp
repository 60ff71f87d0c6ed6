// TF_OrdemCompraDireta: showing, searching and the tool bar's actions.
#include "ordem_compra_direta.h"

#include "framework/control_kinds.h"
#include "framework/grid_printer.h"
#include "module/helpers.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "orders/model/order_rules.h"
#include "orders/model/order_statements.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/wait_cursor.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTimer>

namespace {

// A refusal of the search period: the message, and the box it names gets the focus.
[[noreturn]] void recusaPeriodo(erp::DataDateEdit& caixa, const QString& mensagem)
{
    erp::messageDlg(mensagem, erp::MsgKind::Warning, erp::MsgButtons::Ok);
    if (erp::canFocus(&caixa))
        caixa.setFocus(Qt::OtherFocusReason);
    erp::abortAction();
}

// A period box's date; an empty box or a text that is no date is refused with a message that
// names the box (an empty end date used to list nothing without a word).
erp::TDateTime dataDoPeriodo(erp::DataDateEdit& caixa, const QString& nome)
{
    std::optional<erp::TDateTime> data;
    try {
        data = caixa.date();
    } catch (const erp::ConversionError&) {
        data.reset();
    }
    if (data)
        return *data;
    const QString digitado = caixa.typedText();
    recusaPeriodo(caixa, digitado.isEmpty()
                             ? QStringLiteral("ATENÇÃO! Informe a %1 do período. Por favor verifique.").arg(nome)
                             : QStringLiteral("ATENÇÃO! A %1 do período (%2) não é uma data válida. Por favor verifique.")
                                   .arg(nome, digitado));
}

}  // namespace

void TF_OrdemCompraDireta::FormShow(QObject*)
{
    const erp::TDateTime hoje = DataHoraServidor().datePart();
    edtDateFinal->setDate(hoje);
    edtDateInicial->setDate(hoje.addDays(-30));
    qryEmpresa->close();
    qryEmpresa->open();
    selecionaEmpresa(EmpresaAtual());
    if (vCodEmpresa > 0 && OrigemOrdemCompra == QLatin1String("O"))
        selecionaEmpresa(erp::Variant(static_cast<std::int32_t>(vCodEmpresa)));
    B_LocalizaClick(this);
}

void TF_OrdemCompraDireta::selecionaEmpresa(const erp::Variant& codigo)
{
    cmbEmpresa->setKeyValue(codigo);
    if (qryEmpresa->active() && !codigo.isNullOrEmpty())
        qryEmpresa->locate(QStringLiteral("CODIGO_EMPRESA"), {codigo});
}

void TF_OrdemCompraDireta::B_LocalizaClick(QObject*)
{
    erp::Variant inicial;
    erp::Variant final;
    // The sales order mode lists one sales order's orders, whatever the period.
    if (OrigemOrdemCompra != QLatin1String("O")) {
        const erp::TDateTime de = dataDoPeriodo(*edtDateInicial, QStringLiteral("Data Inicial"));
        const erp::TDateTime ate = dataDoPeriodo(*edtDateFinal, QStringLiteral("Data Final"));
        if (de > ate)
            recusaPeriodo(*edtDateInicial,
                          QStringLiteral("ATENÇÃO! A Data Inicial do período é posterior à Data Final. Por favor verifique."));
        inicial = de;
        final = ate;
    }
    // An empty company list binds no company: 0 would list every company's orders.
    erp::Variant empresa;
    if (qryEmpresa->active() && !qryEmpresa->isEmpty())
        empresa = qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    MainTable->paramByName(QStringLiteral("DATA_INICIAL")).setValue(inicial);
    MainTable->paramByName(QStringLiteral("DATA_FINAL")).setValue(final);
    MainTable->paramByName(QStringLiteral("ORIGEM")).setAsString(OrigemOrdemCompra);
    MainTable->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(IdOrdemVenda);
    // The list shown stays until the new one is read: a search the database does not answer
    // (a lock, the statement timeout) leaves it, and its ticks, as they were.
    // A search starts afresh: the ticks go with the rows.
    MainTable->reopen([this] { marcadasNaoLidas_.clear(); });
}

void TF_OrdemCompraDireta::MainTableAfterOpen(erp::Query& DataSet)
{
    TCF_EntryGridXE::MainTableAfterOpen(DataSet);
    SetFlagKey(DataSet, orders::chaveOrdemCompra());
    SetFlagField(DataSet, orders::camposNaoGravadosOrdemCompra(), {});
    for (const QString& campo : orders::camposValorOrdemCompra())
        DataSet.fieldByName(campo).setDisplayFormat(orders::kFormatoValor);
    // The count reads the whole result: after the first rows are on the screen.
    lblResumo->setText(QStringLiteral("Contando as ordens…"));
    resumoPendente_->start();
}

void TF_OrdemCompraDireta::MainTableAfterPost(erp::Query& DataSet)
{
    TCF_EntryGridXE::MainTableAfterPost(DataSet);
    // A bulk selection posts row after row with the display held, and shows the line once at
    // its end: counting the ticks at every post would walk every row read for each.
    if (!DataSet.controlsDisabled())
        mostraResumo();
}

void TF_OrdemCompraDireta::MainTableAfterDelete(erp::Query& DataSet)
{
    TCF_EntryGridXE::MainTableAfterDelete(DataSet);
    mostraResumo();
}

namespace {

// Counts and sums the result again when the editor is done, whatever it did: it saves and
// deletes orders of the result.
template <typename Trabalho>
void recontandoAoFim(TF_OrdemCompraDireta& janela, Trabalho&& trabalho)
{
    const auto recontar = qScopeGuard([&janela] { erp::guarded([&janela] { janela.atualizaResumo(); }); });
    trabalho();
}

}  // namespace

void TF_OrdemCompraDireta::B_NovoClick(QObject*)
{
    recontandoAoFim(*this, [this] { detalhe_->NovoRegistro(*MainTable); });
}

void TF_OrdemCompraDireta::B_AlteraClick(QObject*)
{
    // The grid's double-click comes here too, also on an empty list.
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    recontandoAoFim(*this, [this] { detalhe_->AlteraRegistro(*MainTable); });
}

void TF_OrdemCompraDireta::B_ExcluiClick(QObject*)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    // An approved or sent order stays, and is said so before the question; the database
    // refuses its deletion as well, but only after it, with its code.
    if (const std::optional<QString> recusa = recusaExclusaoLinhaAtual()) {
        erp::messageDlg(*recusa, erp::MsgKind::Error, erp::MsgButtons::Ok);
        return;
    }
    recontandoAoFim(*this, [this] { detalhe_->ExcluiRegistro(*MainTable, true, 0); });
}

std::optional<QString> TF_OrdemCompraDireta::recusaExclusaoLinhaAtual()
{
    const double ano = MainTable->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asFloat();
    const double numero = MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat();
    // As the database holds the order now: another workstation may have approved or sent it.
    erp::Query q(MainTable->connection());
    q.setSql(orders::sqlSituacaoAprovadaOuEnviada());
    q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(ano);
    q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(numero);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return orders::kMsgExclusaoNaoPermitida.arg(orders::numeroOrdem(ano, numero), q.field(0).asString());
}

void TF_OrdemCompraDireta::B_PrintClick(QObject*)
{
    // The printed list holds every order of the search, also those not read yet.
    if (MainTable->active()) {
        erp::WaitCursor espera;
        MainTable->fetchAll();
    }
    PrintGrid->Preview(*cxGridPrincipal, windowTitle());
}

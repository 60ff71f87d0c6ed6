// TF_OrdemCompraDireta: showing, searching and the tool bar's actions.
#include "ordem_compra_direta.h"

#include "framework/grid_printer.h"
#include "module/helpers.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "orders/model/order_statements.h"
#include "platform/data/query.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_lookup_combo_box.h"

namespace {

// A date box's date for a parameter: null when the box is empty.
erp::Variant dataDaCaixa(const erp::DataDateEdit& caixa)
{
    const std::optional<erp::TDateTime> data = caixa.date();
    return data ? erp::Variant(*data) : erp::Variant();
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
    MainTable->close();
    // An empty company list binds no company: 0 would list every company's orders.
    erp::Variant empresa;
    if (qryEmpresa->active() && !qryEmpresa->isEmpty())
        empresa = qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    MainTable->paramByName(QStringLiteral("DATA_INICIAL")).setValue(dataDaCaixa(*edtDateInicial));
    MainTable->paramByName(QStringLiteral("DATA_FINAL")).setValue(dataDaCaixa(*edtDateFinal));
    MainTable->paramByName(QStringLiteral("ORIGEM")).setAsString(OrigemOrdemCompra);
    MainTable->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsFloat(IdOrdemVenda);
    MainTable->open();
}

void TF_OrdemCompraDireta::MainTableAfterOpen(erp::Query& DataSet)
{
    TCF_EntryGridXE::MainTableAfterOpen(DataSet);
    SetFlagKey(DataSet, orders::chaveOrdemCompra());
    SetFlagField(DataSet, orders::camposNaoGravadosOrdemCompra(), {});
    for (const QString& campo : orders::camposValorOrdemCompra())
        DataSet.fieldByName(campo).setDisplayFormat(orders::kFormatoValor);
}

void TF_OrdemCompraDireta::B_NovoClick(QObject*)
{
    detalhe_->NovoRegistro(*MainTable);
}

void TF_OrdemCompraDireta::B_AlteraClick(QObject*)
{
    // The grid's double-click comes here too, also on an empty list.
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    detalhe_->AlteraRegistro(*MainTable);
}

void TF_OrdemCompraDireta::B_ExcluiClick(QObject*)
{
    if (!MainTable->active() || MainTable->isEmpty())
        return;
    detalhe_->ExcluiRegistro(*MainTable, true, 0);
}

void TF_OrdemCompraDireta::B_PrintClick(QObject*)
{
    PrintGrid->Preview(*cxGridPrincipal, windowTitle());
}

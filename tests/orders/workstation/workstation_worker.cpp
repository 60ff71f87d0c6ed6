// One workstation of the many-workstation tests, a process of its own: logs on as the host makes
// the module log on, opens the order browser, gets one action on one order ready, prints
// "pronto", waits for a line on its input, acts, prints every message box it was shown and ends
// with "fim".
//   workstation_worker LOCATION USER ACTION NUMBER [TEXT]
//   ACTION: grava (the order's observation becomes TEXT, then "Gravar"), fecha ("Fechar"),
//   envia (the order ticked and sent by e-mail). The user's password comes in ERP_PASSWORD, the
//   role's in the module's deployment setting.

#include "framework/lookup/lookup_dialogs.h"
#include "module/global_library.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/dispatch/ordem_compra_direta_enviar.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_model.h"
#include "workstation_support.h"

#include <QApplication>
#include <QToolButton>
#include <iostream>
#include <string>

namespace erp::test {
namespace {

using workstation::Caixas;
using workstation::diz;
using workstation::Janelas;

// Ready: waits for the line that starts every workstation at once.
void prontoEspera()
{
    diz(QStringLiteral("pronto"));
    std::string linha;
    std::getline(std::cin, linha);
}

bool localiza(TF_OrdemCompraDireta& browser, double numero)
{
    return browser.MainTable->locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), {erp::Variant(numero)});
}

void marca(TF_OrdemCompraDireta& browser, double numero)
{
    erp::DataGrid& grade = *browser.cxGridPrincipal;
    for (int row = 0; row < grade.dataRowCount(); ++row) {
        if (grade.cellValue(row, QStringLiteral("NUMERO_ORDEM_COMPRA")).toDouble() == numero) {
            erp::GridModel& model = grade.gridModel();
            model.setData(model.index(model.viewRow(row), 0), Qt::Checked, Qt::CheckStateRole);
            return;
        }
    }
    throw erp::Error(QStringLiteral("order %1 is not listed").arg(numero));
}

int trabalha(const QStringList& args)
{
    const QString acao = args.at(3);
    const double numero = args.at(4).toDouble();
    const QString texto = args.value(5);
    Caixas caixas;
    TF_OrdemCompraDireta browser(nullptr, args.at(1), args.at(2), qEnvironmentVariable("ERP_PASSWORD"), QStringLiteral("1"));
    erp::lookup::createLookupDialogs(&Global_Library->DBXConnection);
    const struct Fecha {
        ~Fecha() { erp::lookup::destroyLookupDialogs(); }
    } fecha;
    browser.show();
    if (!localiza(browser, numero))
        throw erp::Error(QStringLiteral("order %1 is not listed").arg(numero));

    if (acao == QLatin1String("grava") || acao == QLatin1String("fecha")) {
        Janelas janelas(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& w) {
            auto& editor = static_cast<TF_OrdemCompraDiretaDetalhe&>(w);
            if (acao == QLatin1String("grava"))
                browser.MainTable->fieldByName(QStringLiteral("OBSERVACAO")).setAsString(texto);
            prontoEspera();
            (acao == QLatin1String("grava") ? editor.B_Grava : editor.B_FecharReabrir)->click();
        });
        browser.btnAltera->click();
    } else if (acao == QLatin1String("envia")) {
        marca(browser, numero);
        Janelas janelas(QStringLiteral("TF_OrdemCompraDiretaEnviar"), [](QDialog& w) {
            prontoEspera();
            static_cast<TF_OrdemCompraDiretaEnviar&>(w).b_Enviar->click();
        });
        browser.btnEnviarOrdemCompra->click();
    } else {
        throw erp::Error(QStringLiteral("unknown action %1").arg(acao));
    }
    diz(QStringLiteral("fim"));
    return 0;
}

}  // namespace
}  // namespace erp::test

int main(int argc, char** argv)
{
    return erp::test::workstation::executa(argc, argv, 5, "workstation_worker LOCATION USER ACTION NUMBER [TEXT]", erp::test::trabalha);
}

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
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/grid_model.h"
#include "platform/widgets/modal_service.h"

#include <QApplication>
#include <QToolButton>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <string>

namespace {

void diz(const QString& linha)
{
    std::printf("%s\n", linha.toUtf8().constData());
    std::fflush(stdout);
}

// Ready: waits for the line that starts every workstation at once.
void prontoEspera()
{
    diz(QStringLiteral("pronto"));
    std::string linha;
    std::getline(std::cin, linha);
}

// The buyer answers Yes to every question and reads every box.
class Caixas final : public erp::DialogService {
public:
    erp::MsgResult show(const erp::MessageRequest& r) override
    {
        QString texto = r.text;
        diz(QStringLiteral("caixa: ") + texto.replace(u'\n', QStringLiteral(" | ")));
        return r.buttons == erp::MsgButtons::YesNo ? erp::MsgResult::Yes : erp::MsgResult::Ok;
    }

private:
    erp::ScopedDialogService scope_{*this};
};

// Runs the action's script on the window of its class; any other window closes at once.
class Janelas final : public erp::ModalService {
public:
    Janelas(QString classe, std::function<void(QDialog&)> script) : classe_(std::move(classe)), script_(std::move(script)) {}
    int showModal(QDialog& w) override
    {
        const QString classe = QString::fromLatin1(w.metaObject()->className());
        w.setResult(QDialog::Rejected);
        w.show();
        QApplication::processEvents();
        if (classe == classe_)
            script_(w);
        else
            diz(QStringLiteral("janela: ") + classe);
        QApplication::processEvents();
        if (w.isVisible())
            w.close();
        return w.result();
    }

private:
    QString classe_;
    std::function<void(QDialog&)> script_;
    erp::ScopedModalService scope_{*this};
};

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

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: workstation_worker LOCATION USER ACTION NUMBER [TEXT]\n");
        return 2;
    }
    try {
        return trabalha(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

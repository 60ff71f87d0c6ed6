// A workstation that repeats one operation on the module's windows until it is killed. The kill
// tests start it, let it run, kill it with SIGKILL at a random moment and check what the
// database holds afterwards. It prints "pronto" once its browser is open and "feito K" after
// each operation it completed.
//   kill_worker LOCATION USER OPERATION NUMBER MATERIAL [MATERIAL...]
//   OPERATION: nova (a new order with an item of each MATERIAL, saved), item (the order NUMBER
//   gets an item of the first MATERIAL, or loses it when it has one), parcelas (the order NUMBER
//   changes between the payment conditions whose keys come as MATERIAL, generating its
//   installments, saved), distribuicao (as item, a direct-application item whose cost
//   distribution comes from the ratio table whose key is the second MATERIAL), fecha (the order NUMBER closed when open, reopened when closed),
//   envia (the first of the approved orders from NUMBER on that is not sent, ticked and sent by
//   e-mail). The user's password comes in ERP_PASSWORD, the role's in the module's setting.

#include "framework/lookup/lookup_dialogs.h"
#include "module/global_library.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/details/item_distribuicao.h"
#include "orders/details/ordem_compra_direta_detalhe_item.h"
#include "orders/dispatch/ordem_compra_direta_enviar.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "platform/core/datetime.h"
#include "platform/data/query.h"
#include "platform/widgets/data_edit.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_lookup_combo_box.h"
#include "platform/widgets/grid_model.h"
#include "workstation_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace erp::test {
namespace {

using workstation::Caixas;
using workstation::diz;
using workstation::Janelas;
using Editor = TF_OrdemCompraDiretaDetalhe;
using Item = TF_OrdemCompraDiretaDetalheItem;

const QString kEditor = QStringLiteral("TF_OrdemCompraDiretaDetalhe");
const QString kItem = QStringLiteral("TF_OrdemCompraDiretaDetalheItem");
const QString kEnviar = QStringLiteral("TF_OrdemCompraDiretaEnviar");

// Types into a control as the buyer does: the text replaced, then Tab.
void digita(QWidget& control, const QString& texto)
{
    control.setFocus(Qt::TabFocusReason);
    if (auto* linha = qobject_cast<QLineEdit*>(&control))
        linha->selectAll();
    QTest::keyClicks(&control, texto);
    QTest::keyClick(&control, Qt::Key_Tab);
}

class Estacao {
public:
    Estacao(const QStringList& args)
        : browser_(nullptr, args.at(1), args.at(2), qEnvironmentVariable("ERP_PASSWORD"), QStringLiteral("1")),
          numero_(args.at(4).toDouble()), chaves_(args.mid(5))
    {
        erp::lookup::createLookupDialogs(&Global_Library->DBXConnection);
        browser_.show();
    }
    ~Estacao() { erp::lookup::destroyLookupDialogs(); }
    Estacao(const Estacao&) = delete;
    Estacao& operator=(const Estacao&) = delete;

    void nova()
    {
        janelas_.on(kEditor, [this](QDialog& w) {
            auto& e = static_cast<Editor&>(w);
            campo("PREVISAO_ENTREGA").setAsDateTime(TDateTime::fromParts(2030, 1, 10));
            for (const QString& material : chaves_)
                adicionaItem(e, material);
            e.B_Grava->click();
        });
        browser_.btnNovo->click();
    }

    void item()
    {
        emOrdem([this](Editor& e) {
            const QString material = chaves_.value(0);
            if (e.Q_ItemCompra->locate(QStringLiteral("CODIGO_MATERIAL"), {Variant(material.toDouble())}))
                e.B_Exclui->click();
            else
                adicionaItem(e, material);
        });
    }

    void distribuicao()
    {
        emOrdem([this](Editor& e) {
            const QString material = chaves_.value(0);
            if (e.Q_ItemCompra->locate(QStringLiteral("CODIGO_MATERIAL"), {Variant(material.toDouble())})) {
                e.B_Exclui->click();
                return;
            }
            adicionaItem(e, material, [this](Item& i) {
                digita(*i.secaoDistribuicao->edtTabelaDistribuicao, chaves_.value(1));
                i.secaoDistribuicao->btnGerarDistribuicao->click();
            });
        });
    }

    void parcelas()
    {
        emOrdem([this](Editor& e) {
            Field& condicao = campo("ID_CONDICAO_PAGAMENTO_COMPRA");
            const QString outra = condicao.asString() == chaves_.value(0) ? chaves_.value(1) : chaves_.value(0);
            e.cmbPrazoPagamentoEnter(e.cmbPrazoPagamento);
            condicao.setAsInteger(outra.toInt());
            e.cmbPrazoPagamentoCloseUp(e.cmbPrazoPagamento);
            e.B_Grava->click();
        });
    }

    void fecha()
    {
        emOrdem([](Editor& e) { e.B_FecharReabrir->click(); });
    }

    void envia()
    {
        browser_.btnPesquisa->click();
        // The list reads its rows as they are shown: a long campaign's orders lie past the first.
        browser_.MainTable->fetchAll();
        DataGrid& grade = *browser_.cxGridPrincipal;
        browser_.b_DesmarcarTodos->click();
        for (int row = 0; row < grade.dataRowCount(); ++row) {
            if (grade.cellValue(row, QStringLiteral("NUMERO_ORDEM_COMPRA")).toDouble() < numero_
                || grade.cellValue(row, QStringLiteral("SITUACAO_COMPRA")).toString() != QLatin1String("Aprovado"))
                continue;
            GridModel& model = grade.gridModel();
            model.setData(model.index(model.viewRow(row), 0), Qt::Checked, Qt::CheckStateRole);
            janelas_.on(kEnviar, [](QDialog& w) { static_cast<TF_OrdemCompraDiretaEnviar&>(w).b_Enviar->click(); });
            browser_.btnEnviarOrdemCompra->click();
            return;
        }
        throw Error(QStringLiteral("no approved order left to send"));
    }

private:
    Field& campo(const char* nome) { return browser_.MainTable->fieldByName(QString::fromLatin1(nome)); }

    // Opens the order NUMBER in the editor, as "Altera" does, and runs the script on it.
    void emOrdem(const std::function<void(Editor&)>& script)
    {
        if (!browser_.MainTable->locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), {Variant(numero_)}))
            throw Error(QStringLiteral("order %1 is not listed").arg(numero_));
        janelas_.on(kEditor, [&script](QDialog& w) { script(static_cast<Editor&>(w)); });
        browser_.btnAltera->click();
    }

    // Adds an item through the item editor; extra runs before its save.
    void adicionaItem(Editor& e, const QString& material, const std::function<void(Item&)>& extra = {})
    {
        janelas_.on(kItem, [&material, &extra](QDialog& w) {
            auto& i = static_cast<Item&>(w);
            digita(*i.edtMaterial, material);
            digita(*i.edtQuantidade, QStringLiteral("3"));
            digita(*i.edtValorUnitario, QStringLiteral("12,35"));
            if (extra)
                extra(i);
            i.B_Grava->click();
        });
        e.B_Adiciona->click();
    }

    Caixas caixas_;
    Janelas janelas_;
    TF_OrdemCompraDireta browser_;
    double numero_;
    QStringList chaves_;
};

int trabalha(const QStringList& args)
{
    const QString operacao = args.at(3);
    const std::map<QString, void (Estacao::*)()> operacoes = {{QStringLiteral("nova"), &Estacao::nova},
                                                              {QStringLiteral("item"), &Estacao::item},
                                                              {QStringLiteral("parcelas"), &Estacao::parcelas},
                                                              {QStringLiteral("distribuicao"), &Estacao::distribuicao},
                                                              {QStringLiteral("fecha"), &Estacao::fecha},
                                                              {QStringLiteral("envia"), &Estacao::envia}};
    const auto acao = operacoes.find(operacao);
    if (acao == operacoes.end())
        throw Error(QStringLiteral("unknown operation %1").arg(operacao));
    Estacao estacao(args);
    diz(QStringLiteral("pronto"));
    for (int feitas = 1;; ++feitas) {
        (estacao.*acao->second)();
        diz(QStringLiteral("feito %1").arg(feitas));
    }
}

}  // namespace
}  // namespace erp::test

int main(int argc, char** argv)
{
    return erp::test::workstation::executa(argc, argv, 6, "kill_worker LOCATION USER OPERATION NUMBER KEY [KEY...]", erp::test::trabalha);
}

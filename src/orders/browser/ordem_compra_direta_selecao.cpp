// TF_OrdemCompraDireta: ticking orders, alone and in bulk, storing the ticked ones and the send.
#include "ordem_compra_direta.h"

#include "orders/dispatch/ordem_compra_direta_enviar.h"
#include "orders/dispatch/ordem_compra_direta_enviar_sql.h"
#include "platform/widgets/modal_service.h"

#include "module/helpers.h"
#include "platform/core/errors.h"
#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/dialog_service.h"

#include <QScopeGuard>

namespace {

const QString kSelecionado = QStringLiteral("SELECIONADO");
const QString kNumero = QStringLiteral("NUMERO_ORDEM_COMPRA");
const QString kAno = QStringLiteral("ANO_ORDEM_COMPRA");
constexpr std::int32_t kChaveNumeros = 20;
constexpr std::int32_t kChaveAnos = 21;

// Holds the grid's display updates while it lives.
class ControlesSuspensos {
public:
    explicit ControlesSuspensos(erp::Query& q) : q_(q) { q_.disableControls(); }
    ~ControlesSuspensos() { q_.enableControls(); }
    ControlesSuspensos(const ControlesSuspensos&) = delete;
    ControlesSuspensos& operator=(const ControlesSuspensos&) = delete;

private:
    erp::Query& q_;
};

// The list's row of an order this workstation has just marked as sent (when the list read it)
// takes the marks as they were written, as if read so: the closing, which compares the row as
// read with the database, then finds this workstation's own marks there, and refuses only what
// another workstation changed. An approved order now awaits its receipt.
void mostraEnvio(erp::Query& lista, QWidget& grade, double ano, double numero)
{
    if (!lista.active())
        return;
    const int colunaAno = lista.fieldByName(kAno).index();
    const int colunaNumero = lista.fieldByName(kNumero).index();
    for (int linha = 0; linha < lista.recordCount(); ++linha) {
        if (lista.rowValue(linha, colunaAno).toDouble() != ano || lista.rowValue(linha, colunaNumero).toDouble() != numero)
            continue;
        const int situacao = lista.fieldByName(QStringLiteral("SITUACAO_COMPRA")).index();
        if (lista.rowValue(linha, situacao).toString() == orders::kAprovado)
            lista.setReadValue(linha, situacao, erp::Variant(orders::kAguardandoRecebimento));
        lista.setReadValue(linha, lista.fieldByName(QStringLiteral("ENVIADA")).index(), erp::Variant(std::int32_t{1}));
        lista.setReadValue(linha, lista.fieldByName(QStringLiteral("DATA_ENVIO")).index(),
                           erp::Variant(DataHoraServidor().datePart()));
        grade.update();  // the grid reads its cells from the list when it paints
        return;
    }
}

}  // namespace

orders::SelecaoOrdem TF_OrdemCompraDireta::fatosLinhaAtual(bool lerItens)
{
    erp::Query& q = *MainTable;
    orders::SelecaoOrdem fatos;
    fatos.situacao = q.fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
    fatos.previsaoEntrega = q.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).asFloat();
    fatos.possuiItens = !lerItens || possuiItens(q.fieldByName(kAno).asFloat(), q.fieldByName(kNumero).asFloat());
    return fatos;
}

bool TF_OrdemCompraDireta::elegivelLinhaAtual()
{
    // The items are read only for a row that passes the other two tests: a bulk pass over a
    // long list then reads the items of the candidates alone.
    return orders::elegivel(fatosLinhaAtual(false)) && orders::elegivel(fatosLinhaAtual(true));
}

bool TF_OrdemCompraDireta::possuiItens(double anoOrdemCompra, double numeroOrdemCompra)
{
    erp::Query& q = *qryPossuiItens_;
    q.close();
    q.paramByName(kAno).setAsFloat(anoOrdemCompra);
    q.paramByName(kNumero).setAsFloat(numeroOrdemCompra);
    q.open();
    const bool existe = !q.isEmpty();
    q.close();
    return existe;
}

void TF_OrdemCompraDireta::cxGridPrincipalDBTVSELECIONADOPropertiesValidate(QObject*, erp::Variant& DisplayValue,
                                                                              QString& ErrorText, bool& Error)
{
    if (DisplayValue.toString() != QLatin1String("1"))
        return;  // unticking is always accepted
    if (const std::optional<QString> recusa = orders::recusaSelecao(fatosLinhaAtual())) {
        Error = true;
        ErrorText = *recusa;
    }
}

void TF_OrdemCompraDireta::SelecionaTodos(int selecao)
{
    const QString alvo = QString::number(selecao);
    marcaLinhas([&](const QString& atual) -> std::optional<int> {
        if (atual == alvo)
            return std::nullopt;
        return selecao;
    });
}

void TF_OrdemCompraDireta::InverterSelecao()
{
    marcaLinhas([](const QString& atual) -> std::optional<int> { return atual == QLatin1String("1") ? 0 : 1; });
}

void TF_OrdemCompraDireta::marcaLinhas(const std::function<std::optional<int>(const QString& atual)>& novoValor)
{
    erp::Query& q = *MainTable;
    if (!q.active())
        return;
    ControlesSuspensos suspensos(q);
    // The line under the list shows the ticks at the end, also when a save check stopped the pass.
    const auto resumo = qScopeGuard([this] { mostraResumo(); });
    const int registro = q.recNo();
    // Whatever happens: back to the remembered row.
    struct Volta {
        erp::Query& q;
        int registro;
        ~Volta()
        {
            if (q.active() && !q.isEmpty() && registro > 0 && !erp::isEditing(q.state()))
                q.setRecNo(registro);
        }
    } volta{q, registro};

    const int linhas = cxGridPrincipal->dataRowCount();
    for (int linha = 0; linha < linhas; ++linha) {
        const QString atual = cxGridPrincipal->cellValue(linha, kSelecionado).toString();
        const erp::Variant numero = cxGridPrincipal->cellValue(linha, kNumero);
        const erp::Variant ano = cxGridPrincipal->cellValue(linha, kAno);
        const std::optional<int> novo = novoValor(atual);
        if (!novo)
            continue;
        if (!q.locate(kNumero + QLatin1Char(';') + kAno, {numero, ano}))
            continue;
        if (!elegivelLinhaAtual())
            continue;
        q.edit();
        try {
            q.fieldByName(kSelecionado).setAsInteger(*novo);
            q.post();
        } catch (...) {
            // The save checks showed their message: this row's tick goes, the earlier ones stay.
            if (erp::isEditing(q.state()))
                q.cancel();
            throw;
        }
    }
    marcaNaoLidas(novoValor);
}

void TF_OrdemCompraDireta::b_SelecionarTodosClick(QObject*)
{
    SelecionaTodos(1);
}

void TF_OrdemCompraDireta::b_DesmarcarTodosClick(QObject*)
{
    SelecionaTodos(0);
}

void TF_OrdemCompraDireta::b_InverterSelecaoClick(QObject*)
{
    InverterSelecao();
}

std::vector<std::pair<double, double>> TF_OrdemCompraDireta::marcadasLidas() const
{
    std::vector<std::pair<double, double>> marcadas;
    const int linhas = cxGridPrincipal->dataRowCount();
    for (int linha = 0; linha < linhas; ++linha) {
        if (cxGridPrincipal->cellValue(linha, kSelecionado).toString() == QLatin1String("1"))
            marcadas.emplace_back(cxGridPrincipal->cellValue(linha, kAno).toDouble(),
                                  cxGridPrincipal->cellValue(linha, kNumero).toDouble());
    }
    return marcadas;
}

int TF_OrdemCompraDireta::QuantidadeSelecionadas()
{
    return static_cast<int>(marcadasLidas().size() + marcadasNaoLidas_.size());
}

void TF_OrdemCompraDireta::RegistraSelecionadas()
{
    erp::Query& q = *MainTable;
    if (!q.active() || q.isEmpty())
        return;
    ControlesSuspensos suspensos(q);
    LimpaClausulaIn(kChaveNumeros);
    LimpaClausulaIn(kChaveAnos);
    LimpaClausulaIn(orders::envio::kListaOrdensMarcadas);
    std::vector<std::pair<double, double>> marcadas = marcadasLidas();
    // Then the orders ticked in bulk that the list has not read yet.
    for (const auto& [ano, numero] : marcadasNaoLidas_)
        marcadas.emplace_back(static_cast<double>(ano), static_cast<double>(numero));
    for (const auto& [ano, numero] : marcadas) {
        InsereClausulaIn(kChaveNumeros, erp::Variant(numero));
        InsereClausulaIn(kChaveAnos, erp::Variant(ano));
        InsereClausulaIn(orders::envio::kListaOrdensMarcadas, erp::Variant(orders::envio::chaveOrdemMarcada(ano, numero)));
    }
}

void TF_OrdemCompraDireta::btnEnviarOrdemCompraClick(QObject*)
{
    erp::Query& q = *MainTable;
    orders::SelecaoOrdem focada;
    if (q.active() && !q.isEmpty())
        focada = fatosLinhaAtual();
    if (const std::optional<QString> recusa = orders::recusaEnvio(QuantidadeSelecionadas(), focada)) {
        erp::messageDlg(*recusa, erp::MsgKind::Error, erp::MsgButtons::Ok);
        return;
    }
    RegistraSelecionadas();
    // One dialog per sending, released when it closes.
    TF_OrdemCompraDiretaEnviar enviar(this);
    enviar.AtualizaNavegador = [this](double numero, double ano) {
        mostraEnvio(*MainTable, *cxGridPrincipal->viewport(), ano, numero);
    };
    enviar.Q_FornecedorGrid->close();
    enviar.Q_FornecedorGrid->open();
    erp::showModal(enviar);
}

// TF_OrdemCompraDireta: what the browser does over its whole result, of which the list reads
// only the rows shown so far: the count and sums, the order by a column, and the ticks of
// orders not read yet.
#include "ordem_compra_direta.h"

#include "orders/model/order_rules.h"
#include "orders/model/order_statements.h"
#include "platform/core/errors.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/dialog_service.h"

#include <QLabel>
#include <QTimer>
#include <cmath>

namespace {

const QString kSelecionado = QStringLiteral("SELECIONADO");
const QString kNumero = QStringLiteral("NUMERO_ORDEM_COMPRA");
const QString kAno = QStringLiteral("ANO_ORDEM_COMPRA");

// Rounds the year and number, which arrive as doubles, to whole numbers, so the same order always
// compares equal in a set: 2024.0 and 1500.0 give {2024, 1500}. The year comes first everywhere; a
// swapped pair would match nothing.
std::pair<qint64, qint64> chave(const erp::Variant& ano, const erp::Variant& numero)
{
    return {std::llround(ano.toDouble()), std::llround(numero.toDouble())};
}

}  // namespace

// Prepares a statement built around the list's SQL, with the list's present filter values, so that
// it covers the same orders. It comes back closed: the caller sets what is left and opens it.
std::unique_ptr<erp::Query> TF_OrdemCompraDireta::consultaSobreLista(const QStringList& sql) const
{
    auto q = std::make_unique<erp::Query>(MainTable->connection());
    q->setSql(sql);
    for (int i = 0; i < q->params().count(); ++i) {
        erp::Param& p = q->params()[i];
        // Matched by name. A parameter the list doesn't have stays unset for the caller, like
        // DATA_ZERO in marcaNaoLidas.
        if (const erp::Param* daLista = MainTable->findParam(p.name())) {
            p.setDataType(daLista->dataType());
            p.setValue(daLista->value());
        }
    }
    return q;
}

void TF_OrdemCompraDireta::atualizaResumo()
{
    resumoPendente_->stop();
    quantidade_ = 0;
    somaFrete_ = somaValorTotal_ = 0;
    if (MainTable->active()) {
        const std::unique_ptr<erp::Query> resumo = consultaSobreLista(orders::sqlResumoOrdens(MainTable->sql()));
        resumo->open();
        quantidade_ = resumo->fieldByName(QStringLiteral("QUANTIDADE")).asInteger();
        somaFrete_ = resumo->fieldByName(QStringLiteral("FRETE")).asFloat();
        somaValorTotal_ = resumo->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat();
        // The list then has a row for every order, read when it comes into view.
        cxGridPrincipal->gridModel().setResultCount(quantidade_);
    }
    mostraResumo();
}

// Writes the line from the stored totals and counts only the ticks anew, so it can follow a change
// of ticks without another query.
void TF_OrdemCompraDireta::mostraResumo()
{
    if (!MainTable->active()) {
        lblResumo->clear();
        return;
    }
    if (resumoPendente_->isActive())
        return;  // the count is still to come
    const int marcadas = QuantidadeSelecionadas();
    // A single arg call fills the four places in one pass. Three orders with one ticked give "3
    // ordens" and "1 selecionada"; zero takes the plural.
    lblResumo->setText(
        QStringLiteral("%1   Frete: %2   Valor Total: %3   %4")
            .arg(quantidade_ == 1 ? QStringLiteral("1 ordem")
                                  : QStringLiteral("%1 ordens").arg(erp::formatFloat(QStringLiteral("#,##0"), quantidade_)),
                 erp::formatFloat(orders::kFormatoValor, somaFrete_),
                 erp::formatFloat(orders::kFormatoValor, somaValorTotal_),
                 marcadas == 1 ? QStringLiteral("1 selecionada")
                               : QStringLiteral("%1 selecionadas").arg(erp::formatFloat(QStringLiteral("#,##0"), marcadas))));
}

// The same column again turns the direction round; another column starts ascending. Three calls
// for one new column give ascending, descending, ascending.
void TF_OrdemCompraDireta::ordenaPor(const QString& campo)
{
    ordena(campo, campo == campoOrdem_ ? !ordemCrescente_ : true);
}

// An empty name means no chosen column and is accepted. A column that is unknown, hidden or the
// tick itself is ignored, and the present order stays as it was.
void TF_OrdemCompraDireta::ordena(const QString& campo, bool crescente)
{
    // Only the list's own columns; the tick exists in the result only.
    const int coluna = campo.isEmpty() ? -1 : cxGridPrincipal->columnIndex(campo);
    if (!campo.isEmpty() && (coluna < 0 || campo == kSelecionado || !cxGridPrincipal->column(coluna).visible))
        return;
    ordemCrescente_ = crescente;
    campoOrdem_ = campo;
    // Taken before the SQL changes: only a list that was open is read again, while a closed one
    // just keeps the new statement for its next opening.
    const bool ativa = MainTable->active();
    // The ticks outlive the new reading: every one waits for its row to be read again.
    if (ativa) {
        // marcadasLidas looks at the grid's rows, so the ticks must be gathered before setSql and
        // the new reading replace them. marcaLidas gives them back as the rows arrive.
        for (const auto& [ano, numero] : marcadasLidas())
            marcadasNaoLidas_.insert(chave(erp::Variant(ano), erp::Variant(numero)));
    }
    MainTable->setSql(orders::sqlOrdemCompraDireta(campoOrdem_, ordemCrescente_));
    cxGridPrincipal->setSortIndicator(coluna, ordemCrescente_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (ativa)
        MainTable->open();
}

// Hands waiting ticks to the rows just read: primeira 100 and quantidade 50 cover rows 100 to 149.
void TF_OrdemCompraDireta::marcaLidas(erp::Query& q, int primeira, int quantidade)
{
    if (marcadasNaoLidas_.empty())
        return;
    const int ano = q.fieldByName(kAno).index();
    const int numero = q.fieldByName(kNumero).index();
    const int selecionado = q.fieldByName(kSelecionado).index();
    for (int linha = primeira; linha < primeira + quantidade; ++linha) {
        // erase both tests and removes, so a tick is either in the set or in its row.
        // QuantidadeSelecionadas adds the two and would otherwise count it twice.
        if (marcadasNaoLidas_.erase(chave(q.rowValue(linha, ano), q.rowValue(linha, numero))) > 0)
            q.setReadValue(linha, selecionado, erp::Variant(std::int32_t{1}));
    }
}

void TF_OrdemCompraDireta::marcaNaoLidas(const std::function<std::optional<int>(const QString& atual)>& novoValor)
{
    erp::Query& lista = *MainTable;
    if (!lista.active() || lista.fetchedAll())
        return;
    const int ano = lista.fieldByName(kAno).index();
    const int numero = lista.fieldByName(kNumero).index();
    std::set<std::pair<qint64, qint64>> lidas;
    for (int linha = 0; linha < lista.recordCount(); ++linha)
        lidas.insert(chave(lista.rowValue(linha, ano), lista.rowValue(linha, numero)));

    // One statement gives the eligible orders of the whole result in the list's order, each
    // with the save check its post would fail; the rows read were done one by one, with theirs.
    const std::unique_ptr<erp::Query> elegiveis = consultaSobreLista(orders::sqlOrdensElegiveis(lista.sql()));
    elegiveis->paramByName(QStringLiteral("DATA_ZERO")).setAsDateTime(erp::TDateTime{});
    elegiveis->open();
    for (; !elegiveis->eof(); elegiveis->next()) {
        const auto ordem = chave(elegiveis->field(0).value(), elegiveis->field(1).value());
        if (lidas.contains(ordem))
            continue;
        const bool marcada = marcadasNaoLidas_.contains(ordem);
        const std::optional<int> novo = novoValor(marcada ? QStringLiteral("1") : QStringLiteral("0"));
        if (!novo)
            continue;
        // As a refused post on a row read: its message once, and the pass ends at this order;
        // the orders before it keep their new ticks.
        const auto recusa = static_cast<orders::RecusaGravacao>(elegiveis->fieldByName(QStringLiteral("RECUSA")).asInteger());
        if (recusa != orders::RecusaGravacao::Nenhuma) {
            erp::messageDlg(orders::mensagemRecusaGravacao(recusa), erp::MsgKind::Error, erp::MsgButtons::Ok);
            erp::abortAction();
        }
        if (*novo == 1)
            marcadasNaoLidas_.insert(ordem);
        else
            marcadasNaoLidas_.erase(ordem);
    }
}

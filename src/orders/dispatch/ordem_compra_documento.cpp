/*
 * Turns the rows of Q_Relatorio into pages, one group per order, running the detail queries with
 * keys taken from the current row. A Contexto carries the layout, the print rules and the list of
 * finished orders through a production, so several result sets can be appended before the layout
 * is closed. The queries are shared members with one cursor each, so productions can't overlap.
 * Laying out never marks an order; that is a later step, which GravaPdf takes once the file is
 * written.
 */
#include "ordem_compra_documento.h"

#include "ordem_compra_bandas.h"
#include "ordem_compra_relatorio_sql.h"

#include "module/helper_query.h"
#include "module/helpers.h"
#include "platform/core/date_format.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_output.h"

#include <map>
#include <memory>
#include <set>

namespace orders {

namespace doc = documento;

// State of one production: made by contexto, extended by each produz call and used up by finaliza.
// Within regras, the installment headings change with each order, while the other rules set by
// produz are fixed once.
struct OrdemCompraDocumento::Contexto {
    doc::Regras regras;
    erp::report::ReportLayout layout;
    // The page footer's values; the footer is built once every page exists.
    std::shared_ptr<std::pair<QString, QString>> usuarioEmissao = std::make_shared<std::pair<QString, QString>>();
    // Stays false while runs find no rows, so the first run that has some sets the document-wide
    // rules and later years keep them.
    bool iniciado = false;
    std::vector<OrdemDocumento> ordens;
    // GeraOrdens' question before each order, and whether it was told no.
    const Etapa* antes = nullptr;
    bool interrompido = false;
};

OrdemCompraDocumento::OrdemCompraDocumento(QObject* parent) : QObject(parent)
{
    // Each query has this object as its Qt parent and is deleted with it; the raw member pointers
    // own nothing.
    auto query = [this](const char* nome, const QStringList& sql) {
        auto* q = new erp::Query(&erp::mainConnection(), this);
        q->setObjectName(QLatin1String(nome));
        q->setSql(sql);
        return q;
    };
    Q_Relatorio = query("Q_Relatorio", doc::sqlRelatorio());
    Q_Solicitacao = query("Q_Solicitacao", doc::sqlSolicitacao());
    Q_PagamentoCompra = query("Q_PagamentoCompra", doc::sqlPagamentoCompra());
    Q_CondicaoFE = query("Q_CondicaoFE", doc::sqlCondicaoFE());
    Q_CondicaoF = query("Q_CondicaoF", doc::sqlCondicaoF());
    QR_Obs = query("QR_Obs", doc::sqlObs());
    AtualizarOrdemCompra = marcaOrdemEnviada;
}

OrdemCompraDocumento::~OrdemCompraDocumento() = default;

// Closing first makes the reopened query run with the new values. It also drops the previous rows,
// so a production must be done with them before the next call.
void OrdemCompraDocumento::Abre(int chave, double numero, double ano)
{
    erp::Query& q = *Q_Relatorio;
    q.close();
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    q.paramByName(QStringLiteral("NUMERO")).setAsFloat(numero);
    q.paramByName(QStringLiteral("ANO")).setAsFloat(ano);
    q.open();
}

namespace {

// Used for both the stored headings and the printed ones, so the two follow the same rule.
doc::CabecalhoParcelas cabecalhoDaLinha(const erp::Query& r)
{
    return doc::CabecalhoParcelas::de(r.fieldByName(QStringLiteral("IMPRIME_PRAZO_PGTO_OC")).asString(),
                                 r.fieldByName(QStringLiteral("FORMATO_CONDICAO_PAGAMENTO")).asInteger());
}

}  // namespace

// With a closed or empty query the earlier headings stay as they were. Otherwise the cursor is
// left on the first row.
void OrdemCompraDocumento::AjustaCabecalhoParcelas()
{
    erp::Query& q = *Q_Relatorio;
    if (!q.active() || q.isEmpty())
        return;
    q.first();
    parcelas_ = cabecalhoDaLinha(q);
}

// The separate flag is needed because a failed load leaves the optional empty too; testing the
// optional alone would try the load again for every production.
const std::optional<QImage>& OrdemCompraDocumento::logo()
{
    // Loaded once per document; a failure leaves the place empty, silently.
    if (!logoLido_) {
        logo_ = LogotipoEmpresa();
        logoLido_ = true;
    }
    return logo_;
}

OrdemCompraDocumento::Contexto OrdemCompraDocumento::contexto()
{
    Contexto ctx;
    // The business clock is the server's, as for every date of the module.
    ctx.usuarioEmissao->second = erp::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), DataHoraServidor());
    const double largura = ctx.layout.width();
    // The footer function shares ownership of the values instead of referring to ctx, which is
    // returned by value and may move. That also lets produz fill in the user after this function
    // is registered.
    ctx.layout.setPageFooter(doc::kAlturaRodapePagina, [largura, valores = ctx.usuarioEmissao](int, int) {
        return doc::rodapePagina(largura, valores->first, valores->second);
    });
    return ctx;
}

void OrdemCompraDocumento::produz(Contexto& ctx)
{
    erp::Query& r = *Q_Relatorio;
    if (!r.active() || r.isEmpty())
        return;
    r.first();
    if (!ctx.iniciado) {
        // Start of production: what applies to every order of the document.
        ctx.regras.logo = logo();
        const QString moeda = r.fieldByName(QStringLiteral("DESCRICAO_MOEDA")).asString();
        ctx.regras.rotuloTotal = moeda == QLatin1String("DOLAR")     ? QStringLiteral("Total USD:")
                                 : moeda == QLatin1String("GUARANI") ? QStringLiteral("Total GS:")
                                                                     : QStringLiteral("Total:");
        const erp::Variant pais = ValorConfiguracao(QStringLiteral("codigo_pais_empresa"));
        // A missing setting counts as "show". With 5860 the flag is false, and the requisition
        // query below isn't run at all.
        ctx.regras.mostraSolicitacoes = pais.isNullOrEmpty() || pais.toDouble() != 5860;
        ctx.regras.mascaraCnpj = ValorConfiguracao(QStringLiteral("mascara_cnpj")).toString();
        const erp::Variant plano = ValorConfiguracao(QStringLiteral("plano_contas_unificado"));
        ctx.regras.rotuloEmpenho = !plano.isNullOrEmpty() && plano.toDouble() == 1 ? QStringLiteral("Conta Contábil:")
                                                                                  : QStringLiteral("Empenho:");
        ctx.usuarioEmissao->first = r.fieldByName(QStringLiteral("USUARIO")).asString();
        ctx.iniciado = true;
    }
    const double largura = ctx.layout.width();
    const int campoOrdem = r.fieldByName(QStringLiteral("ORDEM_COMPRA")).index();
    auto numero = [&r](const char* campo) { return r.fieldByName(QLatin1String(campo)).asFloat(); };

    // Each pass consumes one order. Rows of an order must be adjacent: ORDEM_COMPRA values A, A, B
    // make two groups, but A, B, A would make three and list A twice.
    while (!r.eof()) {
        const QString ordem = r.field(campoOrdem).asString();
        const double ano = numero("ANO_ORDEM_COMPRA");
        const double num = numero("NUMERO_ORDEM_COMPRA");
        // Asked before anything of the order reaches the layout, so a refusal leaves no half-built
        // group and ctx.ordens names only orders that were laid out. The second test covers an
        // empty function, the default of GeraOrdens.
        if (ctx.antes && *ctx.antes && !(*ctx.antes)({ano, num})) {
            ctx.interrompido = true;
            return;
        }

        ctx.regras.parcelas = cabecalhoDaLinha(r);
        erp::Query& p = *Q_PagamentoCompra;
        p.close();
        p.paramByName(QStringLiteral("formato_condicao_pagamento")).setAsFloat(numero("FORMATO_CONDICAO_PAGAMENTO"));
        p.paramByName(QStringLiteral("ano_ordem_compra")).setAsFloat(ano);
        p.paramByName(QStringLiteral("numero_ordem_compra")).setAsFloat(num);
        p.open();
        ctx.layout.beginGroup(doc::cabecalho(largura, r, p, ctx.regras), {.newPage = true, .repeatHeader = true});
        ctx.ordens.push_back({ano, num});

        double soma = 0;
        // Item numbers restart at 1 for each order. The loop has no condition of its own; the
        // look-ahead below ends it.
        for (int seq = 1;; ++seq) {
            soma += numero("QUANTIDADE");
            std::vector<erp::report::Band> bandas{doc::item(largura, r, seq)};
            if (ctx.regras.mostraSolicitacoes) {
                erp::Query& s = *Q_Solicitacao;
                s.close();
                s.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsFloat(ano);
                s.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(num);
                s.paramByName(QStringLiteral("MATERIAL")).setAsFloat(numero("CODIGO_MATERIAL"));
                s.open();
                for (s.first(); !s.eof(); s.next())
                    bandas.push_back(doc::solicitacao(largura, s, ctx.regras));
            }
            ctx.layout.addTogether(bandas);
            // The footer reads the order's last row: stay on it.
            const int proxima = r.recNo();  // 0-based position of the next row
            // Looks at the next row without moving. On the first of three rows recNo is 1, the
            // index of the second; on the third it equals recordCount and the loop stops before
            // reading past the end.
            if (proxima >= r.recordCount() || r.rowValue(proxima, campoOrdem).toString() != ordem)
                break;
            r.next();
        }

        // Before the footer: conditions, remark, the quantity sum and the blocks.
        const erp::Variant empresa = r.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        Q_CondicaoFE->close();
        Q_CondicaoF->close();
        Q_CondicaoFE->paramByName(QStringLiteral("empresa")).setValue(empresa);
        Q_CondicaoFE->paramByName(QStringLiteral("ano")).setAsFloat(ano);
        Q_CondicaoFE->paramByName(QStringLiteral("numero")).setAsFloat(num);
        Q_CondicaoFE->open();
        Q_CondicaoF->paramByName(QStringLiteral("empresa")).setValue(empresa);
        Q_CondicaoF->open();
        QR_Obs->close();
        QR_Obs->paramByName(QStringLiteral("ano")).setAsFloat(ano);
        QR_Obs->paramByName(QStringLiteral("numero")).setAsFloat(num);
        QR_Obs->open();

        doc::Rodape rp;
        // TOTAL_QUANTIDADE only decides whether the sum is printed; the figure is the one added up
        // above, with the unit of the last row. Quantities 2 and 3 in KG print as "5 KG".
        if (!r.fieldByName(QStringLiteral("TOTAL_QUANTIDADE")).isNull())
            rp.somaQuantidade = erp::formatFloat(QStringLiteral("#,0.####"), soma) + u' '
                                + r.fieldByName(QStringLiteral("UNIDADE_MEDIDA")).asString();
        // Conditions of the order itself replace the general block. With none, the general block
        // prints, and the approval block joins it only when the company has no conditions either.
        rp.especial = !Q_CondicaoFE->isEmpty();
        rp.geral = Q_CondicaoFE->isEmpty();
        rp.aprovacao = Q_CondicaoFE->isEmpty() && Q_CondicaoF->isEmpty();
        ctx.layout.endGroup(doc::rodape(largura, r, rp, *Q_CondicaoFE, *Q_CondicaoF, *QR_Obs, ctx.regras));
        // Only now may the cursor leave the order: the footer above still read its last row. This
        // lands on the next order's first row or at the end.
        r.next();
    }
}

// Call once, after the last produz: finishing the layout builds the page footers from the values
// set there, and the order list is moved out of ctx.
ProducaoDocumento OrdemCompraDocumento::finaliza(Contexto& ctx)
{
    ProducaoDocumento producao;
    producao.documento = ctx.layout.finish();
    producao.ordens = std::move(ctx.ordens);
    return producao;
}

// Needs Abre first. With a closed or empty query the returned order list is empty, which GravaPdf
// takes as nothing to write.
ProducaoDocumento OrdemCompraDocumento::Gera()
{
    Contexto ctx = contexto();
    produz(ctx);
    return finaliza(ctx);
}

ProducaoDocumento OrdemCompraDocumento::GeraOrdens(const std::vector<OrdemDocumento>& ordens, int chave, const Etapa& antes)
{
    // The map and sets sort the orders and drop duplicates: 2026/5, 2025/31, 2025/31 become 2025
    // with 31, then 2026 with 5. Grouping by year is needed because the key list holds numbers
    // only and Abre takes a single year.
    std::map<double, std::set<double>> porAno;
    for (const OrdemDocumento& o : ordens)
        porAno[o.ano].insert(o.numero);
    Contexto ctx = contexto();
    // Borrows the caller's function by address; this holds because ctx doesn't outlive the call.
    ctx.antes = &antes;
    for (const auto& [ano, numeros] : porAno) {
        // A refusal ends the remaining years too, but the pages laid out so far are still
        // returned.
        if (ctx.interrompido)
            break;
        // Without clearing, numbers of the year before would stay in the list: after 2025/31, the
        // run for 2026/5 would pick up 2026/31 as well. The last year's numbers remain in the list
        // afterwards.
        LimpaClausulaIn(chave);
        for (double n : numeros)
            InsereClausulaIn(chave, erp::Variant(n));
        Abre(chave, 0, ano);
        produz(ctx);
    }
    return finaliza(ctx);
}

void OrdemCompraDocumento::MarcaEnviadas(const ProducaoDocumento& producao)
{
    // Setting the marker to an empty function turns marking off.
    if (!AtualizarOrdemCompra)
        return;
    // The number goes first here, the reverse of OrdemDocumento. Both are doubles, so a swap would
    // compile and address a different order.
    for (const OrdemDocumento& o : producao.ordens)
        AtualizarOrdemCompra(o.numero, o.ano);
}

int OrdemCompraDocumento::GravaPdf(const ProducaoDocumento& producao, const QString& caminho)
{
    // Returning early also leaves any file already at that path untouched.
    if (producao.ordens.empty())
        return 0;
    erp::report::writePdf(producao.documento, caminho, QStringLiteral("Ordem de Compra"));
    // Reached only if the write didn't raise. If the marker raises partway, the file stays on disk
    // and the orders before that one have already been passed to it.
    MarcaEnviadas(producao);
    return static_cast<int>(producao.ordens.size());
}

// trunc(sysdate) stores the database server's date without the time. Marking an order again
// overwrites data_envio with the later day, and an unknown order updates no row without raising an
// error.
void marcaOrdemEnviada(double Numero, double Ano)
{
    erp::Query q(&erp::mainConnection());
    q.setSql(QStringList{QStringLiteral("BEGIN"), QStringLiteral("update taura_mat.ordem_compra"),
                         QStringLiteral("set enviada = 1, data_envio = trunc(sysdate)"),
                         QStringLiteral("where ano_ordem_compra    = :ano_ordem_compra"),
                         QStringLiteral("and numero_ordem_compra = :numero_ordem_compra;"), QStringLiteral("END;")});
    q.paramByName(QStringLiteral("ano_ordem_compra")).setAsFloat(Ano);
    q.paramByName(QStringLiteral("numero_ordem_compra")).setAsFloat(Numero);
    q.execute();
}

}  // namespace orders

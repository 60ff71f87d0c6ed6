/*
 * Draws the parts of the printed purchase order as bands measured in millimetres: the header with
 * the item table's heading, one band per item, the requests, the closing block with totals and
 * conditions, and the page footer. Each function starts at the top of a new Band and moves a y
 * cursor down by the height each text reports, so wrapped text pushes the rest down. Boxes and
 * frames that enclose text wait until that height is known. The heading, items, requests and
 * quantity sum all take their positions from colunas, so they line up only when given the same
 * width. Loops over installments and conditions move the cursor of the query they receive.
 */
#include "ordem_compra_bandas.h"

#include "ordem_compra_totais.h"

#include "platform/core/date_format.h"
#include "platform/core/number_format.h"
#include "platform/data/query.h"
#include "platform/report/edit_mask.h"
#include "platform/report/report_fonts.h"

#include <algorithm>
#include <array>

namespace orders::documento {
namespace {

using erp::report::Band;
using erp::report::Fit;
using erp::report::FontSpec;
using erp::report::HAlign;

constexpr double kPad = 2.0;       // inner margin of the framed areas
constexpr double kGap = 1.5;       // between a label and its value
const QString kValor = QStringLiteral("#,0.00;-#,0.00");
const QString kUnitario = QStringLiteral("#,0.0000;-#,0.0000");
// Decimals print only as far as they are needed, up to four: 12.5 gives 12,5 and not 12,5000.
const QString kQuantidade = QStringLiteral("#,0.####;-#,0.####");
const QColor kSombra(225, 225, 225);
const QColor kSombraClara(240, 240, 240);

QString texto(const erp::Query& q, const char* campo)
{
    return q.fieldByName(QLatin1String(campo)).asString();
}

bool nulo(const erp::Query& q, const char* campo)
{
    return q.fieldByName(QLatin1String(campo)).isNull();
}

// A number through a format; empty when null.
QString numero(const erp::Query& q, const char* campo, const QString& formato)
{
    // The null test comes before the conversion so that a missing figure prints blank while a real
    // zero still prints as 0,00.
    const erp::Field& f = q.fieldByName(QLatin1String(campo));
    return f.isNull() ? QString() : erp::formatFloat(formato, f.asFloat());
}

// Day, month and year without the time; a null date prints as an empty text.
QString data(const erp::Query& q, const char* campo)
{
    const erp::Field& f = q.fieldByName(QLatin1String(campo));
    return f.isNull() ? QString() : erp::formatDateTime(QStringLiteral("dd/mm/yyyy"), f.asDateTime());
}

// "Label: value" in a column from x of width w: the label in the plain font, the value after
// it in the value font, wrapping in the room the label leaves (under the label when it leaves
// too little); gives the height the two take.
double campo(Band& b, double x, double y, double w, const QString& rotulo, const QString& valor,
             const FontSpec& fonteRotulo, const FontSpec& fonteValor, Fit ajuste = Fit::Wrap)
{
    // The least width, in mm, in which a value may stand beside its label. With w = 30 and a label
    // of 10, the value gets 30 - 10.5 - 1.5 = 18 and stays beside it; a label of 20 would leave 8,
    // so the value goes below.
    constexpr double kMinimoValor = 12;
    // Half a millimetre of slack over the measured text, but never more than the column itself.
    const double lr = std::min(erp::report::textWidthMm(rotulo, fonteRotulo) + 0.5, w);
    const double hr = b.text(x, y, lr, rotulo, fonteRotulo);
    const double xv = x + lr + kGap;
    if (x + w - xv >= kMinimoValor)
        return std::max(hr, b.text(xv, y, x + w - xv, valor, fonteValor, HAlign::Left, ajuste));
    // Stacked, the value gets the full width and the two heights add up; side by side, the taller
    // one counts.
    return hr + b.text(x, y + hr, w, valor, fonteValor, HAlign::Left, ajuste);
}

// A column has a sample figure to be measured, a fixed width, or neither, in which case it takes
// what is left. The sample also decides in item() whether a cell shrinks or wraps.
struct Coluna {
    const char* titulo;
    const char* maiorValor;  // the widest figure the column holds; null: width fixed below
    double largura;          // mm when fixed; 0: the rest of the width
    HAlign alinhamento;
};

// Used both to measure the columns and to draw their cells; drawing with another font would make
// the computed widths wrong.
const FontSpec kFonteItem{8};
const FontSpec kFonteTitulo{7, true, true};
constexpr double kRecuo = 0.8;  // a cell's inner margin on each side

// The item table's columns, in printing order. A figure column is as wide as its heading or the
// widest figure it holds (a quantity of 99.999,9999, a total of 99.999.999,99); a wider figure
// shrinks to fit rather than lose a digit.
constexpr std::array<Coluna, 10> kColunas{{
    {"SEQ.", "999", 0, HAlign::Center},
    {"QTDE", "99.999,9999", 0, HAlign::Right},
    {"UND", nullptr, 9, HAlign::Center},
    {"COD. INTERNO", "99999999", 0, HAlign::Right},
    {"MARCA", nullptr, 17, HAlign::Left},
    {"PRODUTO", nullptr, 0, HAlign::Left},
    {"VALOR UNITÁRIO", "9.999.999,9999", 0, HAlign::Right},
    {"IPI", "100,00", 0, HAlign::Right},
    {"ST", "9.999.999,99", 0, HAlign::Right},
    {"TOTAL", "99.999.999,99", 0, HAlign::Right},
}};

// The columns' left edges and widths for a table of this width.
std::array<std::pair<double, double>, kColunas.size()> colunas(double largura)
{
    // The first pass finds the widths and their sum, the second places the columns, because the
    // flexible one can only be sized once all the others are known.
    std::array<double, kColunas.size()> larguras{};
    double fixas = 0;
    for (std::size_t i = 0; i < kColunas.size(); ++i) {
        const Coluna& c = kColunas[i];
        // The inner margins and 0.2 mm of slack are added to the wider of heading and sample: a
        // text of 12 mm gives a column of 13.8, of which the cell uses 12.2.
        larguras[i] = c.maiorValor ? std::max(erp::report::textWidthMm(QString::fromUtf8(c.titulo), kFonteTitulo),
                                              erp::report::textWidthMm(QString::fromUtf8(c.maiorValor), kFonteItem))
                                         + 2 * kRecuo + 0.2
                                   : c.largura;
        fixas += larguras[i];
    }
    std::array<std::pair<double, double>, kColunas.size()> out{};
    double x = 0;
    for (std::size_t i = 0; i < kColunas.size(); ++i) {
        // PRODUTO is the one column with width 0. It added nothing to fixas, so the difference is
        // its room. A second column of width 0 would be given the same room again and push the
        // table past its edge, and largura must exceed the fixed widths.
        const double w = larguras[i] > 0 ? larguras[i] : largura - fixas;
        out[i] = {x, w};
        x += w;
    }
    return out;
}

// Position of QTDE in kColunas, used to place the quantity sum; it must change if a column is
// inserted before it.
constexpr std::size_t kQtde = 1;
constexpr std::size_t kProduto = 5;

// The installment block: two headed columns, one line per installment.
double parcelas(Band& b, double x, double y, double w, erp::Query& q, const Regras& regras)
{
    const FontSpec cabeca{8, true};
    const FontSpec linha{8};
    // The left column gets 55 percent: of 70 mm, 38.5 go to the days, date or payment form and
    // 31.5 to the amount.
    const double w1 = w * 0.55;
    const double w2 = w - w1;
    // Both headings shrink instead of wrapping, so the height of the first one serves for the row.
    double h = b.text(x, y, w1, regras.parcelas.titulo1, cabeca, HAlign::Left, Fit::Shrink);
    b.text(x + w1, y, w2, regras.parcelas.titulo2, cabeca, HAlign::Right, Fit::Shrink);
    b.line(x, y + h, x + w, y + h, 0.15);
    double yy = y + h + 0.3;
    // Rewinds first, so the result does not depend on where the cursor stood. Without installments
    // only the headings and the rule are drawn.
    for (q.first(); !q.eof(); q.next()) {
        // The field name comes from the rules, so it must be a column of this query.
        const QString valor1 = q.fieldByName(regras.parcelas.campo1).asString();
        const double hl = b.text(x, yy, w1, valor1, linha, HAlign::Left, Fit::Wrap);
        b.text(x + w1, yy, w2, numero(q, "VALOR_PARCELA", kValor), linha, HAlign::Right, Fit::Shrink);
        // Only the left text can wrap, so its height sets the step to the next installment.
        yy += hl;
    }
    return yy - y;
}

}  // namespace

CabecalhoParcelas CabecalhoParcelas::de(const QString& imprimePrazo, qint64 formatoCondicao)
{
    // Starts from the struct's default titles and field, which the tests below replace as needed.
    CabecalhoParcelas c;
    // Due dates only where the company asks for them ("D"); a company without the parameter
    // prints the days.
    if (imprimePrazo != QLatin1String("D")) {
        c.titulo1 = QStringLiteral("Dias Vencimento");
        c.campo1 = QStringLiteral("DIAS");
    }
    // Tested last, so it wins over the choice above: with a format of 1 the field ends as
    // DATA_VENCIMENTO even if it had just been set to DIAS. It is also the only case that changes
    // the second title.
    if (formatoCondicao == 1) {
        c.titulo1 = QStringLiteral("Forma Pagamento");
        c.campo1 = QStringLiteral("DATA_VENCIMENTO");
        c.titulo2 = QStringLiteral("Valor");
    }
    return c;
}

// Draws, from top to bottom, the buyer, the title, supplier and terms side by side, the delivery
// data and the item table's heading.
Band cabecalho(double largura, const erp::Query& r, erp::Query& parcelasQ, const Regras& regras)
{
    Band b(largura);
    const FontSpec n11{11}, b11{11, true};
    const FontSpec n9{9}, b9{9, true}, b10{10, true};

    // Logo and the buyer block.
    const QRectF logo(kPad, kPad, 55, 22);
    // Without a logo its area stays blank; the buyer block does not move, since its left edge is
    // fixed.
    if (regras.logo)
        b.picture(logo, *regras.logo);
    // The logo ends at 57 mm, which leaves 5 mm before the buyer's text.
    const double xc = 62;
    const double wc = largura - xc - kPad;
    double y = kPad;
    y += campo(b, xc, y, wc, QStringLiteral("Faturar para:"), texto(r, "EMPRESA"), n11, b11);
    y += campo(b, xc, y, wc, QStringLiteral("Endereço:"), texto(r, "EMP_ENDERECO"), n11, b11);
    y += campo(b, xc, y, wc, QStringLiteral("Município:"), texto(r, "EMP_MUNICIPIO"), n11, b11);
    y += campo(b, xc, y, wc, QStringLiteral("Fone/Fax:"), texto(r, "EMP_FONE_FAX"), n11, b11);
    y += campo(b, xc, y, wc, QStringLiteral("CNPJ / I.E."),
               erp::report::applyEditMask(regras.mascaraCnpj, texto(r, "EMP_CNPJ")) + QStringLiteral(" / ")
                   + erp::report::applyEditMask(kMascaraIE, texto(r, "EMP_IE")),
               n11, b11);
    // The next section starts below the taller of the two: the logo ends at 24, so a short buyer
    // block still gives 25.5.
    y = std::max(y, logo.bottom()) + kGap;

    // The title, with the emission date at the left.
    b.line(0, y, largura, y);
    y += 1;
    // The title centred in the room the emission date leaves.
    constexpr double kEmissao = 42;
    const double ht = b.text(kEmissao, y, largura - kEmissao - kPad, QStringLiteral("Ordem de Compra Nº ") + texto(r, "ORDEM_COMPRA"),
                             FontSpec{20, true}, HAlign::Center, Fit::Shrink);
    // Centres the small date line on the height of the large title: with a title of 8 mm and a
    // line of 4 it starts 2 mm lower. Its own height is ignored, as the title sets the row's.
    campo(b, kPad, y + (ht - erp::report::lineHeightMm(n9)) / 2, kEmissao - kPad, QStringLiteral("Emissão:"),
          data(r, "DATA_EMISSAO"), n9, b9);
    y += ht + 1;
    b.line(0, y, largura, y);
    y += kGap;

    // Supplier (left) and terms (right).
    const double xe = kPad;
    // The right column starts at 56 percent of the width. For 190 mm that is 106.4, leaving 102.4
    // for the supplier and 81.6 for the terms.
    const double xd = largura * 0.56;
    const double we = xd - xe - 2;
    const double wd = largura - xd - kPad;
    double ye = y;
    ye += campo(b, xe, ye, we, QStringLiteral("Fornecedor:"), texto(r, "FORNECEDOR"), n9, b9);
    ye += campo(b, xe, ye, we, QStringLiteral("Endereço:"), texto(r, "FOR_ENDERECO"), n9, b9);
    // Two fields share this row. Both are drawn at the same ye, and the cursor then moves by the
    // taller one, so neither runs into the next row.
    ye += std::max(campo(b, xe, ye, we * 0.55, QStringLiteral("CNPJ:"),
                         erp::report::applyEditMask(regras.mascaraCnpj, texto(r, "FOR_CGC")), n9, b9),
                   campo(b, xe + we * 0.55, ye, we * 0.45, QStringLiteral("I.E.:"),
                         erp::report::applyEditMask(kMascaraIE, texto(r, "FOR_INSCRICAO_ESTADUAL")), n9, b9));
    ye += std::max(campo(b, xe, ye, we * 0.65, QStringLiteral("Cidade:"), texto(r, "FOR_CIDADE"), n9, b9),
                   campo(b, xe + we * 0.65, ye, we * 0.35, QStringLiteral("Cep:"), texto(r, "FOR_CEP"), n9, b9));
    ye += campo(b, xe, ye, we, QStringLiteral("Vendedor(a):"), texto(r, "NOME_VENDEDOR"), n9, b9);
    ye += std::max(campo(b, xe, ye, we * 0.5, QStringLiteral("Fone:"), texto(r, "FOR_FONE"), n9, b9),
                   campo(b, xe + we * 0.5, ye, we * 0.5, QStringLiteral("Fax:"), texto(r, "FOR_FAX"), n9, b9));
    ye += campo(b, xe, ye, we, QStringLiteral("E-Mail:"), texto(r, "E_MAIL_FORNECEDOR"), n9, b9);

    // The right column has its own cursor from the same start; the two meet again at the lower end
    // of both.
    double yd = y;
    yd += campo(b, xd, yd, wd, QStringLiteral("Prazo de Entrega:"), texto(r, "PREVISAO"), n9, b9);
    yd += campo(b, xd, yd, wd, QStringLiteral("Moeda:"), texto(r, "DESCRICAO_MOEDA"), n9, b9);
    // The label stands on a line of its own so that the payment terms can wrap over the full
    // column width.
    yd += b.text(xd, yd, wd, QStringLiteral("Condições de Pagamento:"), n9);
    yd += b.text(xd, yd, wd, texto(r, "CONDICAO_PAGAMENTO"), b9, HAlign::Left, Fit::Wrap);
    yd += 0.5;
    // Capped at 70 mm so that on a wide page the amounts do not drift away from their dates.
    yd += parcelas(b, xd, yd, std::min(wd, 70.0), parcelasQ, regras);
    y = std::max(ye, yd) + 1;

    // Delivery.
    b.line(0, y, largura, y, 0.1);
    y += 1;
    // Draws one delivery field and returns its height without moving y, which lets two calls share
    // a row.
    auto entrega = [&](double x, double yy, double w, const QString& rotulo, const char* coluna) {
        return campo(b, x, yy, w, rotulo, texto(r, coluna), n9, b10);
    };
    y += std::max(entrega(xe, y, we, QStringLiteral("Processo de Compra:"), "PROCESSO"),
                  entrega(xd, y, wd, QStringLiteral("Local Entrega:"), "DESCRICAO_LOCAL"));
    y += std::max(entrega(xe, y, we, QStringLiteral("Cep Entrega:"), "CEP_ENTREGA"),
                  entrega(xd, y, wd, QStringLiteral("Endereço Entrega:"), "ENDERECO_ENTREGA"));
    y += std::max(entrega(xe, y, we, QStringLiteral("Estado Entrega:"), "UF_ENTREGA"),
                  entrega(xd, y, wd, QStringLiteral("Bairro Entrega:"), "BAIRRO_ENTREGA"));
    // Alone in its row, at the right, so that it stays under the other parts of the delivery
    // address.
    y += entrega(xd, y, wd, QStringLiteral("Município Entrega:"), "CIDADE_ENTREGA");
    y += entrega(xe, y, largura - 2 * kPad, QStringLiteral("Transportadora:"), "RAZAO_SOCIAL_TRANSPORTADORAB");
    y += entrega(xe, y, we, QStringLiteral("Frete:"), "TIPO_FRETE");
    y += 1;
    // Drawn after the content because its height is the final y; it encloses everything above the
    // table heading.
    b.frame(QRectF(0, 0, largura, y), 0.3);

    // The item table's heading.
    const double hh = erp::report::lineHeightMm(kFonteTitulo) + 1;
    // The shaded box goes in before the headings so that it lies behind them.
    b.box(QRectF(0, y, largura, hh), kSombra, 0.2);
    const auto cols = colunas(largura);
    for (std::size_t i = 0; i < kColunas.size(); ++i)
        b.text(cols[i].first + kRecuo, y + 0.5, cols[i].second - 2 * kRecuo, QString::fromUtf8(kColunas[i].titulo),
               kFonteTitulo, kColunas[i].alinhamento, Fit::Shrink);
    return b;
}

// One row of the item table. seq is the number to print, counted by the caller, and the other
// cells come from the current record of r.
Band item(double largura, const erp::Query& r, int seq)
{
    Band b(largura);
    const auto cols = colunas(largura);
    // Must follow the order of kColunas, since value and column are matched by index alone. The
    // IPI cell holds the percentage, while ST holds an amount.
    const QString valores[kColunas.size()] = {
        QString::number(seq),
        numero(r, "QUANTIDADE", kQuantidade),
        texto(r, "UNIDADE_MEDIDA"),
        texto(r, "CODIGO_MATERIAL"),
        texto(r, "MARCA"),
        texto(r, "MATERIAL"),
        numero(r, "VALOR_UNITARIO", kUnitario),
        numero(r, "PERCENTUAL_IPI", kValor),
        numero(r, "VALOR_ICMS_ST", kValor),
        numero(r, "VALOR", kValor),
    };
    double h = 0;
    for (std::size_t i = 0; i < kColunas.size(); ++i) {
        // Names wrap; figures and codes shrink to fit rather than lose a digit.
        const Fit ajuste = kColunas[i].maiorValor ? Fit::Shrink : Fit::Wrap;
        // The tallest cell sets the row: a product name on three lines makes the whole row three
        // lines high.
        h = std::max(h, b.text(cols[i].first + kRecuo, 0.5, cols[i].second - 2 * kRecuo, valores[i], kFonteItem,
                               kColunas[i].alinhamento, ajuste));
    }
    // The extra millimetre is the 0.5 above the text and the same below it.
    b.frame(QRectF(0, 0, largura, h + 1), 0.2);
    return b;
}

// A request printed beneath its item: a light block with the request's data and, if there is a
// remark, a darker one below it.
Band solicitacao(double largura, const erp::Query& s, const Regras& regras)
{
    const FontSpec n7{7}, b7{7, true};
    // Starts where the SEQ. column ends, so the block is indented and the sequence numbers stand
    // clear.
    const double x = colunas(largura)[0].second;
    const double w = largura - x;
    // The fields first, to size the shaded block behind them.
    Band campos(w);
    double y = 0.5;
    // The row is split unevenly: a quarter, 0.8, 1.1 and 1.1 of one. With w = 182 a quarter is 45,
    // the fields start at 1, 46, 82 and 131.5, and the last ends at 181, 1 mm before the edge.
    const double quarto = (w - 2) / 4;
    y += std::max({campo(campos, 1, y, quarto - 1, QStringLiteral("Solicitação:"), texto(s, "SOLICITACAO"), n7, b7),
                   campo(campos, 1 + quarto, y, quarto * 0.8 - 1, QStringLiteral("Quantidade:"),
                         numero(s, "QUANTIDADE", kValor), n7, b7, Fit::Shrink),
                   campo(campos, 1 + quarto * 1.8, y, quarto * 1.1 - 1, QStringLiteral("Obj. Custo:"), texto(s, "OBJETO"), n7, b7),
                   campo(campos, 1 + quarto * 2.9, y, quarto * 1.1, regras.rotuloEmpenho, texto(s, "EMPENHO"), n7, b7)});
    y += campo(campos, 1, y, w - 2, QStringLiteral("Solicitante:"), texto(s, "NOME_SOLICITANTE"), n7, b7);
    const double alto = y + 0.5;

    Band b(largura);
    // The box must precede the appended fields, or the shading would cover their text.
    b.box(QRectF(x, 0, w, alto), kSombraClara);
    b.append(campos, x, 0);
    y = alto;
    // Without this test a request with no remark would still get a dark strip with only the label.
    if (!nulo(s, "OBSERVACAO")) {
        Band obs(w);
        const double ho = campo(obs, 1, 0.4, w - 2, QStringLiteral("Observação:"), texto(s, "OBSERVACAO"), n7, b7) + 0.8;
        b.box(QRectF(x, y, w, ho), kSombra);
        b.append(obs, x, y);
        y += ho;
    }
    // The last half millimetre holds no drawing, so it has to be asked for; it separates this
    // block from the next row.
    b.setMinHeight(y + 0.5);
    return b;
}

// Draws two columns inside one frame, totals at the right and conditions or approval at the left,
// each with its own cursor. The flags in rp are tested one by one, so more than one block may
// print, one below the other.
Band rodape(double largura, const erp::Query& r, const Rodape& rp, erp::Query& fe, erp::Query& f, erp::Query& obs,
            const Regras& regras)
{
    Band b(largura);
    const FontSpec n8{8}, b8{8, true}, n10{10}, b10{10, true};
    double y = 0.5;
    // The sum stands under the QTDE column and may run 30 mm past it before it shrinks. The line's
    // height is reserved even when there is no sum.
    if (rp.somaQuantidade) {
        const auto cols = colunas(largura);
        b.text(cols[kQtde].first + kRecuo, y, cols[kQtde].second + 30, *rp.somaQuantidade, b8, HAlign::Left, Fit::Shrink);
    }
    y += erp::report::lineHeightMm(b8) + 0.5;
    const double topo = y;

    // Totals, right-aligned at the right.
    const double wt = 64;
    const double xt = largura - wt - kPad;
    double yt = topo + kPad;
    auto total = [&](const QString& rotulo, const QString& valor, bool negrito) {
        const FontSpec fonte = negrito ? b10 : n10;
        // A longer label takes two lines, its figure on the last.
        const double acima = b.text(xt, yt, 30, rotulo, fonte, HAlign::Right, Fit::Wrap) - erp::report::lineHeightMm(fonte);
        // The label has 30 mm and the figure the remaining 33. A label on two lines of 4 mm gives
        // acima = 4, so the figure is drawn 4 mm lower and the cursor moves 8 in all.
        yt += acima + b.text(xt + 31, yt + acima, wt - 31, valor, fonte, HAlign::Right, Fit::Shrink);
    };
    const TotaisDocumento totais = TotaisDocumento::daLinha(r);
    auto valor = [](double v) { return erp::formatFloat(kValor, v); };
    total(QStringLiteral("Sub Total:"), valor(totais.subTotal), true);
    total(QStringLiteral("Frete:"), valor(totais.frete), false);
    total(QStringLiteral("IPI:"), valor(totais.ipi), false);
    total(QStringLiteral("ST:"), valor(totais.st), false);
    total(QStringLiteral("Descontos:"), valor(totais.descontos), false);
    // This line appears only when the payment term brings a discount, unlike the others, which
    // print even at zero.
    if (totais.descontoCondicao != 0)
        total(QStringLiteral("Desconto Prazo Pagamento:"), valor(totais.descontoCondicao), false);
    total(QStringLiteral("Acréscimos:"), valor(totais.acrescimos), false);
    b.line(xt + 10, yt + 0.3, xt + wt, yt + 0.3, 0.15);
    yt += 0.6;
    total(regras.rotuloTotal, valor(totais.total), true);

    // The conditions or approval blocks at the left.
    const double xb = kPad;
    // The left blocks end 4 mm before the totals; for a width of 190, xt is 124 and wb is 118.
    const double wb = xt - xb - 4;
    double yb = topo + kPad;
    // The label prints even without a remark. The empty test comes first, so that no field is read
    // from a query without a record.
    auto observacao = [&] {
        const QString texto = obs.isEmpty() ? QString() : obs.fieldByName(QStringLiteral("OBSERVACAO")).asString();
        yb += campo(b, xb, yb, wb, QStringLiteral("Observação:"), texto, n8, b8) + 1;
    };
    // Serves both lists of conditions. An empty list prints nothing from this block, neither the
    // remark nor the signature lines.
    auto condicoes = [&](erp::Query& q) {
        if (q.isEmpty())
            return;
        yb += b.text(xb, yb, wb, QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO"), b8) + 0.5;
        const double inicio = yb;
        yb += 0.8;
        // The list may continue on the next page between two conditions, and the remark
        // between two of its lines, below the totals; the date and the signatures stay together.
        for (q.first(); !q.eof(); q.next()) {
            // A cut higher up would go through the totals beside it. If they end at 50, a
            // condition starting at 48 offers no break and one starting at 52 does; equal bounds
            // allow the cut at that height alone.
            if (yb >= yt)
                b.allowSplit(yb, yb);
            // Reads the first column by position, so the condition's text must stay first in both
            // queries.
            yb += b.text(xb + 1, yb, wb - 2, q.field(0).asString(), n8, HAlign::Left, Fit::Wrap);
        }
        yb += 0.8;
        // The frame waits for the end of the list, whose height depends on how the conditions
        // wrap.
        b.frame(QRectF(xb, inicio, wb, yb - inicio), 0.2);
        yb += 1;
        const double inicioObs = yb;
        observacao();
        // The remark may be cut from its start or from the bottom of the totals, whichever is
        // lower on the page.
        b.allowSplit(std::max(inicioObs, yt), yb);
        // Blank room for signing above the lines drawn next.
        yb += 7;
        const double terco = wb / 3;
        b.text(xb, yb, terco - 4, QStringLiteral("       /       /           "), n8, HAlign::Center);
        b.line(xb + terco + 4, yb + 3.5, xb + 2 * terco - 4, yb + 3.5, 0.15);
        b.line(xb + 2 * terco + 4, yb + 3.5, xb + wb - 4, yb + 3.5, 0.15);
        yb += 4;
        b.text(xb, yb, terco - 4, QStringLiteral("Data"), n8, HAlign::Center);
        b.text(xb + terco + 4, yb, terco - 8, QStringLiteral("Gerente"), n8, HAlign::Center);
        // The three captions are single lines in one font, so the height of the last one moves the
        // cursor for all.
        yb += b.text(xb + 2 * terco + 4, yb, terco - 8, QStringLiteral("Aprovação"), n8, HAlign::Center) + 1;
    };
    if (rp.especial)
        condicoes(fe);
    if (rp.geral)
        condicoes(f);
    // The block for an electronically approved order: the remark, who approved it and the buyer,
    // with no signature lines.
    if (rp.aprovacao) {
        const double inicio = yb;
        observacao();
        yb += campo(b, xb, yb, wb, QStringLiteral("Aprovado eletronicamente por:"), texto(r, "USUARIO_APROVACAO"), n8, b8);
        yb += campo(b, xb, yb, wb, QStringLiteral("Comprador(a):"), texto(r, "FANTASIA"), n8, b8);
        b.allowSplit(std::max(inicio, yt), yb);
    }
    // The frame closes below the longer of the two columns, so neither can stick out of it.
    const double fim = std::max(yt, yb) + kPad;
    b.frame(QRectF(0, topo, largura, fim - topo), 0.3);
    return b;
}

// Its height is a constant, unlike the other bands, so the room it takes on a page is known
// beforehand. The three texts take a third of the width each, aligned left, centre and right;
// emissao arrives already formatted.
Band rodapePagina(double largura, const QString& usuario, const QString& emissao)
{
    Band b(largura, kAlturaRodapePagina);
    const FontSpec f{7};
    b.line(0, 1, largura, 1, 0.2);
    const double terco = largura / 3;
    b.text(0, 1.8, terco, QStringLiteral("CORVANTI Software"), f);
    b.text(terco, 1.8, terco, QStringLiteral("Usuário ") + usuario, f, HAlign::Center);
    b.text(2 * terco, 1.8, terco, QStringLiteral("Emissão ") + emissao, f, HAlign::Right);
    return b;
}

}  // namespace orders::documento

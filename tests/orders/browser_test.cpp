// The order browser: showing, the search's period and company, the list's columns, printing.
#include "orders_fixture.h"

#include "framework/grid_printer.h"
#include "framework/preview_xe.h"
#include "orders/editor/ordem_compra_direta_detalhe.h"
#include "platform/widgets/data_date_edit.h"
#include "platform/widgets/data_lookup_combo_box.h"

#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp::test {
namespace {

// Runs the order browser window against orders, companies and parameters that each test stores
// through fx, then checks the list, the grid, the recorded SQL and the row handed to the editor.
// Rows go in before the window opens, because showing it already runs the first search. The editor
// is modal, so a test registers its handler on modals before the click; the handler reads the
// list's current row and must close the dialog for the click to return. The clock stands at 15
// March 2025, 10:00, and the expected dates and years follow from it.
class BrowserTest : public OrdersFixture {};

// February 2025 has 28 days, so 30 days back from 15 March is 13 February. With both ends
// included, the period covers 31 calendar days.
TEST_F(BrowserTest, ShowingOnTheFifteenthOfMarchSearchesTheLast30DaysBothEndsIncluded)
{
    // One day before the period starts, so an off-by-one at the lower end would list it.
    const auto antes = fx.order({.emissao = TDateTime::fromParts(2025, 2, 12)});
    const auto primeiro = fx.order({.emissao = TDateTime::fromParts(2025, 2, 13)});
    const auto meio = fx.order({.emissao = TDateTime::fromParts(2025, 3, 1)});
    const auto ultimo = fx.order({.emissao = hoje()});
    // One day after the period ends, the matching check at the upper end.
    const auto depois = fx.order({.emissao = hoje().addDays(1)});
    abre();

    EXPECT_EQ(browser->edtDateInicial->date(), TDateTime::fromParts(2025, 2, 13));
    EXPECT_EQ(browser->edtDateFinal->date(), hoje());
    // Newest number first.
    EXPECT_EQ(listados(), (std::vector<std::int64_t>{ultimo.numero, meio.numero, primeiro.numero}));
    // linhaDe gives -1 for a number that is not in the list.
    EXPECT_EQ(linhaDe(antes.numero), -1);
    EXPECT_EQ(linhaDe(depois.numero), -1);
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Compra Direta"));
}

// Checks the text and the bound values of the search itself, so a change to the statement shows up
// here even when the listed rows stay the same.
TEST_F(BrowserTest, TheSearchSendsTheListsStatementWithItsThreeFilterLinesAndBoundValues)
{
    abre();
    // Stays null if no recorded statement matches. The loop does not stop at the first match, so
    // the last search recorded is the one examined.
    const MonitoredStatement* busca = nullptr;
    for (const MonitoredStatement& s : recorder.statements()) {
        // The list's own statement, not the count over it.
        if (s.sql.contains(QStringLiteral("V_ORDEM_COMPRA_DIRETA")) && s.sql.startsWith(QStringLiteral("SELECT 0 SELECIONADO")))
            busca = &s;
    }
    ASSERT_NE(busca, nullptr);
    // The comparison below is by whole line: contains() on the list needs an equal element, so a
    // different indentation or a moved line break in the statement fails too.
    const QStringList linhas = busca->sql.split(QLatin1Char('\n'));
    // In the company filter, 0 makes DECODE compare the column with itself, which lets every
    // company through. The sales order filter does the same for 0 or null, but a row whose own
    // ID_ORDEM_VENDA is null still drops out, because null never equals null in SQL. The :ORIGEM
    // test in each branch decides which filters count: 'C' uses the period, 'O' the sales order.
    for (const QString& linha :
         {QStringLiteral("SELECT 0 SELECIONADO,"), QStringLiteral("V.*,"),
          QStringLiteral("V.CODIGO_EMPRESA || ' - ' || V.RAZAO_SOCIAL_EMPRESA DESCRICAO_EMPRESA,"),
          QStringLiteral("'('|| V.CIFRA || ') ' || V.DESCRICAO_MOEDA DESCRICAO_MOEDA_CIFRA"),
          QStringLiteral("WHERE V.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, V.CODIGO_EMPRESA, :CODIGO_EMPRESA)"),
          QStringLiteral("AND V.DATA_EMISSAO BETWEEN :DATA_INICIAL AND :DATA_FINAL AND :ORIGEM = 'C'"),
          QStringLiteral("OR (V.ID_ORDEM_VENDA = DECODE(NVL(:ID_ORDEM_VENDA,0),0,V.ID_ORDEM_VENDA,:ID_ORDEM_VENDA) AND :ORIGEM = 'O')"),
          QStringLiteral("ORDER BY V.ANO_ORDEM_COMPRA DESC,"), QStringLiteral("V.NUMERO_ORDEM_COMPRA DESC")})
        EXPECT_TRUE(linhas.contains(linha)) << linha.toStdString();
    // Keyed by upper-cased name, so a parameter that the statement uses several times ends as one
    // entry. A name that was not bound reads as an empty string and fails its comparison.
    std::map<QString, QString> binds;
    for (const BindValue& b : busca->params)
        binds[b.name.toUpper()] = b.value.toString();
    EXPECT_EQ(binds[QStringLiteral("CODIGO_EMPRESA")], QStringLiteral("1"));
    EXPECT_EQ(binds[QStringLiteral("ORIGEM")], QStringLiteral("C"));
    EXPECT_EQ(binds[QStringLiteral("ID_ORDEM_VENDA")], QStringLiteral("0"));
    EXPECT_EQ(binds[QStringLiteral("DATA_INICIAL")], QStringLiteral("13/02/2025"));
    EXPECT_EQ(binds[QStringLiteral("DATA_FINAL")], QStringLiteral("15/03/2025"));
}

// One order in each of two companies, both inside the period, so only the company filter can
// separate them.
TEST_F(BrowserTest, ListsTheCompanyOfTheEmpresaBoxOnly)
{
    const int outra = fx.company({.razaoSocial = QStringLiteral("FILIAL NORTE")});
    const auto daAtual = fx.order();
    const auto daOutra = fx.order({.empresa = outra});
    abre();
    EXPECT_EQ(browser->cmbEmpresa->keyValue().toInt(), 1);
    EXPECT_EQ(listados(), (std::vector<std::int64_t>{daAtual.numero}));

    // Setting the key from code is followed by onCloseUp, called by hand in place of the user
    // closing the drop-down. The list is then read only after the search button is clicked.
    browser->cmbEmpresa->setKeyValue(Variant(std::int32_t(outra)));
    browser->cmbEmpresa->onCloseUp();
    browser->btnLocaliza->click();
    EXPECT_EQ(listados(), (std::vector<std::int64_t>{daOutra.numero}));
    // The company query must stand on the chosen row as well, not just the box.
    EXPECT_EQ(browser->qryEmpresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), outra);
}

// Covers the mode in which the browser is opened for one sales order. Here neither the period nor
// the company box narrows the list; only the sales order does.
TEST_F(BrowserTest, SalesOrderModeListsThatSalesOrdersOrdersAndPreselectsTheCompany)
{
    const int outra = fx.company();
    // 200 days back is 27 August 2024, far outside the 30-day period, so its being listed proves
    // that the dates are ignored in this mode.
    const auto daVenda = fx.order({.empresa = outra, .emissao = hoje().addDays(-200), .origem = QStringLiteral("O"),
                                   .ordemVenda = 555});
    const auto deOutraVenda = fx.order({.origem = QStringLiteral("O"), .ordemVenda = 556});
    fx.order();  // of the period and company, but no sales order's
    // Built by hand instead of through abre(), because origin, sales order and company have to be
    // set before show() runs the first search and preselects the box.
    browser = std::make_unique<TF_OrdemCompraDireta>();
    browser->OrigemOrdemCompra = QStringLiteral("O");
    browser->IdOrdemVenda = 555;
    browser->vCodEmpresa = outra;
    browser->show();
    EXPECT_EQ(listados(), (std::vector<std::int64_t>{daVenda.numero}));
    EXPECT_EQ(browser->cmbEmpresa->keyValue().toInt(), outra);

    // Sales order 0 matches every order that has one.
    browser->IdOrdemVenda = 0;
    // The two orders belong to different companies and both appear, although the box still holds
    // only one of them. The order without a sales order stays out.
    browser->btnLocaliza->click();
    EXPECT_EQ(listados(), (std::vector<std::int64_t>{deOutraVenda.numero, daVenda.numero}));

    QString origem, descricao, venda;
    // Copies the fields out while the editor is open, since the new row is there only until the
    // editor closes without saving.
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& editor) {
        origem = lista().fieldByName(QStringLiteral("ORIGEM")).asString();
        descricao = lista().fieldByName(QStringLiteral("ORIGEM_DESCRICAO")).asString();
        venda = lista().fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asString();
        editor.close();
    });
    // No stored order has sales order 777, so the value read in the new row can only come from the
    // browser's property.
    browser->IdOrdemVenda = 777;
    browser->btnNovo->click();
    EXPECT_EQ(origem, QStringLiteral("O"));
    EXPECT_EQ(descricao, QStringLiteral("Ordem Venda"));
    EXPECT_EQ(venda, QStringLiteral("777"));
}

TEST_F(BrowserTest, ParameterQueryReadsTheCompanysMaterialsParametersWithTheConsoleAsZeroWhenMissing)
{
    // Stores the materials parameters only, with a null validation flag, so the query has to
    // supply 0 for two different reasons: a missing row and a null column.
    fx.insert(QStringLiteral("TAURA_MAT.PARAMETRO_MATERIAIS"),
              {{QStringLiteral("ID_PARAMETRO_MATERIAIS"), std::int64_t(4)},
               {QStringLiteral("CODIGO_EMPRESA"), std::int64_t(1)},
               {QStringLiteral("UTILIZA_NORMATIVA_BRC"), std::int64_t(1)},
               {QStringLiteral("ATIVA_VALIDACAO_PAGAMENTO_OC"), Variant()}});
    abre();
    Query& parametros = *browser->Q_Parametros;
    EXPECT_FALSE(parametros.active());  // the browser holds it; the editor opens it
    // The company is bound before open(), as the query has no value of its own for it in this
    // test.
    parametros.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(1);
    parametros.open();
    ASSERT_EQ(parametros.recordCount(), 1);
    EXPECT_EQ(parametros.fieldByName(QStringLiteral("ID_PARAMETRO_MATERIAIS")).asInteger(), 4);
    EXPECT_EQ(parametros.fieldByName(QStringLiteral("UTILIZA_NORMATIVA_BRC")).asInteger(), 1);
    // No goods-receipt parameters and a null validation flag: both read 0.
    EXPECT_FALSE(parametros.fieldByName(QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA")).isNull());
    // The isNull checks matter beside asInteger: a null that merely converts to 0 would otherwise
    // pass unnoticed.
    EXPECT_EQ(parametros.fieldByName(QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA")).asInteger(), 0);
    EXPECT_EQ(parametros.fieldByName(QStringLiteral("ATIVA_VALIDACAO_PAGAMENTO_OC")).asInteger(), 0);
    EXPECT_FALSE(parametros.fieldByName(QStringLiteral("ATIVA_VALIDACAO_PAGAMENTO_OC")).isNull());
}

// Two browsers open at once used to share the newest one's editor, bound to the other list.
TEST_F(BrowserTest, TwoBrowsersEachEditTheirOwnListThroughTheirOwnEditor)
{
    // The list needs one order, since the edit button works on the focused row.
    const auto ordem = fx.order();
    abre();
    auto segundo = std::make_unique<TF_OrdemCompraDireta>();
    segundo->show();
    // Destroying the second window before the first one edits is the point of the test: an editor
    // shared between them would now be gone or bound to the wrong list.
    segundo.reset();  // the newest goes first

    // Set by the handler, so null afterwards means that no editor opened. It is dereferenced after
    // the dialog closes, which relies on the browser keeping its editor alive.
    QDialog* mostrado = nullptr;
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& editor) {
        mostrado = &editor;
        EXPECT_EQ(lista().fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger(), ordem.numero);
        EXPECT_EQ(lista().state(), DataSetState::Edit);
        editor.close();
    });
    // Puts the list on the order first, because the edit button takes the current row.
    foca(ordem.numero);
    browser->btnAltera->click();
    ASSERT_NE(mostrado, nullptr);
    // The parent tells whose editor was shown; the field values alone would not tell the two
    // windows apart.
    EXPECT_EQ(mostrado->parent(), browser.get());
}

// The forbidden company exists and even has an order, so its absence can only come from the user's
// rights. One record remains: the user's own company.
TEST_F(BrowserTest, ACompanyTheUserMayNotSeeIsNotOffered)
{
    const int proibida = fx.company({.allowUser = false});
    fx.order({.empresa = proibida});
    abre();
    EXPECT_EQ(browser->qryEmpresa->recordCount(), 1);
    EXPECT_FALSE(browser->qryEmpresa->locate(QStringLiteral("CODIGO_EMPRESA"), {Variant(std::int32_t(proibida))}));
}

// No order is stored. Edit, delete and print each need a row, while a new order does not.
TEST_F(BrowserTest, EmptyListLeavesOnlyNewEnabled)
{
    abre();
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_TRUE(browser->btnNovo->isEnabled());
    EXPECT_FALSE(browser->btnAltera->isEnabled());
    EXPECT_FALSE(browser->btnExclui->isEnabled());
    EXPECT_FALSE(browser->btnImprime->isEnabled());
}

// Captions are compared by position, so moving a column fails as well as renaming it. The first
// column has an empty caption.
TEST_F(BrowserTest, ColumnsCaptionsAndMoneyFormat)
{
    const auto order = fx.order({.valorTotal = 1234567.8});
    abre();
    const QStringList captions = {QString(), QStringLiteral("Ano"), QStringLiteral("Número"), QStringLiteral("Documento"),
                                  QStringLiteral("Redespacho"), QStringLiteral("Emissão"), QStringLiteral("Usuário"),
                                  QStringLiteral("Situação"), QStringLiteral("Previsão Entrega"),
                                  QStringLiteral("Local Entrega"), QStringLiteral("Frete"), QStringLiteral("Valor Total")};
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_EQ(grade().column(c).caption, captions[c]) << c;
    // The column exists in the grid but is hidden, so it is found by field name and not by
    // caption.
    EXPECT_FALSE(grade().column(grade().columnIndex(QStringLiteral("SEQUENCIAL_ORDEM_COMPRA"))).visible);
    const int total = grade().columnIndex(QStringLiteral("VALOR_TOTAL"));
    // The display text uses a dot for thousands, a comma for decimals and two places: 1234567.8
    // becomes 1.234.567,80.
    EXPECT_EQ(grade().gridModel().displayText(linhaDe(order.numero), total), QStringLiteral("1.234.567,80"));
    // The document column joins year and number with a slash, so number 17 of 2025 would read
    // 2025/17.
    EXPECT_EQ(grade().cellValue(linhaDe(order.numero), QStringLiteral("NUMERO_ORDEM")).toString(),
              QStringLiteral("%1/%2").arg(order.ano).arg(order.numero));
}

TEST_F(BrowserTest, PrintShowsThePreviewOfTheListedRowsWithoutBlocking)
{
    fx.order();
    fx.order();
    abre();
    browser->btnImprime->click();  // a modal window would fail the test: no script is queued
    // Lets the pending window events run before the preview is looked for and checked for
    // visibility.
    QApplication::processEvents();
    auto* preview = browser->findChild<TCF_PreviewXE*>(QStringLiteral("PrintGridPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Compra Direta"));
    // Counts the text runs that start with the year and a slash, such as 2025/17. Each listed row
    // prints one of these, while a date such as 15/03/2025 does not match because its year comes
    // last. The total must equal the grid's rows, over all pages.
    int linhas = 0;
    for (const auto& page : preview->document().pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<report::TextRun>(&item); t && t->text.startsWith(QStringLiteral("%1/").arg(hoje().toDate().year())))
                ++linhas;
    EXPECT_EQ(linhas, grade().dataRowCount());
    preview->close();
}

// Checks the values a new row already holds when the editor opens, before the user types anything.
TEST_F(BrowserTest, NewOrderDefaults)
{
    // The default category is the one with id 2, and the default delivery place is the one flagged
    // LOCAL_DEFAULT. Both must be stored before the click or their fields stay empty.
    fx.category({.id = 2, .descricao = QStringLiteral("USO E CONSUMO")});
    fx.insert(QStringLiteral("TAURA_MAT.LOCAL_ENTREGA"), {{QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"), std::int64_t(7)},
                                                          {QStringLiteral("DESCRICAO_LOCAL"), QStringLiteral("DOCA 2")},
                                                          {QStringLiteral("LOCAL_DEFAULT"), std::int64_t(1)}});
    abre();
    std::map<QString, QString> valores;
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& editor) {
        Query& q = lista();
        for (const char* nome : {"SELECIONADO", "SEQUENCIAL_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "ANO_ORDEM_COMPRA",
                                 "NUMERO_ORDEM", "DIRETA", "WORKFLOW", "ENVIADA", "TIPO_ACRESCIMO", "TIPO_DESCONTO",
                                 "TIPO_FRETE", "CODIGO_INDICE", "SITUACAO_COMPRA", "USUARIO_CRIACAO", "DATA_EMISSAO",
                                 "CODIGO_EMPRESA", "DESCRICAO_EMPRESA", "FRETE", "ORIGEM", "ORIGEM_DESCRICAO",
                                 "ID_CATEGORIA_COMPRA_DIRETA", "DESCRICAO_CATEGORIA", "SEQUENCIAL_LOCAL_ENTREGA",
                                 "LOCAL_ENTREGA", "REDESPACHO", "DESCRICAO_MOEDA_CIFRA"})
            valores[QString::fromLatin1(nome)] = q.fieldByName(QString::fromLatin1(nome)).asString();
        // The creation date carries the time, 10:00, while DATA_EMISSAO is expected as a plain
        // date.
        EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("DATA_CRIACAO")).asFloat(), TDateTime::fromParts(2025, 3, 15, 10, 0).days);
        editor.close();
    });
    browser->btnNovo->click();

    // The number is drawn at run time, so the other fields are checked against it: the sequential
    // is the same number and NUMERO_ORDEM is 2025/ followed by it.
    const QString numero = valores[QStringLiteral("NUMERO_ORDEM_COMPRA")];
    EXPECT_EQ(valores[QStringLiteral("SELECIONADO")], QStringLiteral("0"));
    EXPECT_EQ(valores[QStringLiteral("SEQUENCIAL_ORDEM_COMPRA")], numero);
    EXPECT_EQ(valores[QStringLiteral("ANO_ORDEM_COMPRA")], QStringLiteral("2025"));
    EXPECT_EQ(valores[QStringLiteral("NUMERO_ORDEM")], QStringLiteral("2025/") + numero);
    EXPECT_EQ(valores[QStringLiteral("DIRETA")], QStringLiteral("1"));
    EXPECT_EQ(valores[QStringLiteral("WORKFLOW")], QStringLiteral("0"));
    EXPECT_EQ(valores[QStringLiteral("ENVIADA")], QStringLiteral("0"));
    EXPECT_EQ(valores[QStringLiteral("TIPO_ACRESCIMO")], QStringLiteral("P"));
    EXPECT_EQ(valores[QStringLiteral("TIPO_DESCONTO")], QStringLiteral("P"));
    EXPECT_EQ(valores[QStringLiteral("TIPO_FRETE")], QStringLiteral("C"));
    EXPECT_EQ(valores[QStringLiteral("CODIGO_INDICE")], QStringLiteral("1"));
    EXPECT_EQ(valores[QStringLiteral("SITUACAO_COMPRA")], QStringLiteral("Pendente"));
    EXPECT_EQ(valores[QStringLiteral("USUARIO_CRIACAO")], QStringLiteral("COMPRADOR"));
    EXPECT_EQ(valores[QStringLiteral("DATA_EMISSAO")], QStringLiteral("15/03/2025"));
    EXPECT_EQ(valores[QStringLiteral("CODIGO_EMPRESA")], QStringLiteral("1"));
    EXPECT_TRUE(valores[QStringLiteral("DESCRICAO_EMPRESA")].startsWith(QStringLiteral("1 - ")));
    EXPECT_EQ(valores[QStringLiteral("FRETE")], QStringLiteral("0"));
    EXPECT_EQ(valores[QStringLiteral("ORIGEM")], QStringLiteral("C"));
    EXPECT_EQ(valores[QStringLiteral("ORIGEM_DESCRICAO")], QStringLiteral("Cadastro"));
    EXPECT_EQ(valores[QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")], QStringLiteral("2"));
    EXPECT_EQ(valores[QStringLiteral("DESCRICAO_CATEGORIA")], QStringLiteral("USO E CONSUMO"));
    EXPECT_EQ(valores[QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")], QStringLiteral("7"));
    EXPECT_EQ(valores[QStringLiteral("LOCAL_ENTREGA")], QStringLiteral("DOCA 2"));
    EXPECT_EQ(valores[QStringLiteral("REDESPACHO")], QStringLiteral("0"));
    EXPECT_TRUE(valores[QStringLiteral("DESCRICAO_MOEDA_CIFRA")].startsWith(QLatin1Char('('))) << valores[QStringLiteral("DESCRICAO_MOEDA_CIFRA")].toStdString();
    // Closed without saving: nothing stored, the row cancelled.
    EXPECT_TRUE(gravado(numero.toLongLong(), QStringLiteral("NUMERO_ORDEM")).isEmpty());
    // A row left in insert state would get in the way of the next search or edit.
    EXPECT_FALSE(isEditing(lista().state()));
}

// Neither a category 2 nor a default place is stored, so both lookups find nothing, and the editor
// must still open.
TEST_F(BrowserTest, NewOrderWithoutTheDefaultCategoryOrPlaceLeavesThemEmpty)
{
    abre();
    // Starting from a question mark makes the test fail if the handler never runs; an empty start
    // would pass the isEmpty checks below.
    QString categoria = QStringLiteral("?"), local = QStringLiteral("?");
    modals.on(QStringLiteral("TF_OrdemCompraDiretaDetalhe"), [&](QDialog& editor) {
        categoria = lista().fieldByName(QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")).asString();
        local = lista().fieldByName(QStringLiteral("LOCAL_ENTREGA")).asString();
        editor.close();
    });
    browser->btnNovo->click();
    EXPECT_TRUE(categoria.isEmpty());
    EXPECT_TRUE(local.isEmpty());
}

TEST_F(BrowserTest, MissingOrderSequenceShowsItsMessageAndNoEditor)
{
    abre();
    // Dropped only after the window is open, so the failure comes from drawing the number on the
    // click.
    admin(QStringLiteral("DROP SEQUENCE TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA"));
    // The expected message is registered before the click, because the box is answered while the
    // click is still running.
    boxes.expect(MsgResult::Ok, QStringLiteral("Sequence TAURA_MAT.SQ_NUMERO_ORDEM_COMPRA não existe!"));
    browser->btnNovo->click();
    EXPECT_EQ(modals.shownCount(QStringLiteral("TF_OrdemCompraDiretaDetalhe")), 0);
    // The failed draw must not leave a half-made row in insert state.
    EXPECT_FALSE(isEditing(lista().state()));
}

}  // namespace
}  // namespace erp::test

// The order browser over a result longer than what it reads at once: the list reads rows as
// they are shown, and the count, the sums, the bulk selection, the ticks, the order by a
// column and the printing still cover the whole result.
#include "orders_fixture.h"

#include "framework/preview_xe.h"
#include "platform/core/number_format.h"
#include "platform/widgets/grid_export.h"
#include "support/context_menu_pick.h"
#include "support/progress_watch.h"
#include "support/scripted_progress.h"
#include "support/sheet_reader.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

namespace erp::test {
namespace {

using erpdb::testing::OrderKey;

// More than the list reads at once.
constexpr int kOrdens = 230;

class OnDemandBrowserTest : public OrdersFixture {
protected:
    // kOrdens orders of the period, every other one eligible for a tick, each with its own
    // total; and a few outside the period that nothing may count.
    void SetUp() override
    {
        OrdersFixture::SetUp();
        for (int i = 0; i < kOrdens; ++i) {
            const double valor = 1000.0 + 37.25 * ((i * 7919) % kOrdens);
            const OrderKey o = i % 2 == 0 ? elegivel({.valorTotal = valor}) : fx.order({.valorTotal = valor, .items = {{}}});
            (i % 2 == 0 ? elegiveis : outras).insert(o.numero);
            somaValores += valor;
        }
        for (int i = 0; i < 3; ++i)
            elegivel({.emissao = hoje().addDays(-90), .valorTotal = 99999.0});
    }

    // Reads the rest of the result, as scrolling to the end does.
    void leTudo() { lista().last(); }

    // The line under the list, once the count that follows the first rows has run.
    QString resumo()
    {
        QApplication::processEvents();
        return browser->lblResumo->text();
    }

    std::set<std::int64_t> elegiveis;
    std::set<std::int64_t> outras;
    double somaValores = 0;
};

TEST_F(OnDemandBrowserTest, TheListReadsARowSetAndCountsAndSumsTheWholeResult)
{
    abre();
    // The first rows are there before the count.
    EXPECT_EQ(browser->lblResumo->text(), QStringLiteral("Contando as ordens…"));
    EXPECT_FALSE(lista().fetchedAll());
    EXPECT_LT(lista().recordCount(), kOrdens);
    EXPECT_TRUE(resumo().startsWith(QStringLiteral("%1 ordens").arg(kOrdens))) << resumo().toStdString();
    EXPECT_TRUE(resumo().contains(QStringLiteral("Valor Total: ") + formatFloat(QStringLiteral("###,###,##0.00"), somaValores)))
        << resumo().toStdString();

    leTudo();
    const std::vector<std::int64_t> numeros = listados();
    EXPECT_EQ(numeros.size(), std::size_t(kOrdens));
    EXPECT_EQ(std::set<std::int64_t>(numeros.begin(), numeros.end()).size(), std::size_t(kOrdens));
    // Newest first, as before.
    EXPECT_TRUE(std::is_sorted(numeros.rbegin(), numeros.rend()));
}

TEST_F(OnDemandBrowserTest, BulkSelectionCoversTheRowsNotReadYet)
{
    abre();
    const int elegiveisTotal = static_cast<int>(elegiveis.size());
    struct Passo {
        QToolButton* botao;
        int marcadas;
    };
    for (const Passo& passo : {Passo{browser->b_SelecionarTodos, elegiveisTotal}, Passo{browser->b_InverterSelecao, 0},
                               Passo{browser->b_InverterSelecao, elegiveisTotal}, Passo{browser->b_DesmarcarTodos, 0},
                               Passo{browser->b_SelecionarTodos, elegiveisTotal}}) {
        SCOPED_TRACE(passo.botao->objectName().toStdString());
        passo.botao->click();
        EXPECT_EQ(browser->QuantidadeSelecionadas(), passo.marcadas);
        EXPECT_FALSE(lista().fetchedAll());
        EXPECT_TRUE(resumo().endsWith(QStringLiteral("%1 selecionadas").arg(passo.marcadas))) << resumo().toStdString();
    }
    // The rows read afterwards show their ticks.
    leTudo();
    for (std::int64_t n : elegiveis)
        EXPECT_TRUE(marcada(n)) << n;
    for (std::int64_t n : outras)
        EXPECT_FALSE(marcada(n)) << n;
    EXPECT_EQ(browser->QuantidadeSelecionadas(), elegiveisTotal);
    EXPECT_TRUE(boxes.shown().empty());

    // Every ticked order reaches the sending's key lists, read or not.
    browser->b_DesmarcarTodos->click();
    browser->b_SelecionarTodos->click();
    browser->RegistraSelecionadas();
    const QStringList pares = column(QStringLiteral("SELECT CARACTER FROM TAURA.CLAUSULA_IN WHERE CHAVE = 22"));
    EXPECT_EQ(pares.size(), elegiveisTotal);
}

TEST_F(OnDemandBrowserTest, ATitleClickOrdersTheWholeResultByThatColumnAndKeepsTheTicks)
{
    abre();
    const std::vector<std::int64_t> primeiras = listados();
    const auto primeiraElegivel =
        std::find_if(primeiras.begin(), primeiras.end(), [&](std::int64_t n) { return elegiveis.contains(n); });
    ASSERT_NE(primeiraElegivel, primeiras.end());
    const std::int64_t marcadaAntes = *primeiraElegivel;
    clicaMarca(marcadaAntes, true);

    const auto valores = [&] {
        std::vector<double> v;
        for (int row = 0; row < grade().dataRowCount(); ++row)
            v.push_back(grade().cellValue(row, QStringLiteral("VALOR_TOTAL")).toDouble());
        return v;
    };
    clicaTitulo(QStringLiteral("VALOR_TOTAL"));
    EXPECT_FALSE(lista().fetchedAll());
    leTudo();
    std::vector<double> v = valores();
    ASSERT_EQ(v.size(), std::size_t(kOrdens));
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    EXPECT_TRUE(marcada(marcadaAntes));
    EXPECT_EQ(browser->QuantidadeSelecionadas(), 1);

    clicaTitulo(QStringLiteral("VALOR_TOTAL"));
    leTudo();
    v = valores();
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
    EXPECT_TRUE(marcada(marcadaAntes));

    // The tick column orders nothing: the list stays as it is.
    const std::vector<std::int64_t> antes = listados();
    clicaTitulo(QStringLiteral("SELECIONADO"));
    EXPECT_EQ(listados(), antes);
    EXPECT_EQ(grade().horizontalHeader()->sortIndicatorSection(), grade().columnIndex(QStringLiteral("VALOR_TOTAL")));
}

TEST_F(OnDemandBrowserTest, PrintingPrintsEveryRowOfTheResult)
{
    abre();
    browser->btnImprime->click();
    QApplication::processEvents();
    auto* preview = browser->findChild<TCF_PreviewXE*>(QStringLiteral("PrintGridPreview"));
    ASSERT_NE(preview, nullptr);
    int linhas = 0;
    for (const auto& page : preview->document().pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<report::TextRun>(&item);
                t && t->text.startsWith(QStringLiteral("%1/").arg(hoje().toDate().year())))
                ++linhas;
    EXPECT_EQ(linhas, kOrdens);
    preview->close();
}

TEST_F(OnDemandBrowserTest, DeletingAReadOrderHidesNoOtherOrder)
{
    abre();
    const std::int64_t excluida = *outras.rbegin();  // a pending order among the first rows
    foca(excluida);
    boxes.expect(MsgResult::Yes, QStringLiteral("Deseja excluir registro?"));
    browser->btnExclui->click();
    leTudo();
    std::set<std::int64_t> esperadas = elegiveis;
    esperadas.insert(outras.begin(), outras.end());
    esperadas.erase(excluida);
    const std::vector<std::int64_t> numeros = listados();
    EXPECT_EQ(std::set<std::int64_t>(numeros.begin(), numeros.end()), esperadas);
    EXPECT_EQ(numeros.size(), esperadas.size());
    for (std::int64_t n : esperadas)
        EXPECT_NE(std::find(numeros.begin(), numeros.end(), n), numeros.end()) << "missing " << n;
    EXPECT_TRUE(resumo().startsWith(QStringLiteral("%1 ordens").arg(kOrdens - 1))) << resumo().toStdString();
}

// The buyer exports the month's orders: the file holds every order of the search, not the
// rows the list has read, with the list's columns, titles and order, values typed.
TEST_F(OnDemandBrowserTest, ExportsTheWholeResultAsTheListShowsIt)
{
    abre();
    ASSERT_FALSE(lista().fetchedAll());
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ordens.xlsx"));
    ScriptedProgress progresso;
    boxes.expectSaveFile(arquivo).expect(MsgResult::Ok, QStringLiteral("%1 linhas exportadas").arg(kOrdens));
    QAction* exportar = contextMenuEntry(grade(), kExportarParaPlanilha);
    ASSERT_NE(exportar, nullptr);
    exportar->trigger();
    EXPECT_TRUE(progresso.texts().last().startsWith(QStringLiteral("Gravando a linha %1 de %1").arg(kOrdens)))
        << progresso.texts().join(u'|').toStdString();

    const SheetContents planilha = readSheet(arquivo);
    ASSERT_TRUE(planilha.error.isEmpty()) << planilha.error.toStdString();
    ASSERT_EQ(planilha.rows.size(), std::size_t(kOrdens + 1));
    QStringList titulos;
    for (const SheetCell& c : planilha.rows[0]) titulos << c.text;
    QStringList visiveis;
    for (int c = 0; c < grade().columnCount(); ++c)
        if (grade().column(c).visible)
            visiveis << grade().column(c).caption;
    EXPECT_EQ(titulos, visiveis);
    const auto coluna = [&](const char* titulo) { return int(titulos.indexOf(QString::fromUtf8(titulo))); };
    const int numero = coluna("Número");
    const int emissao = coluna("Emissão");
    const int valor = coluna("Valor Total");
    ASSERT_GE(numero, 0);
    ASSERT_GE(emissao, 0);
    ASSERT_GE(valor, 0);

    leTudo();
    const std::vector<std::int64_t> naLista = listados();
    double soma = 0;
    for (std::size_t linha = 1; linha < planilha.rows.size(); ++linha) {
        const auto& celulas = planilha.rows[linha];
        ASSERT_GT(celulas.size(), std::size_t(valor));
        EXPECT_EQ(std::int64_t(celulas[numero].value), naLista[linha - 1]) << "row " << linha;
        EXPECT_TRUE(celulas[emissao].number);
        EXPECT_EQ(celulas[emissao].format, QStringLiteral("dd/mm/yyyy"));
        EXPECT_TRUE(celulas[valor].number);
        EXPECT_EQ(celulas[valor].format, QStringLiteral("#,##0.00"));
        soma += celulas[valor].value;
    }
    EXPECT_NEAR(soma, somaValores, 0.005);
}

// The buyer exports the list with the mouse through the product's progress window: cancels
// while the rows are read, exports to .xlsx and to .csv, cancels while a .csv is written, and
// goes on using the list after each.
TEST_F(OnDemandBrowserTest, ExportsFromTheMenuWithTheMouseAndGoesOn)
{
    abre();
    QTemporaryDir pasta;
    struct Caso {
        const char* arquivo;
        const char* cancelaEm;  // the progress text at which "Cancelar" is clicked; "": none
    };
    const std::vector<Caso> casos = {
        {"lidas.xlsx", "Lendo"},
        {"ordens.xlsx", ""},
        {"ordens.csv", ""},
        {"gravadas.csv", "Gravando"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " cancel at " + c.cancelaEm);
        const QString arquivo = pasta.filePath(QString::fromUtf8(c.arquivo));
        const bool cancela = *c.cancelaEm != '\0';
        boxes.expectSaveFile(arquivo);
        if (!cancela)
            boxes.expect(MsgResult::Ok, QStringLiteral("%1 linhas exportadas").arg(kOrdens));
        // As after the save dialog closed: the platform has not made the window active again.
        QApplication::setActiveWindow(nullptr);
        const WatchedClick clique = clickWatchingProgress(grade(), kExportarParaPlanilha, QString::fromUtf8(c.cancelaEm));
        EXPECT_TRUE(clique.sawProgress);
        EXPECT_EQ(clique.cancelClicked, cancela);
        EXPECT_EQ(clique.pressesBehind, 0) << "the list took a click while its rows were exported";
        EXPECT_TRUE(clique.menu) << "the menu was deleted while its click was being handled";
        EXPECT_EQ(QFile::exists(arquivo), !cancela);
        if (!cancela) {
            const SheetContents planilha = readSheet(arquivo);
            ASSERT_TRUE(planilha.error.isEmpty()) << planilha.error.toStdString();
            EXPECT_EQ(planilha.rows.size(), std::size_t(kOrdens + 1));
        }
        browser->activateWindow();
        QApplication::setActiveWindow(browser.get());
        const int numero = grade().columnViewportPosition(grade().columnIndex(QStringLiteral("NUMERO_ORDEM_COMPRA")));
        QTest::mouseClick(grade().viewport(), Qt::LeftButton, {}, QPoint(numero + 5, 10));
        QTest::keyClick(&grade(), Qt::Key_Down);
        EXPECT_TRUE(resumo().startsWith(QStringLiteral("%1 ordens").arg(kOrdens))) << resumo().toStdString();
    }
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("ordens.csv"), QStringLiteral("ordens.xlsx")}));
}

}  // namespace
}  // namespace erp::test

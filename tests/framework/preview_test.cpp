// The report preview window over a three-page document: rendering once per showing, paging
// from the page field and the keyboard, zoom, closing and printing through the print dialog.
#include "framework/lookup/num_edit.h"
#include "framework/preview_xe.h"
#include "platform/report/report_layout.h"
#include "support/pdf_text.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace erp {
namespace {

// The page break comes before pages 2 and 3 only, so three bands give three pages. The frame spans
// 10 to 240 of the band's 250 units, and the number in each text lets a test recognise the page in
// printed output.
report::Document tresPaginas()
{
    report::ReportLayout layout;
    for (int p = 1; p <= 3; ++p) {
        if (p > 1)
            layout.newPage();
        report::Band b(layout.width(), 250);
        b.text(0, 0, layout.width(), QStringLiteral("Página de teste %1").arg(p), report::FontSpec{14, true});
        b.frame(QRectF(0, 10, layout.width(), 230));
        layout.add(b);
    }
    return layout.finish();
}

class PreviewTest : public ::testing::Test {
protected:
    // The window open (not modal), active, rendered.
    TCF_PreviewXE& abre()
    {
        preview = std::make_unique<TCF_PreviewXE>();
        preview->resize(900, 700);
        // The window calls this function whenever it renders, so the counter shows how often the
        // report was built and not merely how often it was shown.
        preview->ShowReport([this] {
            ++renderizacoes;
            return tresPaginas();
        });
        // Several tests check or move the keyboard focus, which Qt reports only for the active
        // window, so activation is awaited before the fixture goes on.
        QApplication::setActiveWindow(preview.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview.get()));
        QApplication::processEvents();
        return *preview;
    }
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes straight to the page field, whatever widget has the focus, and its effects
        // are processed before the caller looks at the window.
        QTest::keyClick(preview->NumEdit1, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    QScrollBar& vertical() { return *preview->verticalBar(); }

    int renderizacoes = 0;
    // Declared after the counter and so destroyed before it: the window's render function holds a
    // pointer to this fixture.
    std::unique_ptr<TCF_PreviewXE> preview;
};

TEST_F(PreviewTest, TheFirstShowingRendersExactlyOnce)
{
    TCF_PreviewXE& w = abre();
    EXPECT_EQ(renderizacoes, 1);
    EXPECT_TRUE(w.Executed);
    EXPECT_EQ(w.pageCount(), 3);
    EXPECT_EQ(w.currentPage(), 1);
    // Moving the focus away and back gives the page field a second focus-in, with events processed
    // at each step so that a repeated rendering would show in the counter.
    w.AdrockComboBox1->setFocus();
    QApplication::processEvents();
    w.NumEdit1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(renderizacoes, 1) << "the focus coming back renders nothing again";
    EXPECT_EQ(w.L_Status->text(), QStringLiteral("Página 1 de 3"));
}

TEST_F(PreviewTest, ModalExecuteRendersOnceThroughTheModalService)
{
    test::ScriptedModals modals;
    // Starts at a value no page count can have, so a handler that never ran is told apart from an
    // empty document.
    int vistas = -1;
    // Registered before Execute, which returns only once the dialog is closed; the click on B_Sair
    // at the end of the handler is what lets it return.
    modals.on(QStringLiteral("TCF_PreviewXE"), [&](QDialog& d) {
        auto& w = static_cast<TCF_PreviewXE&>(d);
        vistas = w.pageCount();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Visualização"));
        w.B_Sair->click();
    });
    TCF_PreviewXE w;
    w.Execute([this] {
        ++renderizacoes;
        return tresPaginas();
    });
    EXPECT_EQ(renderizacoes, 1);
    EXPECT_EQ(vistas, 3);
}

TEST_F(PreviewTest, PagingButtonsAndThePageField)
{
    TCF_PreviewXE& w = abre();
    // The clicks walk 1, 3, 2, 1, 2. Starting from page 1 of three, a jump to the last page cannot
    // be mistaken for a single step forward.
    w.SpeedButton6->click();
    EXPECT_EQ(w.currentPage(), 3);
    EXPECT_EQ(w.NumEdit1->Value(), 3);
    w.SpeedButton4->click();
    EXPECT_EQ(w.currentPage(), 2);
    w.SpeedButton3->click();
    EXPECT_EQ(w.currentPage(), 1);
    w.SpeedButton5->click();
    EXPECT_EQ(w.currentPage(), 2);
    w.NumEdit1->setFocus();
    // Selecting the text makes the typed digit replace the page number already there instead of
    // joining it.
    w.NumEdit1->selectAll();
    QTest::keyClicks(w.NumEdit1, QStringLiteral("3"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(w.currentPage(), 3);
}

TEST_F(PreviewTest, APageBeyondTheLastIsLeftToTheViewer)
{
    TCF_PreviewXE& w = abre();
    w.NumEdit1->setFocus();
    w.NumEdit1->selectAll();
    QTest::keyClicks(w.NumEdit1, QStringLiteral("9"));
    tecla(Qt::Key_Return);
    // Just the range is checked, because where a request for page 9 of 3 lands is the viewer's
    // choice.
    EXPECT_GE(w.currentPage(), 1);
    EXPECT_LE(w.currentPage(), 3);
}

TEST_F(PreviewTest, PageDownAndPageUpStayInsideTheDocument)
{
    TCF_PreviewXE& w = abre();
    // Without a scroll range every position below would be equal and the checks would prove
    // nothing, so the test stops here.
    ASSERT_GT(vertical().maximum(), 0) << "at page width the pages are taller than the window";
    // Page Up at the top of the first page stays there.
    tecla(Qt::Key_PageUp);
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(vertical().value(), vertical().minimum());
    // Page Down scrolls by ten steps.
    tecla(Qt::Key_PageDown);
    // With a single step of 20, for instance, Page Down moves the bar to 200 above its minimum and
    // the Down key that follows moves it to 220.
    EXPECT_EQ(vertical().value(), vertical().minimum() + 10 * vertical().singleStep());
    tecla(Qt::Key_Down);
    EXPECT_EQ(vertical().value(), vertical().minimum() + 11 * vertical().singleStep());
    // Ctrl+End: the last page; Page Down at its bottom stays on it.
    tecla(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.currentPage(), 3);
    EXPECT_EQ(w.NumEdit1->Value(), 3);
    // Ctrl+End is checked only for the page it reaches, so the bar is pushed to its end first;
    // Page Down then has nowhere left to go.
    vertical().setValue(vertical().maximum());
    tecla(Qt::Key_PageDown);
    EXPECT_EQ(w.currentPage(), 3);
    EXPECT_EQ(vertical().value(), vertical().maximum());
    // Ctrl+Home: the first page again.
    tecla(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.currentPage(), 1);
}

TEST_F(PreviewTest, TamanhoNormalIsOneHundredPercent)
{
    TCF_PreviewXE& w = abre();
    auto escolhe = [&](const QString& texto) {
        w.AdrockComboBox1->setCurrentIndex(w.AdrockComboBox1->findText(texto));
        // Qt emits activated for a user's choice, not for an index set from code, so the change
        // handler is called directly.
        w.AdrockComboBox1Change();
        QApplication::processEvents();
        return w.ppViewer1->zoomFactor();
    };
    const double normal = escolhe(QStringLiteral("Tamanho Normal"));
    const double cem = escolhe(QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(normal, cem);
    EXPECT_DOUBLE_EQ(escolhe(QStringLiteral("50%")), 0.5);
    EXPECT_EQ(QApplication::focusWidget(), w.NumEdit1) << "the focus goes back to the page field";
    EXPECT_EQ(w.AdrockComboBox1->count(), 9);
}

TEST_F(PreviewTest, CtrlGFocusesThePageFieldAndEscCloses)
{
    TCF_PreviewXE& w = abre();
    w.AdrockComboBox1->setFocus();
    QApplication::processEvents();
    // Sent to the combo box to show that the shortcut works while the focus is outside the page
    // field.
    QTest::keyClick(w.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.NumEdit1);
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PreviewTest, PrintingThroughThePrintDialogGivesEveryPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    test::ScriptedModals modals;
    // The dialog's own printer is redirected to a PDF file. Setting the result and hiding ends the
    // dialog as accepted without going through accept().
    modals.on(QStringLiteral("QPrintDialog"), [&](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        d.setResult(QDialog::Accepted);
        d.hide();
    });
    TCF_PreviewXE& w = abre();
    int impressoes = 0;
    w.OnPrint = [&] { ++impressoes; };
    w.B_Imprime->click();
    const QStringList pages = test::pdfPages(pdf);
    // Stops the test on a wrong count, since the next line indexes the third page.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Página de teste 3")));
    // OnPrint fires once for the print job, not once for each of its three pages.
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(renderizacoes, 1) << "printing uses the rendered pages";
}

TEST_F(PreviewTest, ACancelledPrintDialogPrintsNothing)
{
    test::ScriptedModals modals;
    // Hiding without setting a result leaves the dialog rejected, the same as cancelling it.
    modals.on(QStringLiteral("QPrintDialog"), [](QDialog& d) { d.hide(); });
    TCF_PreviewXE& w = abre();
    int impressoes = 0;
    w.OnPrint = [&] { ++impressoes; };
    w.B_Imprime->click();
    EXPECT_EQ(impressoes, 0);
}

// A report used to open at the middle of its first page, and once the window was maximised over
// the pages already shown at "Página 2 de 3": the viewer kept the point in the middle of the
// view, not its top. Each row resizes the window as a window manager would, after the pages are
// there, from the first page or from the top of the page the user went to.
struct OpeningCase {
    const char* name;
    int page;  // the page gone to before the resizes
    std::vector<QSize> resizes;
};

class PreviewOpeningTest : public PreviewTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(PreviewOpeningTest, TheViewStaysAtTheTopOfItsPage)
{
    const OpeningCase& c = GetParam();
    TCF_PreviewXE& w = abre();
    // Page 1 needs no click and page 2 needs one, so the loop starts at 1 and stops short of the
    // target.
    for (int p = 1; p < c.page; ++p)
        w.SpeedButton5->click();
    QApplication::processEvents();
    const int topOfPage = vertical().value();
    if (c.page == 1) {
        EXPECT_EQ(topOfPage, vertical().minimum()) << "it opens at the very top";
    }
    // Events are processed after each size so that the viewer lays out every one of them; a row
    // that shrinks and then grows would otherwise test little more than its final size.
    for (const QSize& size : c.resizes) {
        w.resize(size);
        QApplication::processEvents();
    }
    EXPECT_EQ(w.currentPage(), c.page);
    EXPECT_EQ(w.NumEdit1->Value(), c.page);
    EXPECT_EQ(w.L_Status->text(), QStringLiteral("Página %1 de 3").arg(c.page));
    // The exact position is checked for page 1 alone, where the top is the bar's minimum whatever
    // the window size. For page 2 the offset can change with the size, so the page number stands
    // for it.
    if (c.page == 1) {
        EXPECT_EQ(vertical().value(), vertical().minimum());
    }
}

const OpeningCase kOpeningCases[] = {
    {"AsItOpens", 1, {}},
    {"MaximisedOverThePages", 1, {{1800, 1200}}},
    {"ShrunkThenMaximised", 1, {{476, 200}, {1800, 1200}}},
    {"MadeSmaller", 1, {{500, 400}}},
    {"MaximisedOnTheSecondPage", 2, {{1800, 1200}}},
    {"ShrunkOnTheSecondPage", 2, {{476, 300}}},
};

INSTANTIATE_TEST_SUITE_P(Preview, PreviewOpeningTest, ::testing::ValuesIn(kOpeningCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The sending dialog shows the order's document modally: the same top of the first page.
TEST_F(PreviewTest, AModalShowingOpensAtTheTopOfTheFirstPage)
{
    test::ScriptedModals modals;
    int page = 0;
    bool atTop = false;
    modals.on(QStringLiteral("TCF_PreviewXE"), [&](QDialog& d) {
        auto& w = static_cast<TCF_PreviewXE&>(d);
        w.resize(1800, 1200);
        QApplication::processEvents();
        // Copied out while the dialog is open, because the checks run after Execute has returned.
        page = w.currentPage();
        atTop = w.verticalBar()->value() == w.verticalBar()->minimum();
        w.B_Sair->click();
    });
    TCF_PreviewXE w;
    w.Execute(tresPaginas);
    EXPECT_EQ(page, 1);
    EXPECT_TRUE(atTop);
}

}  // namespace
}  // namespace erp

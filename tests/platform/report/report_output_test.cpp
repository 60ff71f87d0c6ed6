// The outputs of a laid-out report: the PDF holds the pages and their text, a file is written
// whole or not at all, and a printer prints the same pages.
#include "platform/core/errors.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_output.h"
#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace erp::report {
namespace {

// Gives each page its own number in the text, so that a missing or swapped page shows. The dash
// and the accented letters check that text beyond ASCII can be read back from the PDF.
Document tresPaginas()
{
    ReportLayout layout;
    for (int p = 1; p <= 3; ++p) {
        Band b(layout.width(), 20);
        b.text(0, 0, layout.width(), QStringLiteral("Página número %1 — ação").arg(p), FontSpec{12, true});
        b.box(QRectF(0, 8, 50, 5), QColor(220, 220, 220), 0.2);
        b.line(0, 15, layout.width(), 15);
        // Three bands of 20 mm would all fit on one page, so the breaks are forced. The first page
        // needs none.
        if (p > 1)
            layout.newPage();
        layout.add(b);
    }
    return layout.finish();
}

TEST(ReportOutputTest, PdfHoldsEveryPageWithItsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    writePdf(tresPaginas(), path, QStringLiteral("Teste"));
    // One string for each page, in page order, so the index plus one is the page number.
    const QStringList pages = test::pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página número %1 — ação").arg(p + 1))) << pages[p].toStdString();
}

TEST(ReportOutputTest, PdfEmbedsTheReportFont)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    writePdf(tresPaginas(), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searched as raw bytes, without a PDF reader. In PDF, /FontFile2 is the key under which a
    // TrueType font program is embedded; a font that is merely referred to by name has no such
    // entry.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("DejaVuSans")) << "the font is named in the file";
    EXPECT_TRUE(bytes.contains("/FontFile2")) << "and embedded";
    EXPECT_FALSE(bytes.contains("/Encrypt"));
}

TEST(ReportOutputTest, AFileThatCannotBeWrittenRaisesAndLeavesNothing)
{
    QTemporaryDir dir;
    // Neither of the two folders in the path exists, so the file cannot be created there.
    const QString path = dir.filePath(QStringLiteral("sem/pasta/doc.pdf"));
    try {
        writePdf(tresPaginas(), path);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message has to name the path, so that the user can see which file failed.
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportOutputTest, AFailedWriteKeepsTheFileThatWasThere)
{
    QTemporaryDir dir;
    // A folder where the file should be: nothing can replace it.
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("doc.pdf")));
    EXPECT_THROW(writePdf(tresPaginas(), path), Error);
    // Besides raising, the failed write must leave the folder in place rather than remove it to
    // make room.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(ReportOutputTest, PrinterPrintsTheSamePages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("impresso.pdf"));
    // A QPrinter set to write PDF stands in for paper, so the printed pages can be read back with
    // the same helper.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printDocument(tresPaginas(), printer);
    const QStringList pages = test::pdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Página número 3")));
}

}  // namespace
}  // namespace erp::report

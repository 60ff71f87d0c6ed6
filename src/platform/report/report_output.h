#pragma once
// The outputs of a laid-out report. Each paints the same pages: into a PDF file, onto a
// printer (or the preview's printer), or with any painter the caller holds.

#include "report_page.h"

#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;

namespace erp::report {

// The paper of a page set-up with no printer margins: pages carry their own margins.
QPageLayout pageLayout(const PageSetup& setup);

// Paints one page; the painter's origin is the paper's top-left corner and dotsPerInch its
// device's resolution.
void paintPage(QPainter& painter, const Page& page, double dotsPerInch);

// Writes the document as a PDF file (fonts embedded as subsets, compressed, not encrypted).
// The file is written whole or not at all: on any failure (a folder that cannot be written,
// a full disk) a file already at path stays as it was and Error says which file and why.
void writePdf(const Document& document, const QString& path, const QString& title = QString());

// Sets the printer's paper to the document's and prints every page, or the printer's page
// range when it has one. Raises Error when the printer cannot start.
void printDocument(const Document& document, QPrinter& printer);
// The same pages onto a printer the caller already prepared and started painting on
// (QPrintPreviewWidget hands one over); fromPage/toPage 1-based, 0 for all.
void paintDocument(QPainter& painter, QPrinter& printer, const Document& document, int fromPage = 0, int toPage = 0);

}  // namespace erp::report

#pragma once
// The report's one font family, DejaVu Sans, loaded from the files of the Debian package
// fonts-dejavu-core (installed by the setup), so that a document looks and breaks the same on
// every machine instead of taking whatever sans-serif the machine happens to have.
//
// Layout and painting share one unit, kUnitsPerInch per inch: fonts get a pixel size in that
// unit and every output scales its painter to it, so a text measured by the layout occupies
// the same place on paper, in the PDF and on screen.

#include "report_page.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace erp::report {

inline constexpr double kUnitsPerInch = 1200.0;
inline constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;

// Where the font files are looked for.
QString reportFontDirectory();
// Registers the family's files on first use and gives its name. Raises Error naming the
// missing file when the package is not installed.
QString reportFontFamily();
// The font a style describes, sized in layout units.
QFont reportFont(const FontSpec& style);

// Measures in millimetres.
double lineHeightMm(const FontSpec& style);
double textWidthMm(const QString& text, const FontSpec& style);
// The text broken into lines no wider than widthMm: at line feeds, at blanks, and inside a word
// only when the word alone is wider (an e-mail address), and then only where a line may end in
// it (after a hyphen or a slash). A piece of a word that is wider still is a line of its own,
// wider than widthMm: the only lines that may be. At least one line.
QStringList wrapLines(const QString& text, const FontSpec& style, double widthMm);
// The height of those lines.
double wrappedHeightMm(const QString& text, const FontSpec& style, double widthMm);
// The text on one line no wider than widthMm: whole, or cut at a letter and ended with "…".
QString elidedText(const QString& text, const FontSpec& style, double widthMm);
// The style at the largest size, up to its own, at which the text fits widthMm on one line.
FontSpec shrunkToFit(const QString& text, const FontSpec& style, double widthMm);

}  // namespace erp::report

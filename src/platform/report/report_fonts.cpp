#include "report_fonts.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace erp::report {
namespace {

constexpr const char* kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                  "DejaVuSans-BoldOblique.ttf"};

QString registerFamily()
{
    QString family;
    for (const char* name : kFiles) {
        const QString path = QDir(reportFontDirectory()).filePath(QLatin1String(name));
        if (!QFile::exists(path))
            throw Error(QStringLiteral("Fonte do relatório não encontrada: %1 (pacote fonts-dejavu-core)").arg(path));
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            throw Error(QStringLiteral("Fonte do relatório ilegível: %1").arg(path));
        // The last file's name stands for all four, which relies on the faces sharing one family;
        // bold and italic are then chosen by style.
        family = families.front();
    }
    return family;
}

}  // namespace

QString reportFontDirectory()
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu");
}

QString reportFontFamily()
{
    // Registration runs once per process. If it throws, the static stays uninitialised and the
    // next call tries again.
    static const QString family = registerFamily();
    return family;
}

QFont reportFont(const FontSpec& style)
{
    QFont font(reportFontFamily());
    // 10 pt gives 10 * 1200 / 72 = 166.67, rounded to 167 units. The minimum of 1 is there because
    // Qt rejects a pixel size of zero.
    font.setPixelSize(std::max(1, int(std::lround(style.pointSize * kUnitsPerInch / 72.0))));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Outlines without hinting: the glyphs' advances then scale exactly between devices.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(true);
    return font;
}

double lineHeightMm(const FontSpec& style)
{
    return QFontMetricsF(reportFont(style)).height() / kUnitsPerMm;
}

double textWidthMm(const QString& text, const FontSpec& style)
{
    return QFontMetricsF(reportFont(style)).horizontalAdvance(text) / kUnitsPerMm;
}

namespace {

// The word cut where a line may end inside it (after a hyphen or a slash), as Unicode's line
// breaking rules allow: a word with none is one piece.
QStringList breakablePieces(const QString& word)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, word);
    qsizetype from = 0;
    while (finder.toNextBoundary() > 0) {
        const qsizetype at = finder.position();
        if (at > from && at < word.size()) {
            pieces << word.mid(from, at - from);
            from = at;
        }
    }
    pieces << word.mid(from);
    return pieces;
}

}  // namespace

QStringList wrapLines(const QString& text, const FontSpec& style, double widthMm)
{
    // Greedy, measured with the same advances the page checks use, so a line never overruns.
    const QFontMetricsF metrics(reportFont(style));
    const double limit = widthMm * kUnitsPerMm;
    auto cabe = [&](const QString& s) { return metrics.horizontalAdvance(s) <= limit; };
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (cabe(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line.clear();
            if (cabe(word)) {
                line = word;
                continue;
            }
            // A word wider than the column breaks only where it may; a piece that is still
            // wider keeps its letters together on a line of its own (Band::text sets it smaller).
            for (const QString& piece : breakablePieces(word)) {
                if (cabe(line + piece)) {
                    line += piece;
                    continue;
                }
                if (!line.isEmpty())
                    lines << line;
                line = piece;
            }
        }
        lines << line;
    }
    return lines;
}

double wrappedHeightMm(const QString& text, const FontSpec& style, double widthMm)
{
    // Must wrap with the same style and width as the drawing call, or the height will not match
    // the lines.
    return wrapLines(text, style, widthMm).size() * lineHeightMm(style);
}

QString elidedText(const QString& text, const FontSpec& style, double widthMm)
{
    const QFontMetricsF metrics(reportFont(style));
    const double limit = widthMm * kUnitsPerMm;
    if (metrics.horizontalAdvance(text) <= limit)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(0.0, limit));
}

FontSpec shrunkToFit(const QString& text, const FontSpec& style, double widthMm)
{
    FontSpec fit = style;
    const double width = textWidthMm(text, style);
    // A width of zero or less returns the style unchanged, as no size could fit it.
    if (width <= widthMm || widthMm <= 0)
        return fit;
    // Advances grow with the size about linearly; step down from the estimate until it fits,
    // in steps finer than the font's pixel size resolves.
    fit.pointSize = style.pointSize * widthMm / width;
    // For 12 pt text 60 mm wide in a 40 mm column the estimate is 8 pt. Pixel sizes are whole, so
    // an estimate may round up and overrun a little; each pass then takes off 2 %. At 0.5 pt or
    // less the loop stops whether or not the text fits.
    while (fit.pointSize > 0.5 && textWidthMm(text, fit) > widthMm)
        fit.pointSize *= 0.98;
    return fit;
}

}  // namespace erp::report

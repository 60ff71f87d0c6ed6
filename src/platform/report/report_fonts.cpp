#include "report_fonts.h"

#include "platform/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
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
        family = families.front();
    }
    return family;
}

int textFlags(bool wrap)
{
    return Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
}

}  // namespace

QString reportFontDirectory()
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu");
}

QString reportFontFamily()
{
    static const QString family = registerFamily();
    return family;
}

QFont reportFont(const FontSpec& style)
{
    QFont font(reportFontFamily());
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

double wrappedHeightMm(const QString& text, const FontSpec& style, double widthMm)
{
    const QFontMetricsF metrics(reportFont(style));
    if (text.isEmpty())
        return metrics.height() / kUnitsPerMm;
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, widthMm * kUnitsPerMm, 1e9), textFlags(true), text);
    return std::max(bounds.height(), metrics.height()) / kUnitsPerMm;
}

}  // namespace erp::report

/*
 * Fills placeholders in notification texts by plain replacement, one tag after the other, then
 * fits the result to its destination. HTML escaping is applied to each value before it goes in, so
 * the template's own markup stays intact; line breaks are folded once over the finished text, so
 * those of the template go as well.
 */
#include "substitui_variavel.h"

#include <QRegularExpression>

namespace notify {

QString escapaHtml(const QString& valor)
{
    QString out;
    out.reserve(valor.size());
    for (const QChar c : valor) {
        // One pass over the input: the ampersand of a reference just written is not escaped again,
        // so "a<b" gives "a&lt;b".
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString umaLinha(const QString& texto)
{
    static const QRegularExpression quebras(QStringLiteral("[\\r\\n\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]+"));
    return QString(texto).replace(quebras, QStringLiteral(" "));
}

bool corpoHtml(const QString& texto)
{
    // Attributes need a blank after the name, so "<br/>" matches and "<pedido>" does not.
    static const QRegularExpression html(
        QStringLiteral("<!doctype\\s+html|</?(html|head|body|p|br|div|span|table|thead|tbody|tr|td|th|b|i|u|a|"
                       "strong|em|font|h[1-6]|ul|ol|li|img|hr|center|pre|style)(\\s[^>]*)?/?>"),
        QRegularExpression::CaseInsensitiveOption);
    return html.match(texto).hasMatch();
}

QString substituiVariaveis(const TTagList* tags, const QString& texto, Destino destino)
{
    QString resultado = texto;
    if (tags) {
        for (const auto& item : *tags) {
            const QString variavel = item.object->variavel.toString();
            if (variavel.isEmpty())
                continue;  // an empty pattern would match between every two characters
            const QString valor = item.object->valor.toString();
            resultado.replace(variavel, destino == Destino::Html ? escapaHtml(valor) : valor, Qt::CaseInsensitive);
        }
    }
    return destino == Destino::Cabecalho ? umaLinha(resultado) : resultado;
}

}  // namespace notify

/*
 * Counts how many whole lines of a message fit the box, then returns it unchanged or as a
 * shortened text with the full one as details.
 */
#include "message_box_text.h"

#include "platform/core/number_format.h"

#include <QStringList>

namespace erp {

MessageBoxText messageBoxText(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    qsizetype shown = 0;
    qsizetype chars = 0;
    // The + 1 counts the line break: of two 600-character lines only the first fits.
    while (shown < lines.size() && shown < kBoxLines && chars + lines[shown].size() <= kBoxChars)
        chars += lines[shown++].size() + 1;
    // Empty text splits into one empty line, so it returns here.
    if (shown == lines.size())
        return {text, QString()};
    if (shown == 0)  // a first line longer than a box holds
        return {lines.front().left(kBoxChars) + QStringLiteral("…\nO texto completo está nos detalhes."), text};
    const QString rest = countText(lines.size() - shown, QStringLiteral("linha"), QStringLiteral("linhas"));
    return {lines.mid(0, shown).join(u'\n') + QStringLiteral("\n… e mais %1: o texto completo está nos detalhes.").arg(rest),
            text};
}

}  // namespace erp

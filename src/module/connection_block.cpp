/*
 * Turns the host's parameter text into a ConnectionBlock. The byte overload only decodes and
 * passes the text on; the QString overload walks the lines once and copies values through a table
 * of name and target pointer, so a further name needs one more table row.
 */
#include "connection_block.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <utility>

namespace erp {

ConnectionBlock parseConnectionBlock(const QString& text)
{
    ConnectionBlock block;
    // Each target is filled by the first line that carries its name.
    const std::array<std::pair<QString, QString*>, 4> targets{{
        {QStringLiteral("SERVER NAME"), &block.serverName},
        {QStringLiteral("USER NAME"), &block.userName},
        {QStringLiteral("PASSWORD"), &block.password},
        {QStringLiteral("DEFAULT COMPANY"), &block.defaultCompany},
    }};
    // Kept apart from the values: a first line "USER NAME=" fills in an empty value and still
    // blocks later lines of that name.
    std::array<bool, targets.size()> seen{};

    // CR LF stands first in the pattern so that the pair counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineBreak)) {
        // Only the first '=' separates, so "PASSWORD=a=b" gives the value "a=b".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QStringView name = QStringView(line).left(eq);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (!seen[i] && name.compare(targets[i].first, Qt::CaseInsensitive) == 0) {
                *targets[i].second = line.mid(eq + 1);
                seen[i] = true;
                break;
            }
        }
    }
    return block;
}

ConnectionBlock parseConnectionBlock(const char* block)
{
    return parseConnectionBlock(block ? QString::fromLocal8Bit(block) : QString());
}

}  // namespace erp

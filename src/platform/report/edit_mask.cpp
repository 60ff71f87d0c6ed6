/*
 * Walks mask and value side by side until either runs out. A placeholder takes the next character
 * whatever its kind: no digit or letter check is made.
 */
#include "edit_mask.h"

namespace erp::report {
namespace {

bool isPlaceholder(QChar c)
{
    switch (c.unicode()) {
    case '0': case '9': case '#': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
        return true;
    default:
        return false;
    }
}

// Mask characters that change case or blanks and print nothing.
bool isDirective(QChar c)
{
    return c == u'>' || c == u'<' || c == u'!';
}

}  // namespace

QString applyEditMask(const QString& mask, const QString& value)
{
    const QString pattern = mask.section(u';', 0, 0);
    if (pattern.isEmpty())
        return value;
    QString out;
    QString pendingLiterals;
    int next = 0;
    for (int i = 0; i < pattern.size() && next < value.size(); ++i) {
        QChar c = pattern.at(i);
        if (isDirective(c))
            continue;
        // A backslash that ends the mask fails this test and is printed as a literal.
        if (c == u'\\' && i + 1 < pattern.size()) {
            pendingLiterals += pattern.at(++i);
            continue;
        }
        if (!isPlaceholder(c)) {
            pendingLiterals += c;
            continue;
        }
        // Literals wait until another character follows: with "99.999", "12" stays "12" and "123"
        // gives "12.3".
        out += pendingLiterals;
        pendingLiterals.clear();
        out += value.at(next++);
    }
    // With "99.99", "12345" gives "12.345".
    out += value.mid(next);
    return out;
}

}  // namespace erp::report

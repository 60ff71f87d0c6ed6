/*
 * Keeps connection settings as an ordered list in which duplicate names may stand: reading and set
 * use the first match, remove takes them all.
 */
#include "param_list.h"

namespace erp {

ParamList ParamList::fromLines(const QStringList& lines)
{
    ParamList list;
    for (const QString& line : lines) {
        // Splits at the first '=' only, so "X=a=b" gives the value "a=b". The name is trimmed but
        // the value keeps its spaces.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            list.append(line.trimmed(), QString());
        else
            list.append(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return list;
}

QStringList ParamList::toLines() const
{
    QStringList lines;
    lines.reserve(size());
    for (const Entry& e : entries_)
        lines << e.name + u'=' + e.value;
    return lines;
}

// The pointer leads into entries_ and must not be kept across an append or remove.
const ParamList::Entry* ParamList::find(const QString& name) const
{
    for (const Entry& e : entries_) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

void ParamList::set(const QString& name, const QString& value)
{
    for (Entry& e : entries_) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            e.value = value;
            return;
        }
    }
    append(name, value);
}

void ParamList::remove(const QString& name)
{
    std::erase_if(entries_, [&](const Entry& e) {
        return e.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString ParamList::value(const QString& name, const QString& fallback) const
{
    const Entry* e = find(name);
    // An entry with an empty value still counts as found, so the fallback is not used for it.
    return e ? e->value : fallback;
}

}  // namespace erp

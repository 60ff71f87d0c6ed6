/*
 * Turns command-line arguments into settings and values into output text. The argument helpers
 * share one list and shrink it as they go: takeOption and takeFlag remove what they recognise, so
 * rejectOptions has to run after them, when anything still starting with "--" is unknown. Results
 * go to standard output, while prompts and errors go to standard error, so redirected output holds
 * only data.
 */
#include "tool_support.h"

#include "platform/core/decimal.h"
#include "platform/core/errors.h"

#include <QDateTime>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace erp::erpdb::tool {

QString readPassword(const QString& prompt)
{
    // A variable set to an empty string counts as unset.
    const QByteArray env = qgetenv("ERPDB_PASSWORD");
    if (!env.isEmpty()) return QString::fromUtf8(env);
    if (!isatty(STDIN_FILENO)) throw Error(QStringLiteral("no password: set ERPDB_PASSWORD"));
    std::cerr << prompt.toStdString() << std::flush;
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::string line;
    std::getline(std::cin, line);
    // Echo comes back before the empty check can throw, so that failure does not leave the
    // terminal silent.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << '\n';
    if (line.empty()) throw Error(QStringLiteral("no password given"));
    return QString::fromStdString(line);
}

// Takes the first match only: "--to a --to b" returns a and leaves "--to b", which rejectOptions
// then reports.
std::optional<QString> takeOption(QStringList& args, const QString& name)
{
    const int k = int(args.indexOf(name));
    if (k < 0) return std::nullopt;
    if (k + 1 >= args.size()) throw Error(QStringLiteral("option %1 needs a value").arg(name));
    const QString value = args[k + 1];
    args.remove(k, 2);
    return value;
}

bool takeFlag(QStringList& args, const QString& name)
{
    const int k = int(args.indexOf(name));
    if (k < 0) return false;
    args.remove(k);
    return true;
}

void rejectOptions(const QStringList& args)
{
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--"))) throw Error(QStringLiteral("unknown option %1").arg(a));
}

QString plainText(const Variant& value)
{
    switch (value.type()) {
    case Variant::Type::Null:
    case Variant::Type::Empty: return QString();
    case Variant::Type::Bool:
    case Variant::Type::Int8:
    case Variant::Type::Int16:
    case Variant::Type::Int32:
    case Variant::Type::Int64: return QString::number(value.toInt());
    case Variant::Type::Double: {
        const Decimal d = Decimal::fromDouble(value.toDouble());
        // Returning here also keeps a minus sign off a negative zero.
        if (d.isZero()) return QStringLiteral("0");
        // Digits right of the point: 12.5 has three digits with the point after two, so one
        // decimal. Whole numbers give 0 or less, clamped to 0.
        const int fraction = std::max(0, int(d.digits.size()) - d.pointPos);
        QString whole = QString::fromStdString(d.integerDigits());
        if (whole.isEmpty()) whole = QStringLiteral("0");
        QString frac = QString::fromStdString(d.fractionDigits(fraction));
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        const QString text = frac.isEmpty() ? whole : whole + QLatin1Char('.') + frac;
        return d.negative ? QLatin1Char('-') + text : text;
    }
    case Variant::Type::DateTime:
        return value.toDateTime().toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Variant::Type::Text: return value.toString();
    case Variant::Type::Bytes: return QString::fromLatin1(value.toBytes().toHex());
    }
    return QString();
}

void printLine(const QString& line)
{
    // The byte count is passed on, so a NUL inside the text does not cut the line short.
    const QByteArray b = line.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fputc('\n', stdout);
}

void printError(const QString& line)
{
    const QByteArray b = line.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fputc('\n', stderr);
}

}  // namespace erp::erpdb::tool

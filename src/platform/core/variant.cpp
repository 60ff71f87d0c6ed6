#include "variant.h"

#include "date_format.h"
#include "errors.h"
#include "number_format.h"

#include <cmath>

namespace erp {

Variant Variant::empty()
{
    // A default-constructed value holds the first alternative, NullTag, so the tag must be
    // replaced to get Empty.
    Variant v;
    v.v_ = EmptyTag{};
    return v;
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case Type::Int8:
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::Double: return true;
    default: return false;
    }
}

QString Variant::toString() const
{
    switch (type()) {
    case Type::Null:
    case Type::Empty: return {};
    case Type::Bool: return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int8: return QString::number(std::get<std::int8_t>(v_));
    case Type::Int16: return QString::number(std::get<std::int16_t>(v_));
    case Type::Int32: return QString::number(std::get<std::int32_t>(v_));
    case Type::Int64: return QString::number(std::get<std::int64_t>(v_));
    case Type::Double: return floatToStr(std::get<double>(v_));
    case Type::DateTime: return dateTimeToStr(std::get<TDateTime>(v_));
    case Type::Text: return std::get<QString>(v_);
    case Type::Bytes: return QString::fromUtf8(std::get<QByteArray>(v_));
    }
    return {};
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Null:
    case Type::Empty: return 0.0;
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Int8: return std::get<std::int8_t>(v_);
    case Type::Int16: return std::get<std::int16_t>(v_);
    case Type::Int32: return std::get<std::int32_t>(v_);
    case Type::Int64: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::DateTime: return std::get<TDateTime>(v_).days;
    // Empty text raises here, although null and empty values read as 0.
    case Type::Text: return strToFloat(std::get<QString>(v_));
    case Type::Bytes: break;
    }
    throw ConversionError(QStringLiteral("Um valor binário não pode ser lido como número"));
}

std::int64_t Variant::toInt() const
{
    switch (type()) {
    // Read directly because a double holds 53 significant bits: 9007199254740993 would come back
    // as 9007199254740992.
    case Type::Int64: return std::get<std::int64_t>(v_);
    case Type::Text:
        // Whole numbers in text keep all their digits this way; with a decimal comma, "1,5" fails
        // here and is truncated to 1 below.
        if (auto i = tryStrToInt(std::get<QString>(v_))) return *i;
        break;
    default: break;
    }
    const double d = std::trunc(toDouble());
    // The upper bound is 2^63, one above the largest value, hence the strict comparison. The
    // negated form also refuses NaN, which fails both tests.
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        throw ConversionError(QStringLiteral("'%1' está fora da faixa de inteiros").arg(toString()));
    return static_cast<std::int64_t>(d);
}

bool Variant::toBool() const
{
    if (type() == Type::Bool) return std::get<bool>(v_);
    if (type() == Type::Text) {
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    }
    // Other text must parse as a number: "0" is false, "2" is true, "abc" raises ConversionError.
    return toDouble() != 0.0;
}

TDateTime Variant::toDateTime() const
{
    if (type() == Type::DateTime) return std::get<TDateTime>(v_);
    if (type() == Type::Text) {
        const QString& t = std::get<QString>(v_);
        // Blank text gives a default date-time; only text that is neither blank nor a date raises.
        if (t.trimmed().isEmpty()) return TDateTime();
        if (auto d = tryStrToDateTime(t)) return *d;
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(t));
    }
    return TDateTime(toDouble());
}

QByteArray Variant::toBytes() const
{
    // Going through toString would decode the bytes as UTF-8 and lose those that are not valid.
    if (type() == Type::Bytes) return std::get<QByteArray>(v_);
    return toString().toUtf8();
}

bool Variant::operator==(const Variant& other) const
{
    if (isNumeric() && other.isNumeric()) {
        // Two integers with an Int64 among them compare as integers, so neighbours above 2^53 stay
        // distinct. The narrower integers fit a double exactly.
        if (type() == Type::Int64 || other.type() == Type::Int64) {
            if (type() != Type::Double && other.type() != Type::Double)
                return toInt() == other.toInt();
        }
        return toDouble() == other.toDouble();
    }
    // The kinds must match from here on: true does not equal 1.
    return v_ == other.v_;
}

QString Variant::typeName(Type type)
{
    switch (type) {
    case Type::Null: return QStringLiteral("Null");
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Bool: return QStringLiteral("Boolean");
    case Type::Int8: return QStringLiteral("ShortInt");
    case Type::Int16: return QStringLiteral("SmallInt");
    case Type::Int32: return QStringLiteral("Integer");
    case Type::Int64: return QStringLiteral("Int64");
    case Type::Double: return QStringLiteral("Double");
    case Type::DateTime: return QStringLiteral("DateTime");
    case Type::Text: return QStringLiteral("String");
    case Type::Bytes: return QStringLiteral("Bytes");
    }
    return {};
}

}  // namespace erp

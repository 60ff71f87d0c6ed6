/*
 * Holds statement parameters as a raw value plus a type, and converts only in boundValue, when the
 * value is bound. A conversion error therefore shows up at binding, not when the value is set.
 * Params keeps the list in step with the names in the statement text.
 */
#include "param.h"

namespace erp {

namespace {

// Text gives String, so Memo has to be chosen explicitly. Null gives Unknown, which leaves the
// parameter open to take its type from a later value.
ParamType typeOfValue(const Variant& value)
{
    switch (value.type()) {
    case Variant::Type::Bool:
    case Variant::Type::Int8:
    case Variant::Type::Int16:
    case Variant::Type::Int32:
    case Variant::Type::Int64: return ParamType::Integer;
    case Variant::Type::Double: return ParamType::Float;
    case Variant::Type::DateTime: return ParamType::DateTime;
    case Variant::Type::Text: return ParamType::String;
    case Variant::Type::Bytes: return ParamType::Blob;
    case Variant::Type::Null:
    case Variant::Type::Empty: break;
    }
    return ParamType::Unknown;
}

}  // namespace

void Param::setValue(const Variant& value)
{
    value_ = value;
    // The first typed value decides: after setValue(5), setValue("7") stores the text but the type
    // stays Integer, and 7 is bound as a number.
    if (type_ == ParamType::Unknown)
        type_ = typeOfValue(value);
}

void Param::setAsInteger(qint64 v)
{
    type_ = ParamType::Integer;
    value_ = static_cast<std::int64_t>(v);
}

void Param::setAsFloat(double v)
{
    type_ = ParamType::Float;
    value_ = v;
}

void Param::setAsString(const QString& v)
{
    type_ = ParamType::String;
    value_ = v;
}

void Param::setAsDateTime(TDateTime v)
{
    type_ = ParamType::DateTime;
    value_ = v;
}

void Param::setAsBlob(const QByteArray& v)
{
    type_ = ParamType::Blob;
    value_ = v;
}

void Param::setAsMemo(const QString& v)
{
    type_ = ParamType::Memo;
    value_ = v;
}

Variant Param::boundValue() const
{
    // Null is bound as null whatever the type, before a conversion could turn it into zero or an
    // empty text.
    if (value_.isNullOrEmpty())
        return Variant();
    switch (type_) {
    case ParamType::Unknown: return value_;
    case ParamType::Integer: return static_cast<std::int64_t>(value_.toInt());
    case ParamType::Float: return value_.toDouble();
    case ParamType::String:
    case ParamType::Memo: return value_.type() == Variant::Type::Text ? value_ : Variant(value_.toString());
    case ParamType::DateTime: return value_.toDateTime();
    case ParamType::Blob: return value_.toBytes();
    }
    return value_;
}

Param* Params::find(const QString& name) const
{
    for (const auto& p : list_) {
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

// Names {"A", "b", "a"} give two parameters, A and b. Kept Param objects are moved by pointer, so
// their addresses stay valid; those no longer named are destroyed on the final assignment.
void Params::rebuild(const std::vector<QString>& names)
{
    std::vector<std::unique_ptr<Param>> next;
    for (const QString& name : names) {
        const bool seen = std::any_of(next.begin(), next.end(), [&](const auto& p) {
            return p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (seen)
            continue;
        auto old = std::find_if(list_.begin(), list_.end(), [&](const auto& p) {
            // Entries already moved into next are null in list_, so p must be tested before its
            // name is read.
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (old != list_.end())
            next.push_back(std::move(*old));
        else
            next.push_back(std::make_unique<Param>(name));
    }
    list_ = std::move(next);
}

}  // namespace erp

#pragma once
// Variant: the module's tagged value (lookup keys and results, field and parameter values).
// Null (no value) and Empty (never assigned) differ from each other and from the empty text.

#include "datetime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

namespace erp {

class Variant {
public:
    enum class Type { Null, Empty, Bool, Int8, Int16, Int32, Int64, Double, DateTime, Text, Bytes };

    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct EmptyTag {
        bool operator==(const EmptyTag&) const = default;
    };

    Variant() = default;  // null
    Variant(bool v) : v_(v) {}
    Variant(std::int8_t v) : v_(v) {}
    Variant(std::int16_t v) : v_(v) {}
    Variant(std::int32_t v) : v_(v) {}
    Variant(std::int64_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(TDateTime v) : v_(v) {}
    Variant(QString v) : v_(std::move(v)) {}
    Variant(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Variant(QByteArray v) : v_(std::move(v)) {}

    static Variant null() { return Variant(); }
    static Variant empty();

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }
    bool isNumeric() const;  // a boolean does not count

    // Text in the module's formats: numbers with the decimal comma, dates dd/mm/yyyy (with the
    // time when there is one), booleans "True"/"False"; null and empty give "".
    QString toString() const;
    // Null and empty read as 0; a text is parsed with the format settings and raises
    // ConversionError when it is no number; a date-time gives its day count.
    double toDouble() const;
    // As toDouble, then truncated towards zero; raises ConversionError out of the 64-bit range.
    std::int64_t toInt() const;
    // Null, empty and 0 are false; a text must be "True" or "False" (any case) or a number.
    bool toBool() const;
    // A date-time as it is; numbers as day counts; a text parsed in the short date format.
    TDateTime toDateTime() const;
    // The bytes of a binary value, or the text as UTF-8.
    QByteArray toBytes() const;

    // Same kind and value. Numbers compare by value across their types (1 == 1.0);
    // null equals only null, empty only empty; a text never equals a number.
    bool operator==(const Variant& other) const;

    static QString typeName(Type type);

private:
    std::variant<NullTag, EmptyTag, bool, std::int8_t, std::int16_t, std::int32_t, std::int64_t,
                 double, TDateTime, QString, QByteArray>
        v_;
};

}  // namespace erp

#pragma once
// Param: one named parameter of a query, with a data type and a value. Binding converts the
// value to the parameter's type; a parameter without a type binds the value as it is.
// A secret parameter's value is shown as "******" to the statement monitor and in messages.

#include "field_type.h"
#include "platform/core/variant.h"

#include <QString>
#include <memory>
#include <vector>

namespace erp {

enum class ParamType { Unknown, Integer, Float, String, DateTime, Memo, Blob };

class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    ParamType dataType() const { return type_; }
    void setDataType(ParamType type) { type_ = type; }

    // Setting a value gives an untyped parameter the value's type.
    const Variant& value() const { return value_; }
    void setValue(const Variant& value);
    void clear() { value_ = Variant(); }
    bool isNull() const { return value_.isNullOrEmpty(); }

    // Each typed setter also sets the data type.
    void setAsInteger(qint64 v);
    void setAsFloat(double v);
    void setAsString(const QString& v);
    void setAsDateTime(TDateTime v);
    void setAsBlob(const QByteArray& v);
    void setAsMemo(const QString& v);

    QString asString() const { return value_.toString(); }
    double asFloat() const { return value_.toDouble(); }
    qint64 asInteger() const { return value_.toInt(); }

    bool isSecret() const { return secret_; }
    void setSecret(bool secret) { secret_ = secret; }

    // The value converted to the data type, as it is bound. Raises ConversionError.
    Variant boundValue() const;

private:
    QString name_;
    ParamType type_ = ParamType::Unknown;
    Variant value_;
    bool secret_ = false;
};

// The parameters of one statement, in order of first appearance; names match without regard
// to case.
class Params {
public:
    int count() const { return static_cast<int>(list_.size()); }
    Param& operator[](int index) { return *list_.at(index); }
    const Param& operator[](int index) const { return *list_.at(index); }
    Param* find(const QString& name) const;
    bool isEmpty() const { return list_.empty(); }

    // Rebuilds the list from the names found in a statement; a parameter that keeps its name
    // keeps its type, value and secret mark.
    void rebuild(const std::vector<QString>& names);

private:
    std::vector<std::unique_ptr<Param>> list_;
};

}  // namespace erp

#pragma once
// Field: one column of a query's current row, typed under the session's mapping rules (see
// field_type.h). It reads and writes the current row: in browse the stored row, in edit or
// insert the edit buffer. Besides the value it carries what the forms set on it: a display
// format, a required mark, the update flags that say how the row is written back, and the
// change and validate events.

#include "field_type.h"
#include "platform/core/variant.h"

#include <QFlags>
#include <QString>
#include <functional>

namespace erp {

class Query;

enum class FieldFlag {
    InUpdate = 0x1,  // written by INSERT and UPDATE
    InWhere = 0x2,   // used to find the row when all or changed fields are compared
    InKey = 0x4,     // part of the row's key: rows are found by their key fields
};
Q_DECLARE_FLAGS(FieldFlags, FieldFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(FieldFlags)

class Field {
public:
    using Event = std::function<void(Field&)>;

    Field(Query& query, int index, const ColumnDesc& column);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Query& query() const { return query_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }
    FieldType dataType() const { return type_; }
    int size() const { return size_; }
    int precision() const { return precision_; }
    int scale() const { return scale_; }
    bool isLargeObject() const { return isLargeObjectType(type_); }

    // The value as the Variant type of the field type (an Int8 field gives an Int8 Variant).
    Variant value() const;
    Variant asVariant() const { return value(); }
    // Converts to the field type, runs onValidate (which sees the new value; raising keeps the
    // old one), then onChange. Raises when the query is not in edit or insert.
    void setValue(const Variant& value);
    void clear() { setValue(Variant()); }
    bool isNull() const { return value().isNullOrEmpty(); }

    // Numbers as floatToStr, dates as dateTimeToStr, null as "".
    QString asString() const { return value().toString(); }
    void setAsString(const QString& text) { setValue(text); }
    double asFloat() const { return value().toDouble(); }
    void setAsFloat(double v) { setValue(v); }
    qint64 asInteger() const { return value().toInt(); }
    void setAsInteger(qint64 v) { setValue(static_cast<std::int64_t>(v)); }
    TDateTime asDateTime() const { return value().toDateTime(); }
    void setAsDateTime(TDateTime v) { setValue(v); }
    QByteArray asBytes() const { return value().toBytes(); }
    void setAsBytes(const QByteArray& v) { setValue(v); }

    // The value as read from the database, before any pending change; null on a new row.
    Variant oldValue() const;
    // Set in the current edit or insert (large objects: RegistroAlterado asks this).
    bool modifiedInEdit() const;

    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    // The current value through the display format: formatFloat for numbers,
    // formatDateTime for dates; asString without a format.
    QString displayText() const { return formatValue(value()); }
    QString formatValue(const Variant& value) const;

    const QString& displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void setDisplayLabel(const QString& label) { label_ = label; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    bool isRequired() const { return required_; }
    void setRequired(bool required) { required_ = required; }

    FieldFlags flags() const { return flags_; }
    void setFlags(FieldFlags flags) { flags_ = flags; }
    bool inUpdate() const { return flags_.testFlag(FieldFlag::InUpdate); }
    bool inWhere() const { return flags_.testFlag(FieldFlag::InWhere); }
    bool inKey() const { return flags_.testFlag(FieldFlag::InKey); }

    Event onChange;
    Event onValidate;

private:
    friend class Query;
    void describe(const ColumnDesc& column, int index);

    Query& query_;
    QString name_;
    int index_;
    FieldType type_ = FieldType::Unknown;
    int size_ = 0;
    int precision_ = 0;
    int scale_ = -1;
    QString displayFormat_;
    QString label_;
    bool visible_ = true;
    bool required_ = false;
    FieldFlags flags_ = FieldFlag::InUpdate | FieldFlag::InWhere;
};

}  // namespace erp

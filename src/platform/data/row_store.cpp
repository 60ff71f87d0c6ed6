#include "row_store.h"

#include "platform/core/errors.h"

#include <limits>

namespace erp {

void RowStore::reset(const std::vector<FieldType>& types)
{
    columns_.clear();
    columns_.resize(types.size());
    for (std::size_t c = 0; c < types.size(); ++c)
        columns_[c].type = types[c];
    rows_ = 0;
}

void RowStore::appendCell(Column& col)
{
    col.nulls.push_back(true);
    switch (col.type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32: col.ints.push_back(0); break;
    case FieldType::Float:
    case FieldType::DateTime: col.reals.push_back(0.0); break;
    case FieldType::String:
    case FieldType::Memo: col.texts.push_back({}); break;
    case FieldType::Blob: col.blobs.emplace_back(); break;
    case FieldType::Unknown: col.variants.emplace_back(); break;
    }
}

int RowStore::addRow()
{
    for (Column& col : columns_)
        appendCell(col);
    return rows_++;
}

Variant RowStore::value(int row, int column) const
{
    const Column& col = columns_[column];
    if (col.nulls[row])
        return Variant();
    switch (col.type) {
    case FieldType::Int8: return static_cast<std::int8_t>(col.ints[row]);
    case FieldType::Int16: return static_cast<std::int16_t>(col.ints[row]);
    case FieldType::Int32: return col.ints[row];
    case FieldType::Float: return col.reals[row];
    case FieldType::DateTime: return TDateTime(col.reals[row]);
    case FieldType::String:
    case FieldType::Memo: {
        const TextRef ref = col.texts[row];
        return QString::fromUtf8(col.textBytes.data() + ref.offset, ref.size);
    }
    case FieldType::Blob: return col.blobs[row];
    case FieldType::Unknown: return col.variants[row];
    }
    return Variant();
}

void RowStore::setText(Column& col, int row, const char* utf8, std::size_t size)
{
    if (col.textBytes.size() + size > std::numeric_limits<std::uint32_t>::max())
        throw Error(QStringLiteral("Result too large: more than 4 GB of text in one column"));
    col.texts[row] = {static_cast<std::uint32_t>(col.textBytes.size()), static_cast<std::uint32_t>(size)};
    col.textBytes.insert(col.textBytes.end(), utf8, utf8 + size);
}

void RowStore::setValue(int row, int column, const Variant& value)
{
    Column& col = columns_[column];
    if (value.isNullOrEmpty()) {
        col.nulls[row] = true;
        if (col.type == FieldType::Blob)
            col.blobs[row] = QByteArray();
        else if (col.type == FieldType::Unknown)
            col.variants[row] = Variant();
        return;
    }
    col.nulls[row] = false;
    switch (col.type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32: col.ints[row] = static_cast<std::int32_t>(value.toInt()); break;
    case FieldType::Float:
    case FieldType::DateTime: col.reals[row] = value.toDouble(); break;
    case FieldType::String:
    case FieldType::Memo: {
        const QByteArray utf8 = value.toString().toUtf8();
        setText(col, row, utf8.constData(), static_cast<std::size_t>(utf8.size()));
        break;
    }
    case FieldType::Blob: col.blobs[row] = value.toBytes(); break;
    case FieldType::Unknown: col.variants[row] = value; break;
    }
}

void RowStore::appendFrom(const DriverCursor& cursor)
{
    loadRow_ = addRow();
    cursor.readRow(*this);
    loadRow_ = -1;
}

void RowStore::shrink()
{
    for (Column& col : columns_) {
        col.nulls.shrink_to_fit();
        col.ints.shrink_to_fit();
        col.reals.shrink_to_fit();
        col.texts.shrink_to_fit();
        col.textBytes.shrink_to_fit();
        col.blobs.shrink_to_fit();
        col.variants.shrink_to_fit();
    }
}

std::size_t RowStore::memoryBytes() const
{
    std::size_t bytes = columns_.capacity() * sizeof(Column);
    for (const Column& col : columns_) {
        bytes += col.nulls.capacity() / 8 + col.ints.capacity() * sizeof(std::int32_t)
            + col.reals.capacity() * sizeof(double) + col.texts.capacity() * sizeof(TextRef)
            + col.textBytes.capacity() + col.blobs.capacity() * sizeof(QByteArray)
            + col.variants.capacity() * sizeof(Variant);
        for (const QByteArray& b : col.blobs)
            bytes += static_cast<std::size_t>(b.capacity());
    }
    return bytes;
}

// Loading: cells arrive in the driver's own kinds; anything that is not already the column's
// kind goes through the general conversion.

void RowStore::putConverted(int column, const Variant& value)
{
    setValue(loadRow_, column, convertToFieldType(columns_[column].type, value));
}

void RowStore::putNull(int) {}

void RowStore::putInteger(int column, qint64 value)
{
    Column& col = columns_[column];
    switch (col.type) {
    case FieldType::Float:
    case FieldType::DateTime:
        col.nulls[loadRow_] = false;
        col.reals[loadRow_] = static_cast<double>(value);
        return;
    case FieldType::Int32:
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            col.nulls[loadRow_] = false;
            col.ints[loadRow_] = static_cast<std::int32_t>(value);
            return;
        }
        break;
    default: break;
    }
    putConverted(column, static_cast<std::int64_t>(value));
}

void RowStore::putReal(int column, double value)
{
    Column& col = columns_[column];
    if (col.type == FieldType::Float || col.type == FieldType::DateTime) {
        col.nulls[loadRow_] = false;
        col.reals[loadRow_] = value;
        return;
    }
    putConverted(column, value);
}

void RowStore::putText(int column, const char* utf8, int size)
{
    Column& col = columns_[column];
    if (col.type == FieldType::String || col.type == FieldType::Memo) {
        col.nulls[loadRow_] = false;
        setText(col, loadRow_, utf8, static_cast<std::size_t>(size));
        return;
    }
    putConverted(column, QString::fromUtf8(utf8, size));
}

void RowStore::putBytes(int column, const char* data, int size)
{
    putConverted(column, QByteArray(data, size));
}

void RowStore::putValue(int column, const Variant& value)
{
    if (columns_[column].type == FieldType::DateTime && value.type() == Variant::Type::Double)
        return putReal(column, value.toDouble());
    putConverted(column, value);
}

}  // namespace erp

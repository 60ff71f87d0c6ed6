/*
 * Stores fetched rows as typed columns, with a null bit beside each cell that decides whether its
 * slot counts. To load a row, appendFrom adds one full of nulls, notes it in loadRow_ and lets the
 * cursor call back the put methods. Those write straight into the column when the kind fits, and
 * otherwise go through putConverted and setValue. Text goes into the shared arena and its cell
 * keeps only position and size. reset must define the columns before rows are added.
 */
#include "row_store.h"

#include "platform/core/errors.h"

#include <cstring>
#include <limits>

namespace erp {

// Bytes need no alignment, hence the 1. The copy is skipped for an empty text, whose pointer may
// be null, which memcpy does not allow even for zero bytes.
TextRef RowStore::addText(const char* utf8, std::size_t size)
{
    TextRef ref;
    ref.pos = arena_.allocate(size, 1);
    ref.size = static_cast<std::uint32_t>(size);
    if (size > 0)
        std::memcpy(arena_.at(ref.pos), utf8, size);
    return ref;
}

// Columns and arena are dropped together, because the number and text columns hold pointers to
// blocks inside the arena.
void RowStore::reset(const std::vector<FieldType>& types)
{
    columns_.clear();
    arena_ = Arena();
    columns_.resize(types.size());
    for (std::size_t c = 0; c < types.size(); ++c)
        columns_[c].type = types[c];
    rows_ = 0;
}

int RowStore::addRow()
{
    // A new row's cells are null already: their null bits were set when their word was made
    // and nothing wrote them since, and their blocks hold default values.
    const int row = rows_++;
    // A null word covers 64 rows and a block 4096. As 4096 is a multiple of 64, a new block can
    // only start where a new word does, so the early return misses none. Row 64 needs a word only;
    // row 4096 needs both.
    const bool newWord = (row & 63) == 0;
    const bool newBlock = (row & (BlockVector<int>::kBlock - 1)) == 0;
    if (!newWord)
        return row;
    for (Column& col : columns_) {
        col.nulls.push_back(~std::uint64_t(0));
        if (!newBlock)
            continue;
        // Only the vector that serves the column's type gets blocks; the others stay empty.
        switch (col.type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32: col.ints.ensure(rows_, arena_); break;
        case FieldType::Float:
        case FieldType::DateTime: col.reals.ensure(rows_, arena_); break;
        case FieldType::String:
        case FieldType::Memo: col.texts.ensure(rows_, arena_); break;
        case FieldType::Blob: col.blobs.ensure(rows_); break;
        case FieldType::Unknown: col.variants.ensure(rows_); break;
        }
    }
    return row;
}

Variant RowStore::value(int row, int column) const
{
    // The bit must be tested first, since the slot of a null cell may still hold an earlier number
    // or text.
    if (isNull(row, column))
        return Variant();
    const Column& col = columns_[column];
    switch (col.type) {
    // The three integer types share 32-bit slots; the cast gives the Variant the column's own
    // width back.
    case FieldType::Int8: return static_cast<std::int8_t>(col.ints[row]);
    case FieldType::Int16: return static_cast<std::int16_t>(col.ints[row]);
    case FieldType::Int32: return col.ints[row];
    case FieldType::Float: return col.reals[row];
    case FieldType::DateTime: return TDateTime(col.reals[row]);
    case FieldType::String:
    case FieldType::Memo: return text(col.texts[row]);
    case FieldType::Blob: return col.blobs[row];
    case FieldType::Unknown: return col.variants[row];
    }
    return Variant();
}

void RowStore::setValue(int row, int column, const Variant& value)
{
    Column& col = columns_[column];
    if (value.isNullOrEmpty()) {
        // Blob and Unknown slots are emptied so that they let go of their contents. Numbers and
        // text references stay behind the null bit.
        col.setNull(row, true);
        if (col.type == FieldType::Blob)
            col.blobs[row] = QByteArray();
        else if (col.type == FieldType::Unknown)
            col.variants[row] = Variant();
        return;
    }
    switch (col.type) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32: col.ints[row] = static_cast<std::int32_t>(value.toInt()); break;
    case FieldType::Float:
    case FieldType::DateTime: col.reals[row] = value.toDouble(); break;
    case FieldType::String:
    case FieldType::Memo: {
        const QByteArray utf8 = value.toString().toUtf8();
        // A new text is always appended, even over an old one, whose bytes stay in the arena until
        // reset. Repeated edits of a text cell therefore add to its size.
        col.texts[row] = addText(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        break;
    }
    case FieldType::Blob: col.blobs[row] = value.toBytes(); break;
    case FieldType::Unknown: col.variants[row] = value; break;
    }
    // Cleared only once the value is stored: if a conversion above throws, the cell keeps its
    // former null state.
    col.setNull(row, false);
}

// toRow must already exist; its former contents are replaced, nulls included.
void RowStore::copyRow(const RowStore& from, int fromRow, int toRow)
{
    for (int c = 0; c < columnCount(); ++c) {
        Column& col = columns_[c];
        const Column& src = from.columns_[c];
        const bool null = from.isNull(fromRow, c);
        switch (col.type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
            if (!null)
                col.ints[toRow] = src.ints[fromRow];
            break;
        case FieldType::Float:
        case FieldType::DateTime:
            if (!null)
                col.reals[toRow] = src.reals[fromRow];
            break;
        case FieldType::String:
        case FieldType::Memo:
            if (!null) {
                const TextRef ref = src.texts[fromRow];
                // A TextRef is only meaningful in the arena of its own store, so the bytes are
                // copied and a new reference is made.
                col.texts[toRow] = addText(from.arena_.at(ref.pos), ref.size);
            }
            break;
        // Copied even when null, so that the target lets go of the blob it held.
        case FieldType::Blob: col.blobs[toRow] = src.blobs[fromRow]; break;
        case FieldType::Unknown: col.variants[toRow] = src.variants[fromRow]; break;
        }
        col.setNull(toRow, null);
    }
}

void RowStore::appendFrom(const DriverCursor& cursor)
{
    // The put methods write to this row, so it has to be set before readRow. Cells the cursor does
    // not put remain null.
    loadRow_ = addRow();
    cursor.readRow(*this);
    loadRow_ = -1;
}

std::size_t RowStore::memoryBytes() const
{
    // The blocks of ints, reals and texts lie in the arena, counted here, so only their pointer
    // tables are added below. Blobs and variants own their blocks and count in full, without the
    // data their values hold elsewhere.
    std::size_t bytes = columns_.capacity() * sizeof(Column) + arena_.memoryBytes();
    for (const Column& col : columns_) {
        bytes += col.nulls.capacity() * sizeof(std::uint64_t) + col.ints.overheadBytes() + col.reals.overheadBytes()
            + col.texts.overheadBytes() + col.blobs.memoryBytes() + col.variants.memoryBytes();
    }
    return bytes;
}

// Loading: cells arrive in the driver's own kinds; anything that is not already the column's
// kind goes through the general conversion.

void RowStore::putConverted(int column, const Variant& value)
{
    // setValue expects a value already of the column's type, so the conversion comes first.
    setValue(loadRow_, column, convertToFieldType(columns_[column].type, value));
}

// Nothing to do: addRow left the cell null.
void RowStore::putNull(int) {}

// Each narrower type falls through the wider range checks, which it then passes, to one shared
// store. A value of 200 for an Int8 column leaves the switch instead and is left to the general
// conversion.
void RowStore::putInteger(int column, qint64 value)
{
    Column& col = columns_[column];
    switch (col.type) {
    case FieldType::Float:
    case FieldType::DateTime:
        col.reals[loadRow_] = static_cast<double>(value);
        col.setNull(loadRow_, false);
        return;
    case FieldType::Int8:
        if (value < std::numeric_limits<std::int8_t>::min() || value > std::numeric_limits<std::int8_t>::max())
            break;
        [[fallthrough]];
    case FieldType::Int16:
        if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
            break;
        [[fallthrough]];
    case FieldType::Int32:
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            break;
        col.ints[loadRow_] = static_cast<std::int32_t>(value);
        col.setNull(loadRow_, false);
        return;
    default: break;
    }
    putConverted(column, static_cast<std::int64_t>(value));
}

void RowStore::putReal(int column, double value)
{
    Column& col = columns_[column];
    if (col.type == FieldType::Float || col.type == FieldType::DateTime) {
        col.reals[loadRow_] = value;
        col.setNull(loadRow_, false);
        return;
    }
    putConverted(column, value);
}

// For text columns the driver's UTF-8 bytes are stored directly, with no QString in between.
void RowStore::putText(int column, const char* utf8, int size)
{
    Column& col = columns_[column];
    if (col.type == FieldType::String || col.type == FieldType::Memo) {
        col.texts[loadRow_] = addText(utf8, static_cast<std::size_t>(size));
        col.setNull(loadRow_, false);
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
    // A double for a date column is already the day count that reals holds, so it is stored
    // without conversion.
    if (columns_[column].type == FieldType::DateTime && value.type() == Variant::Type::Double)
        return putReal(column, value.toDouble());
    putConverted(column, value);
}

}  // namespace erp

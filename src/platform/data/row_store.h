#pragma once
// RowStore: the rows a query fetched, kept column by column in compact form so that a large
// result costs little more than its raw data: whole numbers as 32-bit integers, numbers and
// dates as doubles, text as UTF-8 packed in chunks, a null bit per cell. Rows are
// addressed by their storage index, which never changes while the store lives (a query keeps
// its display order apart, see Query).

#include "driver.h"
#include "arena.h"
#include "field_type.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace erp {

// Fixed-size blocks: growing never moves what is stored, so a large fetch copies nothing twice.
// For values with a constructor (QByteArray, Variant); plain values use ArenaVector.
template <typename T>
class BlockVector {
public:
    static constexpr int kShift = 12;
    static constexpr int kBlock = 1 << kShift;  // elements per block

    T& operator[](int i) { return blocks_[static_cast<std::size_t>(i >> kShift)][i & (kBlock - 1)]; }
    const T& operator[](int i) const { return blocks_[static_cast<std::size_t>(i >> kShift)][i & (kBlock - 1)]; }
    // Makes room for index `size - 1`.
    void ensure(int size)
    {
        while (static_cast<int>(blocks_.size()) * kBlock < size)
            blocks_.push_back(std::make_unique<T[]>(kBlock));
    }
    std::size_t memoryBytes() const { return blocks_.size() * (kBlock * sizeof(T) + sizeof(void*)); }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
};

// The same for plain values, with the blocks carved from the store's arena.
template <typename T>
class ArenaVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr int kShift = BlockVector<T>::kShift;
    static constexpr int kBlock = BlockVector<T>::kBlock;

    T& operator[](int i) { return blocks_[static_cast<std::size_t>(i >> kShift)][i & (kBlock - 1)]; }
    const T& operator[](int i) const { return blocks_[static_cast<std::size_t>(i >> kShift)][i & (kBlock - 1)]; }
    void ensure(int size, Arena& arena)
    {
        while (static_cast<int>(blocks_.size()) * kBlock < size)
            blocks_.push_back(reinterpret_cast<T*>(arena.at(arena.allocate(kBlock * sizeof(T), alignof(T)))));
    }
    std::size_t overheadBytes() const { return blocks_.capacity() * sizeof(T*); }

private:
    std::vector<T*> blocks_;
};

// A text cell: its UTF-8 bytes in the arena.
struct TextRef {
    Arena::Pos pos;
    std::uint32_t size = 0;
};

class RowStore : private RowSink {
public:
    void reset(const std::vector<FieldType>& types);
    void clear() { reset({}); }

    int rowCount() const { return rows_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Appends a row of nulls and returns its index.
    int addRow();

    bool isNull(int row, int column) const
    {
        return (columns_[column].nulls[static_cast<std::size_t>(row >> 6)] >> (row & 63)) & 1u;
    }
    Variant value(int row, int column) const;
    // Stores a value already converted to the column's type (see convertToFieldType).
    void setValue(int row, int column, const Variant& value);

    // Copies a row of another store with the same column types.
    void copyRow(const RowStore& from, int fromRow, int toRow);
    // Appends the cursor's current row.
    void appendFrom(const DriverCursor& cursor);
    // Bytes held by the store's own buffers.
    std::size_t memoryBytes() const;

private:
    struct Column {
        FieldType type = FieldType::Unknown;
        std::vector<std::uint64_t> nulls;       // a set bit per null cell
        ArenaVector<std::int32_t> ints;         // Int8, Int16, Int32
        ArenaVector<double> reals;              // Float, DateTime (day count)
        ArenaVector<TextRef> texts;             // String, Memo
        BlockVector<QByteArray> blobs;          // Blob
        BlockVector<Variant> variants;          // Unknown

        void setNull(int row, bool null)
        {
            const std::uint64_t bit = std::uint64_t(1) << (row & 63);
            std::uint64_t& word = nulls[static_cast<std::size_t>(row >> 6)];
            word = null ? (word | bit) : (word & ~bit);
        }
    };

    void putConverted(int column, const Variant& value);

    void putNull(int column) override;
    void putInteger(int column, qint64 value) override;
    void putReal(int column, double value) override;
    void putText(int column, const char* utf8, int size) override;
    void putBytes(int column, const char* data, int size) override;
    void putValue(int column, const Variant& value) override;

    TextRef addText(const char* utf8, std::size_t size);
    QString text(TextRef ref) const
    {
        return QString::fromUtf8(arena_.at(ref.pos), static_cast<qsizetype>(ref.size));
    }

    Arena arena_;
    std::vector<Column> columns_;
    int rows_ = 0;
    int loadRow_ = -1;  // row being filled by appendFrom
};

}  // namespace erp

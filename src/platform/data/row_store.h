#pragma once
// RowStore: the rows a query fetched, kept column by column in compact form so that a large
// result costs little more than its raw data: whole numbers as 32-bit integers, numbers and
// dates as doubles, text as UTF-8 in one buffer per column, a null bit per cell. Rows are
// addressed by their storage index, which never changes while the store lives (a query keeps
// its display order apart, see Query).

#include "driver.h"
#include "field_type.h"

#include <cstdint>
#include <vector>

namespace erp {

class RowStore : private RowSink {
public:
    void reset(const std::vector<FieldType>& types);
    void clear() { reset({}); }

    int rowCount() const { return rows_; }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // Appends a row of nulls and returns its index.
    int addRow();

    bool isNull(int row, int column) const { return columns_[column].nulls[row]; }
    Variant value(int row, int column) const;
    // Stores a value already converted to the column's type (see convertToFieldType).
    void setValue(int row, int column, const Variant& value);

    // Appends the cursor's current row.
    void appendFrom(const DriverCursor& cursor);
    // Gives back the spare capacity left by growing.
    void shrink();
    // Bytes held by the store's own buffers.
    std::size_t memoryBytes() const;

private:
    struct TextRef {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct Column {
        FieldType type = FieldType::Unknown;
        std::vector<bool> nulls;
        std::vector<std::int32_t> ints;    // Int8, Int16, Int32
        std::vector<double> reals;         // Float, DateTime (day count)
        std::vector<TextRef> texts;        // String, Memo
        std::vector<char> textBytes;       // UTF-8 of every text of the column
        std::vector<QByteArray> blobs;     // Blob
        std::vector<Variant> variants;     // Unknown
    };

    void appendCell(Column& col);
    void setText(Column& col, int row, const char* utf8, std::size_t size);
    void putConverted(int column, const Variant& value);

    void putNull(int column) override;
    void putInteger(int column, qint64 value) override;
    void putReal(int column, double value) override;
    void putText(int column, const char* utf8, int size) override;
    void putBytes(int column, const char* data, int size) override;
    void putValue(int column, const Variant& value) override;

    std::vector<Column> columns_;
    int rows_ = 0;
    int loadRow_ = -1;  // row being filled by appendFrom
};

}  // namespace erp

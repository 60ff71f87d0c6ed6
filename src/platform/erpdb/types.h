#pragma once
// Column and bind types shared by the engine's public API.
//
// A result column reports the Oracle type it was declared with (through views and expressions
// too) so that the data layer can apply its type mapping rules: NUMBER(p,0) with p <= 8 are
// integers, NUMBER with a scale > 0 or without declared precision (scale kUnspecifiedScale,
// as Oracle reports an unconstrained NUMBER) are doubles, DATE are date-times.
//
// Values read back: Number as Variant Int64 (whole values stored as integers) or Double, Text,
// FixedChar and Clob as QString, Date as TDateTime, Blob as QByteArray, NULL as a null Variant.

#include "platform/core/variant.h"

#include <QString>
#include <vector>

namespace erp::erpdb {

enum class DbType { Unknown, Number, Text, FixedChar, Date, Clob, Blob };

inline constexpr int kUnspecifiedScale = -127;

struct ColumnInfo {
    QString name;  // as Oracle names it: upper case unless it was a quoted alias
    DbType type = DbType::Unknown;
    int precision = 0;               // NUMBER(p,s): p; 0 when not declared
    int scale = kUnspecifiedScale;   // NUMBER(p,s): s
    int length = 0;                  // VARCHAR2(n), CHAR(n): n; 0 otherwise
};

// One bind value. The name is written without the colon; numbered binds (":1") are named "1".
// Names match without regard to case. An empty text binds as NULL, as in Oracle.
struct Bind {
    QString name;
    Variant value;
};
using BindList = std::vector<Bind>;

// A whole result read into memory (Session::query).
struct ResultSet {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Variant>> rows;

    int columnIndex(const QString& name) const;  // -1 when absent; case-sensitive as Oracle
};

}  // namespace erp::erpdb

#pragma once
// TextShare: the texts of a result's columns as they are read, so that a text that repeats down
// a column (a supplier's name, a situation, a currency) is handed out as the same implicitly
// shared QString instead of a new copy per row: fewer allocations while reading, less memory
// in the rows kept. A column whose texts seldom repeat (free text, document numbers) stops
// being kept after a trial. Internal to the engine; one per cursor.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace erp::erpdb {

class TextShare {
public:
    explicit TextShare(std::size_t columns) : columns_(columns) {}

    // The text of utf8[0, bytes) read from the column.
    QString text(std::size_t column, const char* utf8, int bytes);

private:
    static constexpr int kTrialReads = 64;      // reads before a column's repeats are judged
    static constexpr int kMaxTexts = 1024;      // distinct texts kept per column
    static constexpr int kMaxBytes = 256;       // longer texts are read as they come

    struct Column {
        QHash<QByteArray, QString> seen;
        int reads = 0;
        int repeats = 0;
        bool kept = true;
    };
    std::vector<Column> columns_;
};

}  // namespace erp::erpdb

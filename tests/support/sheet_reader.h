#pragma once
// Reads an exported .xlsx or .csv back with Python's standard library (zipfile and the sheet's
// XML; the csv module), as another program would, so that tests check the file and not what
// our writer meant to write.

#include <QString>
#include <vector>

namespace erp::test {

struct SheetCell {
    bool number = false;  // typed as a number (a date is a number with a date format)
    bool blank = false;
    QString text;         // a text cell's text, a number's value as written, or a csv field
    double value = 0.0;
    QString format;       // a number's format code
};

struct SheetContents {
    std::vector<std::vector<SheetCell>> rows;  // the title row first
    bool frozenTitle = false;                  // .xlsx: the first row frozen
    QString autoFilter;                        // .xlsx: the filtered range, "A1:D6"
    bool byteOrderMark = false;                // .csv
    QString error;                             // why the file could not be read
};

SheetContents readSheet(const QString& path);

}  // namespace erp::test

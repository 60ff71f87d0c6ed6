// The .csv writer, as spreadsheets in Brazil read it: UTF-8 with a byte-order mark (without it
// Excel takes the accents for another code page), fields separated by semicolons, numbers with
// a decimal comma, no grouping and no exponent (so they are read as numbers), as the grid shows
// them: rounded as the module rounds (halves away from zero: 1,005 is 1,01 as on the order),
// dates as dd/mm/yyyy.

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "sheet_writer.h"

#include <QFile>
#include <algorithm>
#include <string>

namespace erp {

namespace {

constexpr qsizetype kFlushBytes = 1 << 20;

void appendTwoDigits(QByteArray& out, int value)
{
    out += char('0' + value / 10);
    out += char('0' + value % 10);
}

class CsvSheetWriter final : public SheetWriter {
public:
    CsvSheetWriter(const QString& path, const std::vector<SheetColumn>& columns)
        : file_(path), columns_(columns)
    {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, file_.errorString()));
        out_.reserve(kFlushBytes + 4096);
        out_ += "\xEF\xBB\xBF";
        for (const SheetColumn& column : columns_)
            text(column.caption);
        endRow();
    }

    void text(const QString& value) override
    {
        separate();
        const QByteArray utf8 = value.toUtf8();
        if (utf8.contains(';') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r')) {
            out_ += '"';
            for (char ch : utf8) {
                if (ch == '"')
                    out_ += '"';
                out_ += ch;
            }
            out_ += '"';
        } else {
            out_ += utf8;
        }
    }

    // Plain digits, never an exponent ("1000000", not "1e+06"): a spreadsheet reads them back
    // as the same number whatever its settings.
    void number(double value) override
    {
        separate();
        const SheetColumn& column = columns_[column_];
        const Decimal shown = shownNumber(column, value);
        const int decimals =
            column.decimals >= 0 ? column.decimals : std::max(0, static_cast<int>(shown.digits.size()) - shown.pointPos);
        if (shown.negative && !shown.isZero())
            out_ += '-';
        const std::string whole = shown.integerDigits();
        out_ += whole.empty() ? "0" : whole.c_str();
        if (decimals > 0) {
            out_ += ',';
            out_ += shown.fractionDigits(decimals).c_str();
        }
    }

    void date(double serial) override
    {
        separate();
        const TDateTime moment(serial);
        const QDate day = moment.toDate();
        appendTwoDigits(out_, day.day());
        out_ += '/';
        appendTwoDigits(out_, day.month());
        out_ += '/';
        out_ += QByteArray::number(day.year());
        if (moment.timeFraction() != 0.0) {
            const QTime time = moment.toDateTime().time();
            out_ += ' ';
            appendTwoDigits(out_, time.hour());
            out_ += ':';
            appendTwoDigits(out_, time.minute());
            out_ += ':';
            appendTwoDigits(out_, time.second());
        }
    }

    void blank() override { separate(); }

    void endRow() override
    {
        out_ += "\r\n";
        column_ = 0;
        first_ = true;
        if (out_.size() >= kFlushBytes)
            flush();
    }

    void finish() override
    {
        flush();
        if (!file_.flush())
            fail();
        file_.close();
    }

private:
    // Cells after the first of a row start with the separator.
    void separate()
    {
        if (!first_) {
            out_ += ';';
            ++column_;
        }
        first_ = false;
    }

    void flush()
    {
        if (file_.write(out_) != out_.size())
            fail();
        out_.clear();
    }

    [[noreturn]] void fail()
    {
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(file_.fileName(), file_.errorString()));
    }

    QFile file_;
    std::vector<SheetColumn> columns_;
    QByteArray out_;
    std::size_t column_ = 0;
    bool first_ = true;
};

}  // namespace

std::unique_ptr<SheetWriter> csvSheetWriter(const QString& path, const std::vector<SheetColumn>& columns)
{
    return std::make_unique<CsvSheetWriter>(path, columns);
}

}  // namespace erp

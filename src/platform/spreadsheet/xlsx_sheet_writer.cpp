// The .xlsx writer, on libxlsxwriter. The workbook keeps constant memory (rows go to a temporary
// file as they are written), so a million rows cost what one row costs. Formats are Excel's
// own codes, which a spreadsheet shows with its locale's separators: in Brazil 1.234,56 and
// 31/12/2026.

#include "platform/core/errors.h"
#include "sheet_writer.h"

#include <QFile>
#include <xlsxwriter.h>

namespace erp {

namespace {

// A cell holds at most this many characters.
constexpr qsizetype kMaxCellText = 32767;

// Empty for a number shown as it comes (the sheet's general format).
QByteArray numberCode(const SheetColumn& column)
{
    if (column.decimals < 0)
        return {};
    QByteArray code = column.thousands ? QByteArrayLiteral("#,##0") : QByteArrayLiteral("0");
    if (column.decimals > 0)
        code += '.' + QByteArray(column.decimals, '0');
    return code;
}

class XlsxSheetWriter final : public SheetWriter {
public:
    XlsxSheetWriter(const QString& path, const std::vector<SheetColumn>& columns) : columns_(columns)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!workbook_)
            throw Error(QStringLiteral("Não foi possível criar a planilha %1.").arg(path));
        sheet_ = workbook_add_worksheet(workbook_, "Planilha1");
        lxw_format* title = workbook_add_format(workbook_);
        format_set_bold(title);
        date_ = addFormat("dd/mm/yyyy");
        dateTime_ = addFormat("dd/mm/yyyy hh:mm:ss");
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const SheetColumn& column = columns_[c];
            const QByteArray code = numberCode(column);
            formats_.push_back(code.isEmpty() ? nullptr : addFormat(code.constData()));
            const auto index = static_cast<lxw_col_t>(c);
            check(worksheet_set_column(sheet_, index, index, std::max(column.widthChars, 4), nullptr));
            check(worksheet_write_string(sheet_, 0, index, column.caption.toUtf8().constData(), title));
        }
        worksheet_freeze_panes(sheet_, 1, 0);
    }

    ~XlsxSheetWriter() override
    {
        if (workbook_)
            lxw_workbook_free(workbook_);  // unfinished: nothing is written
    }

    void text(const QString& value) override
    {
        const QByteArray utf8 = value.left(kMaxCellText).toUtf8();
        check(worksheet_write_string(sheet_, row_, column(), utf8.constData(), nullptr));
    }

    // The value the grid shows, not the one behind it: a value with more decimals than its
    // column shows holds those it shows, so that the sheet's sums are the grid's.
    void number(double value) override
    {
        const lxw_col_t c = column();
        check(worksheet_write_number(sheet_, row_, c, shownNumber(columns_[c], value).toDouble(), formats_[c]));
    }

    void date(double serial) override
    {
        const bool withTime = serial != static_cast<double>(static_cast<qint64>(serial));
        check(worksheet_write_number(sheet_, row_, column(), serial, withTime ? dateTime_ : date_));
    }

    void blank() override { ++column_; }

    void endRow() override
    {
        ++row_;
        column_ = 0;
    }

    void finish() override
    {
        if (!columns_.empty())
            check(worksheet_autofilter(sheet_, 0, 0, row_ - 1, static_cast<lxw_col_t>(columns_.size() - 1)));
        lxw_workbook* workbook = workbook_;
        workbook_ = nullptr;  // closing frees it, written or not
        const lxw_error error = workbook_close(workbook);
        if (error != LXW_NO_ERROR)
            throw Error(QStringLiteral("Não foi possível gravar a planilha: %1.")
                            .arg(QString::fromUtf8(lxw_strerror(error))));
    }

private:
    lxw_format* addFormat(const char* code)
    {
        lxw_format* format = workbook_add_format(workbook_);
        format_set_num_format(format, code);
        return format;
    }

    // The cell being written: the columns are written in order, one call each.
    lxw_col_t column() { return static_cast<lxw_col_t>(column_++); }

    static void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            throw Error(QStringLiteral("Não foi possível gravar a planilha: %1.")
                            .arg(QString::fromUtf8(lxw_strerror(error))));
    }

    std::vector<SheetColumn> columns_;
    std::vector<lxw_format*> formats_;  // per column; owned by the workbook
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    lxw_row_t row_ = 1;
    std::size_t column_ = 0;
};

}  // namespace

std::unique_ptr<SheetWriter> xlsxSheetWriter(const QString& path, const std::vector<SheetColumn>& columns)
{
    return std::make_unique<XlsxSheetWriter>(path, columns);
}

}  // namespace erp

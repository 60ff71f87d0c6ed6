#pragma once
// The numeric edit control's readings and writings of its text, apart from the widget.

#include <QChar>
#include <QString>

namespace erp::lookup {

// The number a numeric edit's text stands for. Digits are kept, the first decimal separator too,
// anything else (thousands separators, blanks, letters, minus signs) is dropped; the number is
// negative when the text's first character is '-' and a digit or separator was kept. An empty
// text and "-" read as 0; "1,2,3" reads as 1.23 with a decimal comma.
double numEditValue(const QString& text, QChar decimalSeparator);

// The value in fixed notation with decimals digits after the separator and no thousands
// separators, in the module's format settings ("1234,50").
QString numEditFixedText(double value, int decimals);

// The value as shown while the field is not being edited: with thousands separators when
// separators is true ("1.234,50"), otherwise as numEditFixedText.
QString numEditDisplayText(double value, int decimals, bool separators);

}  // namespace erp::lookup

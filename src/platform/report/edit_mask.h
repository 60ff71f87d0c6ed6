#pragma once
// Display masks of the desktop toolkit's edit-mask language, as the ERP stores them
// ("99.999.999/9999-99;0;"): the first section is the mask, where 0 and 9 stand for a digit,
// L and l for a letter, A and a for a letter or digit, C and c for any character, and any other
// character (or one after a backslash) is printed as it stands. The other sections (whether the
// value holds the literals, the blank character) do not change how a value is shown.

#include <QString>

namespace erp::report {

// The value's characters put in the mask's places, literals between them. Literals after the
// value's last character are left out; characters beyond the mask are appended as they are.
// An empty mask gives the value unchanged.
QString applyEditMask(const QString& mask, const QString& value);

}  // namespace erp::report

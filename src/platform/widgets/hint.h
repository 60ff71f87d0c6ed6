#pragma once
// A control's hint: the tool tip the user sees and the name assistive tools read.

#include <QString>
#include <QWidget>

namespace erp {

inline void setHint(QWidget& widget, const QString& hint)
{
    widget.setToolTip(hint);
    widget.setAccessibleName(hint);
}

}  // namespace erp

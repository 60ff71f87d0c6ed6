#pragma once
// What a control is called on screen: the text of the label whose buddy it is, without its
// accelerator mark and trailing colon. Messages name a field by it, as the user sees it.

#include <QString>

class QWidget;

namespace erp {

// The caption of the label that points at control in its window; empty when none does.
QString controlCaption(const QWidget& control);

}  // namespace erp

/*
 * Shows the bound field's display text as plain text, so markup in the data stays literal; without
 * a field the label is empty.
 */
#include "data_label.h"

#include "hint.h"
#include "platform/data/field.h"

namespace erp {

DataLabel::DataLabel(QWidget* parent)
    : QLabel(parent), binding_([this] { showField(); }, nullptr)
{
    setTextFormat(Qt::PlainText);
}

void DataLabel::setHint(const QString& hint)
{
    erp::setHint(*this, hint);
}

void DataLabel::showField()
{
    const Field* f = field();
    setText(f ? f->displayText() : QString());
}

}  // namespace erp

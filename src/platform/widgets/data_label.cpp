/*
 * Paints a bound field's text as a plain label; the binding calls showField() to refresh it.
 */
#include "data_label.h"

#include "hint.h"
#include "platform/data/field.h"

#include <QPainter>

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

void DataLabel::paintEvent(QPaintEvent* event)
{
    if (frameShape() != QFrame::NoFrame) {
        // Fills before QLabel draws the text, and ends this painter before QLabel opens its own.
        QPainter painter(this);
        painter.fillRect(contentsRect(), palette().color(QPalette::Button));
    }
    QLabel::paintEvent(event);
}

void DataLabel::showField()
{
    const Field* f = field();
    setText(f ? f->displayText() : QString());
}

}  // namespace erp

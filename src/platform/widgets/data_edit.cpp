#include "data_edit.h"

#include "platform/data/field.h"

namespace erp {

DataEdit::DataEdit(QWidget* parent)
    : DataAwareWidget<QLineEdit>(parent),
      binding_([this] { showField(); },
               [this] { commitToField(); })
{
    connect(this, &QLineEdit::textEdited, this, &DataEdit::typed);
}

void DataEdit::setMaximumLength(int length)
{
    maxLength_ = length;
    applyMaxLength();
}

void DataEdit::applyMaxLength()
{
    int length = maxLength_;
    const Field* f = field();
    if (length <= 0 && f && (f->dataType() == FieldType::String) && f->size() > 0)
        length = f->size();
    setMaxLength(length > 0 ? length : 32767);  // QLineEdit's own default
}

void DataEdit::typed(const QString& text)
{
    if (!upperCase_)
        return;
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int at = cursorPosition();
    setText(upper.left(maxLength()));
    setCursorPosition(qMin(at, static_cast<int>(upper.size())));
    setModified(true);
}

void DataEdit::showField()
{
    if (isModified())
        return;  // the user's text stays until it is written
    applyMaxLength();
    const Field* f = field();
    setText(!f ? QString() : hasFocus() ? f->asString() : f->displayText());
    setModified(false);
}

void DataEdit::commitToField()
{
    if (!isModified() || isReadOnly() || !dataSource())
        return;
    const QString typedText = text();
    binding_.write(typedText.isEmpty() ? Variant() : Variant(typedText));
    setModified(false);
    showField();
}

void DataEdit::keyPressEvent(QKeyEvent* event)
{
    if (!keyDownPasses(onKeyDown, *event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace erp

#include "data_memo.h"

#include "platform/data/field.h"

#include <QTextCursor>

namespace erp {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

DataMemo::DataMemo(QWidget* parent)
    : DataAwareWidget<QPlainTextEdit>(parent),
      binding_([this] { showField(); }, [this] { commitToField(); })
{
    setTabChangesFocus(true);  // Tab moves on, as in the other controls
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::enforceMaxLength);
}

QString DataMemo::text() const
{
    QString plain = toPlainText();
    return plain.replace(QLatin1Char('\n'), kCrLf);
}

void DataMemo::setText(const QString& text)
{
    QString plain = text;
    plain.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain);
    document()->setModified(false);
}

void DataMemo::setMaximumLength(int length)
{
    maxLength_ = length;
    enforceMaxLength();
}

void DataMemo::enforceMaxLength()
{
    if (maxLength_ <= 0 || trimming_)
        return;
    const int excess = static_cast<int>(toPlainText().size()) - maxLength_;
    if (excess <= 0)
        return;
    // Takes back what was just typed or pasted: the characters before the cursor.
    trimming_ = true;
    QTextCursor cursor = textCursor();
    const int at = cursor.position();
    const int from = qMax(0, at - excess);
    cursor.setPosition(from);
    cursor.setPosition(from + excess, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    trimming_ = false;
}

void DataMemo::showField()
{
    if (document()->isModified())
        return;
    const Field* f = field();
    setText(f ? f->asString() : QString());
}

void DataMemo::commitToField()
{
    if (!document()->isModified() || isReadOnly() || !binding_.dataSource())
        return;
    const QString typedText = text();
    binding_.write(typedText.isEmpty() ? Variant() : Variant(typedText));
    document()->setModified(false);
    showField();
}

void DataMemo::keyPressEvent(QKeyEvent* event)
{
    if (!keyDownPasses(onKeyDown, *event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace erp

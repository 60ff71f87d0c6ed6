/*
 * Moves text between a line edit and its field, and narrows typing to what the field can hold. The
 * binding's callbacks drive showField() and commitToField(), with the edit's modified flag as the
 * shared state: set, it protects the user's text from a refresh and allows a write; cleared, the
 * field's value is shown again. Number fields add a validator, selection on entry and a paste that
 * goes character by character, so keyboard, menu and clipboard obey the same limits.
 */
#include "data_edit.h"

#include "control_caption.h"
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/data/field.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpressionValidator>

namespace erp {

DataEdit::DataEdit(QWidget* parent)
    : DataAwareWidget<QLineEdit>(parent),
      binding_([this] { showField(); },
               [this] { commitToField(); },
               [this] { setModified(false); })
{
    // textEdited comes from edits by the user and not from setText(), so typed() can replace the
    // text without calling itself.
    connect(this, &QLineEdit::textEdited, this, &DataEdit::typed);
}

void DataEdit::setMaximumLength(int length)
{
    maxLength_ = length;
    applyFieldLimits();
}

bool DataEdit::numberField() const
{
    const Field* f = field();
    return f && isNumericType(f->dataType());
}

void DataEdit::applyFieldLimits()
{
    int length = maxLength_;
    const Field* f = field();
    // A limit set by the window wins over the field's size, which counts for string fields alone.
    if (length <= 0 && f && (f->dataType() == FieldType::String) && f->size() > 0)
        length = f->size();
    setMaxLength(length > 0 ? length : 32767);  // QLineEdit's own default

    if (!numberField()) {
        if (validator())
            setValidator(nullptr);
        return;
    }
    const bool decimals = f->dataType() == FieldType::Float && f->scale() != 0;
    // With a comma as separator this takes "-12,5" but also unfinished text such as "-" or ",", so
    // commitToField() still has to handle a failed conversion.
    const QString pattern = decimals ? QStringLiteral("-?[0-9]*(%1[0-9]*)?")
                                           .arg(QRegularExpression::escape(QString(formatSettings().decimalSeparator)))
                                     : QStringLiteral("[0-9]*");
    auto* current = qobject_cast<const QRegularExpressionValidator*>(validator());
    // showField() comes through here on each refresh, so a validator that already has this pattern
    // is kept.
    if (current && current->regularExpression().pattern() == pattern)
        return;
    // Owned by the edit (its QObject parent).
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void DataEdit::typed(const QString& text)
{
    if (!upperCase_)
        return;
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    // setText() sends the cursor to the end, so its place is saved first. Capitals can be longer
    // than the letters typed ("ß" becomes "SS"), hence the cut to maxLength().
    const int at = cursorPosition();
    setText(upper.left(maxLength()));
    setCursorPosition(qMin(at, static_cast<int>(upper.size())));
    // setText() clears the modified flag; without setting it again commitToField() would skip the
    // user's text.
    setModified(true);
}

void DataEdit::showField()
{
    if (isModified())
        return;  // the user's text stays until it is written
    if (!dataSource())
        return;  // unbound, the text is the window's own: focus changes leave it alone
    applyFieldLimits();
    const Field* f = field();
    // The focus decides the form: plain text for editing, formatted text for reading.
    setText(!f ? QString() : hasFocus() ? f->asString() : f->displayText());
    setModified(false);
}

void DataEdit::commitToField()
{
    if (!isModified() || isReadOnly() || !dataSource())
        return;
    const QString typedText = text();
    try {
        // Empty text is written as null, not as an empty string.
        binding_.write(typedText.isEmpty() ? Variant() : Variant(typedText));
    } catch (const ConversionError&) {
        // Past this test field() is not null, since numberField() is true only with a field; the
        // label below relies on that.
        if (!numberField())
            throw;
        QString nome = controlCaption(*this);
        if (nome.isEmpty())
            nome = field()->displayLabel();
        throw ConversionError(QStringLiteral("ATENÇÃO! '%1' não é um valor numérico válido para %2. Por favor verifique.")
                                  .arg(typedText, nome));
    }
    // Reached only after a successful write. A refused one leaves the flag set and the text in
    // place, so the next commit tries again.
    setModified(false);
    showField();
}

void DataEdit::focusInEvent(QFocusEvent* event)
{
    DataAwareWidget<QLineEdit>::focusInEvent(event);
    selectOnClick_ = false;
    if (!numberField() || isReadOnly())
        return;
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
        selectAll();
    // The press that brought the focus arrives after this event and would drop the selection made
    // above, so mousePressEvent() has to select once more.
    selectOnClick_ = reason == Qt::MouseFocusReason;
}

void DataEdit::mousePressEvent(QMouseEvent* event)
{
    // The base places the cursor first, then the selection covers it. The flag is used up here, so
    // a second click sets the cursor normally.
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

void DataEdit::pasteAsTyped()
{
    if (isReadOnly())
        return;
    // Each character passes the validator on its own: with a comma as decimal separator, "1.234,5"
    // loses its point and goes in as "1234,5". Line breaks and tabs are not printable and are
    // skipped.
    for (const QChar c : QGuiApplication::clipboard()->text())
        if (c.isPrint())
            insert(QString(c));  // what a key typing c does
}

void DataEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!numberField()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString colar = QLineEdit::tr("&Paste");
    for (QAction* entry : menu->actions()) {
        // The entry's text may carry its shortcut after the label, hence a match on the start.
        if (!entry->text().startsWith(colar))
            continue;
        // Without this the standard paste would run as well as pasteAsTyped().
        disconnect(entry, nullptr, this, nullptr);
        connect(entry, &QAction::triggered, this, [this] { pasteAsTyped(); });
    }
    menu->popup(event->globalPos());
}

void DataEdit::keyPressEvent(QKeyEvent* event)
{
    if (!keyDownPasses(onKeyDown, *event)) {
        event->accept();
        return;
    }
    if (numberField() && event->matches(QKeySequence::Paste)) {
        pasteAsTyped();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace erp

/*
 * Turns the digits typed through a date mask into a date and carries it between the edit and its
 * field. Reading goes from the shown text through typedText() to date(), which commitToField()
 * calls before it writes. The edit's modified flag decides who owns the text: while it is set,
 * showField() keeps what was typed, and once a write has gone through the flag is cleared and the
 * field is shown again.
 */
#include "data_date_edit.h"

#include "control_caption.h"
#include "platform/core/date_format.h"
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/data/field.h"

namespace erp {

namespace {

QString dateMask()
{
    const QString sep = formatSettings().dateSeparator;
    // '0': a digit may be typed; the blanks show as spaces.
    return QStringLiteral("00") + sep + QStringLiteral("00") + sep + QStringLiteral("0000; ");
}

}  // namespace

DataDateEdit::DataDateEdit(QWidget* parent)
    : DataAwareWidget<QLineEdit>(parent),
      binding_([this] { showField(); }, [this] { commitToField(); }, [this] { setModified(false); })
{
    setInputMask(dateMask());
}

QString DataDateEdit::typedText() const
{
    // displayText() keeps the mask's blanks in their places, so a lone "5" reads as "5 /  /    ".
    // That is not empty and goes on to the parser, while a mask holding just separators and blanks
    // gives "".
    const QString shown = displayText();
    const QChar sep = formatSettings().dateSeparator;
    QString digits = shown;
    digits.remove(sep).remove(QLatin1Char(' '));
    return digits.isEmpty() ? QString() : shown;
}

std::optional<TDateTime> DataDateEdit::date() const
{
    const QString text = typedText();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<TDateTime> parsed = tryStrToDateTime(text);
    if (!parsed)
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return parsed->datePart();
}

void DataDateEdit::setDate(std::optional<TDateTime> value)
{
    setText(value ? formatDateTime(QStringLiteral("dd/mm/yyyy"), *value) : QString());
    setModified(false);
}

void DataDateEdit::showField()
{
    // A refused date leaves the flag set, so a refresh from the query can't wipe the text the user
    // still has to correct.
    if (isModified())
        return;
    if (!binding_.dataSource())
        return;  // unbound, the date is the window's own: focus changes leave it alone
    const Field* f = field();
    if (!f || f->isNull())
        setDate(std::nullopt);
    else
        setDate(f->asDateTime());
}

void DataDateEdit::commitToField()
{
    std::optional<TDateTime> typed;
    try {
        // Parsing comes before the tests below, so bad text raises even when the edit is unbound
        // or untouched.
        typed = date();  // raises on a bad date, also unbound
    } catch (const ConversionError&) {
        QString nome = controlCaption(*this);
        if (nome.isEmpty() && field())
            nome = field()->displayLabel();
        if (nome.isEmpty())
            throw;
        throw ConversionError(QStringLiteral("ATENÇÃO! '%1' não é uma data válida para %2. Por favor verifique.")
                                  .arg(typedText(), nome));
    }
    if (!isModified() || isReadOnly() || !binding_.dataSource())
        return;
    // An empty mask writes a null Variant, which clears the field.
    binding_.write(typed ? Variant(*typed) : Variant());
    // Must come before showField(), which returns at once while the edit is modified.
    setModified(false);
    showField();
}

void DataDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (!keyDownPasses(onKeyDown, *event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace erp

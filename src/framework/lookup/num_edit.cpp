/*
 * Edits a number that is held only as the line edit's text: Value() parses that text on each call,
 * and the setters write it back in fixed notation. A key press goes through OnKeyDown, typedChar,
 * OnKeyPress and the key filter before it changes the text. Without the focus, paintEvent draws a
 * formatted copy and leaves the text as it is. When the focus leaves, the range check decides
 * between OnExit and bringing the focus back.
 */
#include "num_edit.h"

#include "num_edit_keys.h"
#include "num_edit_text.h"
#include "platform/core/format_settings.h"
#include "platform/widgets/event_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

using erp::lookup::NumEditState;
using erp::lookup::NumKeyOutcome;

namespace {

QChar decimalSeparator()
{
    return erp::formatSettings().decimalSeparator;
}

Qt::Alignment qtAlignment(TNumEdit::TAlignment alignment)
{
    switch (alignment) {
    case TNumEdit::taLeftJustify:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case TNumEdit::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TNumEdit::taRightJustify:
        break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

// QLineEdit's own gap between the contents rectangle and the text, in pixels.
constexpr int kTextMargin = 2;

}  // namespace

TNumEdit::TNumEdit(QWidget* AOwner) : QLineEdit(AOwner)
{
    QLineEdit::setAlignment(qtAlignment(FAlignment));
    setText(erp::lookup::numEditFixedText(0, FDecimals));
    // Connected to textChanged, so OnChange also runs when code changes the text, for example
    // through setValue or the re-formatting in focusInEvent.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            erp::guarded(OnChange);
    });
}

double TNumEdit::Value() const
{
    return erp::lookup::numEditValue(text(), decimalSeparator());
}

void TNumEdit::setValue(double value)
{
    // Digits beyond FDecimals are lost here, because no separate number is stored: Value()
    // afterwards returns what the text says.
    setText(erp::lookup::numEditFixedText(value, FDecimals));
    selectAllWhenFocused();
    update();
}

void TNumEdit::setDecimals(quint8 value)
{
    // The value must be read before the text is rewritten. Reducing the decimals is final: 1.25
    // set to 0 decimals and back to 2 reads 1.00.
    const double current = Value();
    FDecimals = value;
    setText(erp::lookup::numEditFixedText(current, FDecimals));
    selectAllWhenFocused();
    update();
}

void TNumEdit::setAlignment(TAlignment value)
{
    FAlignment = value;
    QLineEdit::setAlignment(qtAlignment(value));
    selectAllWhenFocused();
}

void TNumEdit::setShowSeparator(bool value)
{
    FShowSeparator = value;
    update();
}

QString TNumEdit::shownText() const
{
    return hasFocus() ? text() : erp::lookup::numEditDisplayText(Value(), FDecimals, FShowSeparator);
}

void TNumEdit::beep()
{
    QApplication::beep();
}

void TNumEdit::selectAllWhenFocused()
{
    // setText drops the selection and puts the caret at the end; selecting again lets the next key
    // replace the whole number.
    if (hasFocus())
        selectAll();
}

bool TNumEdit::inRange(double value) const
{
    // Both limits are inclusive. The check is off only when both are 0, so setting a minimum of 1
    // and leaving the maximum at 0 lets no value pass.
    return (FMinValue == 0 && FMaxValue == 0) || (FMinValue <= value && value <= FMaxValue);
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Brings the text to the set decimals before editing starts, so the key filter counts digits
    // from a regular number.
    setText(erp::lookup::numEditFixedText(Value(), FDecimals));
    selectAll();
    // The focus event arrives before the mouse press that caused it, and the press would place the
    // caret and undo the selection above. The flag makes mousePressEvent select everything once
    // more; later clicks place the caret as usual.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
    if (OnEnter)
        erp::guarded(OnEnter);
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    selectOnClick_ = false;
    // The field changes from the raw text to the formatted value, which needs a repaint although
    // the text is the same.
    update();
    // Switching windows or opening a menu is no exit from the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (inRange(Value())) {
        if (OnExit)
            erp::guarded(OnExit);
        return;
    }
    if (OnOutOfRange)
        erp::guarded([this] { OnOutOfRange(*this); });
    else
        beep();
    // The focus is on its way to another control now; it comes back once that move is over.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) {
        selectOnClick_ = false;
        selectAll();
    }
}

// Translates a key event into the single character that filterNumKey understands, with editing
// short cuts as control characters. A null result sends the event straight to QLineEdit, which
// keeps arrows, Home and End working without the filter or OnKeyPress.
QChar TNumEdit::typedChar(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Backspace)
        return QChar(erp::lookup::kBackspaceChar);
    if (event.matches(QKeySequence::Copy))
        return QChar(erp::lookup::kCopyChar);
    if (event.matches(QKeySequence::Paste))
        return QChar(erp::lookup::kPasteChar);
    if (event.matches(QKeySequence::Cut))
        return QChar(erp::lookup::kCutChar);
    const QString text = event.text();
    if (text.size() != 1)
        return {};
    const QChar c = text.front();
    // Enter, Escape and Tab type nothing: they belong to the window.
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(27) || c == QLatin1Char('\t'))
        return {};
    return c;
}

bool TNumEdit::fitsWidth(const QString& candidate) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    // Leaves the gap on both sides: a contents width of 60 pixels accepts a text of up to 56.
    return fontMetrics().horizontalAdvance(candidate) <= contents.width() - 2 * kTextMargin;
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        // The handler works on a copy. Only setting it to 0 has an effect; another key code put
        // there is ignored, since the event is used from here on.
        int key = event->key();
        OnKeyDown(key, event->modifiers());
        if (key == 0)
            return;
    }
    QChar key = typedChar(*event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (OnKeyPress) {
        OnKeyPress(key);
        if (key.isNull())
            return;
    }

    // selectionStart() is -1 without a selection, so the caret position stands in for it, as
    // NumEditState expects.
    const NumEditState before{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                              static_cast<int>(selectedText().size())};
    const NumKeyOutcome outcome = erp::lookup::filterNumKey(before, key, FDecimals, decimalSeparator());
    if (outcome.action == NumKeyOutcome::Action::Refuse) {
        beep();
        return;
    }
    const bool printable = outcome.key.unicode() >= 32;
    // The result is tried out on a copy before the widget is touched, so a refused character
    // leaves text and caret unchanged. Sign changes and pasting are not measured.
    if (outcome.action == NumKeyOutcome::Action::Type && printable) {
        QString typed = outcome.state.text;
        typed.replace(outcome.state.selectionStart, outcome.state.selectionLength, outcome.key);
        if (!fitsWidth(typed)) {
            beep();  // the field does not scroll: typing stops when the text fills it
            return;
        }
    }
    // setText clears the undo history and moves the caret, so it is called only for a real change,
    // and caret or selection are set again after it.
    if (outcome.state != before) {
        setText(outcome.state.text);
        if (outcome.state.selectionLength > 0)
            setSelection(outcome.state.selectionStart, outcome.state.selectionLength);
        else
            setCursorPosition(outcome.state.selectionStart);
    }
    if (outcome.action == NumKeyOutcome::Action::Done)
        return;
    // Inserts the filter's character, not the event's: a full stop may have become a decimal
    // comma, or OnKeyPress may have put in another character.
    if (printable)
        insert(QString(outcome.key));
    else
        QLineEdit::keyPressEvent(event);  // backspace, copy, paste and cut as the field does them
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    if (!hasFrame()) {
        painter.setPen(palette().color(QPalette::Mid));
        // An outline one pixel wide extends past the rectangle's right and bottom edges, so the
        // size is reduced by one to keep it inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Uses the same text margin as fitsWidth, to keep the drawn number close to where QLineEdit
    // shows it during editing.
    QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
                         .marginsRemoved(textMargins())
                         .adjusted(kTextMargin, 0, -kTextMargin, 0);
    if (FAlignment == taRightJustify)
        contents.adjust(0, 0, -1, 0);
    painter.setFont(font());
    painter.setPen(isEnabled() ? palette().color(QPalette::Text) : QColor(Qt::gray));
    painter.drawText(contents, int(qtAlignment(FAlignment)), shownText());
}

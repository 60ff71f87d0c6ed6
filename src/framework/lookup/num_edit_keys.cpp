/*
 * Decides what one typed character does to a numeric text without touching a widget. filterNumKey
 * takes text, caret and selection by value of a NumEditState and returns the new state with an
 * action. Its tests run in a fixed order: normalise and refuse first, then sign, separator and
 * finally the limit on decimals. Later steps rely on the earlier ones, such as the separator step
 * being reached only when decimals are allowed.
 */
#include "num_edit_keys.h"

#include "num_edit_text.h"

#include <algorithm>

namespace erp::lookup {
namespace {

bool isAccepted(QChar key, QChar decimalSeparator)
{
    const char16_t c = key.unicode();
    return (c >= u'0' && c <= u'9') || key == decimalSeparator || c == u'-' || c == kBackspaceChar
           || c == kCopyChar || c == kPasteChar || c == kCutChar;
}

NumKeyOutcome refuse(const NumEditState& state)
{
    return {NumKeyOutcome::Action::Refuse, state, QChar()};
}

NumKeyOutcome done(const NumEditState& state)
{
    return {NumKeyOutcome::Action::Done, state, QChar()};
}

NumKeyOutcome type(const NumEditState& state, QChar key)
{
    return {NumKeyOutcome::Action::Type, state, key};
}

// '-' on a text that is not wholly selected: the sign flips, the caret stays beside its digits.
NumKeyOutcome toggleSign(NumEditState state, QChar decimalSeparator)
{
    // A value of 0 has no sign to flip and leaves the state unchanged. Otherwise "12,50" with the
    // caret at 2 becomes "-12,50" with the caret at 3. A negative value implies that the first
    // character is the '-', so removing one character is enough.
    const double value = numEditValue(state.text, decimalSeparator);
    if (value > 0) {
        state.text.prepend(QLatin1Char('-'));
        ++state.selectionStart;
    } else if (value < 0) {
        state.text.remove(0, 1);
        state.selectionStart = std::max(0, state.selectionStart - 1);
    }
    return done(state);
}

NumKeyOutcome decimalSeparator(NumEditState state, QChar separator, int decimals, bool wholeSelected)
{
    const qsizetype existing = state.text.indexOf(separator);
    if (existing >= 0 && !wholeSelected) {
        state.selectionStart = static_cast<int>(existing) + 1;
        state.selectionLength = 0;
        return done(state);
    }
    if (!wholeSelected) {
        // The typed separator replaces the selection; what lies beyond the decimals it allows goes.
        state.text.remove(state.selectionStart, state.selectionLength);
        state.selectionLength = 0;
        // With 2 decimals, a separator typed at position 2 of "123456" first cuts the text to
        // "1234", and typing it then gives "12,34".
        state.text.truncate(state.selectionStart + decimals);
    }
    return type(state, separator);
}

}  // namespace

NumKeyOutcome filterNumKey(const NumEditState& state, QChar key, int decimals, QChar separator)
{
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = separator;
    if (!isAccepted(key, separator))
        return refuse(state);
    // Copying never changes the text, and cutting only what is selected: neither is a typed
    // character that must make room in complete decimals.
    if (key.unicode() == kCopyChar || key.unicode() == kCutChar)
        return type(state, key);
    const bool noSelection = state.selectionLength == 0;
    // The caret stands before the minus sign, where a digit would give a text such as "5-12". Only
    // another '-' passes, to toggle the sign.
    if (noSelection && state.selectionStart == 0 && state.text.startsWith(QLatin1Char('-'))
        && key != QLatin1Char('-'))
        return refuse(state);
    if (key == separator && decimals == 0)
        return refuse(state);

    // An empty text counts as wholly selected, since both lengths are 0. That is how '-' can be
    // typed into an empty field.
    const bool wholeSelected = state.selectionLength == state.text.size();
    if (key == QLatin1Char('-'))
        return wholeSelected ? type(state, key) : toggleSign(state, separator);
    if (key == separator)
        return decimalSeparator(state, separator, decimals, wholeSelected);

    const qsizetype separatorAt = state.text.indexOf(separator);
    const bool decimalsComplete = separatorAt >= 0 && state.text.size() - separatorAt - 1 >= decimals;
    // Only positions after the separator are limited; whole digits can still be added before it.
    // In "12,50" with 2 decimals, typing 7 at position 3 drops the final 0 and gives "12,75",
    // while at position 5 it is refused.
    if (noSelection && decimalsComplete && state.selectionStart > separatorAt) {
        const bool backspace = key.unicode() == kBackspaceChar;
        if (state.selectionStart < state.text.size()) {
            NumEditState room = state;
            // Backspace frees a place by itself, so no digit is dropped for it.
            if (!backspace)
                room.text.chop(1);
            return type(room, key);
        }
        if (!backspace)
            return refuse(state);
    }
    return type(state, key);
}

}  // namespace erp::lookup

#pragma once
// The numeric edit control's key filter, apart from the widget: what a typed character does to
// the text, the caret and the selection, so that the text always reads as a number with at most
// the set count of decimals.

#include <QChar>
#include <QString>

namespace erp::lookup {

// Control characters the filter lets through, as a desktop edit field receives them.
inline constexpr char16_t kCopyChar = 3;      // Ctrl+C
inline constexpr char16_t kBackspaceChar = 8;
inline constexpr char16_t kPasteChar = 22;    // Ctrl+V
inline constexpr char16_t kCutChar = 24;      // Ctrl+X

// The field's text, caret and selection (a selection of length 0 is none; the caret is then
// selectionStart).
struct NumEditState {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;

    bool operator==(const NumEditState&) const = default;
};

struct NumKeyOutcome {
    enum class Action {
        Refuse,  // beep and drop the character
        Done,    // the state changed (or not); nothing is typed
        Type,    // set the state, then type the character as the edit field would
    };
    Action action = Action::Type;
    NumEditState state;
    QChar key;  // the character to type; a comma or full stop becomes the decimal separator
};

// Applies the key rules to one typed character:
//  - comma and full stop mean the decimal separator;
//  - only digits, the separator, '-', backspace, copy, paste and cut are accepted; nothing may be
//    typed before the '-' of a negative number; the separator not at all with 0 decimals;
//  - '-' toggles the sign, keeping the caret beside the same digits (typed only over a whole
//    selected text);
//  - the separator jumps the caret past the existing one, or is typed with the text beyond the
//    decimals it allows cut off;
//  - once the decimals are complete, a character typed after the separator replaces the last
//    one, or is refused at the end of the text (backspace always works);
//  - copy and cut always go to the edit field as they are: they never change the value.
NumKeyOutcome filterNumKey(const NumEditState& state, QChar key, int decimals, QChar decimalSeparator);

}  // namespace erp::lookup

#pragma once
// What every data-aware control (edit, memo, date edit, lookup combo box, check box, radio group)
// offers to the windows: writing its text into its field, and its exit handler.
//
// A control writes its text into its field when it loses the focus and then runs onExit; a
// handler that raises Abort keeps the focus in the control. Editors take the handler away for a
// moment to apply the focused field before a save without validating twice.

#include <QWidget>
#include <functional>

namespace erp {

class Field;

class DataAwareControl {
public:
    virtual ~DataAwareControl() = default;

    // Writes the control's current text into its field now (what losing the focus does), without
    // running onExit. Raises when the text does not fit the field (not a number, not a date).
    virtual void commitToField() = 0;

    // The field the control shows and edits, or none while it is not bound to an active query.
    virtual Field* field() const = 0;

    // The exit handler: runs after the text was written, when the control loses the focus.
    std::function<void()> onExit;
};

inline DataAwareControl* asDataAware(QWidget* widget)
{
    return dynamic_cast<DataAwareControl*>(widget);
}

// The data-aware control that holds the widget: the widget itself, or the control it is a part
// of (a radio group's buttons have the focus, not the group). Stops at the window.
inline DataAwareControl* dataAwareAt(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* control = asDataAware(w))
            return control;
    }
    return nullptr;
}

}  // namespace erp

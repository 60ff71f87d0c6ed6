#pragma once
// How a data-aware control leaves: when the focus moves to another control of the same window,
// the control writes its text into its field and runs its exit handler, both inside the event
// guard; when either fails (an Abort, a text that is no number or date) the control takes the
// focus back. Focus lost to another window (a message box, a popup) is no exit.

#include "data_aware.h"
#include "hint.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <functional>

namespace erp {

// True when the focus went to another control of the window (not to another window).
bool movesWithinWindow(const QFocusEvent& event);

// Writes the control's text into its field, then runs its exit handler; false when either failed
// (the error, if any, was shown in the error box).
bool runExit(DataAwareControl& control);

// A key handler as the desktop toolkit has it: setting the key to 0 swallows it.
using KeyDownHandler = std::function<void(int& key, Qt::KeyboardModifiers modifiers)>;

// Runs the handler in the guard before the control sees the key; true when the key goes on to the
// control (the handler kept it and did not fail).
bool keyDownPasses(const KeyDownHandler& handler, const QKeyEvent& event);

// The common part of the data-aware controls built on a single Qt widget: exit on focus loss,
// the hint, the edit text while focused and the display text otherwise.
template <class Base>
class DataAwareWidget : public Base, public DataAwareControl {
public:
    using Base::Base;

    void setHint(const QString& hint) { erp::setHint(*this, hint); }
    QString hint() const { return this->toolTip(); }

protected:
    // Shows the field as the control should while focused or not (edit or display text).
    virtual void showField() = 0;

    void focusInEvent(QFocusEvent* event) override
    {
        entered_ = true;
        Base::focusInEvent(event);
        if (movesWithinWindow(*event))
            showField();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        Base::focusOutEvent(event);
        if (!entered_ || !movesWithinWindow(*event))
            return;
        entered_ = false;
        if (runExit(*this))
            showField();
        else
            this->setFocus(Qt::OtherFocusReason);  // the new control never gets it
    }

private:
    bool entered_ = false;
};

}  // namespace erp

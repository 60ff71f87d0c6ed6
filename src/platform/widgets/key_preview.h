#pragma once
// Key preview and Enter-key navigation for the module's windows. Qt hands a key to the focused
// control first; the windows of the module see every key before their controls do. KeyPreview
// gives a window that first look, and enterNavigation is the common rule for the Enter key:
// it moves the focus to the next control in tab order and is swallowed, except in the controls
// that take Enter themselves (a memo, where it breaks the line, and a grid).

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace erp {

// True for the controls that receive the Enter key themselves: multi-line text and grids
// (item views).
bool takesEnterKey(const QWidget* control);

// Moves the focus from the window's focused control to the next one in tab order that can take
// it, as the Tab key does; false when there is none.
bool focusNextControl(QWidget& window);

// The Enter rule: for Enter or Return without Ctrl/Alt on a control that does not take Enter
// itself, moves to the next control and gives true (swallow the key); otherwise false.
bool enterNavigation(QWidget& window, const QKeyEvent& event);

// Gives the window every key press before its focused control. The handler runs in the event
// guard; returning true swallows the key.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent& event, QWidget* focused)>;

    // Watches the window's key presses for the life of the window; the window owns the preview.
    KeyPreview(QWidget& window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    Handler handler_;
};

}  // namespace erp

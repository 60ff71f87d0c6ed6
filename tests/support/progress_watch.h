#pragma once
// Watches the product's progress window while long work runs, as the user does: looks at it
// whenever the work lets events through (each look is a posted event, as a click is), clicks
// "Cancelar" once it shows a text beginning with the given one, and tries once to click on the
// list behind it, through the platform as the mouse would.
//
//   ProgressWatch watch(*grid->viewport(), QStringLiteral("Gravando"));
//   ...start the work...
//   EXPECT_TRUE(watch.cancelClicked());

#include <QMenu>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace erp::test {

class ProgressWatch {
public:
    // behind: the control the work reads from; cancelAt empty: never cancels.
    ProgressWatch(QWidget& behind, QString cancelAt = QString());
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    bool sawProgress() const { return sawProgress_; }
    bool cancelClicked() const { return cancelClicked_; }
    // Mouse presses the control behind took while the progress window was open.
    int pressesBehind() const { return pressesBehind_; }

private:
    void post();
    void look();

    QWidget& behind_;
    QString cancelAt_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool sawProgress_ = false;
    bool cancelClicked_ = false;
    int pressesBehind_ = 0;
};

// Clicks the entry of a control's context menu with the mouse (see context_menu_pick.h) while
// watching the progress window of the work it starts, over the control.
struct WatchedClick {
    bool sawProgress = false;
    bool cancelClicked = false;
    int pressesBehind = 0;
    QPointer<QMenu> menu;  // the menu clicked; none once deleted
};
WatchedClick clickWatchingProgress(QWidget& control, const QString& caption, const QString& cancelAt = QString());

}  // namespace erp::test

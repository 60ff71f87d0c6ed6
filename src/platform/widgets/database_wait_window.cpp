/*
 * Gives each database wait its own Waiting object, which shows more as the elapsed time grows and,
 * once the user cancels, answers false from then on.
 */
#include "database_wait_window.h"

#include "dialog_service.h"
#include "progress_service.h"
#include "wait_cursor.h"

#include <optional>

namespace erp {
namespace {

class Waiting final : public DatabaseWait {
public:
    explicit Waiting(DatabaseWaitTiming timing) : timing_(timing) {}

    bool waiting(qint64 elapsedMs) override
    {
        if (cancelled_) return false;
        // With the default timing a call at 1500 ms sets only the cursor; one at 2500 ms also
        // opens the window and reports 2 seconds. Both objects are held until Waiting is
        // destroyed.
        if (elapsedMs >= timing_.cursorAfterMs && !cursor_) cursor_.emplace();
        if (elapsedMs >= timing_.windowAfterMs && !window_) window_ = progressService().start(DatabaseWaitWindow::title());
        if (window_ && !window_->report(elapsedMs / 1000, DatabaseWaitWindow::title())) cancelled_ = true;
        return !cancelled_;
    }

private:
    DatabaseWaitTiming timing_;
    std::optional<WaitCursor> cursor_;
    std::unique_ptr<Progress> window_;
    bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<DatabaseWait> DatabaseWaitWindow::start()
{
    return std::make_unique<Waiting>(timing_);
}

void DatabaseWaitWindow::warn(const QString& text)
{
    messageDlg(text, MsgKind::Warning, MsgButtons::Ok);
}

void installDatabaseWaitWindow()
{
    static DatabaseWaitWindow product;
    setDatabaseWaitService(&product);
}

}  // namespace erp

#pragma once
// Test double for the progress service: installs itself for its lifetime, records what the work
// reported and cancels where the test says.
//
//   ScriptedProgress progress;
//   progress.cancelWhen([](qint64 done, const QString&) { return done >= 2; });
//   ...act...
//   EXPECT_TRUE(progress.texts().contains("..."));

#include "platform/widgets/progress_service.h"

#include <QStringList>
#include <functional>

namespace erp::test {

class ScriptedProgress final : public ProgressService {
public:
    using CancelRule = std::function<bool(qint64 done, const QString& text)>;

    ScriptedProgress();

    // From the first report for which the rule holds on, the user has cancelled.
    void cancelWhen(CancelRule rule) { cancelRule_ = std::move(rule); }

    std::unique_ptr<Progress> start(const QString& title) override;

    int started() const { return titles_.size(); }
    const QStringList& titles() const { return titles_; }
    // Each text reported, once per change.
    const QStringList& texts() const { return texts_; }
    qint64 lastTotal() const { return lastTotal_; }
    qint64 lastDone() const { return lastDone_; }
    qint64 reports() const { return reports_; }
    bool wasCancelled() const { return cancelled_; }
    // Whether the last progress window started is still open.
    bool open() const { return open_; }

private:
    class Window;
    friend class Window;

    CancelRule cancelRule_;
    QStringList titles_;
    QStringList texts_;
    qint64 lastTotal_ = 0;
    qint64 lastDone_ = 0;
    qint64 reports_ = 0;
    bool cancelled_ = false;
    bool open_ = false;
    ScopedProgressService scope_;
};

}  // namespace erp::test

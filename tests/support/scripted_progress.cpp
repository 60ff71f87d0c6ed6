/*
 * Hands out progress windows that write straight into the ScriptedProgress that started them, so
 * the record outlives each window.
 */
#include "scripted_progress.h"

namespace erp::test {

class ScriptedProgress::Window final : public Progress {
public:
    explicit Window(ScriptedProgress& owner) : owner_(owner) { owner_.open_ = true; }
    ~Window() override { owner_.open_ = false; }

    void setTotal(qint64 total) override { owner_.lastTotal_ = total; }

    bool report(qint64 done, const QString& text) override
    {
        ++owner_.reports_;
        owner_.lastDone_ = done;
        // Only the last text is compared, so A, B, A is kept as three entries.
        if (owner_.texts_.isEmpty() || owner_.texts_.constLast() != text)
            owner_.texts_ << text;
        // Once the rule has held it is not asked again, and later reports to this window keep
        // returning false.
        if (!cancelled_ && owner_.cancelRule_ && owner_.cancelRule_(done, text)) {
            cancelled_ = true;
            owner_.cancelled_ = true;
        }
        return !cancelled_;
    }

    bool cancelled() const override { return cancelled_; }

private:
    ScriptedProgress& owner_;
    bool cancelled_ = false;
};

ScriptedProgress::ScriptedProgress() : scope_(*this) {}

std::unique_ptr<Progress> ScriptedProgress::start(const QString& title)
{
    titles_ << title;
    return std::make_unique<Window>(*this);
}

}  // namespace erp::test

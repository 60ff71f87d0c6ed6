#include "progress_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

namespace erp {

namespace {

// Repaints and looks at the cancel button this often: enough for a live bar, little enough
// that a report per row does not slow the work.
constexpr qint64 kRepaintMs = 150;

class DialogProgress final : public Progress {
public:
    explicit DialogProgress(const QString& title) : dialog_(QApplication::activeWindow())
    {
        dialog_.setWindowTitle(title);
        // Modal to every window: right after a modal dialog closes (the save dialog of an
        // export) no window is active yet, and a window-modal one without a parent would let
        // the user work on the window whose rows are being read.
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setCancelButtonText(QStringLiteral("Cancelar"));
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setMinimumDuration(0);
        dialog_.setMinimumWidth(420);
        dialog_.setRange(0, 0);
        dialog_.show();
        QApplication::processEvents();
        shown_.start();
    }

    void setTotal(qint64 total) override
    {
        total_ = total;
        // The dialog counts in int, so larger totals are scaled down: 5,000,000,000 gives 2 + 1 =
        // 3, and a range ending at 1,666,666,666.
        scale_ = total > std::numeric_limits<int>::max() ? total / std::numeric_limits<int>::max() + 1 : 1;
        dialog_.setRange(0, static_cast<int>(total / scale_));
        repaint();
    }

    bool report(qint64 done, const QString& text) override
    {
        done_ = done;
        if (text != text_) {
            text_ = text;
            textChanged_ = true;
        }
        // The first text shows at once: short work would otherwise end under an empty window.
        // The last report does too: it is the last look at the cancel button, so a cancel
        // pressed near the end counts instead of falling on the window shown next.
        if (shown_.elapsed() - lastRepaint_ >= kRepaintMs || (textChanged_ && dialog_.labelText().isEmpty()) ||
            (total_ > 0 && done >= total_))
            repaint();
        return !dialog_.wasCanceled();
    }

    bool cancelled() const override { return dialog_.wasCanceled(); }

private:
    void repaint()
    {
        lastRepaint_ = shown_.elapsed();
        if (textChanged_) {
            dialog_.setLabelText(text_);
            textChanged_ = false;
        }
        // While the total is unknown the bar stays busy; a count beyond the total is held at the
        // end of the range.
        if (total_ > 0)
            dialog_.setValue(static_cast<int>(std::min(done_, total_) / scale_));
        QApplication::processEvents();
    }

    QProgressDialog dialog_;
    QElapsedTimer shown_;
    qint64 lastRepaint_ = 0;
    qint64 total_ = 0;
    qint64 scale_ = 1;
    qint64 done_ = 0;
    QString text_;
    bool textChanged_ = false;
};

class DialogProgressService final : public ProgressService {
public:
    std::unique_ptr<Progress> start(const QString& title) override
    {
        return std::make_unique<DialogProgress>(title);
    }
};

ProgressService*& current()
{
    static DialogProgressService product;
    static ProgressService* service = &product;
    return service;
}

}  // namespace

ProgressService& progressService()
{
    return *current();
}

ScopedProgressService::ScopedProgressService(ProgressService& service) : previous_(current())
{
    current() = &service;
}

ScopedProgressService::~ScopedProgressService()
{
    current() = previous_;
}

}  // namespace erp

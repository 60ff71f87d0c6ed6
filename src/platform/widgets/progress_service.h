#pragma once
// Progress of long work (an export of many rows, the sending of many orders). The work asks the
// service for a progress window, reports after each unit what it is doing, and stops when the
// report says the user cancelled. The product shows a QProgressDialog with a cancel button,
// over the active window and modal to every window, repainted (and its cancel button looked at)
// at most every few tenths of a second and at the last unit, so a report per row costs next to
// nothing; tests install a scripted service that records the texts and cancels where told.

#include <QString>
#include <memory>

namespace erp {

class Progress {
public:
    virtual ~Progress() = default;
    // The units of the whole work; 0 while they are not known (a busy bar).
    virtual void setTotal(qint64 total) = 0;
    // Where the work stands. Gives false once the user cancelled (and on every later report).
    virtual bool report(qint64 done, const QString& text) = 0;
    virtual bool cancelled() const = 0;
};

class ProgressService {
public:
    virtual ~ProgressService() = default;
    // A progress window with this title, closed when the returned object goes.
    virtual std::unique_ptr<Progress> start(const QString& title) = 0;
};

// The service in force: the product's dialog unless a test installed another.
ProgressService& progressService();

class ScopedProgressService {
public:
    explicit ScopedProgressService(ProgressService& service);
    ~ScopedProgressService();
    ScopedProgressService(const ScopedProgressService&) = delete;
    ScopedProgressService& operator=(const ScopedProgressService&) = delete;

private:
    ProgressService* previous_;
};

}  // namespace erp

#pragma once
// StatementMonitor: lets observers see every statement a connection sends, with its parameter
// values, in order. Tests read the protocol with the database from it; a log can follow it.
// Secrets never reach it: the connection redacts each statement before it is reported.

#include "driver.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace erp {

inline constexpr char16_t kRedacted[] = u"******";

struct MonitoredStatement {
    QString sql;                    // as sent, secrets replaced by "******"
    std::vector<BindValue> params;  // secret values replaced by "******"
};

class StatementMonitor {
public:
    using Observer = std::function<void(const MonitoredStatement&)>;

    // Returns an id for removeObserver.
    int addObserver(Observer observer);
    void removeObserver(int id);
    bool hasObservers() const { return !observers_.empty(); }

    void report(const MonitoredStatement& statement) const;

private:
    std::vector<std::pair<int, Observer>> observers_;
    int nextId_ = 1;
};

// Replaces every secret text in a message or statement by "******". Empty secrets are
// ignored; longer secrets are replaced first so that one containing another goes whole.
QString redactText(QString text, const QStringList& secrets);

// Records the monitored statements, for tests and diagnostics; detaches on destruction.
class StatementRecorder {
public:
    explicit StatementRecorder(StatementMonitor& monitor);
    ~StatementRecorder();
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    const std::vector<MonitoredStatement>& statements() const { return statements_; }
    QStringList texts() const;
    void clear() { statements_.clear(); }

private:
    StatementMonitor& monitor_;
    int id_;
    std::vector<MonitoredStatement> statements_;
};

}  // namespace erp

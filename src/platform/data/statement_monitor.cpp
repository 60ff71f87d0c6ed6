/*
 * Hands reported statements to registered observers in the order they were added, and masks
 * secrets in text. StatementRecorder is one such observer: it registers itself on construction and
 * keeps a copy of what it is told.
 */
#include "statement_monitor.h"

#include <algorithm>

namespace erp {

int StatementMonitor::addObserver(Observer observer)
{
    const int id = nextId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void StatementMonitor::removeObserver(int id)
{
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void StatementMonitor::report(const MonitoredStatement& statement) const
{
    // A copy: an observer may remove itself while being told.
    const auto observers = observers_;
    // An observer removed during this loop is still told of the current statement.
    for (const auto& [id, observer] : observers)
        observer(statement);
}

QString redactText(QString text, const QStringList& secrets)
{
    QStringList sorted = secrets;
    // Replacing an empty text would insert the mask between the characters.
    sorted.removeAll(QString());
    // With "abc" replaced before "abcd", the text "abcd" would become "******d".
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : sorted)
        text.replace(secret, QString::fromUtf16(kRedacted));
    return text;
}

// The observer holds this object's address, so the monitor must outlive the recorder.
StatementRecorder::StatementRecorder(StatementMonitor& monitor)
    : monitor_(monitor), id_(monitor.addObserver([this](const MonitoredStatement& s) { statements_.push_back(s); }))
{
}

StatementRecorder::~StatementRecorder()
{
    monitor_.removeObserver(id_);
}

QStringList StatementRecorder::texts() const
{
    QStringList list;
    for (const MonitoredStatement& s : statements_)
        list << s.sql;
    return list;
}

}  // namespace erp

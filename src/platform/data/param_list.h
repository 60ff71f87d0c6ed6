#pragma once
// ParamList: the ordered NAME=VALUE entries of a connection ("DriverID", "Database",
// "User_Name", "Password", "DEFAULT COMPANY", any extra one). Names compare without regard to
// case; on lookup the first entry with the name wins, as in the ERP's connection settings.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace erp {

class ParamList {
public:
    struct Entry {
        QString name;
        QString value;
    };

    ParamList() = default;
    ParamList(std::initializer_list<Entry> entries) : entries_(entries) {}

    // Parses "NAME=VALUE" lines; a line without '=' is a name with an empty value.
    static ParamList fromLines(const QStringList& lines);
    QStringList toLines() const;

    // Replaces the value of the first entry with this name, or appends a new entry.
    void set(const QString& name, const QString& value);
    void append(const QString& name, const QString& value) { entries_.push_back({name, value}); }
    // Removes every entry with this name.
    void remove(const QString& name);
    void clear() { entries_.clear(); }

    bool contains(const QString& name) const { return find(name) != nullptr; }
    // The value of the first entry with this name, or the fallback when there is none.
    QString value(const QString& name, const QString& fallback = QString()) const;

    const std::vector<Entry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    const Entry* find(const QString& name) const;

    std::vector<Entry> entries_;
};

}  // namespace erp

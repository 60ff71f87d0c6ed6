#pragma once
// Secret: a password held by the module. It has no implicit conversion to text and no stream
// output, so it cannot slip into a log line, a message or a statement by accident; the one way
// to the text is reveal(), which makes every use visible in review.

#include <QString>
#include <utility>

namespace erp {

class Secret {
public:
    Secret() = default;
    explicit Secret(QString value) : value_(std::move(value)) {}

    bool isEmpty() const { return value_.isEmpty(); }
    const QString& reveal() const { return value_; }

private:
    QString value_;
};

}  // namespace erp

#pragma once
// The module's error types. Failures travel as exceptions; Abort is the silent one that unwinds
// the current user action without any message (the event guard swallows it).

#include <QString>
#include <exception>
#include <string>

namespace erp {

// Base of every error the module raises on purpose. The message is shown to the user as it is.
class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// A text that is no valid number or date for the current format settings.
class ConversionError : public Error {
public:
    using Error::Error;
};

// Stops the current action silently: no message, the window stays as the user left it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abortAction() { throw Abort(); }

}  // namespace erp

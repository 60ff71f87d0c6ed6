#pragma once
// The user's password: from an environment variable, or typed at the terminal without echo.

#include <string>
#include <string_view>

namespace erp::host {

// A string that overwrites its bytes when it is cleared or destroyed.
class SecretString {
public:
    SecretString() = default;
    explicit SecretString(std::string value) : value_(std::move(value)) {}
    SecretString(SecretString&& other) noexcept;
    SecretString& operator=(SecretString&& other) noexcept;
    SecretString(const SecretString&) = delete;
    SecretString& operator=(const SecretString&) = delete;
    ~SecretString() { wipe(); }

    std::string_view view() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    void wipe();

private:
    std::string value_;
};

// The variable's value when it is set; otherwise asks on the terminal (/dev/tty) with echo off.
// Raises std::runtime_error when there is neither.
SecretString readPassword(const char* envName, const std::string& prompt);

}  // namespace erp::host

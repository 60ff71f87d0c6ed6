/*
 * Gets the password from the environment or, failing that, from the terminal, and returns it in a
 * SecretString. The terminal is opened directly, so a redirected standard input doesn't matter.
 * EchoOff covers just the typing, and its destructor restores the settings also when reading
 * throws.
 */
#include "password_prompt.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace erp::host {
namespace {

// Switches the terminal's echo off while it lives.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd)
    {
        if (tcgetattr(fd_, &saved_) == 0) {
            termios quiet = saved_;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // Stays false when the settings couldn't be read or changed, so the destructor then
            // restores nothing.
            active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff()
    {
        if (active_)
            tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

SecretString::SecretString(SecretString&& other) noexcept : value_(std::move(other.value_))
{
    other.wipe();
}

SecretString& SecretString::operator=(SecretString&& other) noexcept
{
    // Without this check, self-assignment would wipe the value before moving it.
    if (this != &other) {
        wipe();
        value_ = std::move(other.value_);
        other.wipe();
    }
    return *this;
}

void SecretString::wipe()
{
    // Must come before clear(), which sets size() to 0; unlike memset, explicit_bzero isn't
    // dropped as a dead store.
    explicit_bzero(value_.data(), value_.size());
    value_.clear();
}

SecretString readPassword(const char* envName, const std::string& prompt)
{
    // A variable set to an empty text counts as set: the password is then empty and no prompt
    // appears.
    if (const char* fromEnv = std::getenv(envName))
        return SecretString(fromEnv);

    std::unique_ptr<std::FILE, FileCloser> tty(std::fopen("/dev/tty", "r+"));
    if (!tty)
        throw std::runtime_error(std::string("no password: set ") + envName
                                 + " or run from a terminal");
    std::fputs(prompt.c_str(), tty.get());
    std::fflush(tty.get());

    std::string typed;
    {
        EchoOff quiet(fileno(tty.get()));
        // Up to 256 characters fit without a reallocation, which would free a buffer still holding
        // what was typed.
        typed.reserve(256);
        for (int c = std::fgetc(tty.get()); c != EOF && c != '\n'; c = std::fgetc(tty.get()))
            if (c != '\r')
                typed.push_back(static_cast<char>(c));
    }
    std::fputs("\n", tty.get());
    return SecretString(std::move(typed));
}

}  // namespace erp::host

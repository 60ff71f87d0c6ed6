#pragma once
// The secrets of an ERP database: users' passwords and the application role's password. They
// are generated when a database is created and written only to a credentials file that only
// its owner may read (mode 0600): one account a line, "NAME=password" for each user (the demo
// buyer first) and "role:TAURA_USER=password" for the role. They are never printed or logged.

#include <QString>
#include <vector>

namespace erp::erpdb::schema {

struct Account {
    QString name;
    QString password;
};

struct Credentials {
    std::vector<Account> users;  // the first is the one to log on with
    QString rolePassword;

    QString passwordOf(const QString& user) const;  // empty when the user is not listed
};

// A random password from the system's secure generator: `length` characters of upper-case
// letters and digits (the role's format) or, with mixedCase, of letters of both cases and
// digits. It always begins with a letter.
QString generatePassword(int length, bool mixedCase);

// Writes the file with mode 0600 (also when it existed with another mode) and refuses to
// follow a symbolic link. Raises erp::Error on failure.
void writeCredentialsFile(const QString& path, const Credentials& credentials);
Credentials readCredentialsFile(const QString& path);

}  // namespace erp::erpdb::schema

#pragma once
// Helpers shared by the erpdb tool's commands: passwords (from ERPDB_PASSWORD or a prompt
// without echo, never from the command line), "--name value" options, and the plain text form
// of values that "query" prints.

#include "platform/core/variant.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace erp::erpdb::tool {

// The password from the environment variable ERPDB_PASSWORD, else asked on the terminal
// (prompt on standard error, no echo). Fails when neither gives one.
QString readPassword(const QString& prompt);

// Removes "--name VALUE" from args and returns VALUE (nullopt when absent). Fails when the
// option has no value.
std::optional<QString> takeOption(QStringList& args, const QString& name);
// Removes a "--name" flag; true when it was there.
bool takeFlag(QStringList& args, const QString& name);
// Fails when an unknown "--option" is left.
void rejectOptions(const QStringList& args);

// Numbers in plain notation (point before the decimals, no thousands separators, no trailing
// zeros, whole numbers without a point); dates dd/mm/yyyy hh:mm:ss; NULL empty.
QString plainText(const Variant& value);

// One output line on standard output / an error line on standard error.
void printLine(const QString& line);
void printError(const QString& line);

}  // namespace erp::erpdb::tool

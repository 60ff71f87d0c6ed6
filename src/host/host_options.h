#pragma once
// The demo host's command line and the connection block it builds from it.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace erp::host {

struct HostOptions {
    std::string db;       // the database: for the embedded database, its file path
    std::string user;     // the database user
    double company = 0;   // the current company's code
    std::string companyText;
    std::string library;  // the module's shared library
    bool help = false;
    // --pdf: write the document of orders ("YEAR/NUMBER") to pdf and exit, marking them as
    // sent only with markSent.
    std::string pdf;
    std::vector<std::string> orders;
    bool markSent = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --db PATH --user U --company N [--library PATH]
// [--pdf FILE --order YEAR/NUMBER... [--mark-sent]] | --help. Raises UsageError.
HostOptions parseHostOptions(int argc, char** argv);
std::string usageText();

// The module's default library: beside the host executable.
std::string defaultLibraryPath();

// The NAME=VALUE block DBSyncXE reads, lines ended by CR LF.
std::string connectionBlock(const HostOptions& options, std::string_view password);

// The text with line breaks turned into blanks, so that an error stays on one line.
std::string oneLine(std::string text);

}  // namespace erp::host

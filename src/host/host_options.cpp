/*
 * Turns the command line into a HostOptions, and that into the text block for the module's
 * connection. parseHostOptions reads the arguments in one pass, then checks which are missing or
 * don't go together, and fills in the default library last. Bad input is raised as a UsageError.
 * The password isn't an option; connectionBlock gets it separately.
 */
#include "host_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace erp::host {
namespace {

double parseCompany(const std::string& text)
{
    // Digits alone pass, so a sign, a decimal point, an exponent or a leading blank is rejected
    // here, though strtod would accept it.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw UsageError("--company needs the company's code (digits), got '" + text + "'");
    // strtod sets errno on overflow but doesn't clear it on success, so a stale value would reject
    // a good code.
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno != 0 || !std::isfinite(value))
        throw UsageError("--company '" + text + "' is out of range");
    return value;
}

}  // namespace

std::string usageText()
{
    return "Usage: erp-host --db PATH --user USER --company N [--library PATH]\n"
           "                [--pdf FILE --order YEAR/NUMBER [--order ...] [--mark-sent]]\n"
           "Opens the direct purchase order module on a database, as the ERP would; with --pdf,\n"
           "writes the purchase order document of the given orders to FILE instead and exits.\n"
           "\n"
           "  --db PATH        the database (the embedded ERP database's file)\n"
           "  --user USER      the database user\n"
           "  --company N      the code of the current company\n"
           "  --library PATH   the module's library (default: " + defaultLibraryPath() + ")\n"
           "  --pdf FILE       write the purchase order document to FILE (no window)\n"
           "  --order Y/N      an order of the document, e.g. 2025/57 (repeatable)\n"
           "  --mark-sent      mark the written orders as sent (a print does not by default)\n"
           "  --help           this text\n"
           "\n"
           "The password is read from the environment variable ERP_PASSWORD, or asked for.\n";
}

std::string defaultLibraryPath()
{
    std::error_code ec;
    // Resolves the running program, so /opt/erp/erp-host gives /opt/erp/libOrdemCompraDireta.so
    // from whatever directory it is started; the current directory serves when the link can't be
    // read.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
    return (dir / "libOrdemCompraDireta.so").string();
}

HostOptions parseHostOptions(int argc, char** argv)
{
    HostOptions options;
    bool haveCompany = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            // Returns before the required options are checked, so --help works alone; an error in
            // an earlier argument is still raised first.
            return options;
        }
        if (arg == "--mark-sent") {
            options.markSent = true;
            continue;
        }
        // A new option that takes a value must be added both here and in the chain below, whose
        // last branch takes what is left as the library.
        if (arg != "--db" && arg != "--user" && arg != "--company" && arg != "--library" && arg != "--pdf"
            && arg != "--order")
            throw UsageError("unknown option '" + arg + "'");
        if (i + 1 >= argc)
            throw UsageError(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--db") {
            options.db = value;
        } else if (arg == "--user") {
            options.user = value;
        } else if (arg == "--company") {
            options.company = parseCompany(value);
            // Keeps the digits as typed for the connection block: 007 gives company 7 but
            // companyText "007".
            options.companyText = value;
            haveCompany = true;
        } else if (arg == "--pdf") {
            options.pdf = value;
        } else if (arg == "--order") {
            options.orders.push_back(value);
        } else {
            options.library = value;
        }
    }
    if (options.db.empty())
        throw UsageError("--db is required");
    if (options.user.empty())
        throw UsageError("--user is required");
    // The flag is needed because 0 is accepted as a code and is also the field's default.
    if (!haveCompany)
        throw UsageError("--company is required");
    if (options.pdf.empty() && (!options.orders.empty() || options.markSent))
        throw UsageError("--order and --mark-sent go with --pdf");
    if (!options.pdf.empty() && options.orders.empty())
        throw UsageError("--pdf needs at least one --order YEAR/NUMBER");
    if (options.library.empty())
        options.library = defaultLibraryPath();
    return options;
}

std::string connectionBlock(const HostOptions& options, std::string_view password)
{
    std::string block;
    // The fixed text takes 55 bytes, so 80 leaves 25 for the company's digits before the block
    // would be reallocated.
    block.reserve(options.db.size() + options.user.size() + password.size() + 80);
    block += "SERVER NAME=" + options.db + "\r\n";
    block += "USER NAME=" + options.user + "\r\n";
    block += "PASSWORD=";
    block += password;
    block += "\r\n";
    block += "DEFAULT COMPANY=" + options.companyText + "\r\n";
    return block;
}

std::string oneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace erp::host

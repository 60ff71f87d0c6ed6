// erp-host: a small stand-in for the ERP's host application. It loads the purchase order module
// as a shared library and calls its four exports the way the ERP does: DBSyncXE with the
// connection block, SetEmpresa, Ex_F_OrdemCompraDireta (modal) and LibExit; with --pdf it asks
// for the purchase order document of some orders instead of the window. The password comes
// from ERP_PASSWORD or a prompt, never from the command line, where any user could read it.

#include "host_options.h"
#include "module_library.h"
#include "password_prompt.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Exit codes: 0 the window was shown and closed (or the document written), 1 a run-time failure, 2 a usage error.
constexpr int kFailure = 1;
constexpr int kUsage = 2;

int fail(const std::string& what)
{
    std::fprintf(stderr, "erp-host: %s\n", erp::host::oneLine(what).c_str());
    return kFailure;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace erp::host;

    HostOptions options;
    try {
        options = parseHostOptions(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "erp-host: %s\n%s", e.what(), usageText().c_str());
        return kUsage;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }

    // The document needs no screen: without one, Qt's offscreen platform draws it.
    if (!options.pdf.empty())
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    SecretString password;
    try {
        password = readPassword("ERP_PASSWORD", "Password for " + options.user + ": ");
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    try {
        ModuleLibrary module(options.library);
        try {
            SecretString block(connectionBlock(options, password.view()));
            password.wipe();
            module.DBSyncXE(block.c_str());
        } catch (const std::exception& e) {
            // The buyer at the screen reads why in a window, the caller of a document or a run
            // without a screen (offscreen: a window nobody sees would wait forever) on its output.
            const char* platform = std::getenv("QT_QPA_PLATFORM");
            if (options.pdf.empty() && !(platform && std::string(platform) == "offscreen")) {
                try {
                    module.MostraErro(e.what());
                } catch (const std::exception&) {
                }
            }
            module.LibExit();
            return fail(std::string("could not connect: ") + e.what());
        }
        try {
            module.SetEmpresa(options.company);
            if (!options.pdf.empty()) {
                std::string orders;
                for (const std::string& order : options.orders)
                    orders += order + ";";
                module.GeraOrdemCompraPDF(options.pdf.c_str(), orders.c_str(), options.markSent);
                module.LibExit();
                std::printf("erp-host: %zu order(s) written to %s\n", options.orders.size(), options.pdf.c_str());
                return 0;
            }
            module.Ex_F_OrdemCompraDireta(true);
        } catch (const std::exception& e) {
            // The library's shared objects go before it is unloaded, whatever failed.
            module.LibExit();
            return fail(e.what());
        }
        module.LibExit();
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return 0;
}

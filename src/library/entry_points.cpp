/*
 * Carries out the exports on one shared session object, Global_Library. The exports that may need
 * widgets call ensureApplication first, which also creates the session anew after LibExit;
 * SetEmpresa does not, so it raises an error while there is no session. Errors pass through to the
 * caller.
 */
#include "entry_points.h"

#include "clock_check.h"
#include "module/connection_block.h"
#include "module/global_library.h"
#include "module/helpers.h"
#include "module/local_clock.h"
#include "module_lifecycle.h"
#include "orders/browser/ordem_compra_direta.h"
#include "orders/dispatch/documento_pdf.h"
#include "platform/core/errors.h"
#include "platform/widgets/dialog_service.h"
#include "platform/widgets/layout_store.h"
#include "platform/widgets/modal_service.h"

#include <memory>

namespace erp::module {
namespace {

TGlobal_Library& session()
{
    if (!Global_Library)
        throw Error(QStringLiteral("O módulo já foi finalizado (LibExit)."));
    return *Global_Library;
}

}  // namespace

void DBSyncXE(const char* block)
{
    ensureApplication();
    const ConnectionBlock connection = parseConnectionBlock(block);
    // If this throws, the layout user stays as it was.
    session().connect(connection);
    // Each user finds the windows as he left them.
    setLayoutUser(connection.userName);
}

void SetEmpresa(double codigo)
{
    session().SetEmpresa(codigo);
}

void Ex_F_OrdemCompraDireta(bool modal)
{
    ensureApplication();
    auto window = std::make_unique<TF_OrdemCompraDireta>();
    F_OrdemCompraDireta = window.get();
    if (!modal) {
        window->show();
        // Ownership passes to the module's list, and LibExit deletes the window.
        adoptWindow(window.release());
        return;
    }

    // The modal window is destroyed before the call returns, also when the check fails.
    struct ClearVariable {
        // Declared after the window's unique_ptr, so it runs first and the global never points to
        // a destroyed window. The comparison spares a pointer that another opening has stored
        // meanwhile.
        TF_OrdemCompraDireta* window;
        ~ClearVariable()
        {
            if (F_OrdemCompraDireta == window)
                F_OrdemCompraDireta = nullptr;
        }
    } clear{window.get()};

    // With the server at 10:00, a local 13:00 passes and 13:01 is refused.
    if (!clocksAgree(DataHoraServidor(), localNow())) {
        messageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                   MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    showModal(*window);
}

void GeraOrdemCompraPDF(const char* path, const char* orders, bool markSent)
{
    ensureApplication();
    session();
    const QString caminho = QString::fromLocal8Bit(path ? path : "");
    if (caminho.isEmpty())
        throw Error(QStringLiteral("Arquivo PDF não informado."));
    // Empty parts are dropped, so a closing separator is harmless: "2024/1;2024/2;" gives two
    // orders.
    const QStringList ordens = QString::fromUtf8(orders ? orders : "").split(u';', Qt::SkipEmptyParts);
    orders::gravaDocumentoPdf(caminho, ordens, markSent);
}

void MostraErro(const char* text)
{
    ensureApplication();
    messageDlg(QString::fromUtf8(text ? text : ""), MsgKind::Error, MsgButtons::Ok);
}

}  // namespace erp::module

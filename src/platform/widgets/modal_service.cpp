/*
 * Windows are shown through a replaceable pointer that starts at the service running exec; each
 * scoped replacement puts back the pointer it found, so nested ones must end in reverse order.
 */
#include "modal_service.h"

namespace erp {

namespace {

class ExecModalService final : public ModalService {
public:
    int showModal(QDialog& window) override { return window.exec(); }
};

ModalService*& current()
{
    static ExecModalService product;
    static ModalService* service = &product;
    return service;
}

}  // namespace

ModalService& modalService()
{
    return *current();
}

ScopedModalService::ScopedModalService(ModalService& service) : previous_(current())
{
    current() = &service;
}

ScopedModalService::~ScopedModalService()
{
    current() = previous_;
}

}  // namespace erp

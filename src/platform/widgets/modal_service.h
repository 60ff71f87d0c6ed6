#pragma once
// Modal showing of windows. The product runs the window's own event loop; tests install a
// scripted service that hands the shown window to a script registered for its class, which acts
// on it and closes it.

#include <QDialog>

namespace erp {

class ModalService {
public:
    virtual ~ModalService() = default;
    // Shows the window modally and returns its result when it has closed.
    virtual int showModal(QDialog& window) = 0;
};

ModalService& modalService();

class ScopedModalService {
public:
    explicit ScopedModalService(ModalService& service);
    ~ScopedModalService();
    ScopedModalService(const ScopedModalService&) = delete;
    ScopedModalService& operator=(const ScopedModalService&) = delete;

private:
    ModalService* previous_;
};

inline int showModal(QDialog& window)
{
    return modalService().showModal(window);
}

}  // namespace erp

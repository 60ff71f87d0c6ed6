#pragma once
// TF_OrdemCompraDireta: the module's main window, for now an empty dialog of that class so that
// the entry points can be built and shown. The order browser replaces it.

#include <QDialog>

class TF_OrdemCompraDireta : public QDialog {
    Q_OBJECT

public:
    // The standard constructor Ex_F_OrdemCompraDireta uses.
    explicit TF_OrdemCompraDireta(QWidget* AOwner = nullptr);
};

// The window the last Ex_F_OrdemCompraDireta created; null once a modal one is destroyed.
extern TF_OrdemCompraDireta* F_OrdemCompraDireta;

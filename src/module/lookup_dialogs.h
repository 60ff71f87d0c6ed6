#pragma once
// The two shared lookup dialogs the library creates at start-up and destroys in LibExit. They are
// empty dialogs of their classes here; the lookup search dialog itself takes their place. They
// exist now so that start-up and tear-down keep their order from the first build on.

#include <QDialog>

class TF_PesquisaGlobal7 : public QDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal7(QWidget* AOwner = nullptr);
};

class TF_PesquisaGlobalXE : public QDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobalXE(QWidget* AOwner = nullptr);
};

extern TF_PesquisaGlobal7* F_PesquisaGlobal7;
extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;

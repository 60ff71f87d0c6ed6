/*
 * Defines the variables for the two shared lookup dialogs, null until start-up fills them, and
 * names each dialog object.
 */
#include "lookup_dialogs.h"

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;
TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
}

TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobalXE"));
}

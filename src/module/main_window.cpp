/*
 * Builds the empty main window with its title and a starting size of 1000 by 600.
 */
#include "main_window.h"

TF_OrdemCompraDireta* F_OrdemCompraDireta = nullptr;

TF_OrdemCompraDireta::TF_OrdemCompraDireta(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("F_OrdemCompraDireta"));
    setWindowTitle(QStringLiteral("Ordem de Compra Direta"));
    resize(1000, 600);
}

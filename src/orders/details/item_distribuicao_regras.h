#pragma once
// The rules of an item's cost distribution that need no window: the remaining-amount check with
// its halves-to-even cents, the comparison of the distributed sum with the item total, the
// account modes of the entry dialog and what an account's rules do to the cost object.

#include <QString>

namespace orders::distribuicao {

// C(x): x in whole cents, halves to even (the one check of the module that rounds so).
double C(double x);

// A row's increase (its value less the value it had when its edit began, 0 for a new row) is
// refused when, in cents, it exceeds what the item still has to distribute. aDistribuir is the
// stored state, which still counts the row's old value as distributed.
bool ultrapassaRestante(double valor, double valorAntigo, double aDistribuir);

// The stored sum and the item total as the general format writes them (15 significant digits):
// binary noise beyond that does not count, a cent does.
bool somaDivergente(double somaDistribuida, double valorTotal);

// "Valor da distribuição divergente!", a line break (a lone carriage return shows none), the item
// value in the user's number format and the distributed value as the database formatted it.
QString mensagemDivergencia(double valorTotal, const QString& valorDistribuidoFormatado);

// Which accounts the entry dialog accepts, chosen afresh at each check.
enum class ModoConta {
    Material,     // accounts of the item's material family and group (any item not for stock)
    Unificado,    // financial leaf accounts of the company's chart
    Funcionario,  // accounts of the cost objects of the user's employee record
};
ModoConta modoConta(const QString& tipoAplicacao, int planoContasUnificado);

// What an account's rules do to the row's cost object and its controls.
enum class ObjetoCustoDaConta {
    Fixo,    // charged by cost centre with exactly one cost object: filled in and locked
    Livre,   // charged by cost centre otherwise: left to the user
    Nenhum,  // not charged by cost centre: cleared and locked
};
ObjetoCustoDaConta objetoCustoDaConta(int possuiCentroCusto, int possuiObjetoCusto);

}  // namespace orders::distribuicao

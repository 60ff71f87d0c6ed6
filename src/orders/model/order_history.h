#pragma once
// The order's history as the "Histórico" tab words it. The database records each changed column
// by its name and each value as a text of its own (numbers with a decimal point, dates
// DD/MM/YYYY HH24:MI:SS); the buyer reads the column by the caption the windows give it and the
// value as the windows show it.

#include <QString>

namespace orders {

// The caption of a column of one of the order's tables (TABELA and CAMPO of the history); the
// column's name when no window shows it.
QString tituloCampoHistorico(const QString& tabela, const QString& campo);

// A value as the history keeps it, shown as the windows show that column: amounts with their
// decimals and thousands, dates dd/mm/yyyy, the choices of a box by their captions. A column
// no window shows, or a text that is not of the column's kind, is given as it was recorded.
QString valorHistorico(const QString& tabela, const QString& campo, const QString& gravado);

}  // namespace orders

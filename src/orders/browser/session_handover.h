#pragma once
// The browser's side of the connection handover: a browser created with its own connection
// parameters makes and connects the module's session when there is none, and frees it when
// it is destroyed.

#include <QString>

namespace orders {

// When Global_Library does not exist: creates it, connects its main connection with these
// parameters, and gives the lookup dialog that has no connection the main one. Windows then
// remember their layouts for that user.
void assumeSessao(const QString& serverName, const QString& userName, const QString& password,
                  const QString& defaultCompany);

// Closes the main connection and frees Global_Library, clearing the variable first.
void liberaSessao();

}  // namespace orders

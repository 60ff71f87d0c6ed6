#pragma once
// An item as the database held it when the item editor opened on it: its row (or none, for a new
// item) and its cost distribution rows. Leaving an item that cannot be completed puts exactly
// this back, so that what was entered for it since (the item row stored by a distribution
// button, the distribution rows made for it) is gone and nothing else changes.

#include "platform/core/variant.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace erp {
class Connection;
}

namespace orders {

struct ItemGuardado {
    using Linha = std::vector<std::pair<QString, erp::Variant>>;  // column and value

    std::int64_t idItem = 0;
    bool gravado = false;  // the item row existed
    Linha item;
    std::vector<Linha> distribuicao;
};

// Reads the stored item ID_ITEM_COMPRA and its distribution rows.
ItemGuardado leItemGuardado(erp::Connection& conexao, std::int64_t idItem);
// Puts the item and its distribution rows back as they were read. The statements run in the
// caller's transaction, which decides with what else they are committed.
void restauraItemGuardado(erp::Connection& conexao, const ItemGuardado& guardado);

}  // namespace orders

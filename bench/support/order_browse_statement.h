#pragma once
// The order browser's statement, as the module sends it: what the engine benchmarks run.

#include "orders/model/order_statements.h"

#include <QString>

inline const QString kBrowse = orders::sqlOrdemCompraDireta().join(u'\n');

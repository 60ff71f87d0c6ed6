#pragma once
// The demo's purchase orders: `count` orders spread over the three years before `today`, in
// every situation, with items, installments that add up to the order total, the cost
// distribution of direct-application items, purchase requests, workflow answers, receipts and
// a few receiving divergences. Written through a BulkWriter; the numbers follow the order of
// emission.

#include "platform/erpdb/schema/demo/demo_catalog.h"

namespace erp::erpdb::schema {

class BulkWriter;
class DemoRandom;

// The highest key written per sequence, and how many rows.
struct DemoOrderKeys {
    std::int64_t orders = 0;
    std::int64_t items = 0;
    std::int64_t installments = 0;
    std::int64_t distributions = 0;
    std::int64_t history = 0;
    std::int64_t requests = 0;
};

DemoOrderKeys writeDemoOrders(BulkWriter& writer, const DemoCatalog& catalog, std::int64_t count,
                              TDateTime today, DemoRandom& random);

}  // namespace erp::erpdb::schema

#pragma once
// What the demo's master data holds, kept in memory so that the orders can be generated
// without reading it back: the keys and the few attributes the orders depend on.

#include "platform/core/datetime.h"

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

namespace erp::erpdb::schema {

struct DemoCompany {
    int code = 0;
    int currency = 0;
    int deliveryPlace = 0;
    double weight = 1.0;        // share of the orders
    double priceFactor = 1.0;   // prices in the company's currency
};

struct DemoSupplier {
    int code = 0;
    bool paymentComplete = true;
};

struct DemoMaterial {
    int code = 0;
    QByteArray unit;
    int family = 0;
    int group = 0;
    bool traceable = false;
    bool available = true;      // SITUACAO 'D'
    bool directPurchase = true; // FORMA_COMPRA 'DI' or 'AM'
    double basePrice = 1.0;
    bool fractional = false;    // sold by weight or volume
};

struct DemoCategory {
    int id = 0;
    char aplicacao = 'A';
    bool justification = false;
};

struct DemoConditionRow {
    int form = 0;
    int days = 0;
    double percent = 0.0;
    bool advance = false;
};

struct DemoCondition {
    int id = 0;
    double discount = 0.0;
    int supplier = 0;  // 0: any supplier
    std::vector<DemoConditionRow> rows;
};

struct DemoAccount {
    std::int64_t empenho = 0;
    int costObject = 0;  // 0: none
};

struct DemoCatalog {
    std::vector<DemoCompany> companies;
    std::vector<DemoSupplier> suppliers;
    std::vector<DemoMaterial> materials;
    std::vector<DemoCategory> categories;  // the ones orders may use (not id 1)
    std::vector<DemoCondition> conditions;
    std::vector<int> carriers;
    std::vector<DemoAccount> accounts;
    std::vector<int> requesters;  // employees who file purchase requests
    QString buyer;                // may approve within a limit
    QString buyerWithoutLimit;    // submits to the workflow
    QString approver;             // the purchase order workflow's approver
    QSet<QDate> holidays;         // dated holidays of every company
    QSet<int> yearlyHolidays;     // month * 100 + day
    QSet<QDate> companyHolidays;  // company 1's own (its city's) holidays
    QSet<int> companyYearlyHolidays;

    bool isHoliday(int company, const QDate& day) const;
};

}  // namespace erp::erpdb::schema

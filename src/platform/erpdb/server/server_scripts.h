#pragma once
// The engine's own scripts for the server (its catalog, its functions), in the order they run,
// compiled into the library from server/sql.

#include <QString>
#include <vector>

namespace erp::erpdb::server {

struct EngineScript {
    QString name;  // file name
    QString text;
};

const std::vector<EngineScript>& engineScripts();

}  // namespace erp::erpdb::server

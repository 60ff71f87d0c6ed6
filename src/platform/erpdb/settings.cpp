/*
 * Keeps one process-wide settings object, created at the first call.
 */
#include "settings.h"

namespace erp::erpdb {

EngineSettings& engineSettings()
{
    static EngineSettings settings;
    return settings;
}

}  // namespace erp::erpdb

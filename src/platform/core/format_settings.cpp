/*
 * Holds the shared settings, created on the first call.
 */
#include "format_settings.h"

namespace erp {

FormatSettings& formatSettings()
{
    static FormatSettings settings;
    return settings;
}

}  // namespace erp

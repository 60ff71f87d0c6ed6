// libFuzzer entry for one of the input targets (fuzz/targets), picked by FUZZ_TARGET.
#include "targets/input_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return erp::fuzz::FUZZ_TARGET(data, size);
}

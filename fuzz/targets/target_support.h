#pragma once
// What every fuzz target uses: the property check that aborts, the input as text, and the run of
// an action that may refuse its input with the module's Error.

#include "platform/core/errors.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace erp::fuzz {

[[noreturn]] inline void broken(const char* property)
{
    std::fprintf(stderr, "fuzz: property broken: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char* property)
{
    if (!holds)
        broken(property);
}

inline QString textOf(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Runs an action that may refuse its input with the module's Error, and nothing else.
template <typename Action>
void refusedOrDone(Action&& action)
{
    try {
        action();
    } catch (const Error&) {
    }
}

}  // namespace erp::fuzz

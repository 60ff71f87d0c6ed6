#pragma once
// Fuzz targets over what reaches the module from outside: the host's connection block, the
// deployment settings file, the lookup's search text, the numeric edit's text, the supplier's
// bank and PIX fields, and what the outbox's MIME writer is given (mime_message_target.cpp).
// Each takes any bytes, must neither crash nor raise anything but the module's own Error, and
// checks the property that makes the input harmless; a broken property aborts, so that
// libFuzzer and the test runner both report it.
//
// The same functions run a few thousand generated inputs inside ./test (tests/fuzz) and, built
// with clang's libFuzzer, as long campaigns (fuzz/CMakeLists.txt).

#include <cstddef>
#include <cstdint>

namespace erp::fuzz {

int connectionBlock(const std::uint8_t* data, std::size_t size);
int settingsFile(const std::uint8_t* data, std::size_t size);
int lookupSearch(const std::uint8_t* data, std::size_t size);
int numEditText(const std::uint8_t* data, std::size_t size);
int bankFields(const std::uint8_t* data, std::size_t size);
int mimeMessage(const std::uint8_t* data, std::size_t size);

}  // namespace erp::fuzz

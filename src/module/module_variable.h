#pragma once
// Destroying the object behind a module-wide variable (Global_Library, the lookup dialogs):
// the variable is cleared first, so that nothing reaches a half-destroyed object.

#include <utility>

namespace erp::module {

template <class T>
void destroy(T*& variable)
{
    delete std::exchange(variable, nullptr);
}

}  // namespace erp::module

#pragma once
// GMime the RAII way: GObject references released with their owner, and the library's tables
// set up for as long as a GMimeRuntime lives (GMime counts them: the last one tears down).

// GLib before Qt: Qt defines "signals" as a macro, which GLib uses as a name.
#include <gmime/gmime.h>

#include <memory>

namespace erp::erpdb::tool {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, Unref>;

struct GMimeRuntime {
    GMimeRuntime() { g_mime_init(); }
    ~GMimeRuntime() { g_mime_shutdown(); }
    GMimeRuntime(const GMimeRuntime&) = delete;
    GMimeRuntime& operator=(const GMimeRuntime&) = delete;
};

}  // namespace erp::erpdb::tool

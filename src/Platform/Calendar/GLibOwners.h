#pragma once
// Owners of GLib handles for the calendar code: a GObject reference, released once, a list
// of them, a GError and a string. Included by this folder's sources only (it brings in the GLib headers).
// Each owns one handle; one thread at a time.

#include <glib-object.h>
#include <memory>

namespace pm {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

template <typename T>
using GObjectRef = std::unique_ptr<T, GObjectUnref>;

struct GObjectListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

using GObjectList = std::unique_ptr<GList, GObjectListFree>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

using GErrorOwner = std::unique_ptr<GError, GErrorFree>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

using GCharOwner = std::unique_ptr<gchar, GFree>;

} // namespace pm

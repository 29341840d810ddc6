#pragma once
// Owners of what the GLib-based libraries (GIO, libsecret, Evolution's calendar) hand over:
// objects, lists of objects, errors, variants and strings, each released with its own GLib call.
// Header-only, included only where those libraries are used (it brings in the GLib headers);
// a handle belongs to one thread at a time.

#include <glib-object.h>
#include <memory>
#include <utility>

namespace pm::GLibHandles {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ObjectListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;
template <typename Object>
using ObjectHandle = std::unique_ptr<Object, ObjectUnref>;
using ObjectListHandle = std::unique_ptr<GList, ObjectListFree>;
using VariantHandle = std::unique_ptr<GVariant, VariantUnref>;
using StringHandle = std::unique_ptr<gchar, Free>;

// Takes the error a GLib call left into its owner.
class ErrorSlot {
public:
    GError** out() { return &m_error; }
    ErrorHandle take() { return ErrorHandle(std::exchange(m_error, nullptr)); }
    ~ErrorSlot() { take(); }

private:
    GError* m_error = nullptr;
};

} // namespace pm::GLibHandles

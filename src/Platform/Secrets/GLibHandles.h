#pragma once
// Owners of the GLib objects, errors and variants the keyring code gets from GIO and libsecret,
// each released with its own GLib call. Header-only; a handle belongs to one thread at a time.

#include <gio/gio.h>
#include <memory>
#include <utility>

namespace pm::GLibHandles {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;
template <typename Object>
using ObjectHandle = std::unique_ptr<Object, ObjectUnref>;
using VariantHandle = std::unique_ptr<GVariant, VariantUnref>;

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

/*
 * Asks the session bus about the keyring through synchronous calls that go through one helper. The
 * helper turns a D-Bus error, a timeout or a reply of the wrong type into a null handle. Each
 * question opens its own bus handle and stops at the first null, which becomes false in one and no
 * value in the other.
 */
#include "Platform/Secrets/SecretService.h"

#include "Platform/GLibHandles.h"

#include <cstring>
#include <gio/gio.h>

namespace pm::SecretService {

namespace {

using namespace GLibHandles;

constexpr int kBusTimeoutMilliseconds = 5000;
constexpr char kName[] = "org.freedesktop.secrets";
constexpr char kPath[] = "/org/freedesktop/secrets";
constexpr char kInterface[] = "org.freedesktop.Secret.Service";

ObjectHandle<GDBusConnection> sessionBus()
{
    ErrorSlot error;
    return ObjectHandle<GDBusConnection>(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
}

// The flag makes a call to an unowned name fail instead of launching its owner. GLib checks the
// reply against replyType, so callers can unpack it with a fixed format. A floating parameters
// value is consumed by the call.
VariantHandle call(GDBusConnection* bus, const char* name, const char* path, const char* interface, const char* method,
                   GVariant* parameters, const char* replyType)
{
    ErrorSlot error;
    return VariantHandle(g_dbus_connection_call_sync(bus, name, path, interface, method, parameters,
                                                     G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                     kBusTimeoutMilliseconds, nullptr, error.out()));
}

} // namespace

bool isRunning()
{
    const ObjectHandle<GDBusConnection> bus = sessionBus();
    if (!bus)
        return false;
    // The bus daemon answers this itself, so the keyring is never contacted.
    const VariantHandle reply = call(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "NameHasOwner", g_variant_new("(s)", kName), "(b)");
    if (!reply)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

std::optional<bool> hasDefaultCollection()
{
    const ObjectHandle<GDBusConnection> bus = sessionBus();
    if (!bus)
        return std::nullopt;
    const VariantHandle alias =
        call(bus.get(), kName, kPath, kInterface, "ReadAlias", g_variant_new("(s)", "default"), "(o)");
    if (!alias)
        return std::nullopt;
    const char* target = nullptr;
    // The "&" borrows the string from the reply, so alias must outlive target.
    g_variant_get(alias.get(), "(&o)", &target);
    // "/" is the service's word for an alias that names nothing.
    if (std::strcmp(target, "/") == 0)
        return false;
    // An alias can hold a path the service no longer lists, so it counts only if Collections
    // contains it too.
    const VariantHandle collections = call(bus.get(), kName, kPath, "org.freedesktop.DBus.Properties", "Get",
                                           g_variant_new("(ss)", kInterface, "Collections"), "(v)");
    if (!collections)
        return std::nullopt;
    GVariant* boxed = nullptr;
    // This hands out a new reference to the inner value, which paths takes over.
    g_variant_get(collections.get(), "(v)", &boxed);
    const VariantHandle paths(boxed);
    // The reply check saw only a variant; its content still needs checking before the loop reads
    // object paths.
    if (!g_variant_is_of_type(paths.get(), G_VARIANT_TYPE("ao")))
        return std::nullopt;
    GVariantIter iter;
    g_variant_iter_init(&iter, paths.get());
    const char* path = nullptr;
    while (g_variant_iter_next(&iter, "&o", &path)) {
        if (std::strcmp(path, target) == 0)
            return true;
    }
    return false;
}

} // namespace pm::SecretService

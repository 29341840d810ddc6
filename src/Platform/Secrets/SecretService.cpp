#include "Platform/Secrets/SecretService.h"

#include "Platform/Secrets/GLibHandles.h"

namespace pm::SecretService {

namespace {
constexpr int kBusTimeoutMilliseconds = 5000;
}

bool isRunning()
{
    using namespace GLibHandles;
    ErrorSlot busError;
    const ObjectHandle<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, busError.out()));
    if (!bus)
        return false;
    ErrorSlot callError;
    const VariantHandle reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE,
        kBusTimeoutMilliseconds, nullptr, callError.out()));
    if (!reply)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

} // namespace pm::SecretService

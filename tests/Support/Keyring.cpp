/*
 * Controls the session's keyring for tests by two routes: items are searched and cleared through
 * the secret-tool program, while the login collection is locked, unlocked, deleted and recreated
 * by D-Bus calls that go through callAt. The functions that send a password hold one connection
 * from opening the session to the last call, because the secret names a session bound to that
 * connection. Failures come back as false, null or empty, without the error's text.
 */
#include "Keyring.h"

#include <QProcess>
#include <gio/gio.h>
#include <memory>

namespace pm::test::Keyring {

namespace {

// One minute, applied to each D-Bus call and to each wait on secret-tool separately.
constexpr int kTimeoutMilliseconds = 60000;
constexpr char kService[] = "org.freedesktop.secrets";
constexpr char kServicePath[] = "/org/freedesktop/secrets";
constexpr char kLogin[] = "/org/freedesktop/secrets/collection/login";
// The password the harness unlocks the keyring with.
constexpr char kPassword[] = "parleyminder-tests";

// These deleters need no null check: unique_ptr calls them only for a pointer that isn't null.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Connection = std::unique_ptr<GDBusConnection, ObjectUnref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;

Connection sessionBus()
{
    GError* error = nullptr;
    Connection bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    // Takes ownership only after the call, which is what fills in error. On failure the returned
    // connection is empty.
    std::unique_ptr<GError, ErrorFree> owned(error);
    return bus;
}

// A call to one of the keyring's objects; none when it failed.
Variant callAt(GDBusConnection* bus, const char* path, const char* interface, const char* method, GVariant* parameters)
{
    GError* error = nullptr;
    // The call takes over a floating parameters value, so callers pass g_variant_new results
    // without releasing them. The null reply type accepts a reply of any shape.
    Variant reply(g_dbus_connection_call_sync(bus, kService, path, interface, method, parameters, nullptr,
                                              G_DBUS_CALL_FLAGS_NONE, kTimeoutMilliseconds, nullptr, &error));
    std::unique_ptr<GError, ErrorFree> owned(error);
    return reply;
}

Variant call(GDBusConnection* bus, const char* interface, const char* method, GVariant* parameters)
{
    return callAt(bus, kServicePath, interface, method, parameters);
}

// The harness's password as a secret of a plain session, which lives as long as the
// connection that opened it; null when no session opened.
GVariant* harnessPassword(GDBusConnection* bus)
{
    const Variant session = call(bus, "org.freedesktop.Secret.Service", "OpenSession",
                                 g_variant_new("(sv)", "plain", g_variant_new_string("")));
    if (!session)
        return nullptr;
    const char* sessionPath = nullptr;
    // The & borrows the path from the reply, so session must outlive its use; g_variant_new below
    // copies it into the result.
    g_variant_get(session.get(), "(v&o)", nullptr, &sessionPath);
    // The fields are session, parameters, value and content type. A plain session has no
    // parameters, hence the empty array, and sizeof minus one leaves out the terminating zero. The
    // result is floating, for the caller to put into a call's arguments.
    return g_variant_new("(o@ay@ays)", sessionPath, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
                         g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, kPassword, sizeof(kPassword) - 1, 1),
                         "text/plain");
}

// Its two methods used here take the password as an argument of the call.
constexpr char kPrivateInterface[] = "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface";

} // namespace

// Nothing means that the keyring is there; otherwise the text says why it isn't, with the
// harness's own reason preferred.
std::optional<QString> missing()
{
    if (qEnvironmentVariable("PM_KEYRING_HARNESS") == QLatin1String("1"))
        return std::nullopt;
    const QString reason = qEnvironmentVariable("PM_KEYRING_HARNESS_ERROR");
    return reason.isEmpty() ? QStringLiteral("not run by scripts/keyring-harness.sh") : reason;
}

std::optional<QByteArray> secretTool(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral("secret-tool"), arguments);
    if (!process.waitForStarted(kTimeoutMilliseconds))
        return std::nullopt;
    process.write(input);
    // Closing the channel gives the tool the end of its input, without which a command that reads
    // a secret from there would keep waiting.
    process.closeWriteChannel();
    // A timeout, a crash and a non-zero exit code all give no result. The kill matters after a
    // timeout, and the wait after it lets the process end before its object goes.
    if (!process.waitForFinished(kTimeoutMilliseconds) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(kTimeoutMilliseconds);
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

QList<Item> items(const QString& service, const QString& account)
{
    // "[/1]", then "key = value" lines; the secret is the only value that may hold a line feed.
    const QByteArray output = secretTool({"search", "--all", "service", service, "account", account}).value_or(QByteArray());
    // A bracketed line opens an item and later lines fill the last one, so "[/1]" gives "/1" and
    // "label = Mail" gives "Mail"; 8 and 9 are the lengths of the prefixes. A failed search yields
    // an empty list, just as one without matches.
    QList<Item> found;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith('[') && line.endsWith(']'))
            found.append({QString::fromUtf8(line.mid(1, line.size() - 2)), {}, {}});
        else if (!found.isEmpty() && line.startsWith("label = "))
            found.last().label = QString::fromUtf8(line.mid(8));
        else if (!found.isEmpty() && line.startsWith("secret = "))
            found.last().secret = line.mid(9);
    }
    return found;
}

void clear(const QString& service, const QString& account)
{
    secretTool({"clear", "service", service, "account", account});
}

bool lockLogin()
{
    const Connection bus = sessionBus();
    if (!bus)
        return false;
    // The method takes an array of object paths, here with one element.
    const char* const paths[] = {kLogin};
    return call(bus.get(), "org.freedesktop.Secret.Service", "Lock",
                g_variant_new("(@ao)", g_variant_new_objv(paths, 1))) != nullptr;
}

bool unlockLogin()
{
    const Connection bus = sessionBus();
    if (!bus)
        return false;
    GVariant* secret = harnessPassword(bus.get());
    // The @ inserts the ready-made secret, whose floating reference passes to the arguments. With
    // no session the && stops before the call.
    return secret && call(bus.get(), kPrivateInterface, "UnlockWithMasterPassword",
                          g_variant_new("(o@(oayays))", kLogin, secret))
                         != nullptr;
}

bool deleteLogin()
{
    const Connection bus = sessionBus();
    // The method belongs to the collection, so it is called at the collection's path instead of
    // the service's.
    return bus && callAt(bus.get(), kLogin, "org.freedesktop.Secret.Collection", "Delete", nullptr) != nullptr;
}

bool restoreLogin()
{
    const Connection bus = sessionBus();
    GVariant* secret = bus ? harnessPassword(bus.get()) : nullptr;
    if (!secret)
        return false;
    // Passing the builder to g_variant_new below finishes and clears it, so it isn't released
    // separately.
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    // The keyring makes the collection's path of its label, case and all.
    g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Collection.Label", g_variant_new_string("login"));
    const Variant created = call(bus.get(), kPrivateInterface, "CreateWithMasterPassword",
                                 g_variant_new("(a{sv}@(oayays))", &properties, secret));
    if (!created)
        return false;
    const char* path = nullptr;
    g_variant_get(created.get(), "(&o)", &path);
    // Other functions here address the collection by the fixed path, so a new one under any other
    // path, even one differing only in case, counts as failure and the default alias isn't set.
    return qstrcmp(path, kLogin) == 0
        && call(bus.get(), "org.freedesktop.Secret.Service", "SetAlias", g_variant_new("(so)", "default", kLogin));
}

} // namespace pm::test::Keyring

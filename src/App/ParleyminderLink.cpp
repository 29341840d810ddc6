/*
 * Turns an address's text into a link by two readings: QUrl checks the syntax and yields the path
 * and query, while the scheme and host are compared on the raw text. The host picks the kind,
 * which decides whether the query items or the path's last component are read; another host gives
 * none.
 */
#include "App/ParleyminderLink.h"

#include "Core/AppInfo.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace pm {

namespace {

constexpr char kAccountHost[] = "account";
constexpr char kSettingsHost[] = "settings";
constexpr char kCheckoutItem[] = "checkout";
constexpr char kReferralItem[] = "referral";

// The host as written: between "//" and the path, without user information or port.
QString rawHost(const QString& afterScheme)
{
    if (!afterScheme.startsWith(QLatin1String("//")))
        return {};
    // From "//user@settings:80/models" the authority is cut to "settings" in three steps: at the
    // path, after the last "@" and before the port.
    QString authority = afterScheme.mid(2);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        authority.truncate(end);
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    const qsizetype port = authority.lastIndexOf(QLatin1Char(':'));
    // A closing bracket at the end marks an IPv6 literal, whose last colon doesn't start a port.
    if (port >= 0 && !authority.endsWith(QLatin1Char(']')))
        authority.truncate(port);
    return authority;
}

// The value of the first query item of that name; none without the item or without "=".
std::optional<QString> firstItem(const QString& query, const QString& name)
{
    for (const QString& item : query.split(QLatin1Char('&'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString itemName = equals < 0 ? item : item.first(equals);
        // Decoded only after the splits, so an encoded "&" or "=" stays part of its name or value.
        if (QUrl::fromPercentEncoding(itemName.toUtf8()) != name)
            continue;
        // The first match decides: "checkout&checkout=1" gives none, while "checkout=" gives an
        // empty string.
        if (equals < 0)
            return std::nullopt;
        return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

// "general", "transcription", "claude", "models" or "permissions" as the last path component;
// anything else, no path included, is Models.
SettingsNavigation::Tab tabOf(const QString& path)
{
    QString trimmed = path;
    // "/general/" must lose its end slash: the last component would otherwise be empty, not
    // "general".
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString last = trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
    return fromRaw<SettingsNavigation::Tab>(last).value_or(SettingsNavigation::Tab::models);
}

} // namespace

std::optional<ParleyminderLink> ParleyminderLink::read(const QString& text)
{
    const QString prefix = QLatin1String(AppInfo::kURLScheme) + QLatin1Char(':');
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString host = rawHost(text.mid(prefix.size()));
    ParleyminderLink link;
    if (host == QLatin1String(kAccountHost)) {
        link.kind = Kind::account;
        const QString query = url.query(QUrl::FullyEncoded);
        link.checkout = firstItem(query, QLatin1String(kCheckoutItem));
        link.referral = firstItem(query, QLatin1String(kReferralItem));
        return link;
    }
    if (host == QLatin1String(kSettingsHost)) {
        link.kind = Kind::settings;
        link.tab = tabOf(url.path());
        return link;
    }
    return std::nullopt;
}

} // namespace pm

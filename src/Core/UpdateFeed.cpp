#include "Core/UpdateFeed.h"

#include "Core/AppInfo.h"

namespace pm {

std::optional<QUrl> UpdateFeed::httpsAddress(const QString& text)
{
    // QUrl lower-cases the scheme, so the text itself decides.
    if (!text.startsWith(QLatin1String("https:")))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> UpdateFeed::url()
{
    return httpsAddress(QString::fromUtf8(AppInfo::updateFeedAddress()));
}

} // namespace pm

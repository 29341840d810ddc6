#pragma once
// Puts the desktop's icon theme in a state of the test's choosing for its lifetime and then
// restores the lookup as it was: no theme at all, or a theme made in a folder at test time.
// Main thread.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>

namespace pm::test {

class IconThemeScope {
public:
    static constexpr char kThemeName[] = "ParleyminderTest";

    // No theme anywhere: the lookup searches only the empty `folder`.
    explicit IconThemeScope(const QString& folder)
        : IconThemeScope(folder, {})
    {
    }
    // A scalable theme in `folder` holding each icon: its file name without ".svg" → its SVG.
    IconThemeScope(const QString& folder, const QMap<QString, QByteArray>& icons)
        : m_searchPaths(QIcon::themeSearchPaths())
        , m_fallbackPaths(QIcon::fallbackSearchPaths())
        , m_themeName(QIcon::themeName())
        , m_fallbackThemeName(QIcon::fallbackThemeName())
    {
        if (!icons.isEmpty())
            write(folder, icons);
        QIcon::setThemeSearchPaths({folder});
        QIcon::setFallbackSearchPaths({});
        QIcon::setFallbackThemeName(QStringLiteral("absent"));
        QIcon::setThemeName(icons.isEmpty() ? QStringLiteral("absent") : QString::fromLatin1(kThemeName));
    }
    ~IconThemeScope()
    {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setFallbackSearchPaths(m_fallbackPaths);
        QIcon::setFallbackThemeName(m_fallbackThemeName);
        QIcon::setThemeName(m_themeName);
    }
    IconThemeScope(const IconThemeScope&) = delete;
    IconThemeScope& operator=(const IconThemeScope&) = delete;

private:
    static void write(const QString& folder, const QMap<QString, QByteArray>& icons)
    {
        const QString theme = folder + QLatin1Char('/') + QLatin1String(kThemeName);
        QDir().mkpath(theme + QStringLiteral("/scalable/actions"));
        QFile index(theme + QStringLiteral("/index.theme"));
        if (index.open(QIODevice::WriteOnly))
            index.write("[Icon Theme]\nName=ParleyminderTest\nDirectories=scalable/actions\n\n"
                        "[scalable/actions]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        for (auto icon = icons.begin(); icon != icons.end(); ++icon) {
            QFile file(theme + QStringLiteral("/scalable/actions/") + icon.key() + QStringLiteral(".svg"));
            if (file.open(QIODevice::WriteOnly))
                file.write(icon.value());
        }
    }

    QStringList m_searchPaths;
    QStringList m_fallbackPaths;
    QString m_themeName;
    QString m_fallbackThemeName;
};

} // namespace pm::test

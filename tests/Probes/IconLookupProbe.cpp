// Looks the application's icon up as the desktop does, through the freedesktop icon theme
// lookup (Qt's, reading the hicolor theme's index.theme), in the icon folders given first.
//   icon_lookup_probe <icons folder> <name> <size>...
// Prints "<size> <width>x<height>" for each size the theme finds drawn at exactly that size, and
// exits 0 when every size was found, 1 with each missing one on standard error.

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: icon_lookup_probe <icons folder> <name> <size>...\n");
        return 2;
    }
    // The system's folders after the given one: hicolor's index.theme, which names the theme's
    // folders, belongs to the theme's own package.
    QIcon::setThemeSearchPaths({arguments[1], QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon icon = QIcon::fromTheme(arguments[2]);
    const QList<QSize> found = icon.availableSizes();
    int missing = 0;
    for (const QString& text : arguments.mid(3)) {
        const int size = text.toInt();
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        if (!found.contains(QSize(size, size)) || pixmap.size() != QSize(size, size)) {
            std::fprintf(stderr, "icon_lookup_probe: no %dx%d %s in the theme\n", size, size, qPrintable(arguments[2]));
            ++missing;
            continue;
        }
        std::printf("%d %dx%d\n", size, pixmap.width(), pixmap.height());
    }
    return missing == 0 ? 0 : 1;
}

#include "IconTheme.h"

#include <QGuiApplication>

// Resources compiled into a static library register only when asked by name.
static void initIconResources()
{
    Q_INIT_RESOURCE(kelmora_icons);
}

namespace IconTheme {

void Install()
{
    initIconResources();
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
    QIcon::setFallbackSearchPaths({});
    QIcon::setThemeName(Light);
    QGuiApplication::setWindowIcon(ProgramIcon());
}

QString ThemeFor(const QPalette &palette)
{
    return palette.color(QPalette::ButtonText).lightness() > palette.color(QPalette::Button).lightness() ? Dark : Light;
}

void FollowPalette(const QPalette &palette)
{
    const QString theme = ThemeFor(palette);
    if (QIcon::themeName() != theme)
        QIcon::setThemeName(theme);
}

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/icons/kelmora.svg"));
}

} // namespace IconTheme

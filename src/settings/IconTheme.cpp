/*
 * Registers the compiled-in icons and switches the icon theme to suit the palette in use.
 */
#include "IconTheme.h"

#include <QGuiApplication>

// Resources compiled into a static library register only when asked by name.
static void initIconResources()
{
    // The static runs the registration once, however often Install() and ProgramIcon() call here.
    // Q_INIT_RESOURCE does not work inside a namespace, hence a function outside IconTheme.
    static const bool registered = [] {
        Q_INIT_RESOURCE(kelmora_icons);
        return true;
    }();
    Q_UNUSED(registered);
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
    // Text lightness 230 on button 60 gives Dark; equal values give Light.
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
    initIconResources();
    return QIcon(QStringLiteral(":/icons/org.brekkan.Kelmora.svg"));
}

} // namespace IconTheme

/*
 * Keeps the program's fonts, spacing, hint style and current skin, and hands them to Qt. The
 * constructor puts the designed values in place and installs font substitutes, icons and dialog
 * texts. LoadSkin() only fills the slot; nothing changes on screen until ApplyUserSkin() passes
 * palette, icons and style sheet to the application.
 */
#include "InterfaceDM.h"

#include "IconTheme.h"
#include "LanguageManager.h"
#include "PageLook.h"
#include "QtDialogTexts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QStyleFactory>
#include <QToolTip>

namespace {

const QString FusionStyle = QStringLiteral("Fusion");

QFont designedCaptionFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    return font;
}

LayoutLookAndFeel designedLayoutLookAndFeel()
{
    LayoutLookAndFeel lookAndFeel;
    lookAndFeel.skinName = QString::fromLatin1(TInterfaceDM::UserSkinSlot);
    lookAndFeel.groupCaptionFont = designedCaptionFont();
    lookAndFeel.itemCaptionFont = designedCaptionFont();
    return lookAndFeel;
}

HintStyle designedHintStyle()
{
    return HintStyle{
        .font = designedCaptionFont(),
        .styleSheet = QStringLiteral("QToolTip { border: 1px solid palette(dark); border-radius: 6px; padding: 3px 6px; }"),
    };
}

} // namespace

void LayoutLookAndFeel::applyTo(QLayout &layout) const
{
    layout.setContentsMargins(rootItemAreaOffsetHorizontal, rootItemAreaOffsetVertical,
                              rootItemAreaOffsetHorizontal, rootItemAreaOffsetVertical);
    // With the default offsets, neighbours stand 2 + 2 = 4 pixels apart and the margins are 2 on
    // each side.
    layout.setSpacing(itemOffset + controlOffsetHorizontal);
}

TInterfaceDM::TInterfaceDM(QObject *parent)
    : QObject(parent), SkinLookAndFeel(designedLayoutLookAndFeel()), Hints(designedHintStyle())
{
    setObjectName(QStringLiteral("InterfaceDM"));
    PageLook::InstallFontSubstitutes();
    IconTheme::Install();
    // The interface starts in Vietnamese, and so do the questions asked before the main window.
    QtDialogTexts::instance().apply(LanguageManager::Vietnamese, QCoreApplication::applicationDirPath());
    QToolTip::setFont(Hints.font);
}

// Changes the stored fonts only; the hints keep their own font.
void TInterfaceDM::SetCaptionFonts(const QFont &font)
{
    SkinLookAndFeel.groupCaptionFont = font;
    SkinLookAndFeel.itemCaptionFont = font;
}

bool TInterfaceDM::LoadSkin(const QString &libraryPath, const QString &name)
{
    // Loaded into a local first, so that a missing name or an exception leaves the skin already in
    // the slot untouched.
    std::optional<Skin> skin = LoadSkinFromFile(libraryPath, name);
    if (!skin)
        return false;
    m_userSkin = std::move(skin);
    return true;
}

void TInterfaceDM::ApplyUserSkin()
{
    if (!m_userSkin)
        return;
    // Palettes only reach every control under a style that draws with them.
    if (!m_fusionStyle) {
        QApplication::setStyle(QStyleFactory::create(FusionStyle));
        m_fusionStyle = true;
    }
    QApplication::setPalette(m_userSkin->palette);
    IconTheme::FollowPalette(m_userSkin->palette);
    // Setting a style sheet replaces the whole earlier one, so the hint rules are added again each
    // time. They come last to win over equally specific QToolTip rules of the skin, and their
    // palette(dark) border follows the palette set above.
    qApp->setStyleSheet(m_userSkin->styleSheet + QLatin1Char('\n') + Hints.styleSheet);
}

const LayoutLookAndFeel &SharedLayoutLookAndFeel(const TInterfaceDM *lookAndFeel)
{
    // Local to the function, so its fonts are made at the first call and not during static
    // initialisation, before the application object exists.
    static const LayoutLookAndFeel designed = designedLayoutLookAndFeel();
    return lookAndFeel ? lookAndFeel->SkinLookAndFeel : designed;
}

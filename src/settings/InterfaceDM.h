#pragma once

#include "SkinLibrary.h"

#include <QFont>
#include <QObject>
#include <optional>

class QLayout;

// The look shared by every layout area: caption fonts and offsets, drawn with
// the skin in the slot it names.
struct LayoutLookAndFeel
{
    QString skinName;
    bool nativeStyle = false;
    QFont groupCaptionFont;
    QFont itemCaptionFont;
    int controlOffsetHorizontal = 2;
    int controlOffsetVertical = 0;
    int itemOffset = 2;
    int rootItemAreaOffsetHorizontal = 2;
    int rootItemAreaOffsetVertical = 2;

    // Margins and spacing of one layout area.
    void applyTo(QLayout &layout) const;
};

// The look of every hint of the program.
struct HintStyle
{
    QFont font;
    // A rounded balloon; appended to every skin's style sheet.
    QString styleSheet;
};

// The look-and-feel data module, created first and kept for the whole run: the
// shared layout look and feel, the hint style and the one skin slot. Applying
// the slot's skin to the application restyles every open window at once, and
// windows created later start with it.
class TInterfaceDM : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *UserSkinSlot = "UserSkin";

    explicit TInterfaceDM(QObject *parent = nullptr);

    LayoutLookAndFeel SkinLookAndFeel;
    HintStyle Hints;

    // Both caption fonts of the shared layout look and feel.
    void SetCaptionFonts(const QFont &font);

    // Loads the skin of that name into the slot; false (slot unchanged) when the
    // library has none. Throws SkinLibraryError when the file cannot be used.
    bool LoadSkin(const QString &libraryPath, const QString &name);
    const std::optional<Skin> &UserSkin() const { return m_userSkin; }

    // Gives the whole application the slot's skin (the Fusion style, its
    // palette and its style sheet with the hint style). Nothing while the slot is empty.
    void ApplyUserSkin();

private:
    std::optional<Skin> m_userSkin;
    bool m_fusionStyle = false;
};

// The shared layout look and feel: the module's, or the designed one where
// there is no module.
const LayoutLookAndFeel &SharedLayoutLookAndFeel(const TInterfaceDM *lookAndFeel);

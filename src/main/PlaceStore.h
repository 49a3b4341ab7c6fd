#pragma once

#include "ReadingHistory.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QString>

#include <optional>

// The main window as the reader left it.
struct WindowPlacement
{
    QRect normalGeometry;  // size and position when not maximised
    bool maximized = false;
    int treeWidth = 0;     // the tree panel's share of the splitter
};

// Where the reader was, kept between runs in the user's settings beside the
// options: the place in each unit per layout, the last places of the history
// and the main window's placement. Kept there rather than in the user
// database, because they belong to one reader on one machine while that
// database holds marks that may be shared, and because reading on must work
// when that database cannot be opened. Writes that fail are lost silently;
// reading falls back to nothing stored.
class PlaceStore
{
public:
    static const QString PlacesKeyPath;
    static const QString HistoryKeyPath;
    static const QString WindowKeyPath;

    // Every stored place, read once.
    static PlaceStore read();

    std::optional<TextPosition> place(int unit, ContentLanguage layout) const;
    // Kept in memory until writeChanged().
    void setPlace(int unit, ContentLanguage layout, TextPosition at);
    bool hasChanges() const { return !m_changed.isEmpty(); }
    void writeChanged();

    static void WriteHistory(const ReadingHistory &history);
    static ReadingHistory ReadHistory();

    static std::optional<WindowPlacement> ReadWindow();
    static void WriteWindow(const WindowPlacement &placement);

    // One place as stored ("2109:1:13:0.250:494"), and back; none when damaged.
    static QString PlaceText(const ReadingPlace &place);
    static std::optional<ReadingPlace> PlaceFromText(const QString &text);

private:
    static QString valueName(int unit, ContentLanguage layout);

    QHash<QString, TextPosition> m_places;
    QSet<QString> m_changed;
};

// The first start: about four fifths of the screen, in its middle.
QRect FirstStartGeometry(const QRect &available);
// A stored geometry kept to what the screens show now: on one of them, no
// larger than it and no smaller than the window allows.
QRect GeometryOnScreen(QRect stored, const QList<QRect> &screens, const QSize &minimum);

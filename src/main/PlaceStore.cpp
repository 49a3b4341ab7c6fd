/*
 * Saves reading places, the history and the window's placement in the current user's registry and
 * checks them when they are read back. Places pass through an object: read fills a map, setPlace
 * alters it and marks the name, and writeChanged writes the marked entries alone. History and
 * window placement are read and written directly by static methods that keep nothing in memory.
 * The free functions at the end work out window rectangles and do not touch the registry.
 */
#include "PlaceStore.h"

#include "settings/RegistryStore.h"

#include <algorithm>
#include <cmath>

namespace {

// These names are part of the stored format; after a renaming, values already saved would no
// longer be found.
const QString HistoryPlacesValue = QStringLiteral("Places");
const QString HistoryCurrentValue = QStringLiteral("Current");
const QString LeftValue = QStringLiteral("Left");
const QString TopValue = QStringLiteral("Top");
const QString WidthValue = QStringLiteral("Width");
const QString HeightValue = QStringLiteral("Height");
const QString MaximizedValue = QStringLiteral("Maximized");
const QString TreeWidthValue = QStringLiteral("TreeWidth");
// No unit has more paragraphs than this; a stored number beyond it is damage.
constexpr int MaxParagraph = 100000;
constexpr double FirstStartShare = 0.8;

// Only the opening is covered by the catch. The readers below therefore check a value's type
// before they read it.
std::optional<RegistryKey> openForReading(const QString &path)
{
    try {
        return RegistryStore::openKey(RegistryRoot::CurrentUser, path, RegistryAccess::ReadOnly);
    } catch (const RegistryError &) {
        return std::nullopt;
    }
}

// Writes the values in order; a key that cannot be opened or written loses them.
void writeValues(const QString &path, const QList<NamedRegistryValue> &values)
{
    try {
        RegistryKey key = RegistryStore::openKey(RegistryRoot::CurrentUser, path, RegistryAccess::ReadWrite,
                                                 RegistryOpen::CreateIfMissing);
        // A failure ends the loop; values written before it stay.
        for (const NamedRegistryValue &value : values)
            key.writeValue(value.name, value.value);
    } catch (const RegistryError &) {
    }
}

// A value of another type counts as not stored, which lets callers fall back with value_or.
std::optional<int> integerOf(const RegistryKey &key, const QString &name)
{
    if (key.valueType(name) != RegistryValueType::Integer)
        return std::nullopt;
    return key.readInteger(name);
}

// A stored number may match no layout; a code without a row in the language table is refused.
bool isLayout(int code)
{
    return RowOf(ContentLanguageOf(code)) != nullptr;
}

std::optional<TextPosition> positionOf(const QString &paragraphText, const QString &offsetText)
{
    bool paragraphOk = false;
    bool offsetOk = false;
    const int paragraph = paragraphText.toInt(&paragraphOk);
    const double offset = offsetText.toDouble(&offsetOk);
    // The range test is written as a negated "inside" so that it also refuses NaN, for which both
    // offset < 0 and offset > 1 would be false.
    if (!paragraphOk || !offsetOk || paragraph < 0 || paragraph > MaxParagraph || !(offset >= 0 && offset <= 1))
        return std::nullopt;
    return TextPosition{paragraph, offset};
}

// Three decimals in fixed notation. An offset such as 0.9996 becomes 1.000, which positionOf still
// accepts.
QString offsetText(double offset)
{
    return QString::number(offset, 'f', 3);
}

} // namespace

const QString PlaceStore::PlacesKeyPath = QStringLiteral("\\Software\\Brekkan\\Kelmora\\Places\\");
const QString PlaceStore::HistoryKeyPath = QStringLiteral("\\Software\\Brekkan\\Kelmora\\History\\");
const QString PlaceStore::WindowKeyPath = QStringLiteral("\\Software\\Brekkan\\Kelmora\\Window\\");

// Unit 2109 in the layout with code 1 is named "2109-1". The same name is the key in m_places and
// in m_changed.
QString PlaceStore::valueName(int unit, ContentLanguage layout)
{
    return QStringLiteral("%1-%2").arg(unit).arg(CodeOf(layout));
}

// A damaged value is skipped and the others still load. Nothing is marked as changed, so
// hasChanges() is false afterwards.
PlaceStore PlaceStore::read()
{
    PlaceStore store;
    const std::optional<RegistryKey> key = openForReading(PlacesKeyPath);
    if (!key)
        return store;
    for (const QString &name : key->valueNames()) {
        if (key->valueType(name) != RegistryValueType::String)
            continue;
        const QStringList parts = key->readString(name).split(QLatin1Char(' '));
        if (parts.size() != 2)
            continue;
        if (const std::optional<TextPosition> at = positionOf(parts.at(0), parts.at(1)))
            store.m_places.insert(name, *at);
    }
    return store;
}

// Nothing stored is told apart from a stored place at the very top, which is a valid position.
std::optional<TextPosition> PlaceStore::place(int unit, ContentLanguage layout) const
{
    const auto found = m_places.constFind(valueName(unit, layout));
    if (found == m_places.cend())
        return std::nullopt;
    return *found;
}

void PlaceStore::setPlace(int unit, ContentLanguage layout, TextPosition at)
{
    if (unit <= 0 || !isLayout(CodeOf(layout)))
        return;
    const QString name = valueName(unit, layout);
    const auto known = m_places.constFind(name);
    // An unchanged place is not marked, which spares a write. The comparison is exact: a place
    // read back as 0.250 differs from a new 0.2504 and is marked again.
    if (known != m_places.cend() && *known == at)
        return;
    m_places.insert(name, at);
    m_changed.insert(name);
}

void PlaceStore::writeChanged()
{
    QList<NamedRegistryValue> values;
    for (const QString &name : std::as_const(m_changed)) {
        const TextPosition at = m_places.value(name);
        values.append({name, RegistryValue::fromString(QString::number(at.paragraph) + QLatin1Char(' ')
                                                       + offsetText(at.offset))});
    }
    // The marks go before the write is tried, so a place whose write fails is not tried again
    // until it changes.
    m_changed.clear();
    if (!values.isEmpty())
        writeValues(PlacesKeyPath, values);
}

// The field order is the stored format that PlaceFromText relies on. No field contains a
// semicolon, which leaves that character free to separate places in the history.
QString PlaceStore::PlaceText(const ReadingPlace &place)
{
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(place.unit)
        .arg(CodeOf(place.layout))
        .arg(place.at.paragraph)
        .arg(offsetText(place.at.offset))
        .arg(place.number);
}

// "2109:1:13:0.250:494" gives unit 2109, layout code 1, paragraph 13, offset 0.25 and number 494.
// One bad field discards the whole place; a number of 0 is accepted, a unit of 0 is not.
std::optional<ReadingPlace> PlaceStore::PlaceFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 5)
        return std::nullopt;
    bool unitOk = false;
    bool layoutOk = false;
    bool numberOk = false;
    ReadingPlace place;
    place.unit = parts.at(0).toInt(&unitOk);
    const int layout = parts.at(1).toInt(&layoutOk);
    place.layout = ContentLanguageOf(layout);
    place.number = parts.at(4).toInt(&numberOk);
    const std::optional<TextPosition> at = positionOf(parts.at(2), parts.at(3));
    if (!unitOk || !layoutOk || !numberOk || !at || place.unit <= 0 || !isLayout(layout) || place.number < 0)
        return std::nullopt;
    place.at = *at;
    return place;
}

void PlaceStore::WriteHistory(const ReadingHistory &history)
{
    int current = -1;
    QStringList texts;
    // kept() runs once, before the first pass, and sets current through its reference; the index
    // is valid only after this line. An empty history stores an empty text and -1.
    for (const ReadingPlace &place : history.kept(current))
        texts.append(PlaceText(place));
    writeValues(HistoryKeyPath, {{HistoryPlacesValue, RegistryValue::fromString(texts.join(QLatin1Char(';')))},
                                 {HistoryCurrentValue, RegistryValue::fromInteger(current)}});
}

ReadingHistory PlaceStore::ReadHistory()
{
    ReadingHistory history;
    const std::optional<RegistryKey> key = openForReading(HistoryKeyPath);
    if (!key || key->valueType(HistoryPlacesValue) != RegistryValueType::String)
        return history;
    const QStringList texts = key->readString(HistoryPlacesValue).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Without a stored index the last place counts as the current one.
    int current = integerOf(*key, HistoryCurrentValue).value_or(static_cast<int>(texts.size()) - 1);
    QList<ReadingPlace> places;
    for (int index = 0; index < texts.size(); ++index) {
        if (const std::optional<ReadingPlace> place = PlaceFromText(texts.at(index)))
            places.append(*place);
        else if (index < current)
            --current;  // a damaged place costs only itself
    }
    // restore brings an index outside the list back into it, so the stored number needs no range
    // check here.
    history.restore(places, current);
    return history;
}

std::optional<WindowPlacement> PlaceStore::ReadWindow()
{
    const std::optional<RegistryKey> key = openForReading(WindowKeyPath);
    if (!key)
        return std::nullopt;
    const std::optional<int> left = integerOf(*key, LeftValue);
    const std::optional<int> top = integerOf(*key, TopValue);
    const std::optional<int> width = integerOf(*key, WidthValue);
    const std::optional<int> height = integerOf(*key, HeightValue);
    // All four numbers are needed for a rectangle. Left and top may be negative, because a screen
    // can lie to the left of or above the main one.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    WindowPlacement placement;
    placement.normalGeometry = QRect(*left, *top, *width, *height);
    // The flag and the tree width are optional: if missing, the window is not maximised and the
    // width is 0.
    placement.maximized = integerOf(*key, MaximizedValue).value_or(0) != 0;
    placement.treeWidth = std::max(0, integerOf(*key, TreeWidthValue).value_or(0));
    return placement;
}

// Takes the normal geometry even for a maximised window, so that the size to return to is kept as
// well.
void PlaceStore::WriteWindow(const WindowPlacement &placement)
{
    const QRect &geometry = placement.normalGeometry;
    writeValues(WindowKeyPath, {{LeftValue, RegistryValue::fromInteger(geometry.x())},
                                {TopValue, RegistryValue::fromInteger(geometry.y())},
                                {WidthValue, RegistryValue::fromInteger(geometry.width())},
                                {HeightValue, RegistryValue::fromInteger(geometry.height())},
                                {MaximizedValue, RegistryValue::fromFlag(placement.maximized)},
                                {TreeWidthValue, RegistryValue::fromInteger(placement.treeWidth)}});
}

// An available area of 1920 by 1040 gives a window of 1536 by 832. Centring on the area's own
// middle keeps the offset of a screen that does not begin at 0, 0.
QRect FirstStartGeometry(const QRect &available)
{
    const QSize size(static_cast<int>(std::lround(available.width() * FirstStartShare)),
                     static_cast<int>(std::lround(available.height() * FirstStartShare)));
    QRect geometry(QPoint(0, 0), size);
    geometry.moveCenter(available.center());
    return geometry;
}

QRect GeometryOnScreen(QRect stored, const QList<QRect> &screens, const QSize &minimum)
{
    if (screens.isEmpty())
        return stored;
    // The screen that shows most of it; the first when none does.
    QRect screen = screens.first();
    // Only a strictly larger area replaces the choice, so on a tie the earlier screen stays.
    qint64 shown = 0;
    for (const QRect &candidate : screens) {
        const QRect common = candidate.intersected(stored);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > shown) {
            shown = area;
            screen = candidate;
        }
    }
    // The minimum is itself limited to the screen, because std::clamp needs a lower bound no
    // greater than the upper one. A minimum of 800 on a screen 640 wide gives 640.
    stored.setWidth(std::clamp(stored.width(), std::min(minimum.width(), screen.width()), screen.width()));
    stored.setHeight(std::clamp(stored.height(), std::min(minimum.height(), screen.height()), screen.height()));
    // The size must be settled first, as the bounds depend on it. QRect::right() is left + width -
    // 1, hence the + 1: on a screen from 0 to 1919, a window 1000 wide can start at 920 at most.
    stored.moveLeft(std::clamp(stored.left(), screen.left(), screen.right() - stored.width() + 1));
    stored.moveTop(std::clamp(stored.top(), screen.top(), screen.bottom() - stored.height() + 1));
    return stored;
}

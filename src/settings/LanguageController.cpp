/*
 * Translates one window by walking its object tree. collect() gathers the objects, and
 * objectTexts() reports each text it knows as a property name with a getter and a setter;
 * addFound() filters these and stores them in m_texts under "object.property". From then on
 * apply() works on that list alone, looking each key up in the language file and falling back to
 * the designed text. Each entry also remembers what was last shown, which is how a text changed by
 * the window is recognised. Components created later stay unknown until rebuild() or addText().
 */
#include "LanguageController.h"

#include "LanguageFile.h"
#include "LanguageManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

const char *const LayoutCaptionProperty = "layoutCaption";
const QString LayoutCaptionPath = QStringLiteral("CaptionOptions.Text");

using Found = std::function<void(const QString &property, LanguageController::Getter, LanguageController::Setter)>;

// Texts without a letter, such as "", "..." or "100%", need no translation and are not collected.
bool hasLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

// What an action shows as its tool tip when it was given none.
QString implicitToolTip(QString text)
{
    text.remove(QLatin1String("..."));
    // The index moves on after a removal, so the character behind a removed & is kept: "&Open..."
    // gives "Open", and "A && B" gives "A & B". This has to match the way QAction derives its tool
    // tip, or actionTexts() would take derived tips for designed ones.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&')
            text.remove(i, 1);
    }
    return text.trimmed();
}

// The window's own objects: other windows carry their own controllers, and
// lists hosted in menus (skins, languages) hold data, not designed texts.
void gatherObjects(QObject *parent, QVector<QObject *> &found)
{
    const bool parentIsMenu = qobject_cast<QMenu *>(parent) != nullptr;
    for (QObject *child : parent->children()) {
        if (qobject_cast<LanguageController *>(child))
            continue;
        if (auto *widget = qobject_cast<QWidget *>(child)) {
            const bool isMenu = qobject_cast<QMenu *>(widget) != nullptr;
            // A menu is a window to Qt but belongs to this one, so it is let through. Skipping a
            // child here skips everything below it too.
            if ((widget->isWindow() && !isMenu) || (parentIsMenu && !isMenu))
                continue;
        }
        found.append(child);
        gatherObjects(child, found);
    }
}

void actionTexts(QAction *action, const Found &found)
{
    // The entry of a submenu and a bar's toggle show the menu's or bar's own caption.
    if (auto *menu = qobject_cast<QMenu *>(action->parent()); menu && menu->menuAction() == action)
        return;
    if (auto *bar = qobject_cast<QToolBar *>(action->parent()); bar && bar->toggleViewAction() == action)
        return;
    found(QStringLiteral("text"), [action] { return action->text(); }, [action](const QString &s) { action->setText(s); });
    // A derived tool tip follows the action's text by itself. Setting it explicitly would end
    // that, so only a tip that differs is collected.
    if (action->toolTip() != implicitToolTip(action->text()))
        found(QStringLiteral("toolTip"), [action] { return action->toolTip(); },
              [action](const QString &s) { action->setToolTip(s); });
    found(QStringLiteral("statusTip"), [action] { return action->statusTip(); },
          [action](const QString &s) { action->setStatusTip(s); });
    if (action->property("category").typeId() == QMetaType::QString)
        found(QStringLiteral("category"), [action] { return action->property("category").toString(); },
              [action](const QString &s) { action->setProperty("category", s); });
}

void comboItems(QComboBox *combo, const Found &found)
{
    // Font names are no language.
    if (qobject_cast<QFontComboBox *>(combo) || combo->isEditable())
        return;
    for (int i = 0; i < combo->count(); ++i) {
        // Items are keyed by position, as in "items.0". The list may shrink after collecting, so
        // both functions check the index again; a vanished item reads as empty, no longer equals
        // the shown text and is left alone by applyTo().
        found(QStringLiteral("items.%1").arg(i), [combo, i] { return i < combo->count() ? combo->itemText(i) : QString(); },
              [combo, i](const QString &s) {
                  if (i < combo->count())
                      combo->setItemText(i, s);
              });
    }
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
// grandparent.
QTabWidget *tabWidgetOf(QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    return stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
}

void tabText(QWidget *page, const Found &found)
{
    QTabWidget *tabs = tabWidgetOf(page);
    if (!tabs || tabs->indexOf(page) < 0)
        return;
    // A tab's caption is stored under the page's name, not the tab widget's. The owner and index
    // are looked up at each call, so the caption is still found after tabs were reordered.
    found(QStringLiteral("tabText"),
          [page] {
              QTabWidget *owner = tabWidgetOf(page);
              return owner ? owner->tabText(owner->indexOf(page)) : QString();
          },
          [page](const QString &s) {
              if (QTabWidget *owner = tabWidgetOf(page))
                  owner->setTabText(owner->indexOf(page), s);
          });
}

// Only captions the model lets us set: the others come from data or from code.
void headerCaptions(QAbstractItemView *view, const Found &found)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    for (int section = 0; section < model->columnCount(); ++section) {
        const QString caption = model->headerData(section, Qt::Horizontal).toString();
        // Writing the caption back unchanged is the test for whether the model accepts captions;
        // setHeaderData() returns false where it does not.
        if (caption.isEmpty() || !model->setHeaderData(section, Qt::Horizontal, caption))
            continue;
        found(QStringLiteral("header.%1").arg(section),
              [view, section] {
                  return view->model() ? view->model()->headerData(section, Qt::Horizontal).toString() : QString();
              },
              [view, section](const QString &s) {
                  if (view->model())
                      view->model()->setHeaderData(section, Qt::Horizontal, s);
              });
    }
}

void widgetTexts(QWidget *widget, const Found &found)
{
    // A marked caption gets the path "CaptionOptions.Text", which IgnoredProperties covers, so
    // addFound() drops it. Only the button and label texts below use this path.
    const QString captionPath =
        widget->property(LayoutCaptionProperty).toBool() ? LayoutCaptionPath : QStringLiteral("text");
    auto *toolButton = qobject_cast<QToolButton *>(widget);
    // A button made for an action shows the action's texts.
    const bool followsAction = toolButton && toolButton->defaultAction();

    found(QStringLiteral("windowTitle"), [widget] { return widget->windowTitle(); },
          [widget](const QString &s) { widget->setWindowTitle(s); });
    if (!followsAction)
        found(QStringLiteral("toolTip"), [widget] { return widget->toolTip(); },
              [widget](const QString &s) { widget->setToolTip(s); });
    found(QStringLiteral("statusTip"), [widget] { return widget->statusTip(); },
          [widget](const QString &s) { widget->setStatusTip(s); });
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !followsAction)
        found(captionPath, [button] { return button->text(); }, [button](const QString &s) { button->setText(s); });
    if (auto *label = qobject_cast<QLabel *>(widget))
        found(captionPath, [label] { return label->text(); }, [label](const QString &s) { label->setText(s); });
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        found(QStringLiteral("placeholderText"), [edit] { return edit->placeholderText(); },
              [edit](const QString &s) { edit->setPlaceholderText(s); });
    if (auto *menu = qobject_cast<QMenu *>(widget))
        found(QStringLiteral("title"), [menu] { return menu->title(); }, [menu](const QString &s) { menu->setTitle(s); });
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        found(QStringLiteral("title"), [group] { return group->title(); },
              [group](const QString &s) { group->setTitle(s); });
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        found(QStringLiteral("plainText"), [memo] { return memo->toPlainText(); },
              [memo](const QString &s) { memo->setPlainText(s); });
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        comboItems(combo, found);
    // A header view shows its table's captions.
    if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && !qobject_cast<QHeaderView *>(view))
        headerCaptions(view, found);
    // Asked of every widget, because any of them may be a tab page; tabText() returns at once for
    // the others.
    tabText(widget, found);
}

void objectTexts(QObject *object, const Found &found)
{
    if (auto *action = qobject_cast<QAction *>(object))
        actionTexts(action, found);
    else if (auto *widget = qobject_cast<QWidget *>(object))
        widgetTexts(widget, found);
    else if (auto *tray = qobject_cast<QSystemTrayIcon *>(object))
        found(QStringLiteral("toolTip"), [tray] { return tray->toolTip(); },
              [tray](const QString &s) { tray->setToolTip(s); });
}

} // namespace

const QStringList LanguageController::IgnoredProperties = {
    QStringLiteral("*.CaptionOptions"), QStringLiteral("*.DatabaseName"),        QStringLiteral("*.DataField"),
    QStringLiteral("*.FieldName"),      QStringLiteral("*.KeyField"),            QStringLiteral("*.ParentField"),
    QStringLiteral("*.PropertiesClassName"), QStringLiteral("*.RefreshQuery"),   QStringLiteral("*.RefreshSQL"),
    QStringLiteral("*.SelectQuery"),    QStringLiteral("*.SelectSQL"),           QStringLiteral("*.SkinName"),
    QStringLiteral("*.SQL"),
};

// Splits at the first dot and compares the two halves separately, without regard to case.
// "Label1.CaptionOptions.Text" is ignored, since its path lies below "CaptionOptions". The added
// dot keeps longer names out: "*.SQL" covers "x.SQL" and "x.SQL.Text" but not "x.SQLText".
bool LanguageController::isIgnored(const QString &key)
{
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return false;
    const QString object = key.left(dot);
    const QString path = key.mid(dot + 1);
    for (const QString &ignored : IgnoredProperties) {
        const qsizetype patternDot = ignored.indexOf(u'.');
        const QString objectPattern = ignored.left(patternDot);
        const QString pathPattern = ignored.mid(patternDot + 1);
        const QRegularExpression objectMatch(QRegularExpression::wildcardToRegularExpression(objectPattern),
                                             QRegularExpression::CaseInsensitiveOption);
        if (!objectMatch.match(object).hasMatch())
            continue;
        if (path.compare(pathPattern, Qt::CaseInsensitive) == 0
            || path.startsWith(pathPattern + u'.', Qt::CaseInsensitive))
            return true;
    }
    return false;
}

LanguageController::LanguageController(QWidget *window) : LanguageController(window, LanguageManager::instance()) {}

// As a child of the window the controller is destroyed with it and can be found by of(). The
// manager is held by reference and must outlive the controller, whose destructor still calls it.
LanguageController::LanguageController(QWidget *window, LanguageManager &languages)
    : QObject(window), m_window(window), m_languages(languages)
{
    setObjectName(QStringLiteral("DKLanguageController"));
    collect();
    // Registered after collect(), so that an apply() from the manager finds the texts in place.
    m_languages.registerController(this);
}

LanguageController::~LanguageController()
{
    m_languages.unregisterController(this);
}

LanguageController *LanguageController::of(const QWidget *window)
{
    return window ? window->findChild<LanguageController *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void LanguageController::markLayoutCaption(QWidget *widget)
{
    widget->setProperty(LayoutCaptionProperty, true);
}

QString LanguageController::section() const
{
    return m_window->objectName();
}

// Safe to repeat: m_texts is kept and only extended, while the list of unreachable texts starts
// afresh. The window itself comes first, so its own title is collected too.
void LanguageController::collect()
{
    m_unreachable.clear();
    QVector<QObject *> objects{m_window};
    gatherObjects(m_window, objects);
    for (QObject *object : objects) {
        objectTexts(object, [this, object](const QString &property, Getter get, Setter set) {
            addFound(object, property, std::move(get), std::move(set));
        });
    }
}

void LanguageController::addFound(QObject *object, const QString &property, Getter get, Setter set)
{
    const QString designed = get();
    const QString key = object->objectName() + u'.' + property;
    // Checked before the name, so that an unnamed object is reported only for a text that would
    // have been translated.
    if (!hasLetter(designed) || isIgnored(key))
        return;
    if (object->objectName().isEmpty()) {
        m_unreachable.append(QStringLiteral("%1 without a name: %2 \"%3\"")
                                 .arg(QString::fromLatin1(object->metaObject()->className()), property, designed));
        return;
    }
    const auto known = std::find_if(m_texts.begin(), m_texts.end(), [&key](const Text &t) { return t.key == key; });
    // Met again on a rebuild. The first entry must stay, because the text just read may be a
    // translation by now and would be stored as the designed one.
    if (known != m_texts.end() && known->object == object)
        return;
    // Two living objects cannot share a key. The first one found keeps it and the second is listed
    // as unreachable.
    if (known != m_texts.end() && known->object) {
        m_unreachable.append(QStringLiteral("two objects named %1: %2 \"%3\"").arg(object->objectName(), property, designed));
        return;
    }
    // At this point the text on screen is the designed one, so both fields start with it. An entry
    // whose object has died is overwritten in place, which keeps keys unique in m_texts.
    Text text{object, key, std::move(get), std::move(set), designed, designed};
    if (known != m_texts.end())
        *known = std::move(text);
    else
        m_texts.append(std::move(text));
}

// The getter runs at once and again on later applies. Both functions may rely on the object being
// alive, because entries of a destroyed object are skipped, but anything else they capture must
// live as long as it does.
void LanguageController::addText(QObject *object, const QString &property, Getter get, Setter set)
{
    const qsizetype before = m_texts.size();
    addFound(object, property, std::move(get), std::move(set));
    if (m_texts.size() > before)
        applyTo(m_texts.last(), m_languages.translations());
}

void LanguageController::rebuild()
{
    collect();
    apply(m_languages.translations());
}

void LanguageController::apply(const LanguageFile *translations)
{
    for (Text &text : m_texts)
        applyTo(text, translations);
}

void LanguageController::applyTo(Text &text, const LanguageFile *translations) const
{
    // The stored functions capture plain pointers, so this check has to come before any call to
    // them.
    if (!text.object)
        return;
    const QString now = text.get();
    // Changed by the window since: a text it composes itself.
    if (now != text.shown)
        return;
    const QString *translated = translations ? translations->find(section(), text.key) : nullptr;
    // A key the file lacks, or no file at all, brings the designed text back. With "Open" designed
    // and "Mở" shown, apply(nullptr) sets "Open" again; had the window changed it to "Open (3)",
    // the check above would have left it.
    const QString wanted = translated ? *translated : text.designed;
    if (wanted != now)
        text.set(wanted);
    // Read back instead of copying wanted, since a widget may alter what it is given, as a plain
    // text edit does with line ends. Otherwise the next apply() would take that for a change by
    // the window.
    text.shown = text.get();
}

QMap<QString, QString> LanguageController::designedTexts() const
{
    QMap<QString, QString> texts;
    for (const Text &text : m_texts) {
        if (text.object)
            texts.insert(text.key, text.designed);
    }
    return texts;
}

// Differs from designedTexts() in calling the getters, so it also includes what the window has
// composed itself.
QMap<QString, QString> LanguageController::currentTexts() const
{
    QMap<QString, QString> texts;
    for (const Text &text : m_texts) {
        if (text.object)
            texts.insert(text.key, text.get());
    }
    return texts;
}

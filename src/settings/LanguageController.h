#pragma once

#include "LanguageManager.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class QWidget;

// One window's part in the interface language: finds the window's texts by
// object name ("object.property" keys under the window's name), remembers the
// designed ones and sets them from the language in force. A text the window
// has changed itself since it was last set (a caption composed in code) is
// left to the window.
class LanguageController : public QObject, public LanguageListener
{
    Q_OBJECT

public:
    using Getter = std::function<QString()>;
    using Setter = std::function<void(const QString &)>;

    // Property paths no language file changes; "*" stands for any object name,
    // and a path covers everything below it.
    static const QStringList IgnoredProperties;
    static bool isIgnored(const QString &key);

    // Captures the window's texts and applies the current language to them.
    explicit LanguageController(QWidget *window);
    LanguageController(QWidget *window, LanguageManager &languages);
    ~LanguageController() override;

    // The controller a window carries; nullptr when it has none.
    static LanguageController *of(const QWidget *window);

    // The caption of a layout item: the window sets it itself from the
    // interface number, so its text is "CaptionOptions.Text" and never translated.
    static void markLayoutCaption(QWidget *widget);

    // A text outside Qt's properties, such as the line an empty list shows.
    void addText(QObject *object, const QString &property, Getter get, Setter set);

    // Finds the components added since, then applies the current language again.
    void rebuild();
    void apply(const LanguageFile *translations) override;

    // The window's object name: its section in a language file.
    QString section() const;
    // The designed texts, by key: the content of a translator's template.
    QMap<QString, QString> designedTexts() const;
    // The same texts as the window shows them now.
    QMap<QString, QString> currentTexts() const;
    // Texts no language file can reach: their object has no name of its own.
    QStringList unreachableTexts() const { return m_unreachable; }

private:
    struct Text
    {
        QPointer<QObject> object;
        QString key;
        Getter get;
        Setter set;
        QString designed;
        QString shown;
    };

    void collect();
    void addFound(QObject *object, const QString &property, Getter get, Setter set);
    void applyTo(Text &text, const LanguageFile *translations) const;

    QWidget *m_window;
    LanguageManager &m_languages;
    QVector<Text> m_texts;
    QStringList m_unreachable;
};

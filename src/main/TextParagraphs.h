#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One paragraph of a unit's text: a <p> element, counted in document order
// as the page counts them, so that an index here names the same paragraph
// in the reading pane at any width, zoom or margin.
struct TextParagraph
{
    QString text;       // plain text, blanks collapsed
    bool heading = false;  // a sized title line
    int number = 0;     // the paragraph number it opens ("494." in bold), 0 for none
    int row = -1;       // in the bilingual table: the row; -1 outside a table
    int column = -1;    // in the bilingual table: 0 the Pali cell, 1 the Vietnamese one
};

// The paragraphs of a stored unit text and what they tell: paragraph numbers,
// the starts of the training rules.
class TextParagraphs
{
public:
    TextParagraphs() = default;
    static TextParagraphs parse(const QByteArray &storedHtml);

    const QList<TextParagraph> &paragraphs() const { return m_paragraphs; }
    int size() const { return static_cast<int>(m_paragraphs.size()); }
    bool isEmpty() const { return m_paragraphs.isEmpty(); }

    // The paragraph that opens with this number; -1 when none does.
    int paragraphNumbered(int number) const;
    // The number in force at a paragraph: its own, or that of the nearest
    // numbered paragraph before it in the same column; 0 before the first.
    int numberInForce(int paragraph) const;
    // Every paragraph number the text holds, in order.
    QList<int> numbers() const;

    // Where each training rule begins, in text order. Pali marks a rule with a
    // numbered title line ("2. Ratanasikkhāpadaṃ", not a chapter's or a
    // chapter section's), or, where it has none (the Sekhiya rules), with the
    // first numbered paragraph after the line that ends the rule before.
    // Vietnamese marks it with a numbered title line that is not a section's
    // ("PHẨM ..."). column picks one cell of the bilingual table (0 Pali, 1
    // Vietnamese); -1 reads a single-language text, Pali or Vietnamese as asked.
    enum class Script { Pali, Vietnamese };
    QList<int> ruleStarts(Script script, int column = -1) const;

private:
    QList<TextParagraph> m_paragraphs;
};

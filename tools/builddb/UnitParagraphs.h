#pragma once

#include <QString>
#include <QStringList>

// A unit's stored text as its paragraphs: the wrapper that opens it (the
// font element), its top-level blocks in order, and the wrapper that closes it.
struct UnitParagraphs
{
    QString opening;
    QStringList blocks;
    QString closing;

    // Each <p> element is a block, verbatim; any other markup or text between
    // paragraphs is a block of its own, so that nothing of the text is left out.
    static UnitParagraphs split(const QString &html);
};

// What a reader sees of a paragraph's markup: the text without its tags,
// with the few character references the texts use decoded.
QString visibleText(const QString &html);

#pragma once

#include "DictionarySources.h"
#include "fb/FbClient.h"

#include <QString>
#include <QVector>

// What one build put into the database, direction by direction.
struct DictionaryBuildReport
{
    struct Direction
    {
        int dictType = 0;
        int rows = 0;
        DictionaryRejects rejects;
        qint64 readMs = 0;
    };
    QVector<Direction> directions;
    DictionaryRejects dpdRejects;   // lines of the npm data modules
    int paliForms = 0;              // index forms leading to Pali-Vietnamese headwords
    int paliFamilyForms = 0;        // ... of them through their lemma's family
    qint64 insertMs = 0;
    qint64 totalMs = 0;

    QString text() const;
};

namespace DictionaryBuilder {

// The data-pack file of each staged direction, by direction code.
QString tsvFileName(int dictType);

// Builds PALIDICT.FDB at `outPath` from the data pack's dictionary folder and
// the folder the Digital Pali Dictionary packages were installed into. An empty
// `dpdPackagesDir` builds without directions 7 and 8.
DictionaryBuildReport build(const std::shared_ptr<fb::FbClient> &client, const QString &dictCorpusDir,
                            const QString &dpdPackagesDir, const QString &outPath);

} // namespace DictionaryBuilder

#pragma once

#include "BilingualText.h"
#include "fb/FbClient.h"

struct CanonCorpus;

// How each unit's Pali and Vietnamese came to stand side by side.
struct CanonBuildReport
{
    QVector<AlignmentFigures> units;

    QString text() const;
};

namespace CanonBuilder {

// Builds VINAYA.FDB at `path` from a validated corpus. The bilingual text of
// every unit with both a Pali and a Vietnamese text is aligned anew; throws
// BuildError naming the unit where the alignment would lose a paragraph.
CanonBuildReport build(const std::shared_ptr<fb::FbClient> &client, const CanonCorpus &corpus, const QString &path);

} // namespace CanonBuilder

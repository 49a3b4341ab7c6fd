#pragma once

#include "fb/FbClient.h"

struct CanonCorpus;

namespace CanonBuilder {

// Builds VINAYA.FDB at `path` from a validated corpus.
void build(const std::shared_ptr<fb::FbClient> &client, const CanonCorpus &corpus, const QString &path);

} // namespace CanonBuilder

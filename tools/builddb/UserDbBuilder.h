#pragma once

#include "fb/FbClient.h"

namespace UserDbBuilder {

// Creates an empty VAZADOROREVA.FDB at `path`; fails when a file is there already.
void build(const std::shared_ptr<fb::FbClient> &client, const QString &path);

} // namespace UserDbBuilder

#pragma once

#include "fb/FbClient.h"

namespace UserDbBuilder {

// Creates an empty VAZADOROREVA.FDB at `path`.
void build(const std::shared_ptr<fb::FbClient> &client, const QString &path);

} // namespace UserDbBuilder

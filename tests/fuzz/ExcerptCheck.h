#pragma once

#include "FuzzInput.h"
#include "search/SutasMatcher.h"

// A result row's excerpt: within its length, its hit inside it.
inline void CheckExcerpt(const Excerpt &excerpt)
{
    FUZZ_CHECK(excerpt.text.size() <= SutasMatcher::ExcerptLength);
    FUZZ_CHECK(excerpt.hitStart >= 0 && excerpt.hitLength >= 0
               && excerpt.hitStart + excerpt.hitLength <= excerpt.text.size());
}

/*
 * Parses arbitrary bytes as a language file and, when they are accepted, checks that writing and
 * parsing them again gives an equal file.
 */
#include "FuzzInput.h"
#include "settings/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const LanguageFile file = LanguageFile::parse(FuzzBytes(data, size), QStringLiteral("fuzz.lng"));
        // What a file writes, it reads back unchanged.
        FUZZ_CHECK(LanguageFile::parse(file.serialize(), QStringLiteral("written.lng")) == file);
    } catch (const LanguageFileError &) {
    }
    return 0;
}

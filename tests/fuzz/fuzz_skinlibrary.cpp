#include "FuzzInput.h"
#include "settings/SkinLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const SkinLibrary library = SkinLibrary::parse(FuzzUtf8(data, size), QStringLiteral("fuzz.skinres"));
        // What the library writes, it reads back as the same skins.
        const SkinLibrary again = SkinLibrary::parse(library.toText(), QStringLiteral("written.skinres"));
        FUZZ_CHECK(again.skins() == library.skins());
    } catch (const SkinLibraryError &) {
    }
    return 0;
}

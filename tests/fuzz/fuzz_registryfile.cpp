#include "FuzzInput.h"
#include "settings/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const int badLine = RegistryStore::parseFile(bytes);
    FUZZ_CHECK(badLine >= 0 && badLine <= bytes.count('\n') + 1);
    return 0;
}

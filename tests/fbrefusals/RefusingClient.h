#pragma once

// What the refusing client library and its test share.
#define RC_EXPORT __attribute__((visibility("default")))

namespace RefusingClient {

// The environment variable that names the real client library.
inline constexpr const char *RealClientVariable = "KELMORA_TEST_FBCLIENT";
// The text of every refusal, as the engine's message would read.
inline constexpr const char *RefusalText = "refused by the test client";

// The library's own entry points, beside fb_get_master_interface.
// Refuses the nth call named `call` from now on (0: none).
using Refuse = void (*)(const char *call, int nth);
// How many calls of that name were made since the calls were last forgotten.
using Calls = int (*)(const char *call);
// How many objects of a kind ("statement", "blob", …) are held now.
using Held = int (*)(const char *kind);
using ForgetCalls = void (*)();

} // namespace RefusingClient

# The sanitizer build: every target compiled and linked with AddressSanitizer
# and UndefinedBehaviorSanitizer. Any report ends the process with an error, so
# a leak or undefined behaviour fails the test that hit it.
#
# Included right after project() (CMAKE_PROJECT_INCLUDE), so it applies to the
# whole tree:
#   cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ \
#         -DCMAKE_PROJECT_INCLUDE=cmake/Sanitizers.cmake
# With clang the code is also instrumented for coverage-guided fuzzing, so the
# fuzz targets of tests/fuzz link against the same libraries. The run-time
# options and the leak suppressions for system libraries are set by test.sh.
include_guard(GLOBAL)

set(KELMORA_SANITIZE ON CACHE BOOL "Build with AddressSanitizer and UndefinedBehaviorSanitizer" FORCE)
set(KELMORA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${KELMORA_SANITIZER_FLAGS} -g -O1)
add_link_options(${KELMORA_SANITIZER_FLAGS})

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(KELMORA_FUZZ ON CACHE INTERNAL "")
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

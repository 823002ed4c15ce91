# Settings of the fuzz targets' own build, which tests/fuzz/CMakeLists.txt makes with
# clang as the compiler: every source of the project's libraries instrumented for
# libFuzzer and checked by AddressSanitizer and UndefinedBehaviorSanitizer, at -O1 with
# the assertions on; src/compat's stand-ins for what clang's reading of the C++ library
# lacks (clang 14 cannot use libstdc++'s <source_location>). Only the fuzz targets and
# the libraries they link are built.
add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/compat)
set(ZENTRIK_SDL OFF)  # no window: the targets read their input from libFuzzer

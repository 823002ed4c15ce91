# Settings of the browser build (emcmake cmake): one thread, C++ exceptions caught by
# the program entry, and the parts of the C++20 library that the browser's C++ library
# lacks (std::source_location, floating-point std::to_chars), from src/compat.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_cxx_source_compiles([[
#include <charconv>
int main() {
  char text[32];
  return static_cast<int>(std::to_chars(text, text + 32, 0.5, std::chars_format::fixed).ptr - text);
}]] ZENTRIK_HAVE_FLOATING_TO_CHARS)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT ZENTRIK_HAVE_FLOATING_TO_CHARS)
  add_compile_definitions(ZENTRIK_NO_FLOATING_TO_CHARS)
endif()
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/compat)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The machine's locks guard nothing in a single-threaded page.
add_library(Threads::Threads INTERFACE IMPORTED)
set(ZENTRIK_SDL OFF)  # the page has no SDL

# Settings of the browser build (emcmake cmake): one thread, C++ exceptions caught by
# the program entry, and a std::source_location where the C++ library lacks one.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(source_location ZENTRIK_HAVE_SOURCE_LOCATION)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT ZENTRIK_HAVE_SOURCE_LOCATION)
  include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/host/web/compat)
endif()
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The machine's locks guard nothing in a single-threaded page.
add_library(Threads::Threads INTERFACE IMPORTED)
set(ZENTRIK_SDL OFF)  # the page has no SDL

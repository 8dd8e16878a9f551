# The project's warnings are on in every build. They become errors only with
# KERBSIDE_WERROR, which tools/test.sh and CI turn on: a user's or packager's
# build with another compiler or optimisation level must not stop on a new
# warning. -Wnull-dereference is left out: at -O2 GCC 12 raises it inside the
# standard library's own headers.
option(KERBSIDE_WERROR "Treat compiler warnings as errors (the test and CI builds)" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                    -Wcast-align -Woverloaded-virtual)
if(KERBSIDE_WERROR)
  add_compile_options(-Werror)
  # GCC 12 inlines `"x" + std::string` at -O2 and above and then reports a
  # memcpy overlap that cannot happen (GCC bug 105329). It stays a warning there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict>)
  endif()
endif()

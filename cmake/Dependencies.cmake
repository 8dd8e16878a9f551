find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(CURL REQUIRED)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIB ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES IMPORTED_LOCATION ${${lib}_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()
# Third-party libraries the engine links privately: layers above the engine cannot
# even include their headers (Bullet, Recast, SDL types stay inside engine/).
set(KERBSIDE_ENGINE_PRIVATE_LIBS PkgConfig::BULLET SQLite::SQLite3 SDL2::SDL2 SDL2_mixer::SDL2_mixer OpenGL::GL OpenGL::EGL PkgConfig::STB
    CURL::libcurl Recast::Recast Recast::Detour Recast::DetourCrowd Recast::DetourTileCache)
# Geometry for the city built from its road graph: polygon offsets and unions
# (Clipper), outline triangulation (the GLU tessellator, which needs no GL
# context) and mesh clean-up (meshoptimizer). Private to the packages layer.
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
find_package(meshoptimizer REQUIRED)
set(KERBSIDE_PACKAGES_PRIVATE_LIBS PkgConfig::POLYCLIPPING PkgConfig::GLU meshoptimizer::meshoptimizer)
if(KERBSIDE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KERBSIDE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# One static library per layer folder. Headers are reached as "<layer>/...":
# each layer's include root holds a link to its own folder only, so a lower
# layer that tries to include a higher one fails to compile.
function(kerbside_layer name)
  cmake_parse_arguments(L "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  set(inc ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${inc})
  if(NOT EXISTS ${inc}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${name} ${inc}/${name} SYMBOLIC)
  endif()
  if(srcs)
    add_library(kerbside_${name} STATIC ${srcs})
    target_include_directories(kerbside_${name} PUBLIC ${inc})
    target_link_libraries(kerbside_${name} PUBLIC ${L_DEPENDS} PRIVATE ${L_PRIVATE_DEPENDS})
  else()
    # A layer with headers only (or nothing yet).
    add_library(kerbside_${name} INTERFACE)
    target_include_directories(kerbside_${name} INTERFACE ${inc})
    target_link_libraries(kerbside_${name} INTERFACE ${L_DEPENDS})
  endif()
endfunction()

# Executables link every layer whole: components register themselves from
# static initialisers, which a plain static link would drop.
function(kerbside_link_all target)
  set(whole)
  foreach(layer game packages sdk engine)
    get_target_property(kind kerbside_${layer} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND whole "$<TARGET_FILE:kerbside_${layer}>")
      add_dependencies(${target} kerbside_${layer})
    endif()
  endforeach()
  # The archives also stay on the normal link line (through kerbside_app),
  # which adds nothing once every member is already in.
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE kerbside_app)
endfunction()

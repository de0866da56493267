# Helpers that turn the source folders into libraries. Sources are globbed, so a
# new file needs no edit here; a folder may add build steps of its own in
# src/<subsystem>/<subsystem>.cmake.

# Two precompiled headers: the libraries, and the tests (built with other flags). The first target of a kind
# builds it, the others reuse it.
function(mir_use_pch target kind)
  get_property(owner GLOBAL PROPERTY MIR_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_${kind}.h)
    set_property(GLOBAL PROPERTY MIR_PCH_OWNER_${kind} ${target})
  endif()
endfunction()

function(mir_core_library sub lower)
  set(dir ${CMAKE_SOURCE_DIR}/src/${sub})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "^${dir}/ui/")
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(mir_${sub} STATIC ${srcs})
  target_include_directories(mir_${sub} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(mir_${sub} PUBLIC ${lower} mir_deps)
  mir_use_pch(mir_${sub} core)
  if(EXISTS ${dir}/${sub}.cmake)
    include(${dir}/${sub}.cmake)
  endif()
endfunction()

function(mir_ui_library cores)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/*/ui/*.h)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(mir_ui STATIC ${srcs})
  target_include_directories(mir_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(mir_ui PUBLIC ${cores} mir_deps)
  mir_use_pch(mir_ui core)
endfunction()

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

# Qt's moc runs only for a target that has a class of Qt's meta-object system. For any other it would still make
# an empty bundle and compile it, loading the precompiled header (a tenth of a gigabyte) for nothing: over a
# hundred test programs have no such class.
function(mir_automoc target)
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(hit)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Unity batches: a test or library object pays the compiler's start, the precompiled header's load and the
# instantiation of the same templates once for several sources. A source that cannot share a unit (names that
# clash with another's) says so with `MIR_BEZ_JEDNOSTKI` in its first lines.
option(MIR_UNITY "Compile sources in unity batches" ON)
function(mir_unity target)
  if(NOT MIR_UNITY)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.cpp$")
      file(STRINGS ${src} hit REGEX "MIR_BEZ_JEDNOSTKI" LIMIT_COUNT 1)
      if(hit)
        set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A test fixture in an anonymous namespace is no fault when its source is included into a batch.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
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
  mir_automoc(mir_${sub})
  mir_unity(mir_${sub})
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
  mir_use_pch(mir_ui ui)
  mir_automoc(mir_ui)
  mir_unity(mir_ui)
endfunction()

# Everything above in one shared library for the tests and benchmarks: each test program then links only
# its own objects, and the program's code and debug information exist once. The program itself stays static.
# The library is made of the static libraries' objects, so nothing is compiled twice; it links their outside
# libraries, never the static libraries themselves. Debian's static SQLCipher cannot go into a shared
# library, so this one uses the shared SQLCipher: the one copy in a test process, also for the tests that
# call the C API themselves (no library the program loads brings a plain SQLite along).
# The objects of the targets `libs` and the outside libraries they link (anything not one of ours), for a
# library made of those objects.
function(mir_objects_and_outside libs out_objects out_outside)
  set(_objects "")
  set(_outside "")
  foreach(lib IN LISTS libs)
    list(APPEND _objects $<TARGET_OBJECTS:${lib}>)
    get_target_property(_deps ${lib} LINK_LIBRARIES)
    foreach(dep IN LISTS _deps)
      if(NOT dep MATCHES "^mir_")
        list(APPEND _outside ${dep})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _outside)
  set(${out_objects} ${_objects} PARENT_SCOPE)
  set(${out_outside} ${_outside} PARENT_SCOPE)
endfunction()

function(mir_shared_library libs)
  mir_objects_and_outside("${libs}" _objects _outside)
  add_library(mir_all SHARED ${_objects})
  set_target_properties(mir_all PROPERTIES AUTOMOC OFF LINKER_LANGUAGE CXX)
  add_dependencies(mir_all ${libs})
  target_link_libraries(mir_all PRIVATE ${_outside} ${SQLCIPHER_SHARED})
  target_include_directories(mir_all INTERFACE ${CMAKE_SOURCE_DIR}/src ${SQLCIPHER_INCLUDE})
  target_compile_definitions(mir_all INTERFACE SQLITE_HAS_CODEC SQLITE_TEMP_STORE=2)
  target_link_libraries(mir_all PUBLIC mir_deps_common ${SQLCIPHER_SHARED})
endfunction()

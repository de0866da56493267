# The template database baza/dbtemp, made at build time from sql/dbtemp.sql by a small generator (the
# sqlite3 tool cannot create tables that name our PL_CI collation). It is written to <build>/baza/dbtemp
# and copied beside the program (<build>/src/app/baza/dbtemp), where the program looks for it.
add_executable(mir_dbtemp ${CMAKE_SOURCE_DIR}/tools/dbtemp/main.cpp)
set_target_properties(mir_dbtemp PROPERTIES AUTOMOC OFF)
target_link_libraries(mir_dbtemp PRIVATE mir_sqlcipher)

set(_mir_dbtemp_sql ${dir}/schema/sql/dbtemp.sql)
set(_mir_dbtemp ${CMAKE_BINARY_DIR}/baza/dbtemp)
set(_mir_dbtemp_app ${CMAKE_BINARY_DIR}/src/app/baza/dbtemp)
add_custom_command(
  OUTPUT ${_mir_dbtemp} ${_mir_dbtemp_app}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/baza ${CMAKE_BINARY_DIR}/src/app/baza
  COMMAND mir_dbtemp ${_mir_dbtemp_sql} ${_mir_dbtemp}
  COMMAND ${CMAKE_COMMAND} -E copy ${_mir_dbtemp} ${_mir_dbtemp_app}
  DEPENDS mir_dbtemp ${_mir_dbtemp_sql}
  COMMENT "Template database baza/dbtemp"
  VERBATIM)
add_custom_target(mir_dbtemp_baza DEPENDS ${_mir_dbtemp} ${_mir_dbtemp_app})
add_dependencies(mir_${sub} mir_dbtemp_baza)

# mirovel_sqlext.so beside the program: the program's collation and SQL functions for the sqlcipher tool
# (".load"), built from the same SqlFunkcje.cpp (and the date reader its date functions use) with every SQLite
# call sent through the loading library.
add_library(mirovel_sqlext MODULE ${dir}/db/SqlFunkcje.cpp ${dir}/util/DataCzas.cpp
  ${CMAKE_SOURCE_DIR}/tools/sqlext/mirovel_sqlext.cpp)
set_target_properties(mirovel_sqlext PROPERTIES PREFIX "" AUTOMOC OFF
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src/app
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(mirovel_sqlext PRIVATE ${CMAKE_SOURCE_DIR}/src ${SQLCIPHER_INCLUDE})
target_compile_definitions(mirovel_sqlext PRIVATE SQLITE_HAS_CODEC)
target_compile_options(mirovel_sqlext PRIVATE -include ${CMAKE_SOURCE_DIR}/tools/sqlext/ApiRozszerzenia.h)
target_link_libraries(mirovel_sqlext PRIVATE Qt6::Core)
target_link_options(mirovel_sqlext PRIVATE "LINKER:--no-undefined")
add_dependencies(mir_${sub} mirovel_sqlext)
# The module is loaded into the outside sqlcipher tool, which has no sanitizer runtime: a sanitized
# build would refuse to load there, so the module is always built plain.
foreach(_prop COMPILE_OPTIONS LINK_OPTIONS)
  get_target_property(_opcje mirovel_sqlext ${_prop})
  if(_opcje)
    list(FILTER _opcje EXCLUDE REGEX "sanitize")
    set_target_properties(mirovel_sqlext PROPERTIES ${_prop} "${_opcje}")
  endif()
endforeach()

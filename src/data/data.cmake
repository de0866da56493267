# The template database baza/dbtemp, made at build time from sql/dbtemp.sql by a small generator (the
# sqlite3 tool cannot create tables that name our PL_CI collation). It is written to <build>/baza/dbtemp
# and copied beside the program (<build>/src/app/baza/dbtemp), where the program looks for it.
add_executable(mir_dbtemp ${CMAKE_SOURCE_DIR}/tools/dbtemp/main.cpp)
set_target_properties(mir_dbtemp PROPERTIES AUTOMOC OFF)
target_link_libraries(mir_dbtemp PRIVATE mir_sqlcipher)

set(_mir_dbtemp_sql ${dir}/sql/dbtemp.sql)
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

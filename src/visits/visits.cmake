# The built-in lists of the form dictionaries (dane/slowniki/<key>.txt) go beside the program, into
# klasyfikacja/slowniki/, where the dictionary dialog reads them.
file(GLOB _mir_slowniki CONFIGURE_DEPENDS ${dir}/dane/slowniki/*.txt)
set(_mir_slowniki_cel ${CMAKE_BINARY_DIR}/src/app/klasyfikacja/slowniki)
set(_mir_slowniki_kopie "")
foreach(_plik IN LISTS _mir_slowniki)
  get_filename_component(_nazwa ${_plik} NAME)
  add_custom_command(
    OUTPUT ${_mir_slowniki_cel}/${_nazwa}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_mir_slowniki_cel}
    COMMAND ${CMAKE_COMMAND} -E copy ${_plik} ${_mir_slowniki_cel}/${_nazwa}
    DEPENDS ${_plik}
    VERBATIM)
  list(APPEND _mir_slowniki_kopie ${_mir_slowniki_cel}/${_nazwa})
endforeach()
add_custom_target(mir_slowniki_wbudowane DEPENDS ${_mir_slowniki_kopie})
add_dependencies(mir_${sub} mir_slowniki_wbudowane)

# Audio notes are recorded through Qt Multimedia; only the recorder's own file sees its headers.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
target_link_libraries(mir_${sub} PRIVATE Qt6::Multimedia)

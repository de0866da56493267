# mirovel_skaner beside the program: the scanning window's page is read from the device in that process of its
# own (tools/skaner/main.cpp says why), and SkanerSANE.cpp looks for it in the program's folder.
add_executable(mirovel_skaner ${CMAKE_SOURCE_DIR}/tools/skaner/main.cpp)
set_target_properties(mirovel_skaner PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/src/app)
target_link_libraries(mirovel_skaner PRIVATE PkgConfig::SANE)
target_include_directories(mirovel_skaner PRIVATE ${CMAKE_SOURCE_DIR}/src)
add_dependencies(mir_${sub} mirovel_skaner)

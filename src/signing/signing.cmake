# PoDoFo writes the tablet documents. Private: only the signing core's own files see its headers, so
# nothing above recompiles for them, and the API of its 0.9 series stays inside the PDF layer.
pkg_check_modules(PODOFO REQUIRED IMPORTED_TARGET libpodofo)
target_link_libraries(mir_${sub} PRIVATE PkgConfig::PODOFO)
# Qt PDF tells whether the service's signed file is a PDF before it is saved.
find_package(Qt6 REQUIRED COMPONENTS Pdf)
target_link_libraries(mir_${sub} PRIVATE Qt6::Pdf)

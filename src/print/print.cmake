# Qt PDF renders the pages of outside PDF files; PoDoFo writes the PDFs made of scanned pictures.
find_package(Qt6 REQUIRED COMPONENTS Pdf)
pkg_check_modules(PODOFO REQUIRED IMPORTED_TARGET libpodofo)
# Private: only the print core's own files see their headers, so nothing above recompiles for them.
target_link_libraries(mir_${sub} PRIVATE Qt6::Pdf PkgConfig::PODOFO)

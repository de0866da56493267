# PoDoFo writes the password-protected copies of PDF attachments. Private, as in the print core: only the
# messaging core's own files see its headers.
pkg_check_modules(PODOFO REQUIRED IMPORTED_TARGET libpodofo)
target_link_libraries(mir_${sub} PRIVATE PkgConfig::PODOFO)

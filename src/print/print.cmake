# Qt PDF renders the pages of PDF files as pictures (page-image documents of an external PDF).
find_package(Qt6 REQUIRED COMPONENTS Pdf)
target_link_libraries(mir_print PRIVATE Qt6::Pdf)

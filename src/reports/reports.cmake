# The fixed legal texts of the occupational-medicine documents travel inside the library as a resource;
# compiled into the library's own objects, so the tests' shared library carries them too.
set_target_properties(mir_${sub} PROPERTIES AUTORCC ON)
target_sources(mir_${sub} PRIVATE ${dir}/TekstyMedycynyPracy.qrc)

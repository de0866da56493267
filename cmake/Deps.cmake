# Every outside library the program uses, gathered in one interface target.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Test)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(GMIME REQUIRED IMPORTED_TARGET gmime-3.0)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(OATH REQUIRED IMPORTED_TARGET liboath)
pkg_check_modules(MSPACK REQUIRED IMPORTED_TARGET libmspack)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
find_package(Qt6Keychain REQUIRED)
find_package(Cups REQUIRED)

# SQLCipher is linked statically with its symbols hidden, so that no other
# sqlite3 in the process (Qt's plugins, for one) can bind to them.
find_library(SQLCIPHER_STATIC NAMES libsqlcipher.a REQUIRED)
find_library(SQLCIPHER_SHARED NAMES libsqlcipher.so REQUIRED)
find_path(SQLCIPHER_INCLUDE NAMES sqlcipher/sqlite3.h REQUIRED)
add_library(mir_sqlcipher INTERFACE)
target_include_directories(mir_sqlcipher INTERFACE ${SQLCIPHER_INCLUDE})
target_compile_definitions(mir_sqlcipher INTERFACE SQLITE_HAS_CODEC SQLITE_TEMP_STORE=2)
target_link_libraries(mir_sqlcipher INTERFACE ${SQLCIPHER_STATIC} OpenSSL::Crypto Threads::Threads ${CMAKE_DL_LIBS} m)
target_link_options(mir_sqlcipher INTERFACE "LINKER:--exclude-libs,libsqlcipher.a")

find_library(JSONPARSER_LIB NAMES jsonparser REQUIRED)

add_library(mir_deps_common INTERFACE)
target_link_libraries(mir_deps_common INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport
  OpenSSL::SSL OpenSSL::Crypto
  PkgConfig::CURL PkgConfig::GMIME PkgConfig::LIBZIP PkgConfig::OATH PkgConfig::MSPACK
  PkgConfig::LIBXML2 PkgConfig::XMLSEC PkgConfig::HUNSPELL PkgConfig::SANE
  qt6keychain Cups::Cups ${JSONPARSER_LIB})

add_library(mir_deps INTERFACE)
target_link_libraries(mir_deps INTERFACE mir_deps_common mir_sqlcipher)

# Record helpers and statement defaults; included from core/CMakeLists.txt.
# Password hashes come from libsodium.
include_guard(GLOBAL)
target_sources(zcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RecordHelpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatementDefaults.cpp
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(zcore PUBLIC PkgConfig::SODIUM)

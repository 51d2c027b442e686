# Number, date and text helpers and the small system services; included
# from core/CMakeLists.txt.
include_guard(GLOBAL)
target_sources(zcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/NumberEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemHelpers.cpp
)

# Common dialogs, the mouse-wheel hook and raw printing; included from
# core/CMakeLists.txt.
include_guard(GLOBAL)
target_sources(zcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CommonDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WheelHook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RawPrint.cpp
)

# The input box xtext; included from controls/CMakeLists.txt.
include_guard(GLOBAL)
target_sources(zcontrols PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/xtext.h
    ${CMAKE_CURRENT_LIST_DIR}/xtext.cpp
)

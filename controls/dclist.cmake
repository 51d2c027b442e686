# The editable list dclist; included from controls/CMakeLists.txt.
include_guard(GLOBAL)
target_sources(zcontrols PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DclistModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DclistPicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dclist.h
    ${CMAKE_CURRENT_LIST_DIR}/dclist.cpp
)

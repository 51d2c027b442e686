# The upgrade of older company files and the rounding check of voucher
# lines; included from core/CMakeLists.txt.
include_guard(GLOBAL)
target_sources(zcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseUpdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoundingCheck.cpp
)

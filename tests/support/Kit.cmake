# The test kit, one list for every build that uses it: the part without GoogleTest, which the
# fuzz targets build in too, and the part that reports through GoogleTest.
set(GRIDWARD_KIT_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GRIDWARD_KIT_GTEST_SOURCES
  ${GRIDWARD_KIT_DIR}/EditorRun.cpp
  ${GRIDWARD_KIT_DIR}/GoldenScreen.cpp
  ${GRIDWARD_KIT_DIR}/HeadlessPlatform.cpp
  ${GRIDWARD_KIT_DIR}/PaneCapture.cpp)
file(GLOB GRIDWARD_KIT_PLAIN_SOURCES CONFIGURE_DEPENDS ${GRIDWARD_KIT_DIR}/*.cpp)
list(REMOVE_ITEM GRIDWARD_KIT_PLAIN_SOURCES ${GRIDWARD_KIT_GTEST_SOURCES})

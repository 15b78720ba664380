# The headless program of the harness: the window manager and the screen.
target_sources(harness PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/headless.cpp)
target_link_libraries(harness PUBLIC user gdi GTest::gtest)

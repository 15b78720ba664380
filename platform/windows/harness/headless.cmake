# The headless program of the harness (the window manager and the screen)
# and message boxes answered without one.
target_sources(harness PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/headless.cpp ${CMAKE_CURRENT_SOURCE_DIR}/messageboxes.cpp)
target_link_libraries(harness PUBLIC user gdi GTest::gtest)

# The bare SDL2 window that the start-up benchmark compares the program with. Not a Google
# Benchmark: bench/window_startup.sh starts it as a process.
find_package(SDL2 REQUIRED)
add_executable(BareWindow ${CMAKE_CURRENT_SOURCE_DIR}/BareWindow.cpp)
target_link_libraries(BareWindow PRIVATE SDL2::SDL2 orvo_warnings)

target_link_libraries(${name} PRIVATE orvo_system orvo_controls)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/BenchWindow.cpp)

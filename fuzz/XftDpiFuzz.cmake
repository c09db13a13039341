target_link_libraries(${name} PRIVATE orvo_platform)

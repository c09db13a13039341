target_link_libraries(${name} PRIVATE orvo_application orvo_resources)

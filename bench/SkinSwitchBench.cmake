target_link_libraries(${name} PRIVATE orvo_app orvo_resources orvo_test_support)
add_dependencies(${name} IniFileManager deviceinterface)

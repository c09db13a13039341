add_dependencies(${name} deviceinterface)
target_link_libraries(${name} PRIVATE orvo_engine orvo_test_support)

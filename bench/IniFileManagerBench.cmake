add_dependencies(${name} IniFileManager)
target_link_libraries(${name} PRIVATE orvo_test_support ${CMAKE_DL_LIBS})
target_compile_definitions(${name} PRIVATE ORVO_INIFILEMANAGER_PATH="$<TARGET_FILE:IniFileManager>")

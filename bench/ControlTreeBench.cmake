target_link_libraries(${name} PRIVATE orvo_application orvo_resources)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/PanelSkinHost.cpp)

target_link_libraries(${name} PRIVATE deviceinterface_value)

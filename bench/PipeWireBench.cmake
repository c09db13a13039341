if(NOT TARGET PipeWireDeviceInterface)
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  return()
endif()
target_sources(${name} PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/libs/pipewire/LoadedDeviceLibrary.cpp
  ${PROJECT_SOURCE_DIR}/tests/libs/pipewire/PrivatePipeWire.cpp)
target_compile_definitions(${name} PRIVATE ORVO_BIN_DIR="${PROJECT_BINARY_DIR}/bin")
target_link_libraries(${name} PRIVATE deviceinterface_value orvo_test_support ${CMAKE_DL_LIBS})
add_dependencies(${name} PipeWireDeviceInterface)

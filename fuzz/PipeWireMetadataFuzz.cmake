# Only where libpipewire is installed, like the library whose state it exercises; no server runs.
if(TARGET pipewire_device)
  target_link_libraries(${name} PRIVATE pipewire_device)
else()
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

# The running control panel's latencies against its simulated device. Not a Google Benchmark: it
# starts the program under its own Xvfb; bench/panel_latency.sh runs it.
add_executable(PanelLatency ${CMAKE_CURRENT_SOURCE_DIR}/PanelLatency.cpp)
target_link_libraries(PanelLatency PRIVATE orvo_test_support orvo_warnings orvo_include_root)
add_dependencies(PanelLatency TavikControlPanel IniFileManager deviceinterface tavik-devicesim)

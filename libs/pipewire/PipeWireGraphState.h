#pragma once

#include "libs/deviceinterface/DeviceValue.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PipeWireDevice
{

// What the library knows of the audio server: the clock keys of its "settings" metadata and the
// nodes of its graph, turned into the values of the device identifiers, and the rules a write must
// pass before it reaches the server (which itself takes any metadata value). No threads, no
// locks: the session that owns it serialises every call on its loop.
class PipeWireGraphState
{
public:
    using DeviceValue = DeviceSim::DeviceValue;

    struct Node
    {
        std::string mediaClass;
        std::string name;
        bool running = false;
        // Samples a device node keeps beyond the graph's quantum, 0 when it says nothing.
        int64_t headroom = 0;
    };

    // A write that passed the rules: the metadata key and value to set, and its type tag.
    struct Write
    {
        int32_t result;
        std::string key;
        std::string value;
        std::string type;
    };

    // The type tag this library gives the rate it forces, so that a rate forced through the panel
    // (in this run or an earlier one) does not lock the panel's own rate choice.
    static constexpr const char* OwnRateType = "tavik-control-panel";

    // `deviceName` narrows the device nodes that count as the attached hardware to those whose
    // node.name contains it; empty counts every audio device node.
    explicit PipeWireGraphState(std::string deviceName);

    // Forgets everything the server said; the state then reads as disconnected.
    void SetConnected(bool connected);
    bool IsConnected() const { return m_connected; }
    // Versions as "major.minor.micro" texts: the server's and this client library's.
    void SetVersions(const std::string& server, const std::string& library);
    void SetHasSettings(bool hasSettings);

    void SetSetting(const std::string& key, const std::string& type, const std::string& value);
    void RemoveSetting(const std::string& key);
    void ClearSettings();
    void SetNode(uint32_t id, Node node);
    void RemoveNode(uint32_t id);

    // Identifiers 0 to 10, -2 and -248; empty while disconnected (except -2, which reads false).
    DeviceValue GetValue(int32_t id) const;
    // Result 1 (nothing to do) for the value in force, negative for a refused value.
    Write CheckWrite(int32_t id, const DeviceValue& value) const;

    bool IsAttached() const;
    bool IsStreaming() const { return m_streaming; }
    int32_t GetStreamingStarts() const { return m_streamingStarts; }

    int64_t GetRate() const;
    int64_t GetQuantum() const;
    // The allowed rates with the rate in force added when it is not among them.
    std::vector<int64_t> GetRates() const;
    bool IsRateLockedByOthers() const;
    // The smallest and largest power of two inside clock.min-quantum .. clock.max-quantum.
    int64_t GetMinQuantum() const;
    int64_t GetMaxQuantum() const;

    static bool IsKnownParam(int32_t id);
    static std::vector<int64_t> ParseRateList(const std::string& text);

private:
    struct Setting
    {
        std::string type;
        std::string value;
    };

    int64_t GetSetting(const std::string& key, int64_t fallback) const;
    const Setting* FindSetting(const std::string& key) const;
    void UpdateStreaming();
    DeviceValue GetLatencies() const;

    std::string m_deviceName;
    bool m_connected = false;
    bool m_hasSettings = false;
    int32_t m_serverVersion = 0;
    int32_t m_libraryVersion = 0;
    std::map<std::string, Setting> m_settings;
    std::map<uint32_t, Node> m_nodes;
    bool m_streaming = false;
    int32_t m_streamingStarts = 0;
};

} // namespace PipeWireDevice

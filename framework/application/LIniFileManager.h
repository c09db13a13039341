#pragma once

#include "framework/application/CIniFileManagerProxy.h"
#include "framework/application/IIniFileManager.h"
#include "framework/objectbase/LRefCountedObject.h"

namespace Orvo
{

// The program's handle on the settings-file library: every operation goes unchanged to the proxy
// it owns, so the library is loaded exactly as long as the manager lives. The application object
// creates one and holds it for the life of the program.
class LIniFileManager : public IIniFileManager, public virtual LRefCountedObject
{
public:
    LIniFileManager() = default;

    HRESULT Load(const StringW& folder) override;
    HRESULT Unload() override;
    HRESULT Open(const StringW& path, const StringW& version, const StringW& product,
                 std::int32_t& handle) override;
    HRESULT Write(std::int32_t handle) override;
    bool NodeExists(std::int32_t handle, const StringW& key) override;
    HRESULT Close(std::int32_t handle, std::int32_t flag) override;
    HRESULT GetInt(std::int32_t handle, const StringW& key, std::int32_t defaultValue,
                   std::int32_t& value) override;
    HRESULT SetInt(std::int32_t handle, const StringW& key, std::int32_t value) override;
    HRESULT GetString(std::int32_t handle, const StringW& key, const StringW& defaultText,
                      StringW& text) override;
    HRESULT SetString(std::int32_t handle, const StringW& key, const StringW& text) override;
    HRESULT GetKeyCount(std::int32_t handle, const StringW& key, std::int32_t& count) override;
    HRESULT GetKeyNameAt(std::int32_t handle, const StringW& key, std::int32_t index, StringW& text) override;
    HRESULT GetArrayCount(std::int32_t handle, const StringW& key, std::int32_t& count) override;
    HRESULT SetArrayCount(std::int32_t handle, const StringW& key, std::int32_t count) override;
    HRESULT GetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                           StringW& text) override;
    HRESULT SetArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index,
                           const StringW& text) override;
    HRESULT RemoveArrayItemAt(std::int32_t handle, const StringW& key, std::int32_t index) override;

private:
    CIniFileManagerProxy m_proxy;
};

} // namespace Orvo

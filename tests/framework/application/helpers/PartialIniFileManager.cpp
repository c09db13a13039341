// A settings-file library with only two of the fifteen entry points, whose text reads answer by
// key: it shows how the settings manager treats an incomplete library and a library that
// misbehaves in the text size protocol.
#include "libs/inifilemanager/IniFileManager.h"

#include <cstring>
#include <string>

extern "C"
{

    INIFILE_API int32_t OpenIniFile(const char*, const char*, const char*, int32_t* handle)
    {
        *handle = 7;
        return INIFILE_S_OK;
    }

    INIFILE_API int32_t GetIniValueStr(int32_t, const char* key, const char*, char* buffer,
                                       int32_t bufferSize, int32_t* neededSize)
    {
        const std::string name(key);
        if (name == "LongThenFails")
        {
            // Too long for the first buffer; the second read fills the buffer and still fails.
            *neededSize = 3000;
            if (bufferSize < 3000)
                return INIFILE_E_BUFFER_TOO_SMALL;
            std::memset(buffer, 'y', 2999);
            buffer[2999] = '\0';
            return INIFILE_E_FAIL;
        }
        if (name == "NonsenseSize")
        {
            *neededSize = -5;
            return INIFILE_E_BUFFER_TOO_SMALL;
        }
        if (name == "Unterminated")
        {
            std::memset(buffer, 'u', static_cast<size_t>(bufferSize));
            return INIFILE_S_OK;
        }
        std::strcpy(buffer, "written");
        return 5;
    }

} // extern "C"

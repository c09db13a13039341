#pragma once

/* The settings-file library: fifteen C entry points that read and write INI files.
 * Texts are zero-terminated UTF-8. A key text names a section, a key or an array; see
 * docs/settings-files.md for the file format and the meaning of every argument. */

#include <stdint.h>

#if defined(__GNUC__)
#define INIFILE_API __attribute__((visibility("default")))
#else
#define INIFILE_API
#endif

#ifdef __cplusplus
extern "C"
{
#endif

/* Result codes. Negative means failure. */
#define INIFILE_S_OK ((int32_t)0)
/* The key or item is absent (or not an integer): the default was given back. */
#define INIFILE_S_DEFAULT ((int32_t)1)
/* The text does not fit the buffer; the needed size (with the terminating zero) was given. */
#define INIFILE_E_BUFFER_TOO_SMALL ((int32_t)-2)
/* The file could not be read, locked in time or written; the old file is unchanged. */
#define INIFILE_E_FAIL ((int32_t)0x80004005u)
/* A null pointer, an empty path or a key text that cannot be written into the file. */
#define INIFILE_E_INVALIDARG ((int32_t)0x80070057u)
/* The handle was never given by OpenIniFile or has been closed. */
#define INIFILE_E_HANDLE ((int32_t)0x80070006u)
/* The file or its folder may not be written by this user. */
#define INIFILE_E_ACCESSDENIED ((int32_t)0x80070005u)
/* An index outside the array or the key list. */
#define INIFILE_E_BOUNDS ((int32_t)0x8000000Bu)
/* The file is larger than the library reads; it is never rewritten, so nothing in it is lost. */
#define INIFILE_E_FILE_TOO_LARGE ((int32_t)0x800700DFu)
/* Another process kept the file locked for too long. */
#define INIFILE_E_LOCKED ((int32_t)0x80070021u)

    INIFILE_API int32_t OpenIniFile(const char* path, const char* version, const char* product,
                                    int32_t* handle);
    INIFILE_API int32_t WriteIniFile(int32_t handle);
    INIFILE_API int32_t CloseIniFile(int32_t handle, int32_t flag);
    INIFILE_API uint8_t DoesNodeExist(int32_t handle, const char* key);
    INIFILE_API int32_t GetIniValueInt(int32_t handle, const char* key, int32_t defaultValue, int32_t* value);
    INIFILE_API int32_t SetIniValueInt(int32_t handle, const char* key, int32_t value);
    INIFILE_API int32_t GetIniValueStr(int32_t handle, const char* key, const char* defaultText, char* buffer,
                                       int32_t bufferSize, int32_t* neededSize);
    INIFILE_API int32_t SetIniValueStr(int32_t handle, const char* key, const char* text);
    INIFILE_API int32_t GetKeyCount(int32_t handle, const char* key, int32_t* count);
    INIFILE_API int32_t GetKeyNameAt(int32_t handle, const char* key, int32_t index, char* buffer,
                                     int32_t bufferSize, int32_t* neededSize);
    INIFILE_API int32_t GetArrayCount(int32_t handle, const char* key, int32_t* count);
    INIFILE_API int32_t SetArrayCount(int32_t handle, const char* key, int32_t count);
    INIFILE_API int32_t GetArrayItemAt(int32_t handle, const char* key, int32_t index, char* buffer,
                                       int32_t bufferSize, int32_t* neededSize);
    INIFILE_API int32_t SetArrayItemAt(int32_t handle, const char* key, int32_t index, const char* text);
    INIFILE_API int32_t RemoveArrayItemAt(int32_t handle, const char* key, int32_t index);

#ifdef __cplusplus
}
#endif

#pragma once

namespace Orvo::Platform
{

// Translates SDL key codes into the Windows virtual-key numbers that the framework's key codes,
// key names and hot-key tables are written in. Stateless.
class VirtualKeyMap
{
public:
    // The virtual key for an SDL key code (layout-dependent) and scan code (position); letters
    // and digits of non-Latin layouts fall back to the key's position. 0 when there is none.
    static int FromSdl(int keycode, int scancode);

    // The SDL scan codes that stand for a virtual key, for asking whether it is held: both sides
    // for the generic Shift, Control and Alt keys. Empty when the key has no SDL scan code.
    struct ScanCodes
    {
        int first = 0;
        int second = 0;
    };
    static ScanCodes ToSdlScanCodes(int virtualKey);
};

} // namespace Orvo::Platform

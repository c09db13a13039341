#pragma once

namespace Orvo::Platform
{

// The input codes the framework speaks, as the platform layer hands them out: mouse buttons and
// modifier bits of mouse and key events, and Windows virtual-key numbers, so key names and
// hot-key tables keep the meaning they have on Windows.

namespace MouseButton
{
inline constexpr int Left = 1;
inline constexpr int Middle = 2;
inline constexpr int Right = 4;
} // namespace MouseButton

// A key modifier sets its side's bit as well as the generic one; mouse events carry only the
// generic bits of Control, Shift and Alt.
namespace Modifier
{
inline constexpr unsigned Control = 1;
inline constexpr unsigned LeftControl = 2;
inline constexpr unsigned RightControl = 4;
inline constexpr unsigned Shift = 8;
inline constexpr unsigned LeftShift = 16;
inline constexpr unsigned RightShift = 32;
inline constexpr unsigned Alt = 64;
inline constexpr unsigned LeftAlt = 128;
inline constexpr unsigned RightAlt = 256;
inline constexpr unsigned Windows = 512;
inline constexpr unsigned LeftWindows = 1024;
inline constexpr unsigned RightWindows = 2048;
inline constexpr unsigned MouseMask = Control | Shift | Alt;
} // namespace Modifier

// Letters and digits are their upper-case ASCII codes ('A' is KeyA), as on Windows.
namespace VirtualKey
{
inline constexpr int LeftButton = 0x01;  // VK_LBUTTON
inline constexpr int RightButton = 0x02; // VK_RBUTTON
inline constexpr int Cancel = 0x03;
inline constexpr int MiddleButton = 0x04; // VK_MBUTTON
inline constexpr int Back = 0x08;         // Backspace
inline constexpr int Tab = 0x09;
inline constexpr int Clear = 0x0C;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;   // either side
inline constexpr int Control = 0x11; // either side
inline constexpr int Alt = 0x12;     // VK_MENU, either side
inline constexpr int Pause = 0x13;
inline constexpr int CapsLock = 0x14; // VK_CAPITAL
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int PageUp = 0x21;   // VK_PRIOR
inline constexpr int PageDown = 0x22; // VK_NEXT
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Select = 0x29;
inline constexpr int Execute = 0x2B;
inline constexpr int PrintScreen = 0x2C; // VK_SNAPSHOT
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Help = 0x2F;
inline constexpr int Key0 = 0x30;
inline constexpr int Key1 = 0x31;
inline constexpr int Key2 = 0x32;
inline constexpr int Key3 = 0x33;
inline constexpr int Key4 = 0x34;
inline constexpr int Key5 = 0x35;
inline constexpr int Key6 = 0x36;
inline constexpr int Key7 = 0x37;
inline constexpr int Key8 = 0x38;
inline constexpr int Key9 = 0x39;
inline constexpr int KeyA = 0x41;
inline constexpr int KeyB = 0x42;
inline constexpr int KeyC = 0x43;
inline constexpr int KeyD = 0x44;
inline constexpr int KeyE = 0x45;
inline constexpr int KeyF = 0x46;
inline constexpr int KeyG = 0x47;
inline constexpr int KeyH = 0x48;
inline constexpr int KeyI = 0x49;
inline constexpr int KeyJ = 0x4A;
inline constexpr int KeyK = 0x4B;
inline constexpr int KeyL = 0x4C;
inline constexpr int KeyM = 0x4D;
inline constexpr int KeyN = 0x4E;
inline constexpr int KeyO = 0x4F;
inline constexpr int KeyP = 0x50;
inline constexpr int KeyQ = 0x51;
inline constexpr int KeyR = 0x52;
inline constexpr int KeyS = 0x53;
inline constexpr int KeyT = 0x54;
inline constexpr int KeyU = 0x55;
inline constexpr int KeyV = 0x56;
inline constexpr int KeyW = 0x57;
inline constexpr int KeyX = 0x58;
inline constexpr int KeyY = 0x59;
inline constexpr int KeyZ = 0x5A;
inline constexpr int LeftWindows = 0x5B;
inline constexpr int RightWindows = 0x5C;
inline constexpr int Apps = 0x5D; // the context-menu key
inline constexpr int Sleep = 0x5F;
inline constexpr int Numpad0 = 0x60;
inline constexpr int Numpad1 = 0x61;
inline constexpr int Numpad2 = 0x62;
inline constexpr int Numpad3 = 0x63;
inline constexpr int Numpad4 = 0x64;
inline constexpr int Numpad5 = 0x65;
inline constexpr int Numpad6 = 0x66;
inline constexpr int Numpad7 = 0x67;
inline constexpr int Numpad8 = 0x68;
inline constexpr int Numpad9 = 0x69;
inline constexpr int Multiply = 0x6A;  // keypad
inline constexpr int Add = 0x6B;       // keypad
inline constexpr int Separator = 0x6C; // keypad
inline constexpr int Subtract = 0x6D;  // keypad
inline constexpr int Decimal = 0x6E;   // keypad
inline constexpr int Divide = 0x6F;    // keypad
inline constexpr int F1 = 0x70;
inline constexpr int F2 = 0x71;
inline constexpr int F3 = 0x72;
inline constexpr int F4 = 0x73;
inline constexpr int F5 = 0x74;
inline constexpr int F6 = 0x75;
inline constexpr int F7 = 0x76;
inline constexpr int F8 = 0x77;
inline constexpr int F9 = 0x78;
inline constexpr int F10 = 0x79;
inline constexpr int F11 = 0x7A;
inline constexpr int F12 = 0x7B;
inline constexpr int F13 = 0x7C;
inline constexpr int F14 = 0x7D;
inline constexpr int F15 = 0x7E;
inline constexpr int F16 = 0x7F;
inline constexpr int F17 = 0x80;
inline constexpr int F18 = 0x81;
inline constexpr int F19 = 0x82;
inline constexpr int F20 = 0x83;
inline constexpr int F21 = 0x84;
inline constexpr int F22 = 0x85;
inline constexpr int F23 = 0x86;
inline constexpr int F24 = 0x87;
inline constexpr int NumLock = 0x90;
inline constexpr int ScrollLock = 0x91;
inline constexpr int LeftShift = 0xA0;
inline constexpr int RightShift = 0xA1;
inline constexpr int LeftControl = 0xA2;
inline constexpr int RightControl = 0xA3;
inline constexpr int LeftAlt = 0xA4;
inline constexpr int RightAlt = 0xA5;
inline constexpr int BrowserBack = 0xA6;
inline constexpr int BrowserForward = 0xA7;
inline constexpr int BrowserRefresh = 0xA8;
inline constexpr int BrowserStop = 0xA9;
inline constexpr int BrowserSearch = 0xAA;
inline constexpr int BrowserFavorites = 0xAB;
inline constexpr int BrowserHome = 0xAC;
inline constexpr int VolumeMute = 0xAD;
inline constexpr int VolumeDown = 0xAE;
inline constexpr int VolumeUp = 0xAF;
inline constexpr int MediaNextTrack = 0xB0;
inline constexpr int MediaPreviousTrack = 0xB1;
inline constexpr int MediaStop = 0xB2;
inline constexpr int MediaPlayPause = 0xB3;
inline constexpr int LaunchMail = 0xB4;
inline constexpr int LaunchMediaSelect = 0xB5;
inline constexpr int LaunchApp1 = 0xB6;
inline constexpr int LaunchApp2 = 0xB7;
inline constexpr int Semicolon = 0xBA; // VK_OEM_1 on a US layout
inline constexpr int Plus = 0xBB;      // VK_OEM_PLUS: the = + key
inline constexpr int Comma = 0xBC;
inline constexpr int Minus = 0xBD;
inline constexpr int Period = 0xBE;
inline constexpr int Slash = 0xBF;        // VK_OEM_2
inline constexpr int BackQuote = 0xC0;    // VK_OEM_3
inline constexpr int LeftBracket = 0xDB;  // VK_OEM_4
inline constexpr int Backslash = 0xDC;    // VK_OEM_5
inline constexpr int RightBracket = 0xDD; // VK_OEM_6
inline constexpr int Quote = 0xDE;        // VK_OEM_7
inline constexpr int CrSel = 0xF7;
} // namespace VirtualKey

} // namespace Orvo::Platform

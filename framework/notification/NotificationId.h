#pragma once

namespace Orvo
{

// A notification's kind: the address of the one registry copy of its text. Two identifiers are equal
// exactly when their addresses are equal, so comparing kinds never compares text.
using NotificationId = const wchar_t*;

// Returns the registry copy of text, adding it on first use; null for a null or empty text. An
// already interned pointer is returned as it is. Safe on any thread: posting threads create
// notifications too. The registry only grows and lives until the process ends, so interned pointers
// stay valid everywhere, static destruction included.
NotificationId InternNotificationId(const wchar_t* text);

} // namespace Orvo

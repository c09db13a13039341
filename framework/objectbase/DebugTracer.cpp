/*
 * Formats printf-style trace text and routes it through two stream buffers, which cut it into
 * pieces of at most 1023 characters and pass each piece to the tracer's Deliver. Write drops a
 * message whose level is above the threshold or that nothing is listening for. Otherwise it
 * formats the message, writes it to the narrow or wide stream and flushes, so each message reaches
 * Deliver at once. Deliver sends each piece to exactly one place: the console, a UDP sender, a
 * replacement debugger output or standard error. Wide pieces are turned into narrow text before
 * they go out.
 */
#include "framework/objectbase/DebugTracer.h"

#include "framework/platform/UdpSender.h"
#include "framework/utilities/StringT.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <vector>

namespace Orvo
{

template <class C> basic_debugbuf<C>::basic_debugbuf(DebugTracer& tracer) : m_tracer(tracer)
{
    // The put area is one character shorter than the array, which leaves room for the terminator
    // that sync writes after a full piece.
    this->setp(m_pending, m_pending + PieceLength);
}

template <class C>
typename std::basic_streambuf<C>::int_type
basic_debugbuf<C>::overflow(typename std::basic_streambuf<C>::int_type c)
{
    // This runs when the put area is full, so the full piece is delivered first. Writing 1500
    // characters delivers 1023 here and the other 477 on the next flush.
    sync();
    if (!std::basic_streambuf<C>::traits_type::eq_int_type(c, std::basic_streambuf<C>::traits_type::eof()))
    {
        *this->pptr() = std::basic_streambuf<C>::traits_type::to_char_type(c);
        this->pbump(1);
    }
    // The result is never eof, even when eof was passed in, so the stream is not marked as failed.
    return std::basic_streambuf<C>::traits_type::not_eof(c);
}

template <class C> int basic_debugbuf<C>::sync()
{
    const auto length = static_cast<std::size_t>(this->pptr() - this->pbase());
    if (length > 0)
    {
        m_pending[length] = 0;
        m_tracer.Deliver(std::basic_string_view<C>(m_pending, length));
    }
    this->setp(m_pending, m_pending + PieceLength);
    return 0;
}

// Both character types are instantiated here because the template's members are defined only in
// this file.
template class basic_debugbuf<char>;
template class basic_debugbuf<wchar_t>;

DebugTracer& DebugTracer::Instance()
{
    // Built on first use, so tracing from static initialisers elsewhere finds it ready.
    static DebugTracer tracer;
    return tracer;
}

DebugTracer::DebugTracer() : m_narrowStream(*this), m_wideStream(*this)
{
    const char* asked = std::getenv(TraceVariable);
    // Set to "1" or "yes", tracing is requested. Unset, "" or "0" leaves it off.
    m_traceAsked = asked != nullptr && asked[0] != 0 && std::strcmp(asked, "0") != 0;
}

DebugTracer::~DebugTracer() = default;

// Each entry point packs its arguments into a va_list and passes it to the matching Write.
// TraceLine passes true for the newline and Trace passes false.
void DebugTracer::Trace(int level, const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Write(level, false, format, arguments);
    va_end(arguments);
}

void DebugTracer::Trace(int level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Write(level, false, format, arguments);
    va_end(arguments);
}

void DebugTracer::TraceLine(int level, const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Write(level, true, format, arguments);
    va_end(arguments);
}

void DebugTracer::TraceLine(int level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Write(level, true, format, arguments);
    va_end(arguments);
}

void DebugTracer::Write(int level, bool newline, const char* format, va_list arguments)
{
    // With the default threshold of 1, a level-2 message is dropped here.
    if (level > m_levelThreshold || !IsHeard(level))
        return;
    va_list measuring;
    va_copy(measuring, arguments);
    // Given a null buffer, vsnprintf returns the length it would need. It works on a copy because
    // it uses up the list that the real formatting still needs.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0)
        return;
    // The extra element holds the terminator. Only length characters are written to the stream.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    m_narrowStream.write(text.data(), length);
    if (newline)
        m_narrowStream.put('\n');
    // Flushing delivers the message now, instead of waiting until 1023 characters have built up.
    m_narrowStream.flush();
}

void DebugTracer::Write(int level, bool newline, const wchar_t* format, va_list arguments)
{
    if (level > m_levelThreshold || !IsHeard(level))
        return;
    // Wide printf cannot measure, so the buffer grows until the text fits.
    std::vector<wchar_t> text(256);
    int length = -1;
    // The buffer doubles from 256 each time formatting fails. After the attempt with 2^24
    // characters fails, it grows to 2^25 and the loop ends with the message dropped.
    while (text.size() <= (1u << 24))
    {
        va_list attempt;
        va_copy(attempt, arguments);
        length = std::vswprintf(text.data(), text.size(), format, attempt);
        va_end(attempt);
        if (length >= 0)
            break;
        text.resize(text.size() * 2);
    }
    if (length < 0)
        return;
    m_wideStream.write(text.data(), length);
    if (newline)
        m_wideStream.put(L'\n');
    m_wideStream.flush();
}

bool DebugTracer::IsHeard(int level) const
{
    // Levels above 0 are heard only when some destination or the environment variable asks for
    // them.
    return level <= 0 || m_traceAsked || m_consoleOpen || m_port > 0 || m_debuggerOutput;
}

void DebugTracer::OpenConsole()
{
    m_consoleOpen = true;
    std::cerr << std::unitbuf;
}

void DebugTracer::SetNetworkTarget(const char* host, int port)
{
    if (host != nullptr)
        m_hostName = host;
    m_port = port;
}

void DebugTracer::SetDebuggerOutput(Output output)
{
    m_debuggerOutput = std::move(output);
}

void DebugTracer::Deliver(std::string_view piece)
{
    if (m_consoleOpen)
    {
        std::cerr.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        std::cerr.flush();
    }
    else if (m_port > 0)
    {
        // The sender is rebuilt whenever the host or port has changed since it was last made. The
        // next piece then goes to the new target.
        if (!m_sender || m_senderHost != m_hostName || m_senderPort != m_port)
        {
            m_sender = std::make_unique<Platform::UdpSender>(m_hostName, m_port);
            m_senderHost = m_hostName;
            m_senderPort = m_port;
        }
        m_sender->Send(piece);
    }
    else if (m_debuggerOutput)
        m_debuggerOutput(piece);
    else
        std::fwrite(piece.data(), 1, piece.size(), stderr);
}

void DebugTracer::Deliver(std::wstring_view piece)
{
    // Wide text is converted through StringU8 and then sent down the narrow path, so every
    // destination receives only narrow bytes.
    const StringU8 text(piece.data(), static_cast<std::int32_t>(piece.size()));
    Deliver(std::string_view(text.GetData(), static_cast<std::size_t>(text.GetLength())));
}

} // namespace Orvo

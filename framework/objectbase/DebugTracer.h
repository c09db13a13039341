#pragma once

#include <cstdarg>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace Orvo
{

namespace Platform
{
class UdpSender;
}

class DebugTracer;

// A stream buffer that collects trace text and hands it to its tracer in pieces of at most
// 1023 characters, so a listener that reads fixed-size records never sees one cut.
template <class C> class basic_debugbuf : public std::basic_streambuf<C>
{
public:
    static constexpr std::size_t PieceLength = 1023;

    explicit basic_debugbuf(DebugTracer& tracer);

protected:
    typename std::basic_streambuf<C>::int_type
    overflow(typename std::basic_streambuf<C>::int_type c) override;
    int sync() override;

private:
    DebugTracer& m_tracer;
    C m_pending[PieceLength + 1];
};

template <class C> class basic_dostream : public std::basic_ostream<C>
{
public:
    explicit basic_dostream(DebugTracer& tracer) : std::basic_ostream<C>(&m_buffer), m_buffer(tracer) {}

private:
    basic_debugbuf<C> m_buffer;
};

// The process-wide tracer: printf-style diagnostics with a level, written to standard error (the
// system's debugger output here), to the console once one is opened, or as UDP datagrams to a
// listener named on the command line. The shell configures it; any part may trace. Meant for the
// user-interface thread: nothing here is locked.
//
// Level 0 is for errors the user must see: they always reach standard error. The other levels
// follow a session's workings and are heard only when asked for: with ORVO_TRACE set (to anything
// but "" or "0") when the tracer is made, on the console, by a network listener, or by a debugger
// output that replaces standard error.
class DebugTracer
{
public:
    using Output = std::function<void(std::string_view)>;

    static DebugTracer& Instance();

    static constexpr const char* TraceVariable = "ORVO_TRACE";

    // Reads TraceVariable.
    DebugTracer();
    virtual ~DebugTracer();
    DebugTracer(const DebugTracer&) = delete;
    DebugTracer& operator=(const DebugTracer&) = delete;

    virtual void Trace(int level, const wchar_t* format, ...);
    virtual void Trace(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    virtual void TraceLine(int level, const wchar_t* format, ...);
    virtual void TraceLine(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // From now on every piece goes to standard error, whatever the network target.
    void OpenConsole();
    // A null host keeps the stored one; a port of 0 or less means no network target.
    void SetNetworkTarget(const char* host, int port);
    void SetLevelThreshold(int threshold) { m_levelThreshold = threshold; }

    int GetLevelThreshold() const { return m_levelThreshold; }
    int GetPort() const { return m_port; }
    const std::string& GetHostName() const { return m_hostName; }
    bool IsConsoleOpen() const { return m_consoleOpen; }

    // Replaces the debugger output (standard error) so tests can read what it receives; an
    // empty function restores it.
    void SetDebuggerOutput(Output output);

    // Called by the debug buffers with one flushed piece.
    void Deliver(std::string_view piece);
    void Deliver(std::wstring_view piece);

private:
    void Write(int level, bool newline, const char* format, va_list arguments)
        __attribute__((format(printf, 4, 0)));
    void Write(int level, bool newline, const wchar_t* format, va_list arguments);
    bool IsHeard(int level) const;

    basic_dostream<char> m_narrowStream;
    basic_dostream<wchar_t> m_wideStream;
    std::string m_hostName;
    int m_port = -1;
    int m_levelThreshold = 1;
    bool m_consoleOpen = false;
    bool m_traceAsked = false;
    Output m_debuggerOutput;
    std::unique_ptr<Platform::UdpSender> m_sender;
    std::string m_senderHost;
    int m_senderPort = 0;
};

} // namespace Orvo

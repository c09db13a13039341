/*
 * Reads and writes the simulated device's settings as a small key=value text file kept between
 * runs. Load opens the path without following a link or blocking, accepts only a regular file of
 * at most 64 KiB, and hands its text to Parse; on any failure it returns default Settings. Save
 * writes Format's text to a temporary file beside the target and renames it over the target, so a
 * reader sees the old file or the new one, never a half-written one. Parse starts from default
 * Settings and lets each recognized line override one field.
 */
#include "libs/deviceinterface/DeviceStateFile.h"

#include "framework/platform/UniqueFd.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace DeviceSim
{

namespace
{

// Far above any file this simulator writes; a larger file is not ours.
constexpr size_t MaxFileSize = 64 * 1024;

// Strips spaces, tabs and carriage returns, so files with CRLF line ends parse too: " 48000\r"
// gives "48000". An all-blank text gives an empty view.
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Succeeds only when the whole text is one number: "48000x" fails because from_chars stops before
// the x, and "" fails. Floating types also reject infinity and NaN, which from_chars would
// otherwise accept.
template <typename T> std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            return std::nullopt;
    return value;
}

// Exact, case-sensitive match; any other word gives nullopt, and the callers then keep the value
// they already had.
std::optional<bool> ParseWord(std::string_view text, std::string_view yes, std::string_view no)
{
    if (text == yes)
        return true;
    if (text == no)
        return false;
    return std::nullopt;
}

// to_chars without a format writes the shortest text that reads back to the same double, so
// 44100.0 becomes "44100" and Parse recovers exactly the rate that was saved.
std::string RateText(double rate)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rate);
    return std::string(buffer, result.ptr);
}

// Keeps writing after partial writes and retries on EINTR; a failed or zero-byte write ends it
// with false.
bool WriteAll(int fd, const std::string& text)
{
    size_t written = 0;
    while (written < text.size())
    {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

} // namespace

SimulatedDevice::Settings DeviceStateFile::Load() const
{
    // Non-blocking: a fifo in the file's place must not hold up the host's start-up.
    const Orvo::Platform::UniqueFd fd(
        open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    // A missing file, one that cannot be opened, or a symbolic link (refused by O_NOFOLLOW) all
    // give the defaults.
    if (!fd.IsOpen())
        return SimulatedDevice::Settings();
    struct stat info
    {
    };
    // Directories, fifos and device files are refused here.
    if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return SimulatedDevice::Settings();
    std::string text;
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(fd.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
        // Checked after each chunk, so an oversized file is abandoned as soon as it passes the
        // limit instead of being read to its end.
        if (text.size() > MaxFileSize)
            return SimulatedDevice::Settings();
    }
    return Parse(text);
}

bool DeviceStateFile::Save(const SimulatedDevice::Settings& settings) const
{
    if (m_path.empty())
        return false;
    // The temporary file sits in the target's own folder, so the rename below stays on one file
    // system.
    std::string temporary = m_path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Short-circuits on the first failing step; fsync comes before the rename so the new name
    // never points at content that is not yet on disk.
    const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, Format(settings)) && fsync(fd) == 0;
    // Runs even after a failed write, so the descriptor is always closed; a failed close also
    // counts as failure.
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), m_path.c_str()) != 0)
    {
        // On failure the temporary file is removed and the existing state file stays as it was.
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string DeviceStateFile::Format(const SimulatedDevice::Settings& settings)
{
    std::string text = "# Settings of the simulated audio interface, kept between runs.\n";
    text += std::string("attached=") + (settings.attached ? "yes" : "no") + "\n";
    // The file holds the rate itself, not its index; Parse turns it back into an index with
    // FindRateIndex.
    text += "sample-rate=" + RateText(SimulatedDevice::SampleRates[settings.rateIndex]) + "\n";
    text += "pinned-rate=" +
            (settings.pinnedRateIndex ? RateText(SimulatedDevice::SampleRates[*settings.pinnedRateIndex])
                                      : std::string("none")) +
            "\n";
    text += std::string("buffer-form=") +
            (settings.bufferForm == SimulatedDevice::BufferForm::Linear ? "linear" : "pow2") + "\n";
    text += "buffer-size=" + std::to_string(settings.bufferSize) + "\n";
    text += "clock-source=" + std::to_string(settings.clockSource) + "\n";
    text += std::string("external-clock=") + (settings.externalPresent ? "present" : "absent") + "\n";
    text += "external-rate=" + RateText(settings.externalRate) + "\n";
    return text;
}

SimulatedDevice::Settings DeviceStateFile::Parse(std::string_view text)
{
    SimulatedDevice::Settings settings;
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // A last line with no newline is still handled: text becomes empty and the loop ends after
        // it.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t equals = line.find('=');
        // Blank lines, '#' comments and lines without '=' are skipped; a line with an unknown key
        // matches no branch below and is skipped too. A repeated key keeps its last valid value.
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));

        if (key == "attached")
        {
            settings.attached = ParseWord(value, "yes", "no").value_or(settings.attached);
        }
        else if (key == "sample-rate")
        {
            const std::optional<double> rate = ParseNumber<double>(value);
            // A rate missing from the device's list leaves the earlier value in place.
            if (const std::optional<int> index = rate ? SimulatedDevice::FindRateIndex(*rate) : std::nullopt)
                settings.rateIndex = *index;
        }
        else if (key == "pinned-rate")
        {
            const std::optional<double> rate = ParseNumber<double>(value);
            // "none" clears the pin; a number is looked up like sample-rate, and any other text
            // leaves the pin unchanged.
            if (value == "none")
                settings.pinnedRateIndex.reset();
            else if (const std::optional<int> index =
                         rate ? SimulatedDevice::FindRateIndex(*rate) : std::nullopt)
                settings.pinnedRateIndex = index;
        }
        else if (key == "buffer-form")
        {
            if (const std::optional<bool> linear = ParseWord(value, "linear", "pow2"))
                settings.bufferForm =
                    *linear ? SimulatedDevice::BufferForm::Linear : SimulatedDevice::BufferForm::PowersOfTwo;
        }
        else if (key == "buffer-size")
        {
            // Only checked for being an int32 here; whether the size fits the device is decided
            // when the settings pass through SimulatedDevice.
            settings.bufferSize = ParseNumber<int32_t>(value).value_or(settings.bufferSize);
        }
        else if (key == "clock-source")
        {
            settings.clockSource = ParseNumber<int32_t>(value).value_or(settings.clockSource);
        }
        else if (key == "external-clock")
        {
            settings.externalPresent =
                ParseWord(value, "present", "absent").value_or(settings.externalPresent);
        }
        else if (key == "external-rate")
        {
            // Kept as any finite number, with no lookup in the device's rate list.
            settings.externalRate = ParseNumber<double>(value).value_or(settings.externalRate);
        }
    }
    // The device applies its own rules to whatever survived: off-range values become defaults.
    return SimulatedDevice(settings).GetCurrentSettings();
}

} // namespace DeviceSim

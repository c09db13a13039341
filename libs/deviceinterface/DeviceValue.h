#pragma once

#include "libs/deviceinterface/DeviceInterface.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace DeviceSim
{

// One parameter value as the simulator holds it, and its conversion to and from the C value
// records of the library interface (lists in the packed element-record layout). Values are
// plain copies; whoever holds one owns it.
class DeviceValue
{
public:
    using Bytes = std::vector<uint8_t>;
    using List = std::vector<DeviceValue>;

    DeviceValue() = default;
    static DeviceValue Bool(bool value);
    static DeviceValue Int32(int32_t value);
    static DeviceValue Int64(int64_t value);
    static DeviceValue Float(float value);
    static DeviceValue Double(double value);
    static DeviceValue OwnedBytes(Bytes bytes);
    static DeviceValue Text(std::string text);
    static DeviceValue MakeList(List items);

    QUOR_Kind GetKind() const;
    bool IsEmpty() const { return GetKind() == QUOR_KIND_EMPTY; }
    const List* GetItems() const { return std::get_if<List>(&m_data); }

    // The value as a whole number, when it is a number without a fraction.
    std::optional<int64_t> GetExactInteger() const;
    // The value of a numeric kind as a double.
    std::optional<double> GetNumber() const;

    // Fills an empty record; owned blocks come from malloc and pass to the record's holder.
    // Returns false (leaving the record empty) when memory runs out.
    bool WriteRecord(QUOR_Variant& record) const;
    // Reads a record made by someone else. Malformed parts read as empty values, never fail.
    static DeviceValue ReadRecord(const QUOR_Variant& record);
    // Frees the owned block of a record filled by WriteRecord and empties it.
    static void FreeRecord(QUOR_Variant& record);

    // A list block: element records back to back. Decoding follows the reading rules for
    // untrusted blocks: a malformed element reads as an empty value.
    static Bytes EncodeList(const List& items);
    static List DecodeList(const uint8_t* block, size_t size);

    bool operator==(const DeviceValue& other) const = default;

private:
    using Data =
        std::variant<std::monostate, bool, int32_t, int64_t, float, double, Bytes, std::string, List>;

    explicit DeviceValue(Data data) : m_data(std::move(data)) {}
    void AppendRecord(Bytes& out) const;
    static List DecodeListAt(const uint8_t* block, size_t size, int depth);
    static DeviceValue ReadElement(const uint8_t* record, size_t available, int depth);

    Data m_data;
};

} // namespace DeviceSim

#ifndef EPOCHRA_ARRAY_COLUMN_FAULT_HPP
#define EPOCHRA_ARRAY_COLUMN_FAULT_HPP

// What the loops over instant columns throw when an argument, or the instant
// at one index, cannot give a result: the kind of fault and a message that
// names the argument ("n: must not be negative, got -1") or the argument and
// the index ("instants[3]: outside the range of ...").  The Python modules
// turn the kind into their exception type (value: ValueError, overflow:
// OverflowError, index: IndexError) with the message unchanged.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace epochra {

enum class FaultKind { value, overflow, index };

class ColumnFault : public std::runtime_error {
public:
    ColumnFault(FaultKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    FaultKind kind() const { return kind_; }

private:
    FaultKind kind_;
};

// "name[index]: message"
inline std::string at_index(const std::string& name, std::size_t index,
                            const std::string& message) {
    return name + "[" + std::to_string(index) + "]: " + message;
}

}  // namespace epochra

#endif  // EPOCHRA_ARRAY_COLUMN_FAULT_HPP

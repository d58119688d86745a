#pragma once

// The fuzz checks' reader of their input (private to the kit).

#include "support/FuzzChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace gridward {

// Takes the input apart; past its end every byte reads as 0.
class ByteReader {
  public:
    explicit ByteReader(FuzzInput input) : input_(input) {}

    std::uint8_t byte() { return pos_ < input_.size() ? input_[pos_++] : 0; }
    unsigned word() { return byte() | (unsigned(byte()) << 8); }
    double number() {
        std::array<std::uint8_t, sizeof(double)> raw{};
        for (auto& b : raw) {
            b = byte();
        }
        double value = 0;
        std::memcpy(&value, raw.data(), sizeof value);
        return value;
    }
    FuzzInput take(std::size_t n) {
        n = std::min(n, input_.size() - pos_);
        const FuzzInput part = input_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    FuzzInput rest() { return take(input_.size() - pos_); }

  private:
    FuzzInput input_;
    std::size_t pos_ = 0;
};

} // namespace gridward

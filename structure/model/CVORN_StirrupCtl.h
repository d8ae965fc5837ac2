#pragma once
// A word of stirrup switches; bits 0 to 5 are the switches, all off in a new
// word.
#include <cstdint>

class CVORN_StirrupCtl {
public:
    CVORN_StirrupCtl() = default;

    // Bit 0 .. 31; others answer 0 and are ignored.
    int get_bit(int bit) const { return bit >= 0 && bit < 32 ? static_cast<int>((mu_Bits >> bit) & 1u) : 0; }
    void set_bit(int bit, int on) {
        if (bit < 0 || bit >= 32) return;
        mu_Bits = on ? (mu_Bits | (1u << bit)) : (mu_Bits & ~(1u << bit));
    }
    uint32_t get_word() const { return mu_Bits; }

private:
    uint32_t mu_Bits = 0;
};

#pragma once
// The attribute of a record collection. Its flag byte carries, besides the
// visible bit 0x04, bit 0x20 (repeated names allowed) and bit 0x40 (a name is
// required).
#include "CAttribute.h"

class CAttribute_Records : public CAttribute {
    DECLARE_SERIAL(CAttribute_Records)

public:
    enum : BYTE { FLAG_REPEAT_ALLOWED = 0x20, FLAG_NAME_REQUIRED = 0x40 };

    CAttribute_Records() = default;

    int get_mmRepeat_Allowed() const { return (get_mmFlag() & FLAG_REPEAT_ALLOWED) != 0; }
    void set_mmRepeat_Allowed(int on) { set_flag_bit(FLAG_REPEAT_ALLOWED, on); }
    int get_mmName_Required() const { return (get_mmFlag() & FLAG_NAME_REQUIRED) != 0; }
    void set_mmName_Required(int on) { set_flag_bit(FLAG_NAME_REQUIRED, on); }
};

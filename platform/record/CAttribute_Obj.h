#pragma once
// The attribute of a model record: the common attribute plus the 2-D drawing
// switch (the record is drawn flat in the view plane, as labels are) and
// storage of its values in the profile.
#include "CAttribute.h"

class CAttribute_Obj : public CAttribute {
    DECLARE_SERIAL(CAttribute_Obj)

public:
    CAttribute_Obj() = default;

    void set_RGBA(float red, float green, float blue, float alpha);
    int get_2drv() const { return mb_2drv; }
    void set_2drv(int on) { mb_2drv = on ? 1 : 0; }

    void copy(const CAttribute& other) override;

    // Loads (mode 0) or saves (mode 1) colour, pattern, width and layer as the
    // key "<key>" of the profile section: "r,g,b,a,pattern,width,layer". A
    // missing or unreadable value leaves the attribute as it is. Returns 1, 0
    // when a save fails.
    long profile_io(long mode, const char* section, const char* key);

    void Serialize(CArchive& ar) override;
    long write_byte(std::vector<unsigned char>& out) const override;
    long read_byte(const unsigned char* data) override;

private:
    int mb_2drv = 0;
};

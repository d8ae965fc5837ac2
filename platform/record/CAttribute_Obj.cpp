/*
 * Adds one drawing switch to the common attribute and carries it through copying, archiving and
 * byte snapshots, each time after the base class has handled its own part. The profile text is a
 * separate route that stores only the base values, without the flag byte or the switch. Loading it
 * changes the attribute only once the whole entry has been accepted.
 */
#include "CAttribute_Obj.h"

#include <cstdint>
#include <cstdio>

#include "CArchive.h"
#include "KTUI_profile.h"
#include "c_numeric_locale.h"
#include "record_bytes.h"

IMPLEMENT_SERIAL(CAttribute_Obj, CAttribute, 0)

void CAttribute_Obj::set_RGBA(float red, float green, float blue, float alpha) {
    set_color(red, green, blue);
    set_mfAlpha(alpha);
}

void CAttribute_Obj::copy(const CAttribute& other) {
    CAttribute::copy(other);
    // A source of the plain base class has no switch, so this object keeps its own.
    if (const auto* obj = dynamic_cast<const CAttribute_Obj*>(&other)) mb_2drv = obj->mb_2drv;
}

long CAttribute_Obj::profile_io(long mode, const char* section, const char* key) {
    if (mode != 0) {
        return ini_write(section, key, nullptr, "%g,%g,%g,%g,%d,%d,%ld", get_mfRed(), get_mfGreen(), get_mfBlue(),
                         get_mfAlpha(), get_mmLinePattern(), get_mmLineWidth(), get_mmLayer());
    }
    // Parsed into locals so that a partly read entry never reaches the members.
    float r = 0, g = 0, b = 0, a = 0;
    int pattern = 0, width = 0;
    long layer = 0;
    if (ini_read(section, key, "", nullptr, "%f,%f,%f,%f,%d,%d,%ld", &r, &g, &b, &a, &pattern, &width, &layer) != 7)
        return 1;
    // Checked before the casts, as 300 would wrap to 44 in a BYTE.
    if (pattern < 0 || pattern > 255 || width < 0 || width > 255) return 1;
    set_RGBA(r, g, b, a);
    set_mmLinePattern(static_cast<BYTE>(pattern));
    set_mmLineWidth(static_cast<BYTE>(width));
    set_mmLayer(layer);
    return 1;
}

void CAttribute_Obj::Serialize(CArchive& ar) {
    CAttribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(mb_2drv);
    } else {
        int32_t v = 0;
        ar >> v;
        // Keeps the switch 0 or 1, as set_2drv does.
        mb_2drv = v ? 1 : 0;
    }
}

long CAttribute_Obj::write_byte(std::vector<unsigned char>& out) const {
    return CAttribute::write_byte(out) + record_bytes::put(out, mb_2drv);
}

long CAttribute_Obj::read_byte(const unsigned char* data) {
    long n = CAttribute::read_byte(data);
    return n + record_bytes::get(data + n, mb_2drv);
}

/*
 * Carries the frame-line settings between the members and one profile section, in both directions
 * through the same keys and with each default given as text at its read. Numbers are scanned
 * straight into the members, while colours go through a stricter text conversion that rejects
 * partial matches. The first load sets a flag that turns later loads into no-ops. A save ignores
 * that flag and writes whatever the members hold at that moment, loaded or not.
 */
#include "CKT_Parameters_Frame.h"

#include <charconv>
#include <string>

#include "KTUI_profile.h"
#include "ascii_text.h"
#include "string_helpers.h"

namespace {

constexpr const char* kSection = "CKT_Frame";

void read_double(const char* key, const char* def, double& value) { ini_read(kSection, key, def, nullptr, "%lf", &value); }

// A tolerance: its text converted as a number; a text that is none keeps
// the value.
void read_tolerance(const char* key, const char* def, double& value) {
    ini_read(kSection, key, def, nullptr, "%lf", &value);
}

// A colour: written as a decimal number; the defaults (and older profiles)
// hold it in hexadecimal ("0x0000FF00").
void read_color(const char* key, const char* def, uint32_t& value) {
    // The whole text: "255x" or "-5" is no colour (the value is kept).
    const std::string text(trim_text(ini_read(kSection, key, def, nullptr).view(), " \t"));
    // -1 marks "no colour": the range test below refuses it, so each failed conversion leaves the
    // caller's value alone.
    long v = -1;
    // More than two characters are needed, so a bare "0x" goes to the decimal conversion. The
    // prefix is skipped by hand because from_chars does not accept it in base 16.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), v, 16);
        if (ec != std::errc() || end != text.data() + text.size()) v = -1;
    } else if (!text_to_long(text, v)) {
        v = -1;
    }
    if (v >= 0 && v <= 0xFFFFFFFFL) value = static_cast<uint32_t>(v);
}

}  // namespace

long CKT_Parameters_Frame::profile_io(long mode) {
    if (mode == 0) {
        // The flag is set before the reads, so a repeated load cannot overwrite settings changed
        // in memory since the first.
        if (ml_Loaded) return 1;
        ml_Loaded = 1;
        read_tolerance("Tolerance.Degree_Parallel", "1.0", md_Degree_Parallel);
        read_tolerance("Tolerance.Normal_Deviation", "4.0", md_Normal_Deviation);
        read_tolerance("Zero_Length", "1.0", md_Zero_Length);
        // The saved switch is honoured: a check switched off stays off.
        int check = ml_Check_Member_Line;
        // Scanned into a local int and taken over only when exactly one number was converted.
        if (ini_read(kSection, "Check_Member_Line", "1", nullptr, "%d", &check) == 1) ml_Check_Member_Line = check;
        read_double("Str_Start", "-450.0", md_Str_Start);
        ini_read(kSection, "Str_Size", "100.0,100.0", nullptr, "%lf,%lf", &md_Str_Size_W, &md_Str_Size_H);
        read_color("Str_Color", "0x0000FF00", ml_Str_Color);
        read_double("Arrow_Start", "-400.0", md_Arrow_Start);
        read_double("Arrow_End", "-200.0", md_Arrow_End);
        read_double("Arrow_W", "16.0", md_Arrow_W);
        read_double("Arrow_H", "20.0", md_Arrow_H);
        read_color("Arrow_Color", "0x0000ff00", ml_Arrow_Color);
        return 1;
    }
    if (mode != 1) return 1;
    int ok = 1;
    // The results are and-ed together, so a failed write turns the answer to 0 but the remaining
    // keys are still written.
    ok &= ini_write(kSection, "Tolerance.Degree_Parallel", nullptr, "%.5lf", md_Degree_Parallel);
    ok &= ini_write(kSection, "Tolerance.Normal_Deviation", nullptr, "%.5lf", md_Normal_Deviation);
    ok &= ini_write(kSection, "Zero_Length", nullptr, "%.5lf", md_Zero_Length);
    ok &= ini_write(kSection, "Check_Member_Line", nullptr, "%ld", static_cast<long>(ml_Check_Member_Line));
    ok &= ini_write(kSection, "Str_Start", nullptr, "%lf", md_Str_Start);
    ok &= ini_write(kSection, "Str_Size", nullptr, "%lf,%lf", md_Str_Size_W, md_Str_Size_H);
    // 0x0000FF00 is saved as 65280, which the decimal branch of read_color takes back.
    ok &= ini_write(kSection, "Str_Color", nullptr, "%lu", static_cast<unsigned long>(ml_Str_Color));
    ok &= ini_write(kSection, "Arrow_Start", nullptr, "%lf", md_Arrow_Start);
    ok &= ini_write(kSection, "Arrow_End", nullptr, "%lf", md_Arrow_End);
    ok &= ini_write(kSection, "Arrow_W", nullptr, "%lf", md_Arrow_W);
    ok &= ini_write(kSection, "Arrow_H", nullptr, "%lf", md_Arrow_H);
    ok &= ini_write(kSection, "Arrow_Color", nullptr, "%lu", static_cast<unsigned long>(ml_Arrow_Color));
    return ok;
}

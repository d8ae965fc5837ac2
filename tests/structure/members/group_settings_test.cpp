// The beam and column grouping settings: defaults, profile, dialog rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "CKT_Group_BeamCtl.h"
#include "CKT_Group_ColumnCtl.h"
#include "CVORN_DLGx.h"
#include "KTUI_profile.h"
#include "temp_dir.h"

namespace {

// The keys of a profile section, in file order.
std::vector<std::string> keys_of(const std::string& path, const std::string& section) {
    // The file is taken as raw bytes, so a carriage return before the newline is still there and
    // is removed below. Left in place, it would keep a header line from matching.
    std::istringstream in(vorn_test::read_bytes(path));
    std::vector<std::string> keys;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Each header switches the state, so keys count only between the wanted header and the
            // next one. The whole line must match: "[A]" does not open section "AB".
            inside = line == "[" + section + "]";
            continue;
        }
        const size_t eq = line.find('=');
        // The key ends at the first '=', so a value may hold further ones. Lines without '=' are
        // skipped.
        if (inside && eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
}

// A private profile for one test; the previous one comes back afterwards.
class PrivateProfile {
public:
    // getenv() returns null for an unset variable, and a std::string must not be built from null,
    // hence the empty text in that case. The old value is copied before setenv() replaces it.
    PrivateProfile() : m_previous(std::getenv("VORN_TALM_PROFILE") ? std::getenv("VORN_TALM_PROFILE") : "") {
        ::setenv("VORN_TALM_PROFILE", path().c_str(), 1);
    }
    // The destructor body runs before the members are destroyed, so the variable stops pointing
    // into m_dir while that object still exists.
    ~PrivateProfile() { ::setenv("VORN_TALM_PROFILE", m_previous.c_str(), 1); }
    std::string path() const { return m_dir.file("profile.ini"); }

private:
    vorn_test::TempDir m_dir;
    std::string m_previous;
};

// The part of a dialog row the tests look at, with the caption as std::string so that it compares
// directly with literals.
struct RowInfo {
    std::string caption;
    DlgRowKind kind;
    double lower, upper;
};

std::vector<RowInfo> rows_of(const CVORN_DLGx& dlg) {
    std::vector<RowInfo> out;
    for (const auto& r : dlg.dlg_rows()) out.push_back({r.caption.GetString(), r.kind, r.lower, r.upper});
    return out;
}

}  // namespace

TEST(BeamGroupSettings, DefaultsAreThoseOfAnEmptyProfile) {
    PrivateProfile profile;
    CKT_Group_BeamCtl ctl;
    // Two settings are changed first, so the checks below show that reading an empty profile puts
    // the defaults back and does not merely leave untouched fields alone.
    ctl.prefix.mo_GirderXY[0] = "changed";
    ctl.step.geometry.m_Length = 1;
    // Argument 0 reads the profile into the object, 1 writes the object to the profile.
    ctl.profile_io(0);
    EXPECT_EQ(ctl.prefix.mo_GirderXY[0], "GX");
    EXPECT_EQ(ctl.prefix.mo_GirderXY[1], "GY");
    EXPECT_EQ(ctl.prefix.mo_BeamXY[0], "bX");
    EXPECT_EQ(ctl.prefix.mo_BeamXY[1], "bY");
    EXPECT_EQ(ctl.prefix.ml_GirderStart[1], 1);
    EXPECT_EQ(ctl.prefix.ml_BeamStart[0], 1);
    EXPECT_EQ(ctl.step.geometry.m_Length_Enable, 1);
    EXPECT_EQ(ctl.step.geometry.m_Length, 50);
    EXPECT_EQ(ctl.step.geometry.m_BD, 0.5);
    EXPECT_EQ(ctl.step.girder.rebar.m_As, 2.5);
    EXPECT_EQ(ctl.step.girder.rebar.m_Av_s, 0.02);
    EXPECT_EQ(ctl.step.beam.rebar.m_Al, 2.5);
    EXPECT_EQ(ctl.name.m_Number_Digit, 2);
    EXPECT_EQ(ctl.md_Tol_VeryClose, 1.0);
    // Repeated calls return the same object, so a change made through get() is seen by every later
    // caller of it.
    EXPECT_EQ(CKT_Group_BeamCtl::get(), CKT_Group_BeamCtl::get());
}

TEST(BeamGroupSettings, ProfileKeepsEverySettingInItsOrder) {
    PrivateProfile profile;
    CKT_Group_BeamCtl ctl;
    // The new values differ from the defaults, so a key that is not written or not read shows up
    // when the second object is checked.
    ctl.prefix.mo_GirderXY[1] = "G";
    ctl.prefix.ml_GirderStart[0] = 7;
    ctl.prefix.mo_BeamXY[0] = "b";
    ctl.prefix.ml_BeamStart[1] = 3;
    ctl.step.geometry.m_Length_Enable = 0;
    ctl.step.geometry.m_Length = 25;
    ctl.step.geometry.m_BD = 1.5;
    ctl.step.girder.rebar.m_Al = 4;
    ctl.step.beam.rebar.m_Av_s = 0.05;
    ctl.name.m_Number_Digit = 3;
    ctl.md_Tol_VeryClose = 2;
    ctl.profile_io(1);

    // All 19 keys are written, the unchanged ones too. The order is the file's own: the tolerance
    // comes first and beam prefixes precede girder prefixes, whereas the dialog begins with the
    // girder prefix.
    EXPECT_EQ(
        keys_of(profile.path(), "CKT_Group_BeamCtl"),
        (std::vector<std::string>{
            "md_Tol_VeryClose", "prefix.mo_BeamXY[0]", "prefix.mo_BeamXY[1]", "prefix.mo_GirderXY[0]",
            "prefix.mo_GirderXY[1]", "prefix.ml_BeamStart[0]", "prefix.ml_BeamStart[1]", "prefix.ml_GirderStart[0]",
            "prefix.ml_GirderStart[1]", "name.m_Number_Digit", "step.geometry.m_Length_Enable",
            "step.geometry.m_Length", "step.geometry.m_BD", "step.girder.rebar.m_As", "step.girder.rebar.m_Av_s",
            "step.girder.rebar.m_Al", "step.beam.rebar.m_As", "step.beam.rebar.m_Av_s", "step.beam.rebar.m_Al"}));
    EXPECT_EQ(ini_read("CKT_Group_BeamCtl", "prefix.ml_GirderStart[0]"), "7");
    // Integers are stored plainly, floating values with six decimals.
    EXPECT_EQ(ini_read("CKT_Group_BeamCtl", "step.geometry.m_Length"), "25.000000");

    // A fresh object is read, so the values can only have come from the file.
    CKT_Group_BeamCtl back;
    back.profile_io(0);
    EXPECT_EQ(back.prefix.mo_GirderXY[1], "G");
    EXPECT_EQ(back.prefix.ml_GirderStart[0], 7);
    EXPECT_EQ(back.prefix.mo_BeamXY[0], "b");
    EXPECT_EQ(back.prefix.ml_BeamStart[1], 3);
    EXPECT_EQ(back.step.geometry.m_Length_Enable, 0);
    EXPECT_EQ(back.step.geometry.m_Length, 25);
    EXPECT_EQ(back.step.geometry.m_BD, 1.5);
    EXPECT_EQ(back.step.girder.rebar.m_Al, 4);
    EXPECT_EQ(back.step.beam.rebar.m_Av_s, 0.05);
    EXPECT_EQ(back.name.m_Number_Digit, 3);
    EXPECT_EQ(back.md_Tol_VeryClose, 2);
}

TEST(BeamGroupSettings, DialogHasOneRowPerSetting) {
    CKT_Group_BeamCtl ctl;
    CVORN_DLGx dlg;
    // edit_ui() returns the number of rows it added. Captions count from 1 and the vector from 0,
    // so rows[9] is the row numbered 2.10.
    EXPECT_EQ(ctl.edit_ui(&dlg), 19);
    const std::vector<RowInfo> rows = rows_of(dlg);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows[0].caption, "2.1 X向大梁前置碼\nex:GX,G");
    EXPECT_EQ(rows[0].kind, DlgRowKind::text);
    EXPECT_EQ(rows[3].caption, "2.4 ....Y向大梁起始編號\nex:1");
    EXPECT_EQ(rows[3].upper, 10000);
    EXPECT_EQ(rows[8].caption, "2.9 梁接續誤差\nex:1.0cm");
    EXPECT_EQ(rows[8].kind, DlgRowKind::length);
    // The small positive lower limit keeps zero out.
    EXPECT_EQ(rows[8].lower, 0.00001);
    EXPECT_EQ(rows[9].lower, 1);
    EXPECT_EQ(rows[9].upper, 5);
    EXPECT_EQ(rows[10].caption, "2.11 要比對長度");
    EXPECT_EQ(rows[10].kind, DlgRowKind::checkbox);
    EXPECT_EQ(rows[12].upper, 100);
    EXPECT_EQ(rows[18].caption, "2.19 小梁:扭力筋級距\n扭力筋面積級距ex:5.cm2");

    // The rows edit the settings themselves.
    EXPECT_EQ(dlg.dlg_set_row_value(dlg.dlg_rows()[9].id, "4"), "");
    // The rows refer to the settings object and hold no copy of it, so `ctl` must live as long as
    // the dialog uses them. Here it is declared first and therefore destroyed last.
    EXPECT_EQ(ctl.name.m_Number_Digit, 4);
    EXPECT_NE(dlg.dlg_set_row_value(dlg.dlg_rows()[9].id, "6"), "");
}

TEST(ColumnGroupSettings, DefaultsProfileAndOrder) {
    PrivateProfile profile;
    CKT_Group_ColumnCtl ctl;
    ctl.profile_io(0);
    EXPECT_EQ(ctl.prefix.mo_Name, "C");
    EXPECT_EQ(ctl.name.m_Number_Digit, 2);
    EXPECT_EQ(ctl.step.geometry.m_BD, 0.5);
    EXPECT_EQ(ctl.step.geometry.m_RotDeg, 0.5);
    EXPECT_EQ(ctl.step.rebar.m_As, 2.5);
    EXPECT_EQ(ctl.step.rebar.m_Av_s, 2.5);
    EXPECT_EQ(ctl.md_Tol_Chain, 0);

    ctl.prefix.mo_Name = "1C";
    ctl.step.geometry.m_RotDeg = 10;
    ctl.name.m_Number_Digit = 3;
    // Set to a value other than its default, so that the check after reading can tell a stored
    // distance from an ignored one.
    ctl.md_Tol_Chain = 5;
    ctl.profile_io(1);
    // Six keys, with no entry for md_Tol_Chain although it was changed before writing.
    EXPECT_EQ(keys_of(profile.path(), "CKT_Group_ColumnCtl"),
              (std::vector<std::string>{"prefix.mo_Name", "name.m_Number_Digit", "step.geometry.m_BD",
                                        "step.geometry.m_RotDeg", "step.rebar.m_As", "step.rebar.m_Av_s"}));
    CKT_Group_ColumnCtl back;
    back.profile_io(0);
    EXPECT_EQ(back.prefix.mo_Name, "1C");
    EXPECT_EQ(back.step.geometry.m_RotDeg, 10);
    EXPECT_EQ(back.name.m_Number_Digit, 3);
    // The stacking distance is no setting of the profile.
    EXPECT_EQ(back.md_Tol_Chain, 0);
    EXPECT_EQ(CKT_Group_ColumnCtl::get(), CKT_Group_ColumnCtl::get());
}

TEST(ColumnGroupSettings, DialogHasSixRows) {
    CKT_Group_ColumnCtl ctl;
    CVORN_DLGx dlg;
    // As many rows as the profile has keys; the number digits come second here, as they do in the
    // file.
    EXPECT_EQ(ctl.edit_ui(&dlg), 6);
    const std::vector<RowInfo> rows = rows_of(dlg);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].caption, "2.1 前置碼\nex:C");
    EXPECT_EQ(rows[1].caption, "2.2 編號位數\n>=1, ex:2 則為1C02");
    EXPECT_EQ(rows[1].upper, 5);
    EXPECT_EQ(rows[3].caption, "2.4 旋轉角度\nex:10degree");
    EXPECT_EQ(rows[3].kind, DlgRowKind::double_value);
    // The angle is a plain number limited to 180, not a length row as the beam tolerance is.
    EXPECT_EQ(rows[3].upper, 180);
    EXPECT_EQ(rows[5].caption, "2.6 剪力筋級距\n剪力筋級距,ex:0.01cm2/cm");
    EXPECT_EQ(rows[5].lower, 0.00001);
}

// The beam torsion calculator: reading its input file and the report's
// numbers, against the hand-worked girder of docs/engineering.md.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "beam_torsion_file.h"
#include "temp_dir.h"
#include "test_path.h"

namespace beam_torsion_file_test {

namespace {

// Reads in binary so that the report can be compared byte for byte. A file that cannot be opened
// gives an empty string, which then fails the checks of the caller.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string kExample = std::string(VORN_TORSION_EXAMPLES_DIR) + "/girder-G1.inp";

// Reads text as a calculator input file; "" or the thrown text.
std::string read(const std::string& text, vorn::beam_torsion::Data& data) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("beam.inp");
    // The unnamed stream is destroyed at the end of this statement, which closes the file and
    // completes it before Open.
    std::ofstream(path, std::ios::binary) << text;
    CStdioFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) return "cannot open";
    CVORN_Ctl_CStdioFile ctl;
    ctl.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
    // A refusal arrives as a thrown CString; its text becomes the return value, so "" means the
    // whole file was accepted.
    try {
        vorn::beam_torsion::read(ctl, data);
    } catch (const CString& why) {
        return why.str();
    }
    return {};
}

// Changes the first match only. A pattern that is no longer in the example fails the test, as the
// unchanged text would otherwise be checked as if it had been edited.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// read already fills the combined forces in results; the section values such as Tcr1, vu and Al
// are checked only after report, which works them out and stores them in d.
TEST(BeamTorsionFile, HandWorkedGirder) {
    vorn::beam_torsion::Data d;
    ASSERT_EQ(read(read_file(kExample), d), "");
    ASSERT_EQ(d.loads.size(), 2u);
    ASSERT_EQ(d.results.size(), 2u);
    // 1.4 x 12000 + 1.7 x 6000 = 27000 for the shear and 1.4 x 150000 + 1.7 x 80000 = 346000 for
    // the torque at end i.
    EXPECT_DOUBLE_EQ(d.results[0].Vi, 27000);
    EXPECT_DOUBLE_EQ(d.results[0].Ti, 346000);
    // The second combination carries the factor 0.75 in front of the same sum.
    EXPECT_DOUBLE_EQ(d.results[1].Vi, 0.75 * 27000);
    const std::string r = vorn::beam_torsion::report(d).str();
    EXPECT_NEAR(d.Tcr1, 108551.6, 0.1);
    EXPECT_NEAR(d.Tcr4, 434206.5, 0.1);
    // 27000 / (40 x 54) = 12.5, where 54 is the height 60 less dp = 6.
    EXPECT_NEAR(d.vu, 12.5, 1e-9);
    EXPECT_NEAR(d.tu, 14.4732, 1e-4);
    EXPECT_NEAR(d.Vc, 19156.17, 0.01);
    // Vs = 27000/0.85 - 19156.17 = 12608.5, and divided by 2800 x 54 this gives 0.08339.
    EXPECT_NEAR(d.Av_s[0], 0.083390, 1e-6);
    EXPECT_NEAR(d.At_s[0], 0.057011, 1e-6);
    // Index 1 is end j. The total is Av/S + 2 x At/S, because the torsion part is counted for one
    // leg; at end i that is 0.0834 + 2 x 0.0570 = 0.197.
    EXPECT_NEAR(d.Avt_s[1], 0.148246, 1e-6);
    EXPECT_NEAR(d.Al, 6.5882, 1e-4);  // the minimum governs over 6.0812
    // Looking for single lines first makes a failure name the step that changed, which the
    // comparison of the whole report does not do.
    for (const char* line : {
             "\tAcp= 40x60 + (0 x 0) x 0 = 2400 cm^2\n",
             "\t        = 0.85  x .265 x √280 * (2400^2/200) = 1.086 T-M\n",
             "\t        = 0.85  x 1.06 x √280 * (2400^2/200) = 4.342 T-M\n",
             "\t1.4 x DL + 1.7 x LL \n",
             "\t0.750 (1.4 x DL + 1.7 x LL) \n",
             "\t   Vu= 27.00                               Vu = 23.90\n",
             "\t   Tu= Min(3.46, 4.34) = 3.46 T-M\t   Tu= Min(2.70, 4.34) = 2.70 T-M\n",
             "\tPh  = (40 - 10 + 60 - 10) x 2. = 160 cm\n",
             "\t√(12.500^2 + 14.473^2) = 19.12 kg/cm^2 ---(1)\n",
             "\t (1) ≦ (2) OK\n",
             "\t                = 8.87 x 40 x (60 - 6) = 19.156 T\n",
             "\t   Vs  = 12.61  T                          Vs = 9 T\n",
             "\t   At/S= 0.057  cm^2/cm                    At/S= 0.044  cm^2/cm\n",
             "\trequire Avt/S = 0.197                require Avt/S = 0.148\n",
             "Avt/S= 0.253 ..OK                    Avt/S= 0.211 ..OK\n",
             "\t       =   6.59  cm^2\n",
             "\tuse Al= 6.59 cm^2                      (Al/4) = 1.65 cm^2\n",
             "\trequire Ast= 8.00 + 1.65 = 9.65 cm^2 \n",
             "\tuse     Ast= 4-#8  As=20.27 cm^2 ...OK\n",
             "\tuse     2-#5      As=3.97 cm^2 >= Al/4 = 1.65 ...OK\n",
         })
        EXPECT_NE(r.find(line), std::string::npos) << line << "\nin\n" << r;
    // The whole report, as reviewed.
    EXPECT_EQ(r, read_file(std::string(VORN_TORSION_EXAMPLES_DIR) + "/girder-G1.opt"));
}

TEST(BeamTorsionFile, FlangesCapsAndNoShearSteel) {
    const std::string base = read_file(kExample);
    vorn::beam_torsion::Data d;
    // Two flanges of 60 x 15: Acp = 2400 + 1800, Pcp = 200 + 240.
    ASSERT_EQ(read(replaced(replaced(replaced(base, "type= 0", "type= 2"), "Tf= 0", "Tf= 15"), "Bf= 0", "Bf= 60"), d),
              "");
    // Each new input needs its own report call, since the values checked below are stored by it.
    std::string r = vorn::beam_torsion::report(d).str();
    EXPECT_DOUBLE_EQ(d.Acp, 4200);
    EXPECT_DOUBLE_EQ(d.Pcp, 440);
    EXPECT_NE(r.find("\ttype=2 flanges\t  hw="), std::string::npos);
    // A torque above 4 x the threshold is cut to it before the strength check.
    ASSERT_EQ(read(replaced(base, "DL  150000", "DL  950000"), d), "");
    r = vorn::beam_torsion::report(d).str();
    // 1.4 x 950000 + 1.7 x 80000 = 1466000, or 14.66 T-M, is above the cap of 4.34 T-M.
    EXPECT_DOUBLE_EQ(d.Tu[0], d.Tcr4);
    EXPECT_NE(r.find("\t   Tu= Min(14.66, 4.34) = 4.34 T-M"), std::string::npos) << r;
    // Shear below Vc: Vs and Av/S are 0 at that end, the least steel governs.
    ASSERT_EQ(read(replaced(replaced(base, "12000  120000  11000", "2000  0  1000"),
                            "LL   80000   6000   60000   5000", "LL   0   1000   0   1000"),
                   d),
              "");
    r = vorn::beam_torsion::report(d).str();
    // Vi = 1.4 x 2000 + 1.7 x 1000 = 4500, and 4500/0.85 = 5294 is below Vc, so the difference is
    // held at 0 instead of going negative.
    EXPECT_EQ(d.Vs[0], 0);
    EXPECT_EQ(d.Av_s[0], 0);
    // End j has no torque and little shear, so its demand falls to the least steel, 3.52 x 40 /
    // 2800 = 0.050.
    EXPECT_EQ(d.min_governs[1], 1);
    EXPECT_NE(r.find("\t   Vs  = 0.00  T"), std::string::npos) << r;
    EXPECT_NE(r.find("require Avt/S = 0.050"), std::string::npos) << r;
}

TEST(BeamTorsionFile, StirrupJustEqualToTheDemandIsNG) {
    // #4 (1.267 cm²) two legs at 12.6 cm: 0.2011; the least steel 3.52 x 40 /
    // 2800 = 0.0503 governs a beam without forces, so a spacing giving
    // exactly that is NG. The area of #4 in the active table decides.
    vorn::beam_torsion::Data d;
    ASSERT_EQ(read(read_file(kExample), d), "");
    // Without combinations no force asks for steel, which leaves the least steel as the only
    // demand.
    d.results.clear();
    // Run once for its effect on d: AvtMin must be known before the spacing can be derived from
    // it.
    vorn::beam_torsion::report(d);
    // The spacing comes to about 2.534 / 0.0503 = 50.4 cm. Only end i is changed, so end j keeps
    // #4@12 and still reports 0.211 ..OK.
    d.stir[0].md_Spacing = d.stir[0].inq_Av() / d.AvtMin;
    const std::string r = vorn::beam_torsion::report(d).str();
    EXPECT_NE(r.find(" ..NG                    Avt/S= 0.211 ..OK"), std::string::npos) << r;
}

TEST(BeamTorsionFile, BadFilesNameTheirFault) {
    const std::string base = read_file(kExample);
    // Each case spoils one place in the good example. Some values sit right on a limit: dp=60
    // equals the height and leaves no effective depth, and skin_2_hoop=20 on both sides of B=40
    // leaves a hoop of no width.
    const struct {
        std::string from, to, expected;
    } cases[] = {
        {"stir= #4@10, #4@12", "stir= #4@10", "stir= 欄位 != 2"},
        {"stir= #4@10, #4@12", "stir= #4@10, #4@12, #4@15", "stir= 欄位 != 2"},
        {"DL  150000  12000  120000  11000", "DL  150000  12000  120000", "NG"},
        {"EQ= 0.75, 1.4, 1.7", "EQ= 0.75", "NG"},
        {"EQ= 0.75, 1.4, 1.7", "EQ= 0.75, 1.4, 1.7, 2", "BEAM-TORSION-LOADING-COMBINATION-EQ 2: EQ="},
        {"B= 40", "B= forty", "BEAM-TORSION B=forty: "},
        {"B= 40", "B= 0", "BEAM-TORSION B=0: "},
        {"Fyv= 2800", "Fyv= ", "BEAM-TORSION Fyv=: "},
        {"dp= 6", "dp= 60", "BEAM-TORSION dp=60: "},
        {"skin_2_hoop= 5", "skin_2_hoop= 20", "BEAM-TORSION skin_2_hoop=20: "},
        {"Ast= 4-#8", "Ast= 4-#88", "BEAM-TORSION Ast=4-#88: "},
        {"Ast= 4-#8", "Ast= 4-#8, 2-#6", "BEAM-TORSION Ast=4-#8, 2-#6: "},
        {"stir= #4@10, #4@12", "stir= #4@0, #4@12", "BEAM-TORSION stir=#4@0: "},
        {"DL  150000", "DL  15x000", "BEAM-TORSION-BASIC-LOAD 1: Ti=15x000: "},
    };
    for (const auto& c : cases) {
        vorn::beam_torsion::Data d;
        const std::string why = read(replaced(base, c.from, c.to), d);
        // rfind from position 0 can match only at the start, so this checks the prefix that names
        // the block and field and leaves the rest of the message open.
        EXPECT_EQ(why.rfind(c.expected, 0), 0u) << c.to << ": " << why;
    }
}

}  // namespace beam_torsion_file_test

// Reading, checking and designing the sections of a beam section file.
#include <gtest/gtest.h>

#include <cmath>

#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"
#include "beam_section_file.h"
#include "temp_dir.h"

namespace beam_section_file_test {

namespace {

using vorn::beam::SectionInput;
using vorn::beam::SectionResult;

// Reads text as a section file; "" or the thrown text.
std::string read(const std::string& text, std::vector<SectionInput>& sections) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("beam.txt");
    {
        // Binary mode keeps the line ends as the test wrote them, and the close flushes the text
        // before the same path is opened for reading.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    CStdioFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) return "cannot open";
    CVORN_Ctl_CStdioFile ctl;
    ctl.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
    // read_sections refuses a file by throwing a CString; handing its text back lets a test check
    // success and refusal with the same comparison.
    try {
        vorn::beam::read_sections(ctl, sections);
    } catch (const CString& why) {
        return why.str();
    }
    return {};
}

// Thirteen values: fc, fy, fys, fyt, b, h, cover, three bar sizes with the main bar first and the
// stirrup second, then Mu and two more numbers. The cases below show that a row of twelve or
// fourteen is refused.
const char* const kGood = "    350. 4200. 2800. 2800.   40.   70.    4.    #8    #4    #5     12300000.    30000.   0.";

TEST(BeamSectionFile, TheSampleReadsBack) {
    std::vector<SectionInput> s;
    ASSERT_EQ(read(vorn::beam::sample_text().str(), s), "");
    // Stops the test here on a wrong count, since the lines below index up to s[2].
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].name, "3FL B12");
    EXPECT_EQ(s[2].Mu, 14300000.0);
    EXPECT_EQ(s[0].fys, 2800.0);
}

TEST(BeamSectionFile, BadFilesAreRefusedWithTheirReason) {
    // A good section A stands before each bad one, so nth=1 in the messages is the second section
    // counted from 0.
    const std::string head = "$VORN_TALM Design_Beam\nname= A\n" + std::string(kGood) + "\n";
    // Layout faults give the general "read name" text, value faults name the section and the
    // field. The limits on cover are exclusive: with b=40 half the section is 20, and cover=20 is
    // refused. The depth case works out as 4 - 1.9 - 1.27 (#4) - 2.54/2 (#8) = -0.44.
    const struct {
        std::string tail, message;
    } cases[] = {
        {"name B2\n" + std::string(kGood) + "\n", "Design_Beam: read name, nth=1"},
        {"name= B2 = x\n" + std::string(kGood) + "\n", "Design_Beam: read name, nth=1"},
        {"name= B2\n 350. 4200. 2800. 2800. 40. 70. 4. #8 #4 #5 1. 2.\n", "Design_Beam: read name, nth=1"},
        {"name= B2\n 350. 4200. 2800. 2800. 40. 70. 4. #8 #4 #5 1. 2. 3. 4.\n", "Design_Beam: read name, nth=1"},
        {"name= B2\n 350. 4200. 2800. 2800. 40. 70. 4. #88 #4 #5 1. 2. 3.\n", "Design_Beam: read name, nth=1"},
        {"name= B2\n 350. 4200. 2800. 2800. 4O. 70. 4. #8 #4 #5 1. 2. 3.\n", "B2: b=4O. 不是數字"},
        {"name= B2\n 350. 4200. 2800. 2800. 0. 70. 4. #8 #4 #5 1. 2. 3.\n", "B2: b=0 須大於 0"},
        {"name= B2\n 350. 4200. 2800. 2800. 40. -70. 4. #8 #4 #5 1. 2. 3.\n", "B2: h=-70 須大於 0"},
        {"name= B2\n 100. 4200. 2800. 2800. 40. 70. 4. #8 #4 #5 1. 2. 3.\n", "B2: fc=100 不在 140~420"},
        {"name= B2\n 350. 5000. 2800. 2800. 40. 70. 4. #8 #4 #5 1. 2. 3.\n", "B2: fy=5000 不在 2800~4200"},
        {"name= B2\n 350. 4200. 2800. 2800. 40. 70. 20. #8 #4 #5 1. 2. 3.\n", "B2: cover=20 須在 0 與斷面一半 (20) 之間"},
        {"name= B2\n 350. 4200. 2800. 2800. 40. 4. 1.9 #8 #4 #5 1. 2. 3.\n",
         "B2: h=4 小於 cover+箍筋+主筋/2, 有效深度 d=-0.44"},
        {"name= B2\n 350. 4200. 2800. 2800. 40. 70. 4. #8 #4 #5 nan 2. 3.\n", "B2: Mu=nan 不是數字"},
        {"name= B2\n 350. 4200. 2800. 2800. 0x28 70. 4. #8 #4 #5 1. 2. 3.\n", "B2: b=0x28 不是數字"},
        // The bounds every reader of a beam's size and a yield strength keeps.
        {"name= B2\n 350. 4200. 2800. 2800. 40. 1e308 4. #8 #4 #5 1. 2. 3.\n", "B2: h=1e+308 不在 0~10000"},
        {"name= B2\n 350. 4200. 2800. 2800. 1e30 70. 4. #8 #4 #5 1. 2. 3.\n", "B2: b=1e+30 不在 0~10000"},
        {"name= B2\n 350. 4200. 2800. 1e308 40. 70. 4. #8 #4 #5 1. 2. 3.\n", "B2: fyt=1e+308 不在 0~10000"},
    };
    for (const auto& c : cases) {
        std::vector<SectionInput> s;
        EXPECT_EQ(read(head + c.tail, s), c.message) << c.tail;
    }
}

TEST(BeamSectionFile, EquationVcTakesTheTensionSteel) {
    // The design settings are shared by the whole program, so they are reset before and after to
    // keep this choice of Vc out of other tests.
    CVORN_DesignCtl_BeamRC::reset_all();
    CVORN_DesignCtl_BeamRC::get()->ml_Calculate_Vc = 1;
    SectionInput s;
    s.name = "B";
    s.fc = 280, s.fy = 4200, s.fys = 2800, s.fyt = 2800, s.b = 30, s.h = 60, s.cover = 4;
    s.main = REBAR_ID("#7"), s.stirrup = REBAR_ID("#4"), s.waist = REBAR_ID("#4");
    s.Vu = 20000;
    // h - cover - stirrup - half the main bar: 60 - 4 - 1.27 - 2.22/2 = 53.62.
    const double d = 53.62;
    for (double Mu : {4.0e6, -1.5e6}) {
        s.Mu = Mu;
        SectionResult r;
        vorn::beam::design(s, r);
        // A positive moment puts the bottom steel in tension, a negative one the top steel; the
        // equation takes the moment without its sign.
        const double As = Mu > 0 ? r.flexure.md_Asb : r.flexure.md_Ast;
        // With no steel designed, the comparison below would not show which side was used.
        EXPECT_GT(As, 0.0);
        EXPECT_NEAR(r.shear.md_Vc, cal_Vc_by_eq_4_5(280, 30, d, 20000, std::fabs(Mu), As), 1e-6) << Mu;
    }
    CVORN_DesignCtl_BeamRC::reset_all();
}

TEST(BeamSectionFile, ResultPathBesideTheInput) {
    EXPECT_EQ(vorn::beam::result_path("/data/beams.txt"), "/data/beams-out.txt");
    // The dot in the folder name v1.2 must not be taken for the start of an extension.
    EXPECT_EQ(vorn::beam::result_path("/data/v1.2/beams"), "/data/v1.2/beams-out.txt");
}

}  // namespace

}  // namespace beam_section_file_test

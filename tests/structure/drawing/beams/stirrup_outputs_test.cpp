// The stirrups of every span of the designed demo, as each output gives
// them: the span's list text (stirrup_L/M/R), the elevation's stirrup texts,
// the texts of the sheets' DXF and the count the rebar take-off builds. talm
// runs the demo's beam job (import, forces, beam design, beam sheets, DXF)
// and saves the model; the model is opened here and every output is held
// against the others span by span. One rule for the zones (end zones of the
// story's RC parameters, cal_stirrup_LMR) makes them agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Draw.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_quantity.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawSpan.h"
#include "CVORN_Error.h"
#include "CVORN_RebarUse.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value of key in a span's list text ("key=value;").
std::string value_of(const std::string& text, const std::string& key) {
    size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 2;
    return text.substr(at, text.find(';', at) - at);
}

// The count of a stirrup text ("12x#4@18" -> 12); -1 without one.
long count_of(const std::string& text) {
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return n > 0 && n < text.size() && text[n] != '.' ? std::stol(text.substr(0, n)) : -1;
}

// The texts of the stirrup text layer (kind 12) the elevation drew for the span.
std::vector<std::string> drawn_texts(const CKT_Draw& d, const CRecord* span) {
    std::vector<std::string> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if (p.attribute == 12 && p.text >= 0 && p.mark == span)
            out.push_back(d.get_Array_String()[static_cast<size_t>(p.text)].GetString());
    return out;
}

}  // namespace

TEST(StirrupOutputs, TheDemoSpansListDrawDxfAndTakeOffAlike) {
    vorn_test::TempDir dir;
    for (const char* name : {"demo.e2k", "demo.s3d"})
        vorn_test::write_bytes(dir.file(name), vorn_test::read_bytes(std::string(std::string(VORN_DEMO_DIR) + "/") + name));
    // The middle zones' counts shown too (the demo shows the end zones'
    // only), so that every zone's count can be held against the take-off;
    // the set mark the parameters here start with.
    {
        std::ofstream ini(dir.file("talm.ini"));
        ini << "[DrawBeams Parameters]\nstirrup.m_Show_Num_M=1\nmo_Stirrup_SetNumber_Str=x\n";
    }
    const std::string model = dir.file("demo.TALM"), dxf = dir.file("beams.dxf");
    auto run = vorn_test::run_process(
        {TALM_EXE, "--profile", dir.file("talm.ini"), "--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";",
         "--run", "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--run",
         "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;", "--run",
         "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--run",
         "RC.DrawBeams.export.DWG file=" + dxf + ";mode=1;", "--save", model},
        dir);
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // The DXF's stirrup texts (the elevation's stirrup text layer), of all
    // sheets.
    std::vector<std::string> dxf_texts;
    {
        std::string files;
        for (int n = 1; n < 100; ++n) {
            const std::string f = dir.file("beams" + std::to_string(n) + ".dxf");
            if (!std::ifstream(f).good()) break;
            files += " '" + f + "'";
        }
        ASSERT_FALSE(files.empty()) << run.out;
        const std::string listing = dir.file("dxf-texts.txt");
        ASSERT_EQ(std::system(("/usr/bin/python3 '" + std::string(VORN_DXF_TEXTS) + "' 剪力筋文字" + files + " > '" + listing + "'").c_str()),
                  0);
        std::istringstream in(read(listing));
        for (std::string line; std::getline(in, line);) dxf_texts.push_back(line);
    }

    CKT_Building building;
    {
        CVORN_Error::Capture errors;
        CString path(model.c_str());
        ASSERT_EQ(building.load_file(path), 1);
    }
    building.get_DrawCtl_Beam()->get_Parameters().stirrup.m_Show_Num_M = 1;
    std::vector<CKT_DrawBeams*> drawings;
    building.get_DrawCtl_Beam()->get_DrawBeams(drawings);
    ASSERT_FALSE(drawings.empty());
    std::vector<std::string> drawn_all;
    size_t spans_seen = 0;
    for (CKT_DrawBeams* d : drawings) {
        std::vector<CKT_DrawSpan*> spans;
        d->get_DrawSpans(spans);
        std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> uses;
        beam_quantity::material_calculate(*d, 0, uses);
        std::vector<CKT_Beam_RC*> beams;
        d->get_beams(beams);
        for (size_t k = 0; k < spans.size(); ++k) {
            CKT_DrawSpan& span = *spans[k];
            SCOPED_TRACE(std::string(span.get_name().GetString()));
            ++spans_seen;
            CString text;
            span.list_2_string(text);
            const std::string list[3] = {value_of(text.str(), "stirrup_L"), value_of(text.str(), "stirrup_M"),
                                         value_of(text.str(), "stirrup_R")};
            const long counts[3] = {count_of(list[0]), count_of(list[1]), count_of(list[2])};
            for (long c : counts) ASSERT_GT(c, 0) << text.str();

            // The elevation: three zone texts as the list gives them, or one
            // middle text with the three counts summed where equal stirrups
            // are shown as one zone; the zone lengths follow as numbers.
            std::vector<std::string> drawn;
            for (const std::string& t : drawn_texts(*d, &span)) {
                drawn_all.push_back(t);
                if (t.find('@') != std::string::npos) drawn.push_back(t);
            }
            if (drawn.size() == 1) {
                EXPECT_EQ(count_of(drawn[0]), counts[0] + counts[1] + counts[2]) << drawn[0] << "\n" << text.str();
            } else {
                EXPECT_EQ(drawn, std::vector<std::string>(list, list + 3)) << text.str();
            }

            // The take-off: the span's hoops, every set of every zone.
            long sets = 0;
            for (int z = 0; z < 3; ++z) sets += counts[z] * span.get_rebar().mo_Core[z].mo_Stirrup.ml_Num;
            long taken = 0;
            ASSERT_LT(k, beams.size());
            for (CVORN_RebarUse* use : uses[beams[k]])
                if (dynamic_cast<CVORN_RebarUse_Hoop*>(use)) taken += use->get_num();
            EXPECT_EQ(taken, sets) << text.str();
        }
    }
    EXPECT_GT(spans_seen, 20u);
    // The DXF carries the elevation's texts, no more and no fewer.
    std::sort(drawn_all.begin(), drawn_all.end());
    std::sort(dxf_texts.begin(), dxf_texts.end());
    EXPECT_EQ(dxf_texts, drawn_all);
}

// The continuous elevation as a user gets it from talm: a text model file
// of a small designed model whose beam drawing block was typed by hand is
// opened (which updates its drawings) and "Drawing_Dump" writes them. Each
// drawing shows its outline and its bar lines: one span on columns, two
// spans with a level step (the two-span girder of docs/engineering.md's
// cut-off lengths), a beam onto a girder, a girder onto an SRC column. The
// dumps are kept as goldens; every bar line lies inside its outline; the
// drawn cut-offs, the stirrup texts and the list text are the worked
// example's.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "golden.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

vorn_test::ProcessRun talm(const std::vector<std::string>& args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dump of the sheet split by drawing: name -> its lines (its own line
// first).
std::map<std::string, std::string> drawings_of(const std::string& dump) {
    std::map<std::string, std::string> out;
    std::istringstream in(dump);
    std::string line, name;
    while (std::getline(in, line)) {
        const size_t at = line.find("drawing \"");
        if (at != std::string::npos) {
            const size_t end = line.find('"', at + 9);
            name = line.substr(at + 9, end - at - 9);
        } else if (line.find("drawing ") != std::string::npos || line.rfind("record", 0) == 0) {
            name.clear();
        }
        if (!name.empty()) out[name] += line + "\n";
    }
    return out;
}

struct Primitive {
    std::string kind, layer, mark;
    std::vector<double> numbers;
};

std::vector<Primitive> primitives_of(const std::string& drawing) {
    std::vector<Primitive> out;
    std::istringstream in(drawing);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Primitive p;
        words >> p.kind >> p.layer >> p.mark;
        if (p.kind != "seg" && p.kind != "ply" && p.kind != "rectx") continue;
        double v = 0;
        while (words >> v) p.numbers.push_back(v);
        out.push_back(p);
    }
    return out;
}

// The value of key in the n-th span's list text (n from 0).
std::string value_of(const std::string& text, const std::string& key, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = text.find("\n" + key + "=", at + 1);
        if (at == std::string::npos) return "";
    }
    at += key.size() + 2;
    return text.substr(at, text.find(";", at) - at);
}

}  // namespace

TEST(BeamElevation, TypedDrawingsShowOutlineAndBarLines) {
    vorn_test::TempDir dir;
    // The rounding step of the worked example (a new profile has none).
    {
        std::ofstream ini(dir.file("talm.ini"));
        ini << "[DrawBeams Parameters]\nmd_Rebar_Round_Off_Cutting_Length=5\n";
    }
    // The model is opened from a copy beside a copy of its analysis model,
    // where the import writes its report.
    const std::string model = dir.file("small-designed.txt");
    {
        std::ofstream(model, std::ios::binary) << read(TALM_SMALL_DESIGNED_FIXTURE);
        std::ofstream(dir.file("small.e2k"), std::ios::binary) << read(TALM_SMALL_DESIGNED_E2K);
    }
    const std::string dump = dir.file("dump.txt"), list = dir.file("list.txt");
    auto r = talm({model, "--run", "Drawing_Dump record=梁-1;file=" + dump + ";", "--run",
                   "Drawing_Dump record=梁-1;file=" + list + ";form=list;"},
                  dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto drawings = drawings_of(read(dump));
    const struct {
        const char* drawing;
        const char* golden;
    } cases[] = {
        {" 2F B3", "beam_elevation_one_span.txt"},
        {" 2F B1 2F B2", "beam_elevation_level_step.txt"},
        {" 2F B5", "beam_elevation_girder_support.txt"},
        {" 2F B4", "beam_elevation_src_column.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        ASSERT_EQ(drawings.count(c.drawing), 1u) << read(dump);
        const std::string& text = drawings.at(c.drawing);
        vorn_test::expect_golden(c.golden, text);

        // Outline and bar lines, every bar line inside the outline's
        // extent (the beams' tops and bottoms, the outer supports' faces).
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        long bars = 0;
        const auto primitives = primitives_of(text);
        for (const Primitive& p : primitives)
            if (p.layer == "BEAM_TALM_ENTITY_Boundary" || p.layer == "BEAM_TALM_ENTITY_Boundary_Girder_Outer")
                for (size_t k = p.kind == "rectx" ? 1 : 0; k + 1 < p.numbers.size(); k += 2) {
                    x0 = std::min(x0, p.numbers[k]);
                    x1 = std::max(x1, p.numbers[k]);
                }
        for (const Primitive& p : primitives)
            if (p.layer == "BEAM_TALM_ENTITY_Boundary" && p.kind == "seg" && p.numbers.size() == 4 &&
                p.numbers[1] == p.numbers[3] && p.numbers[2] - p.numbers[0] > 100) {
                // A span's top or bottom line.
                y0 = std::min(y0, p.numbers[1]);
                y1 = std::max(y1, p.numbers[1]);
            }
        for (const Primitive& p : primitives) {
            if (p.layer != "BEAM_TALM_ENTITY_Rebar_Line") continue;
            ++bars;
            for (size_t k = 0; k + 1 < p.numbers.size(); k += 2) {
                EXPECT_GE(p.numbers[k], x0);
                EXPECT_LE(p.numbers[k], x1);
                EXPECT_GT(p.numbers[k + 1], y0);
                EXPECT_LT(p.numbers[k + 1], y1);
            }
        }
        EXPECT_GT(bars, 0);
        EXPECT_LT(x0, x1);
    }

    // The two-span girder: span A's cut-offs are the worked example's from
    // the faces 30 and 770 (225 top, 90 bottom); span B's bottom ones from
    // 830 and 1270 (55). Span B's top cut-offs meet (440 <= 225 + 160 + 80),
    // so the drawing raised its top middle count to 4, which it keeps: its
    // top bars run through and its list text cuts no top bars.
    const std::string& girder = drawings.at(" 2F B1 2F B2");
    for (const char* line : {"()<B1> 30.00 -4.00 255.00 -4.00", "()<B1> 545.00 -4.00 770.00 -4.00",
                             "()<B1> 30.00 -66.00 120.00 -66.00", "()<B1> 680.00 -66.00 770.00 -66.00",
                             "()<B2> 830.00 -86.00 885.00 -86.00", "()<B2> 1215.00 -86.00 1270.00 -86.00",
                             "()<B2> 830.00 -24.00 1270.00 -24.00"})
        EXPECT_NE(girder.find(std::string("Rebar_Line ") + line), std::string::npos) << line;
    // Span B3's stirrups (girder 40 x 70, clear 540, #4@10, #4@15, #4@10):
    // end zones max(2 x 70, 0.25 x 540) = 140 cm, int(135 / 10 + 1.95) = 15
    // stirrups at each end; the middle zone's count and length are not
    // shown by the default parameters. The zone texts (12.5 high at 1:50)
    // cannot stack with their lengths clear of the bar and side-bar lines in
    // this girder, so each zone's length and text stand side by side in one
    // row between the bars, at -46.9.
    const std::string& one = drawings.at(" 2F B3");
    for (const char* line : {"120.00 -46.90 \"15#4@10\"", "300.00 -46.90 \"#4@15\"", "520.00 -46.90 \"15#4@10\"",
                             "60.00 -46.90 \"140\"", "460.00 -46.90 \"140\""})
        EXPECT_NE(one.find(std::string("text BEAM_TALM_ENTITY_Stirrup_Text ()<B3> ") + line), std::string::npos) << line;
    // The list text: the drawings' spans in order, B3 first, then A and B.
    const std::string text = read(list);
    const int A = 1, B = 2;
    EXPECT_EQ(value_of(text, "lcut_neg", A), "225,225") << text;
    EXPECT_EQ(value_of(text, "rcut_neg", A), "225,225");
    EXPECT_EQ(value_of(text, "lcut_pos", A), "90,90");
    EXPECT_EQ(value_of(text, "rcut_pos", A), "90,90");
    EXPECT_EQ(value_of(text, "lcut_pos", B), "55,55");
    EXPECT_EQ(value_of(text, "rcut_pos", B), "55,55");
    EXPECT_EQ(value_of(text, "lcut_neg", B), "0,0");
    EXPECT_EQ(value_of(text, "top", B), "4#8 4#8 4#8");

    // The list text's stirrups are the drawing's zone texts, span by span
    // in the same order (the end zones of B1: max(2 x 70, 0.25 x 740) =
    // 185 cm, int(180 / 10 + 1.95) = 19 stirrups, not the 14 of 2 h).
    std::vector<std::string> drawn;
    std::istringstream lines(read(dump));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("text BEAM_TALM_ENTITY_Stirrup_Text ") == std::string::npos) continue;
        const size_t q = line.find('"');
        const std::string t = line.substr(q + 1, line.rfind('"') - q - 1);
        if (t.find('@') != std::string::npos) drawn.push_back(t);
    }
    std::vector<std::string> listed;
    for (int n = 0; !value_of(text, "stirrup_L", n).empty(); ++n)
        for (const char* key : {"stirrup_L", "stirrup_M", "stirrup_R"}) listed.push_back(value_of(text, key, n));
    EXPECT_EQ(listed, drawn) << text;
    EXPECT_EQ(value_of(text, "stirrup_L", A), "19#4@10");
    EXPECT_EQ(value_of(text, "stirrup_R", B), "15#4@10");
}

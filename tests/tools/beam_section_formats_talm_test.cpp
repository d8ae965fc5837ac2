// The section formats as a user gets them from talm: the small designed
// model's typed drawings, two of them switched to format 3 (one section a
// span) and format 1 (three sections a span), are opened (which updates
// them) and "Drawing_Dump" writes them. Each section shows as many bars in
// cut as the span has bars at that place; the dumps are kept as goldens.
#include <gtest/gtest.h>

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

// The dump split by drawing: name -> its lines.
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

// Lines of a drawing's dump that start with kind (after the indent) and
// hold all of the words.
long count_lines(const std::string& text, const std::string& kind, const std::vector<std::string>& words = {}) {
    long n = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find_first_not_of(' ');
        if (at == std::string::npos || line.compare(at, kind.size() + 1, kind + " ") != 0) continue;
        bool all = true;
        for (const std::string& w : words) all = all && line.find(w) != std::string::npos;
        if (all) ++n;
    }
    return n;
}

// The typed model with the n-th BEAMS section's format line set to format.
std::string with_formats(std::string model, const std::map<int, int>& formats) {
    size_t at = 0;
    for (int n = 0;; ++n) {
        at = model.find("$VORN_TALM BEAMS", at);
        if (at == std::string::npos) break;
        const size_t line = model.find('\n', at) + 1;
        const size_t end = model.find_first_of(" \n", line);
        if (formats.count(n)) model.replace(line, end - line, std::to_string(formats.at(n)));
        at = line;
    }
    return model;
}

}  // namespace

TEST(BeamSectionFormatsTalm, DumpShowsTheSectionsBars) {
    vorn_test::TempDir dir;
    const std::string model = dir.file("small-designed.txt");
    std::ofstream(model, std::ios::binary) << with_formats(read(TALM_SMALL_DESIGNED_FIXTURE), {{0, 3}, {1, 1}});
    std::ofstream(dir.file("small.e2k"), std::ios::binary) << read(TALM_SMALL_DESIGNED_E2K);
    const std::string dump = dir.file("dump.txt");
    auto r = talm({model, "--run", "Drawing_Dump record=梁-1;file=" + dump + ";"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto drawings = drawings_of(read(dump));

    // Format 3, span B3: 3 top and 4 bottom bars at mid-span; the rows.
    ASSERT_EQ(drawings.count(" 2F B3"), 1u) << read(dump);
    const std::string& one = drawings.at(" 2F B3");
    EXPECT_EQ(count_lines(one, "section"), 3 + 4);
    EXPECT_EQ(count_lines(one, "hoop"), 1);
    for (const char* label : {"\"TOP \"", "\"STIR\"", "\"BOT \"", "\"#4@15\"", "\"跨中斷面\""})
        EXPECT_EQ(count_lines(one, "text", {label}), 1) << label;
    vorn_test::expect_golden("beam_section1_one_span.txt", one);

    // Format 1, spans B1 and B2: left, centre and right sections of each,
    // top 4, 3, 4 and bottom 3, 4, 3 bars.
    ASSERT_EQ(drawings.count(" 2F B1 2F B2"), 1u) << read(dump);
    const std::string& three = drawings.at(" 2F B1 2F B2");
    EXPECT_EQ(count_lines(three, "section"), 2 * (4 + 3 + 4 + 3 + 4 + 3));
    EXPECT_EQ(count_lines(three, "hoop"), 6);
    EXPECT_EQ(count_lines(three, "text", {"\"CENTER\""}), 2);
    vorn_test::expect_golden("beam_section3_two_spans.txt", three);
}

// The span check's marks stand after a span's name in every format, as in
// the elevation: a span whose inner top layer has more bars than its outer
// one is NG2 (B3's left end: 2 outer, 4 inner; B1's middle the same).
TEST(BeamSectionFormatsTalm, SpanCheckMarksFollowTheNames) {
    std::string text = read(TALM_SMALL_DESIGNED_FIXTURE);
    for (const char* row : {"\"2F B3\"", "\"2F B1\""}) {
        const size_t at = text.find("\nT  ", text.find(row));
        ASSERT_NE(at, std::string::npos) << row;
        const std::string was = std::string(row) == "\"2F B3\"" ? "#8 4 2 0 0 0" : "#8 3 0 0 0 0";
        const size_t bars = text.find(was, at);
        ASSERT_NE(bars, std::string::npos) << row;
        text.replace(bars, was.size(), "#8 2 4 0 0 0");
    }
    const struct {
        int format;
        const char* drawing;
        std::vector<std::string> marked, clean;
    } cases[] = {
        {3, " 2F B3", {"<B3>(40x70) NG2\""}, {}},
        {1, " 2F B1 2F B2", {"<B1> NG2\""}, {"<B2>"}},
        {0, " 2F B1 2F B2", {"<B1>(40x70) NG2\""}, {"<B2>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        vorn_test::TempDir dir;
        const std::string model = dir.file("small-designed.txt");
        std::ofstream(model, std::ios::binary) << with_formats(text, {{0, c.format}, {1, c.format}});
        std::ofstream(dir.file("small.e2k"), std::ios::binary) << read(TALM_SMALL_DESIGNED_E2K);
        const std::string dump = dir.file("dump.txt");
        auto r = talm({model, "--run", "Drawing_Dump record=梁-1;file=" + dump + ";"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto drawings = drawings_of(read(dump));
        ASSERT_EQ(drawings.count(c.drawing), 1u) << read(dump);
        const std::string& drawn = drawings.at(c.drawing);
        for (const std::string& mark : c.marked) EXPECT_EQ(count_lines(drawn, "text", {mark}), 1) << mark << drawn;
        for (const std::string& name : c.clean) EXPECT_EQ(count_lines(drawn, "text", {name, "NG"}), 0) << name;
    }
}

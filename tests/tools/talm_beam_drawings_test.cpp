// talm on a text model file whose beam drawing block was typed by hand: it
// opens, saves as a binary model file, opens again and writes the text
// model file with the same block; a block with a malformed line is refused
// with the reader's text naming the line. The typed spans (model name "nil",
// or a name no story has) are drawn with the bars the file gives them, and
// "select drawing" finds a drawing whose name starts with a blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"
#include "text_codec.h"

namespace {

using Result = vorn_test::ProcessRun;

Result talm(std::vector<std::string> args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The beam drawing block of a text model file: its section line up to the
// next section that is not one of its sheets or drawings, or the end.
std::string block_of(const std::string& text) {
    const size_t at = text.find("$VORN_TALM DRAWING_FLOORS_BEAMS");
    if (at == std::string::npos) return "";
    size_t end = at;
    for (;;) {
        const size_t next = text.find("\n$VORN_TALM ", end + 1);
        if (next == std::string::npos) return text.substr(at);
        if (text.compare(next + 12, 9, "BEAM-PAGE") != 0) return text.substr(at, next + 1 - at);
        end = next;
    }
}

}  // namespace

TEST(TalmBeamDrawings, HandTypedBlockSurvivesTheBinaryFile) {
    vorn_test::TempDir dir;
    const std::string hand = vorn_test::read_bytes(TALM_BEAM_DRAWINGS_FIXTURE);
    const std::string typed = dir.file("hand.txt");
    vorn_test::write_bytes(typed, hand);
    const std::string binary = dir.file("hand.TALM");
    Result saved = talm({typed, "--save", binary}, dir);
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string again = dir.file("again.txt");
    Result written = talm({binary, "--run", "Export_VORN_TALM path=" + again + "; binary=no;"}, dir);
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string block = block_of(vorn::cp950_to_utf8(vorn_test::read_bytes(again)));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block, block_of(hand));
}

TEST(TalmBeamDrawings, MalformedLinesAreRefusedWithTheirText) {
    vorn_test::TempDir dir;
    const std::string hand = vorn_test::read_bytes(TALM_BEAM_DRAWINGS_FIXTURE);
    struct Case {
        std::string from, to, text;
    };
    const Case cases[] = {
        {"      3F    2   2 ", "      9F    2   2 ", "CKT_DrawBeams::read_talm 樓層不存在: 9F"},
        {"\"3F G1\"       G1    40.00", "\"3F G1\"       G1    40.00 70.00", "單跨之斷面或柱寬之欄位數不足"},
        {"        C   60.00   60.00   60.00\nT", "        Z   60.00   60.00   60.00\nT", "支承類型不明: Z"},
        {"T  #8 4 2 0 0 0", "T  #8 400 2 0 0 0", "根數超過 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string bad = hand;
        const size_t at = bad.find(c.from);
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, c.from.size(), c.to);
        const std::string path = dir.file("bad.txt");
        vorn_test::write_bytes(path, bad);
        Result r = talm({path, "--save", dir.file("bad.TALM")}, dir);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(contains(r.err, c.text)) << r.err;
        EXPECT_TRUE(contains(r.err, "line ")) << r.err;
    }
}

// A drawing-only file has no beams: its spans, "nil" or named, are drawn
// with the bars the file gives them (bar lines and bar texts of each span).
TEST(TalmBeamDrawings, TypedSpansAreDrawnWithTheFilesBars) {
    vorn_test::TempDir dir;
    const std::string typed = dir.file("hand.txt");
    vorn_test::write_bytes(typed, vorn_test::read_bytes(TALM_BEAM_DRAWINGS_FIXTURE));
    Result r = talm({typed, "--run", "Drawing_Dump record=/;file=" + dir.file("dump.txt") + ";"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(contains(r.out + r.err, "drawn without bars")) << r.out << r.err;
    // The named span is said to stand for no beam of the model.
    EXPECT_TRUE(contains(r.out + r.err, "span 1 (G1): no story of the drawing has the beam; drawn with the span's own bars"))
        << r.out << r.err;
    const std::string dump = vorn_test::read_bytes(dir.file("dump.txt"));
    for (const char* span : {"\"3F G1\"", "\"3F G2\""}) {
        SCOPED_TRACE(span);
        size_t lines = 0, texts = 0;
        for (size_t at = 0; at < dump.size();) {
            size_t end = dump.find('\n', at);
            if (end == std::string::npos) end = dump.size();
            const std::string line = dump.substr(at, end - at);
            at = end + 1;
            if (!contains(line, std::string(" ") + span + " ")) continue;
            if (contains(line, "BEAM_TALM_ENTITY_Rebar_Line ")) ++lines;
            if (contains(line, "BEAM_TALM_ENTITY_Rebar_Text ")) ++texts;
        }
        EXPECT_GT(lines, 0u) << dump;
        EXPECT_GT(texts, 0u) << dump;
    }
}

// A drawing-only file opened from a folder is a model of that folder: the
// span editor's rebar file is written beside it.
TEST(TalmBeamDrawings, TheRebarFileOfADrawingOnlyModelGoesBesideIt) {
    vorn_test::TempDir dir;
    const std::string typed = dir.file("hand.txt");
    vorn_test::write_bytes(typed, vorn_test::read_bytes(TALM_BEAM_DRAWINGS_FIXTURE));
    vorn_test::write_bytes(dir.file("w.talm"), "select drawing B5\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\n"
                                               "set 8.1.2 輸出範圍=全部梁圖\npress 8.1 Write\nend\n");
    Result r = talm({typed, "--script", dir.file("w.talm")}, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string written = vorn_test::read_bytes(dir.file("tmp-Beam-Rebar.txt"));
    EXPECT_TRUE(contains(written, "F.NO=")) << written;
}

// A drawing-only file names a one-story drawing " B5" (no story prefix
// before the blank): select finds it without the blank, in quotes with
// it, and its span by name; a name no drawing has is still refused.
TEST(TalmBeamDrawings, SelectFindsADrawingWhoseNameStartsWithABlank) {
    const struct {
        const char* statement;
        const char* error;  // "" when it selects
    } cases[] = {
        {"select drawing B5", ""},
        {"select drawing \" B5\"", ""},
        {"select drawing B5 span B5", ""},
        {"select drawing  B5  span  \"B5\"", ""},
        {"select drawing B6", "no beam drawing B6"},
        {"select drawing B5 span G1", "no span G1 in the beam drawing B5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        vorn_test::TempDir dir;
        const std::string typed = dir.file("hand.txt");
        vorn_test::write_bytes(typed, vorn_test::read_bytes(TALM_BEAM_DRAWINGS_FIXTURE));
        vorn_test::write_bytes(dir.file("s.talm"), std::string(c.statement) + "\n");
        Result r = talm({typed, "--script", dir.file("s.talm")}, dir);
        if (*c.error) {
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(contains(r.err, c.error)) << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
        }
    }
}

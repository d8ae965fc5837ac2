#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "text_codec.h"
#include "text_high_bytes.h"

namespace text_codec_test {

using namespace vorn;

namespace {
// "樓層" and "結構平面圖" in code page 950.
const std::string kFloorBig5 = "\xBC\xD3\xBC\x68";
const std::string kPlanBig5 = "\xB5\xB2\xBA\x63\xA5\xAD\xAD\xB1\xB9\xCF";
}  // namespace

TEST(TextCodec, RoundTripsChineseThroughCodePage950) {
    EXPECT_EQ(utf8_to_cp950("樓層"), kFloorBig5);
    EXPECT_EQ(cp950_to_utf8(kFloorBig5), "樓層");
    EXPECT_EQ(utf8_to_cp950("結構平面圖"), kPlanBig5);
    const std::string mixed = "3F 樓高 320cm, 梁 B1-2 (Ton)";
    EXPECT_EQ(cp950_to_utf8(utf8_to_cp950(mixed)), mixed);
}

TEST(TextCodec, CharacterOutsideBig5IsReportedNotDropped) {
    // U+20000 (CJK extension B) and the e-acute have no code page 950 form.
    for (const std::string text : {"A\xF0\xA0\x80\x80" "B", "caf\xC3\xA9"}) {
        try {
            utf8_to_cp950(text);
            FAIL() << "no error for " << text;
        } catch (const CodecError& e) {
            EXPECT_NE(std::string(e.what()).find("U+"), std::string::npos) << e.what();
        }
    }
    try {
        utf8_to_cp950("AB\xF0\xA0\x80\x80");
        FAIL();
    } catch (const CodecError& e) {
        EXPECT_EQ(e.offset(), 2u);
        EXPECT_NE(std::string(e.what()).find("U+20000"), std::string::npos) << e.what();
    }
}

TEST(TextCodec, TriedConversionAnswersAsTheThrowingOne) {
    // Texts with a code page 950 form get the same bytes; those without one
    // (a character outside Big5 anywhere, bytes that are not UTF-8) false.
    const struct {
        std::string text;
        bool converts;
    } cases[] = {
        {"", true},
        {"3F B1-2", true},
        {"樓層", true},
        {"3F 樓高 320cm, 梁 B1-2 (Ton)" + std::string(200, 'x') + "結構平面圖", true},
        {"屋顶", false},
        {"樓層 ok 😀", false},
        {std::string(100, 'x') + "caf\xC3\xA9", false},
        {"B1 \xFF", false},
        {"\xE6\xA2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out = "left over";
        EXPECT_EQ(try_utf8_to_cp950(c.text, out), c.converts);
        if (c.converts)
            EXPECT_EQ(out, utf8_to_cp950(c.text));
        else
            EXPECT_THROW(utf8_to_cp950(c.text), CodecError);
    }
}

TEST(TextCodec, InvalidBig5BytesAreReported) {
    EXPECT_THROW(cp950_to_utf8("AB\xBC"), CodecError);  // lead byte cut off
    // A trail byte in the ASCII range stays with its lead; an error deep in
    // a text of several Chinese runs is placed by its offset in the whole.
    EXPECT_EQ(cp950_to_utf8("x\xBC\x68y"), "x層y");
    // 0x80 is a character of its own: the lead byte after it keeps its trail.
    EXPECT_EQ(cp950_to_utf8(utf8_to_cp950("\xC2\x80\xCF\x80 ")), "\xC2\x80\xCF\x80 ");
    const std::string text = "3F " + kFloorBig5 + " B1 " + kPlanBig5 + " \xFF\xFF end";
    try {
        cp950_to_utf8(text);
        FAIL();
    } catch (const CodecError& e) {
        EXPECT_EQ(e.offset(), 3u + kFloorBig5.size() + 4u + kPlanBig5.size() + 1u) << e.what();
    }
    try {
        utf8_to_cp950("梁 B1, 樓層 A\xF0\xA0\x80\x80");
        FAIL();
    } catch (const CodecError& e) {
        EXPECT_EQ(e.offset(), std::string("梁 B1, 樓層 A").size());
        EXPECT_NE(std::string(e.what()).find("U+20000"), std::string::npos) << e.what();
    }
}

TEST(TextCodec, AsciiRunsOfAnyLengthAroundChineseConvertWhole) {
    // ASCII runs are passed over a word at a time: a run of every length
    // before and after a Chinese text, and an invalid byte after each, lands
    // where a byte-by-byte walk puts it.
    for (size_t before = 0; before <= 17; ++before) {
        for (size_t after = 0; after <= 17; ++after) {
            const std::string head(before, 'a'), tail(after, '7');
            EXPECT_EQ(cp950_to_utf8(head + kFloorBig5 + tail + kPlanBig5), head + "樓層" + tail + "結構平面圖")
                << before << " " << after;
            EXPECT_EQ(utf8_to_cp950(head + "樓層" + tail), head + kFloorBig5 + tail) << before << " " << after;
            try {
                cp950_to_utf8(head + kFloorBig5 + tail + "\xFF\xFF");
                FAIL() << before << " " << after;
            } catch (const CodecError& e) {
                EXPECT_EQ(e.offset(), before + kFloorBig5.size() + after) << e.what();
            }
        }
    }
}

TEST(TextCodec, DetectionDecidesPerText) {
    struct Case {
        std::string bytes;
        Encoding expected;
    } cases[] = {
        {"plain ascii", Encoding::utf8},
        {"樓層", Encoding::utf8},
        {"\xEF\xBB\xBF樓層", Encoding::utf8},
        {kFloorBig5, Encoding::cp950},
        {kPlanBig5, Encoding::cp950},
        {"\xC0\xAF", Encoding::cp950},  // overlong UTF-8 is not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(detect_encoding(c.bytes), c.expected) << c.bytes;
    // The same text stored both ways decodes alike.
    EXPECT_EQ(decode(kPlanBig5, detect_encoding(kPlanBig5)), "結構平面圖");
    EXPECT_EQ(decode("\xEF\xBB\xBF結構平面圖", Encoding::utf8), "結構平面圖");
}

TEST(TextCodec, DisplayWidthCountsTwoColumnsPerChineseCharacter) {
    EXPECT_EQ(display_width(""), 0);
    EXPECT_EQ(display_width("B1-2"), 4);
    EXPECT_EQ(display_width("樓層"), 4);
    EXPECT_EQ(display_width("3F樓"), 4);
    // The display width equals the code page 950 byte count.
    const std::string text = "結構平面圖, DXF (樓高 320)";
    EXPECT_EQ(display_width(text), static_cast<int>(utf8_to_cp950(text).size()));
}

TEST(TextCodec, SliceColumnsNeverSplitsACharacter) {
    const std::string line = "AB樓層CD";  // columns: A0 B1 樓2-3 層4-5 C6 D7
    EXPECT_EQ(slice_columns(line, 0, 2), "AB");
    EXPECT_EQ(slice_columns(line, 2, 4), "樓層");
    EXPECT_EQ(slice_columns(line, 3, 4), "層C");  // 樓 straddles the left edge
    EXPECT_EQ(slice_columns(line, 0, 3), "AB");   // 樓 straddles the right edge
    EXPECT_EQ(slice_columns(line, 6, 10), "CD");
    EXPECT_EQ(slice_columns(line, 20, 5), "");
}

TEST(TextCodec, Utf8ValidationFindsTheFirstBadSequenceAcrossAsciiRuns) {
    // Long ASCII runs are checked eight bytes at a time: a bad byte at every
    // place around those words is still found, and decode names where it is.
    const std::string ascii(40, 'a');
    for (size_t at = 0; at < 20; ++at) {
        SCOPED_TRACE(at);
        for (const std::string bad : {"\xFF", "\xC0\x80", "\xE4\xB8", "\xED\xA0\x80"}) {
            std::string text = ascii;
            text.insert(at, bad);
            EXPECT_FALSE(is_valid_utf8(text));
            try {
                decode(text, Encoding::utf8);
                ADD_FAILURE() << "no error";
            } catch (const CodecError& e) {
                EXPECT_EQ(e.offset(), at);
            }
        }
        std::string good = ascii;
        good.insert(at, "樓");
        EXPECT_TRUE(is_valid_utf8(good));
        EXPECT_EQ(decode(good, Encoding::utf8), good);
    }
}

TEST(TextCodec, LargeTextCheckedInPartsAnswersAsOnOneThread) {
    // From 64 KB on, the text is checked in parts on VORN_READ_THREADS
    // threads, cut at size * t / threads and moved on to where a character
    // begins. A character or a bad sequence over every cut is judged as on
    // one thread.
    const char* old = std::getenv("VORN_READ_THREADS");
    const std::string kept = old ? old : "";
    const size_t size = 200000;
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"樓", true},            // three bytes
        {"\xF0\x9D\x84\x9E", true},  // four bytes
        {"\xE4\xB8", false},      // cut short
        {"\x80\x80\x80\x80", false},  // stray continuation bytes
        {"\xFF", false},
    };
    for (const char* threads : {"2", "3", "5", "8"}) {
        setenv("VORN_READ_THREADS", threads, 1);
        const size_t n = static_cast<size_t>(std::atoi(threads));
        for (size_t t = 1; t < n; ++t) {
            for (size_t back = 0; back <= 4; ++back) {
                for (const Case& c : cases) {
                    std::string text(size, 'a');
                    const std::string bytes = c.bytes;
                    text.replace(size * t / n - back, bytes.size(), bytes);
                    EXPECT_EQ(is_valid_utf8(text), c.valid) << threads << " threads, cut " << t << ", " << back
                                                             << " before it, case " << &c - cases;
                }
            }
        }
    }
    setenv("VORN_READ_THREADS", "1", 1);
    std::string text(size, 'a');
    EXPECT_TRUE(is_valid_utf8(text));
    text[size - 1] = '\xC3';
    EXPECT_FALSE(is_valid_utf8(text));
    if (old)
        setenv("VORN_READ_THREADS", kept.c_str(), 1);
    else
        unsetenv("VORN_READ_THREADS");
}

TEST(TextCodec, DecodedInPlaceAsApart) {
    // A text decoded in its own buffer (the room before it taking the growth)
    // reads as cp950_to_utf8 gives it: Chinese at the head, in the middle and
    // at the end, ASCII runs of every length around the 64-byte steps, a
    // room just large enough; one byte less of room leaves the buffer as it
    // was, and so does a bad byte, reported at its place.
    auto in_place = [](const std::string& text, size_t room, std::string* buffer_after = nullptr) {
        std::string buffer(room, '#');
        buffer += text;
        const std::optional<std::string_view> decoded = cp950_to_utf8_in_place(buffer.data(), room, text.size());
        if (buffer_after) *buffer_after = buffer;
        return decoded ? std::optional<std::string>(std::string(*decoded)) : std::nullopt;
    };
    for (size_t run : {0, 1, 7, 8, 9, 63, 64, 65, 127, 128, 129, 200}) {
        const std::string ascii(run, '5');
        for (const std::string& text : {kFloorBig5 + ascii, ascii + kFloorBig5 + ascii + kPlanBig5 + ascii,
                                        ascii + "\n" + kPlanBig5, ascii}) {
            const std::string expected = cp950_to_utf8(text);
            const size_t grown = expected.size() - text.size();
            EXPECT_EQ(in_place(text, grown), expected) << run;
            EXPECT_EQ(in_place(text, grown + 100), expected) << run;
            if (grown == 0) continue;
            std::string after;
            EXPECT_EQ(in_place(text, grown - 1, &after), std::nullopt) << run;
            EXPECT_EQ(after, std::string(grown - 1, '#') + text) << run;
        }
        const std::string bad = ascii + kFloorBig5 + ascii + "\xFF" + ascii;
        std::string buffer = std::string(64, '#') + bad;
        try {
            cp950_to_utf8_in_place(buffer.data(), 64, bad.size());
            FAIL() << run;
        } catch (const CodecError& e) {
            EXPECT_EQ(e.offset(), 2 * run + kFloorBig5.size()) << e.what();
        }
        EXPECT_EQ(buffer, std::string(64, '#') + bad);
    }
}

TEST(TextCodec, DecodedInPlaceWithRoomAfterAsApart) {
    // With room after the text too, the longest stretch of ASCII may stay
    // where it is, the text before it moving to the front and the text after
    // it to the back: the decoded text is cp950_to_utf8's wherever it lands,
    // the rooms are never overrun, and a text that fits the room before it
    // always decodes. Too little room leaves the buffer as it was.
    const std::string mark(8, '#');
    auto in_place = [&](const std::string& text, size_t room, size_t back, std::string* buffer_after) {
        std::string buffer = mark + std::string(room, '#') + text + std::string(back, '#') + mark;
        const std::optional<std::string_view> decoded =
            cp950_to_utf8_in_place(buffer.data() + mark.size(), room, text.size(), nullptr, back);
        *buffer_after = buffer;
        EXPECT_EQ(buffer.substr(0, mark.size()), mark);
        EXPECT_EQ(buffer.substr(buffer.size() - mark.size()), mark);
        return decoded ? std::optional<std::string>(std::string(*decoded)) : std::nullopt;
    };
    const std::string a(300, '5'), b(20, '7');
    for (const std::string& text :
         {a + kFloorBig5 + b, b + kFloorBig5 + a, kPlanBig5 + a + kFloorBig5 + b + kPlanBig5 + "z" + kFloorBig5,
          b + kFloorBig5 + a + kPlanBig5 + b, kFloorBig5 + a + kPlanBig5, a + kFloorBig5 + kPlanBig5 + b, a}) {
        const std::string expected = cp950_to_utf8(text);
        const size_t grown = expected.size() - text.size();
        for (size_t room : {size_t{0}, size_t{2}, grown}) {
            for (size_t back : {size_t{0}, size_t{1}, grown, grown + 50}) {
                SCOPED_TRACE(text.substr(0, 24) + " room " + std::to_string(room) + " back " + std::to_string(back));
                std::string after;
                const auto decoded = in_place(text, room, back, &after);
                if (decoded) {
                    EXPECT_EQ(*decoded, expected);
                } else {
                    EXPECT_EQ(after, mark + std::string(room, '#') + text + std::string(back, '#') + mark);
                }
                if (room >= grown) {
                    EXPECT_TRUE(decoded.has_value());
                }
            }
        }
    }
    // Chinese near the head and at the end: the long stretch between stays.
    const std::string text = a + kFloorBig5 + a + a + kPlanBig5 + b;
    std::string buffer = std::string(4, '#') + text + std::string(16, '#');
    const auto decoded = cp950_to_utf8_in_place(buffer.data(), 4, text.size(), nullptr, 16);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, cp950_to_utf8(text));
    const size_t stays = a.size() + kFloorBig5.size();
    EXPECT_EQ(decoded->data() + cp950_to_utf8(a + kFloorBig5).size(), buffer.data() + 4 + stays);
}

TEST(TextCodec, LongStretchMovedInPartsDecodesAsApart) {
    // A text with Chinese near its head and near its end: the long stretch of
    // ASCII between moves in parts side by side (from a megabyte on), each
    // part's end set aside from the next one's move; the same text on any
    // number of threads, and with the Chinese only at the end.
    const char* old = std::getenv("VORN_READ_THREADS");
    const std::string kept = old ? old : "";
    std::string middle;
    for (size_t i = 0; middle.size() < (3u << 20) / 2; ++i) middle += std::to_string(i * 7919) + (i % 9 ? " " : "\n");
    const std::string head_and_end = "a" + kFloorBig5 + "b" + kPlanBig5 + middle + kPlanBig5 + "z" + kFloorBig5;
    const std::string end_only = middle + kFloorBig5 + "\n";
    for (const char* threads : {"1", "3", "8", "16"}) {
        setenv("VORN_READ_THREADS", threads, 1);
        for (const std::string* text : {&head_and_end, &end_only}) {
            const std::string expected = cp950_to_utf8(*text);
            std::string buffer = std::string(256, '#') + *text;
            const auto decoded = cp950_to_utf8_in_place(buffer.data(), 256, text->size());
            ASSERT_TRUE(decoded.has_value()) << threads;
            EXPECT_TRUE(*decoded == expected) << threads;
        }
    }
    if (old)
        setenv("VORN_READ_THREADS", kept.c_str(), 1);
    else
        unsetenv("VORN_READ_THREADS");
}

TEST(TextCodec, MarkedBlocksDecideAndDecodeAsTheWholeText) {
    // The blocks holding bytes of 0x80 or over noted part by part, in any
    // order and cut anywhere: the encoding found, the decoded text and a bad
    // byte's place are what the whole text gives. Other characters at the
    // head, at the end, at each side of a block's edge, a Big5 character
    // whose second byte (in the ASCII range) opens an unmarked block, a UTF-8
    // character across an edge, one cut short before ASCII.
    constexpr size_t kBlock = HighBytes::kBlockBytes;
    const std::string one_big5 = "\xA4\x40";  // "一": second byte '@'
    const std::string floor_utf8 = "樓層";
    struct Case {
        const char* name;
        std::string text;
    };
    std::vector<Case> cases;
    auto ascii = [](size_t n) {
        std::string s;
        for (size_t i = 0; s.size() < n; ++i) s += i % 40 == 39 ? '\n' : static_cast<char>('0' + i % 10);
        return s;
    };
    auto placed = [&](const std::string& what, std::initializer_list<size_t> at, size_t size) {
        std::string text = ascii(size);
        for (size_t p : at) text.replace(p, what.size(), what);
        return text;
    };
    const size_t size = 5 * kBlock + 123;
    cases.push_back({"plain ASCII", ascii(size)});
    cases.push_back({"big5 head and end", placed(kPlanBig5, {0, size - kPlanBig5.size()}, size)});
    cases.push_back({"big5 about the edges", placed(kFloorBig5, {kBlock - 2, 2 * kBlock - 1, 3 * kBlock}, size)});
    cases.push_back({"big5 second byte opens a block", placed(one_big5, {kBlock - 1, 4 * kBlock - 1}, size)});
    cases.push_back({"utf8 across an edge", placed(floor_utf8, {kBlock - 1, 3 * kBlock - 2, size - 6}, size)});
    cases.push_back({"utf8 cut short before ASCII", placed("\xE6\xA8", {2 * kBlock - 2}, size)});
    cases.push_back({"utf8 then a bad byte late", placed(floor_utf8, {10}, size).replace(4 * kBlock + 7, 1, "\xFF")});
    cases.push_back({"big5 then a bad byte late", placed(kFloorBig5, {10}, size).replace(4 * kBlock + 7, 1, "\xFF")});
    // Over a megabyte of other characters: checked whole.
    std::string many_big5 = "x", many_utf8 = "x";
    while (many_big5.size() < (1u << 20) + 3 * kBlock) many_big5 += kPlanBig5;
    while (many_utf8.size() < (1u << 20) + 3 * kBlock) many_utf8 += floor_utf8;
    cases.push_back({"many big5", many_big5 + "\n"});
    cases.push_back({"many utf8", many_utf8 + "\n"});
    cases.push_back({"empty", ""});
    for (const Case& c : cases) {
        const std::string& text = c.text;
        for (size_t step : {size_t{1}, size_t{1000}, kBlock - 1, kBlock, size_t{70000}}) {
            SCOPED_TRACE(std::string(c.name) + ", noted by " + std::to_string(step));
            HighBytes high(text.size());
            // Noted from the end backwards, as threads may finish in any order.
            for (size_t end = text.size(); end > 0;) {
                const size_t from = end > step ? end - step : 0;
                high.note(text.data() + from, end - from, from);
                end = from;
            }
            const Encoding found = detect_encoding(text, &high);
            EXPECT_EQ(found, detect_encoding(text));
            if (found == Encoding::utf8) continue;
            std::string expected, error;
            size_t error_at = 0;
            try {
                expected = cp950_to_utf8(text);
            } catch (const CodecError& e) {
                error = e.what();
                error_at = e.offset();
            }
            const size_t room = text.size() / 2 + 16;
            std::string buffer = std::string(room, '#') + text;
            try {
                const auto decoded = cp950_to_utf8_in_place(buffer.data(), room, text.size(), &high);
                ASSERT_TRUE(decoded.has_value());
                EXPECT_TRUE(error.empty()) << error;
                EXPECT_TRUE(*decoded == expected);
            } catch (const CodecError& e) {
                EXPECT_EQ(e.what(), error);
                EXPECT_EQ(e.offset(), error_at);
                EXPECT_TRUE(buffer == std::string(room, '#') + text);
            }
        }
    }
}

}  // namespace text_codec_test

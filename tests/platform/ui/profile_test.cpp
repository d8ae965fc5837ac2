/*
 * Checks reading and writing of settings files by section and key. Reads give a value as text,
 * through a scanf-like format or as a point; writes go through ini_write and its relatives and are
 * compared byte for byte with the file afterwards. Most tests start from one sample file that the
 * fixture writes anew, and several end by showing that a refused or needless write left it
 * untouched. The tests of the application profile steer its place through environment variables,
 * which belong to the whole process and so must be put back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "CVORN_Diagnostics.h"
#include "KTUI_profile.h"
#include "KTUI_profile_path.h"
#include "temp_dir.h"
#include "text_codec.h"
#include "ui_test_support.h"

namespace {

using ui_test::UiTest;
using vorn_test::read_bytes;
using vorn_test::write_bytes;

// Several tests compare the whole file with this text or cut it at known lines, so a change here
// also changes their expected bytes. The last section repeats [General] in another case to show
// that only the first is read.
const char* const kSample =
    "; settings written by hand\n"
    "[General]\n"
    "Name = Tower A ; east wing\n"
    "Formula=a=b+c\n"
    "  Spaces  =   padded value   \n"
    "Empty=\n"
    "\n"
    "[FileOpen]\n"
    "FileType1=VORN_TALM,     TALM, Import_VORN_TALM,    1\n"
    "[樓層]\n"
    "高度=320\n"
    "[Numbers]\n"
    "pair=12, 3.5\n"
    "bad=abc\n"
    "[general]\n"
    "Name=a second section of the same name is not read\n";

class ProfileTest : public UiTest {
protected:
    // The base set-up comes first, because the sample is placed in the base fixture's folder. Each
    // test gets a fresh copy and may change it freely.
    void SetUp() override {
        UiTest::SetUp();
        m_file = m_dir->file("sample.ini");
        write_bytes(m_file, kSample);
    }
    std::string m_file;
};

TEST_F(ProfileTest, ReadsWithWindowsProfileSemantics) {
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    } cases[] = {
        {"GENERAL", "name", "x", "Tower A ; east wing"},  // case of both; ";" is data
        {"general", "FORMULA", "x", "a=b+c"},              // the whole value after the first "="
        {"General", "spaces", "x", "padded value"},        // blanks of key and value trimmed
        {"General", "Empty", "x", ""},                     // present but empty is not missing
        {"General", "Missing", "dflt", "dflt"},
        {"NoSuchSection", "Name", "dflt", "dflt"},
        {"樓層", "高度", "", "320"},
        {"FileOpen", "FileType1", "", "VORN_TALM,     TALM, Import_VORN_TALM,    1"},
        {"General", "Name", nullptr, "Tower A ; east wing"},
        {"General", "Missing", nullptr, ""},
    };
    // Section and key are named in the trace, as the expected text alone would not tell which case
    // failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini_read(c.section, c.key, c.def, m_file.c_str()), c.expected);
    }
    // A missing file is no error: the default is the answer.
    EXPECT_EQ(ini_read("General", "Name", "dflt", m_dir->file("missing.ini").c_str()), "dflt");
}

TEST_F(ProfileTest, ScanfFormAnswersTheCountRead) {
    CVORN_Diagnostics::Capture capture;  // the unusable value's line
    // Starting values that no stored number equals make it visible whether a target was written.
    long l = -1;
    double d = -1;
    // The answer is the number of fields converted: "12, 3.5" fills both targets, so 2.
    EXPECT_EQ(ini_read("Numbers", "pair", "0, 0", m_file.c_str(), "%ld, %lf", &l, &d), 2);
    EXPECT_EQ(l, 12);
    EXPECT_DOUBLE_EQ(d, 3.5);

    l = -1;
    // The default "5" is not used here. It stands in for a key that is missing, not for a single
    // stored value that cannot be read, so the answer is 0 and the target keeps -1.
    EXPECT_EQ(ini_read("Numbers", "bad", "5", m_file.c_str(), "%ld", &l), 0);
    EXPECT_EQ(l, -1) << "a stored value that does not parse leaves the target alone";

    EXPECT_EQ(ini_read("Numbers", "missing", "7", m_file.c_str(), "%ld", &l), 1);
    EXPECT_EQ(l, 7) << "a missing key is read from the default";

    // Neither a stored value nor a default is there to convert, so nothing is read.
    EXPECT_EQ(ini_read("Numbers", "missing", nullptr, m_file.c_str(), "%ld", &l), 0);
}

TEST_F(ProfileTest, ANumberIsReadWholeOrLeftAloneWithALine) {
    write_bytes(m_file,
                "[N]\nhex=0x10\ntail=3x\ncomma=1,5\nwhole=2.000000\nhalf=2.5\nneg=-1\nnan=nan\nbig=9999999999\n"
                "fine= 42 \nreal=0.125\n");
    // The same stored text can pass one format and fail another: "2.5" is refused for "%ld", which
    // would have to drop the half, and read for "%lf". "2.000000" is accepted for "%ld" because
    // nothing is lost.
    struct Case {
        const char* key;
        const char* format;
        bool read;
        double expected;  // the target after the read (-7 when left alone)
    } cases[] = {
        {"hex", "%ld", false, -7},   {"tail", "%ld", false, -7},  {"comma", "%lf", false, -7},
        {"whole", "%ld", true, 2},   {"half", "%ld", false, -7},  {"half", "%lf", true, 2.5},
        {"neg", "%lu", false, -7},   {"nan", "%lf", false, -7},   {"big", "%d", false, -7},
        {"fine", "%d", true, 42},    {"real", "%f", true, 0.125}, {"tail", "%lf", false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.format);
        CVORN_Diagnostics::Capture capture;
        double got = -7;
        int n = 0;
        // The target is passed through variable arguments, so its type must match the format
        // exactly; each format therefore has its own branch, and the result is brought to a double
        // for one comparison.
        if (std::string(c.format) == "%ld") {
            long v = -7;
            n = ini_read("N", c.key, "5", m_file.c_str(), c.format, &v);
            got = static_cast<double>(v);
        } else if (std::string(c.format) == "%lu") {
            unsigned long v = 0;
            n = ini_read("N", c.key, "5", m_file.c_str(), c.format, &v);
            // An unsigned target cannot hold the mark -7, so the count read decides whether it
            // counts as left alone.
            got = n ? static_cast<double>(v) : -7;
        } else if (std::string(c.format) == "%d") {
            // "big" is 9999999999, beyond the 2147483647 a 32-bit int can hold; it must be
            // refused, not wrapped round.
            int v = -7;
            n = ini_read("N", c.key, "5", m_file.c_str(), c.format, &v);
            got = v;
        } else if (std::string(c.format) == "%f") {
            float v = -7;
            n = ini_read("N", c.key, "5", m_file.c_str(), c.format, &v);
            got = v;
        } else {
            double v = -7;
            n = ini_read("N", c.key, "5", m_file.c_str(), c.format, &v);
            got = v;
        }
        EXPECT_EQ(n, c.read ? 1 : 0);
        EXPECT_DOUBLE_EQ(got, c.expected);
        const auto reports = capture.reports();
        if (c.read) {
            EXPECT_TRUE(reports.empty());
        } else {
            // A refused value gives exactly one line, which names the section and key, such as
            // "[N] hex=", so that a user can find the entry.
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].text.find(std::string("[N] ") + c.key + "="), std::string::npos) << reports[0].text;
            EXPECT_NE(reports[0].text.find("未採用"), std::string::npos) << reports[0].text;
        }
    }
}

TEST_F(ProfileTest, WritesChangeOnlyTheirLine) {
    // Section and key are matched without regard to case, and the line keeps the key as the file
    // spells it: "NAME" rewrites "Name", with the blanks round "=" gone.
    ASSERT_EQ(ini_write("GENERAL", "NAME", m_file.c_str(), "%s %ld", "Tower", 7L), 1);
    ASSERT_EQ(ini_write("General", "Added", m_file.c_str(), "%.2lf", 1.5), 1);
    ASSERT_EQ(ini_write("New Section", "k", m_file.c_str(), "v;w=x"), 1);
    std::string expected = kSample;
    // 26 is the length of the old line without its line break, so the break stays.
    expected.replace(expected.find("Name = Tower A ; east wing"), 26, "Name=Tower 7");
    // A new key goes after the last key of its section, before the blank line.
    expected.replace(expected.find("Empty=\n") + 7, 0, "Added=1.50\n");
    // A new section goes to the end of the file, with a blank line before it.
    expected += "\n[New Section]\nk=v;w=x\n";
    EXPECT_EQ(read_bytes(m_file), expected);
    EXPECT_EQ(ini_read("new section", "K", "", m_file.c_str()), "v;w=x");
}

TEST_F(ProfileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    // Every write replaces the file through a rename, which gives it a new
    // inode; an unchanged value must not.
    auto inode = [this] {
        // Gives 0 when the file cannot be examined.
        struct stat st {};
        return ::stat(m_file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    ASSERT_EQ(ini_write("General", "Formula", m_file.c_str(), "%s", "a=b+c"), 1);
    // Neither the other case of the names nor the empty value makes this a change.
    ASSERT_EQ(ini_write("general", "EMPTY", m_file.c_str(), "%s", ""), 1);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(read_bytes(m_file), kSample);
    // A real change must give a new inode; without this the equal inodes above would prove little.
    ASSERT_EQ(ini_write("General", "Formula", m_file.c_str(), "%s", "a=b-c"), 1);
    EXPECT_NE(inode(), before);
}

TEST_F(ProfileTest, WriteIfNotDefinedNeverOverwrites) {
    EXPECT_EQ(ini_write_ifndef(m_file.c_str(), "general", "formula", "changed"), 0);
    EXPECT_EQ(ini_write_ifndef(m_file.c_str(), "General", "Empty", "changed"), 0) << "an empty value is defined";
    EXPECT_EQ(ini_read("General", "Formula", "", m_file.c_str()), "a=b+c");
    // The first call defines the key, so the second, in capitals, finds it and answers 0. The
    // value read back is therefore "1".
    EXPECT_EQ(ini_write_ifndef(m_file.c_str(), "General", "fresh", "1"), 1);
    EXPECT_EQ(ini_write_ifndef(m_file.c_str(), "General", "FRESH", "2"), 0);
    EXPECT_EQ(ini_read("General", "fresh", "", m_file.c_str()), "1");
}

TEST_F(ProfileTest, RefusesWhatAnIniLineCannotHoldAndKeepsTheFile) {
    // Each entry would read back as something else: a line break splits the value, "=" in a key
    // moves the point where the value starts, "]" ends the section name early, and a key starting
    // with "[" looks like a section line. An empty section or key names nothing.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"General", "Name", "two\nlines"},
        {"General", "Name", "carriage\rreturn"},
        {"General", "a=b", "1"},
        {"Gen]eral", "k", "1"},
        {"", "k", "1"},
        {"General", "", "1"},
        {"General", "[k", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The three ways of writing must refuse alike, or a bad line could still get in through
        // one of them.
        EXPECT_EQ(ini_write(c.section, c.key, m_file.c_str(), "%s", c.value), 0);
        EXPECT_EQ(ini_write_ifndef(m_file.c_str(), c.section, c.key, c.value), 0);
        EXPECT_EQ(WritePrivateProfileStringKT(c.section, c.key, c.value, m_file.c_str()), FALSE);
    }
    EXPECT_EQ(read_bytes(m_file), kSample);
    // A named file's missing folders are not created, and the write fails.
    EXPECT_EQ(ini_write("General", "k", m_dir->file("no/such/folder/x.ini").c_str(), "1"), 0);
}

TEST_F(ProfileTest, KeepsCrLfAndCodePage950Files) {
    std::string crlf = "[A]\r\nx=1\r\n[B]\r\ny=2\r\n";
    std::string crlf_file = m_dir->file("crlf.ini");
    write_bytes(crlf_file, crlf);
    // The new line takes the file's CRLF ending and goes to the end of section [A], not to the end
    // of the file.
    ASSERT_EQ(ini_write("a", "z", crlf_file.c_str(), "3"), 1);
    EXPECT_EQ(read_bytes(crlf_file), "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n");

    std::string big5_file = m_dir->file("big5.ini");
    std::string original = vorn::utf8_to_cp950("[樓層]\n名稱=一樓\n其他=保留\n");
    write_bytes(big5_file, original);
    // The caller passes and gets UTF-8; only the bytes on disk are in code page 950.
    EXPECT_EQ(ini_read("樓層", "名稱", "", big5_file.c_str()), "一樓");
    ASSERT_EQ(ini_write("樓層", "名稱", big5_file.c_str(), "%s", "二樓"), 1);
    // The file stays in its own encoding, and the key that was not written keeps its bytes.
    EXPECT_EQ(read_bytes(big5_file), vorn::utf8_to_cp950("[樓層]\n名稱=二樓\n其他=保留\n"));
    // A character code page 950 cannot hold fails the write and harms nothing.
    std::string before = read_bytes(big5_file);
    EXPECT_EQ(ini_write("樓層", "名稱", big5_file.c_str(), "%s", "😀"), 0);
    EXPECT_EQ(read_bytes(big5_file), before);
}

TEST_F(ProfileTest, AFileInNoKnownEncodingReadsAsEmptyAndIsNotWrittenOver) {
    std::string odd = m_dir->file("odd.ini");
    // The byte 0xFF does not occur in valid UTF-8.
    const std::string bytes = "[A]\nk=\xFF\xFF\x80\n";
    write_bytes(odd, bytes);
    EXPECT_EQ(ini_read("A", "k", "dflt", odd.c_str()), "dflt");
    // Writing would mean rebuilding the file from content that could not be read, which would lose
    // it, so the write is refused.
    EXPECT_EQ(ini_write("A", "k", odd.c_str(), "1"), 0);
    EXPECT_EQ(ini_write_ifndef(odd.c_str(), "A", "new", "1"), 0);
    EXPECT_EQ(read_bytes(odd), bytes);
}

TEST_F(ProfileTest, AnApplicationProfileThatCannotBeUsedAsItStandsIsNamed) {
    // The length is given because the text holds zero bytes, at which a plain C string would end:
    // 2 bytes of byte order mark and 8 characters of 2 bytes make 18.
    const std::string utf16("\xFF\xFE[\0A\0]\0\n\0k\0=\0v\0\n\0", 18);
    const struct {
        const char* what;
        const char* bytes;  // null: a folder of the profile's name
        size_t size;
        const char* said;   // "" nothing
    } cases[] = {
        {"good", "[A]\nk=v\n", 8, ""},
        {"UTF-16", utf16.data(), utf16.size(), "is not a text file in UTF-8 or code page 950"},
        {"binary", "[A]\nk=\0\1\2\n", 10, "is not a text file in UTF-8 or code page 950"},
        {"a folder", nullptr, 0, "is a folder: the default settings are used"},
        {"a section twice", "[A]\nk=v\n[a]\nk=w\n", 16, ", line 3: [a] is given again (first on line 1): only the first is read"},
    };
    // Each case points the application profile at a path of its own; after the loop the variable
    // goes back to the fixture's profile.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dir->file(std::string("app-") + c.what + ".ini");
        ::setenv("VORN_TALM_PROFILE", path.c_str(), 1);
        // A profile that does not exist yet is normal and gives no message. The same question is
        // asked again once the path exists, so the first answer must not be kept.
        EXPECT_EQ(vorn::application_profile_problems(), "") << "not there yet";
        if (c.bytes)
            write_bytes(path, std::string(c.bytes, c.size));
        else
            std::filesystem::create_directory(path);
        const std::string said = vorn::application_profile_problems();
        if (!*c.said) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_NE(said.find("NG: the settings file " + path), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (std::string(c.what) == "a section twice") {
            // The first section is the one read.
            EXPECT_EQ(ini_read("A", "k", "dflt", nullptr), "v");
            continue;
        }
        // The defaults are used and a file is not written over.
        EXPECT_EQ(ini_read("A", "k", "dflt", nullptr), "dflt");
        EXPECT_EQ(ini_write("A", "k", nullptr, "%s", "x"), 0);
        // A folder has no bytes to compare, so only the refused write is checked for it.
        if (c.bytes) EXPECT_EQ(read_bytes(path), std::string(c.bytes, c.size));
    }
    ::setenv("VORN_TALM_PROFILE", m_profile.c_str(), 1);
}

TEST_F(ProfileTest, NumbersOfSeveralFieldsAreEachReadWholeOrTheDefaultIsTaken) {
    write_bytes(m_file,
                "[M]\ngood=4205., 2970.\nspaced=1.e-4 1.e-4 20.0e-4\ntail=841x, 594\nhex=0x10,3\nmore=1,2,3\n"
                "short=7\nnan=nan,1\nints=3,0,1\nintfrac=3,0.5,1\n");
    // One bad field discards the whole stored value: "841x, 594" gives 10 and 20, although 594
    // alone could be read. Too many fields, as in "1,2,3" for two targets, do the same. Too few do
    // not: "7" fills the first target, answers 1 and leaves the second at -1, with no line said.
    struct Case {
        const char* key;
        int read;          // fields read
        double a, b;       // the first two targets after the read
        bool said;         // a line said of the stored value
    } cases[] = {
        {"good", 2, 4205, 2970, false}, {"tail", 2, 10, 20, true}, {"hex", 2, 10, 20, true},
        {"more", 2, 10, 20, true},      {"short", 1, 7, -1, false}, {"nan", 2, 10, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CVORN_Diagnostics::Capture capture;
        double a = -1, b = -1;
        EXPECT_EQ(ini_read("M", c.key, "10, 20", m_file.c_str(), "%lf,%lf", &a, &b), c.read);
        EXPECT_DOUBLE_EQ(a, c.a);
        EXPECT_DOUBLE_EQ(b, c.b);
        const auto reports = capture.reports();
        // Checked with an assertion that ends the test, since the next line looks into the first
        // report.
        ASSERT_EQ(reports.size(), c.said ? 1u : 0u);
        if (c.said) EXPECT_NE(reports[0].text.find(std::string("[M] ") + c.key + "="), std::string::npos);
    }
    double s[3] = {0, 0, 0};
    EXPECT_EQ(ini_read("M", "spaced", "1 1 1", m_file.c_str(), "%lf %lf %lf", &s[0], &s[1], &s[2]), 3);
    // The last field is checked because reaching it means the blanks and exponents before it were
    // read rightly.
    EXPECT_DOUBLE_EQ(s[2], 20.0e-4);
    long z[3] = {-1, -1, -1};
    EXPECT_EQ(ini_read("M", "ints", "0,0,0", m_file.c_str(), "%ld,%ld,%ld", &z[0], &z[1], &z[2]), 3);
    EXPECT_EQ(z[0], 3);
    {
        CVORN_Diagnostics::Capture capture;
        EXPECT_EQ(ini_read("M", "intfrac", "0,0,0", m_file.c_str(), "%ld,%ld,%ld", &z[0], &z[1], &z[2]), 3);
        // "3,0.5,1" starts with a good 3, and z[0] still holds 3 from the read before; the 0 shows
        // that the default replaced every field, not just the bad one.
        EXPECT_EQ(z[0], 0) << "a count of 0.5 is no count: the default";
        EXPECT_EQ(capture.reports().size(), 1u);
    }
    // A point: each coordinate whole, else the default.
    {
        CVORN_Diagnostics::Capture capture;
        double pt[2] = {9, 9};
        // Both coordinates come from the default, as above: the usable 594 is not paired with a
        // default x.
        EXPECT_EQ(ini_readPt("M", "tail", pt, 2, "50.,60.", m_file.c_str()), 2);
        EXPECT_DOUBLE_EQ(pt[0], 50.0);
        EXPECT_DOUBLE_EQ(pt[1], 60.0);
        EXPECT_EQ(capture.reports().size(), 1u);
    }
}

TEST_F(ProfileTest, PointsRoundTrip) {
    double pt[3] = {50, 60.25, -1};
    ASSERT_EQ(ini_writePt("CCmd3_Test", "rect.mo_Dimension", pt, 3, "%.3lf", m_file.c_str()), 1);
    // Coordinates are joined by a comma and a blank, each in the given format.
    EXPECT_EQ(ini_read("CCmd3_Test", "rect.mo_Dimension", "", m_file.c_str()), "50.000, 60.250, -1.000");
    double back[3] = {0, 0, 0};
    // No default is needed, as the key was just written.
    EXPECT_EQ(ini_readPt("CCmd3_Test", "rect.mo_Dimension", back, 3, nullptr, m_file.c_str()), 3);
    EXPECT_DOUBLE_EQ(back[1], 60.25);
    double two[2] = {9, 9};
    EXPECT_EQ(ini_readPt("CCmd3_Test", "missing", two, 2, "50.,50.", m_file.c_str()), 2);
    EXPECT_DOUBLE_EQ(two[0], 50.0);
    double partial[3] = {9, 9, 9};
    // The default has two numbers for three coordinates, so 2 is answered and the third target is
    // not touched.
    EXPECT_EQ(ini_readPt("CCmd3_Test", "missing", partial, 3, "1, 2", m_file.c_str()), 2);
    EXPECT_DOUBLE_EQ(partial[2], 9.0) << "coordinates not read keep their values";
}

TEST_F(ProfileTest, RemovesKeysAndSections) {
    // A null value removes the key.
    EXPECT_EQ(WritePrivateProfileStringKT("general", "formula", nullptr, m_file.c_str()), TRUE);
    EXPECT_EQ(ini_read("General", "Formula", "gone", m_file.c_str()), "gone");
    // A null key removes the whole section, while the section before it stays, as the read of its
    // key below shows.
    EXPECT_EQ(WritePrivateProfileStringKT("Numbers", nullptr, nullptr, m_file.c_str()), TRUE);
    EXPECT_EQ(ini_read("Numbers", "pair", "gone", m_file.c_str()), "gone");
    EXPECT_EQ(ini_read("樓層", "高度", "", m_file.c_str()), "320");
    // The section is already gone, and removing what is not there counts as success.
    EXPECT_EQ(WritePrivateProfileStringKT("Numbers", "pair", nullptr, m_file.c_str()), TRUE) << "nothing to remove";
}

TEST_F(ProfileTest, SeesChangesMadeByOthers) {
    // This first read matters: a reader that kept its content without looking at the file again
    // would give the old value below.
    EXPECT_EQ(ini_read("General", "Formula", "", m_file.c_str()), "a=b+c");
    write_bytes(m_file, "[General]\nFormula=changed outside\n");
    EXPECT_EQ(ini_read("General", "Formula", "", m_file.c_str()), "changed outside");
    // A deleted file must not live on in earlier answers either; the default is used.
    std::filesystem::remove(m_file);
    EXPECT_EQ(ini_read("General", "Formula", "none", m_file.c_str()), "none");
}

TEST_F(ProfileTest, NullOrEmptyFileMeansTheApplicationProfile) {
    // One write names the file with null and the next with an empty string; both land in the same
    // profile, which the writes create.
    ASSERT_EQ(ini_write("CKTUI_Member_Globals_Cmd", "point.mode", nullptr, "%ld", 1L), 1);
    ASSERT_EQ(ini_write_ifndef("", "CKTUI_Member_View_Cmd", "view.direction", "1"), 1);
    EXPECT_EQ(read_bytes(m_profile),
              "[CKTUI_Member_Globals_Cmd]\npoint.mode=1\n\n[CKTUI_Member_View_Cmd]\nview.direction=1\n");
    // The file may be left out altogether, with the same meaning.
    EXPECT_EQ(ini_read("CKTUI_Member_View_Cmd", "view.direction"), "1");
    EXPECT_EQ(ini_read("CKTUI_Member_View_Cmd", "view.direction", "0", ""), "1");

    // Without VORN_TALM_PROFILE: the XDG configuration folder, created on write.
    ::unsetenv("VORN_TALM_PROFILE");
    ::setenv("XDG_CONFIG_HOME", m_dir->path().c_str(), 1);
    EXPECT_EQ(vorn::application_profile_path(), m_dir->path() / "VORN_TALM" / "VORN_TALM.ini");
    // Unlike a named file, the application profile gets its missing folder made on the first
    // write.
    ASSERT_EQ(ini_write("S", "k", "", "v"), 1);
    EXPECT_EQ(read_bytes(m_dir->file("VORN_TALM/VORN_TALM.ini")), "[S]\nk=v\n");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The value is copied because the pointer from getenv may no longer be valid once the variable
    // is set anew.
    std::string saved_home = home ? home : "";
    ::setenv("HOME", "/home/someone", 1);
    // Only the path is worked out here; nothing is written under this made-up home.
    EXPECT_EQ(vorn::application_profile_path(), std::filesystem::path("/home/someone/.config/VORN_TALM/VORN_TALM.ini"));
    // An unset variable is not the same as an empty one, so HOME is removed again if it was not
    // there.
    if (home)
        ::setenv("HOME", saved_home.c_str(), 1);
    else
        ::unsetenv("HOME");
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            // Each thread writes 25 keys of its own, 100 in all, into one section. A write
            // replaces the whole file, so two overlapping writes that started from the same
            // content would lose one key.
            for (long i = 0; i < 25; ++i) ini_write("Threads", vorn_format("t%d.k%ld", t, i).c_str(), m_file.c_str(), "%ld", i);
        });
    // Joined before reading, so that the checks see the finished file.
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (long i = 0; i < 25; ++i)
            EXPECT_EQ(ini_read("Threads", vorn_format("T%d.K%ld", t, i).c_str(), "", m_file.c_str()), vorn_format("%ld", i));
    // What the file held before must also survive the 100 replacements.
    EXPECT_EQ(ini_read("General", "Formula", "", m_file.c_str()), "a=b+c");
}

}  // namespace

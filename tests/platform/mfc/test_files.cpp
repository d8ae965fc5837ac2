// Binary, memory and text files: opening, reading lines of either encoding
// and either line end, coming back to a line, writing through the codec.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "CFile.h"
#include "CMemFile.h"
#include "CStdioFile.h"
#include "input_file.h"
#include "temp_dir.h"

namespace {

using vorn_test::read_bytes;
using vorn_test::TempDir;
using vorn_test::write_bytes;

// Exercises the file classes on real files in a temporary folder, and CMemFile in memory. Text
// tests write raw bytes, open them with CStdioFile, which finds the encoding itself, and compare
// the lines or the whole text as UTF-8; the write tests go the other way and check the bytes on
// disk. Binary tests follow position and length through reads, writes and seeks, and the last test
// covers vorn::read_input. Files must be closed before their bytes are checked, and
// VORN_READ_THREADS, shared by the whole process, must be set before an open and put back
// afterwards.
std::vector<std::string> read_all_lines(CStdioFile& f) {
    std::vector<std::string> lines;
    // The loop ends when ReadString returns false, not when a line is empty, so the empty third
    // line of kLines is kept.
    CString line;
    while (f.ReadString(line)) lines.push_back(line.str());
    return lines;
}

// "中文 許" / "第二行 B" / "" / "last", the last line without a line end.
// 許 is B3 5C in Big5: its second byte is a backslash.
const std::string kBig5Lf = "\xA4\xA4\xA4\xE5 \xB3\x5C\n\xB2\xC4\xA4\x47\xA6\xE6 B\n\nlast";
// The same text as kBig5Lf, character for character; the tests rely on both giving kLines.
const std::string kUtf8Lf = "中文 許\n第二行 B\n\nlast";
const std::vector<std::string> kLines = {"中文 許", "第二行 B", "", "last"};

// Puts a CR before each LF. Working byte by byte is sound for Big5 as well, because the second
// byte of a character is 0x40 or higher and so never an LF. The input must have bare LF ends, or a
// CRLF would become CR CR LF.
std::string to_crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(CStdioFileRead, SameLinesFromBig5AndUtf8WithEitherLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        vorn::Encoding encoding;
    };
    // The encoding column is what Open must find out from the bytes alone. The last row expects
    // the same lines as the others, so the byte-order mark must not show up in the first line.
    const std::vector<Case> cases = {
        {"big5 LF", kBig5Lf, vorn::Encoding::cp950},
        {"big5 CRLF", to_crlf(kBig5Lf), vorn::Encoding::cp950},
        {"utf8 LF", kUtf8Lf, vorn::Encoding::utf8},
        {"utf8 CRLF", to_crlf(kUtf8Lf), vorn::Encoding::utf8},
        {"utf8 with byte-order mark", "\xEF\xBB\xBF" + kUtf8Lf, vorn::Encoding::utf8},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("in.txt");
        write_bytes(path, c.bytes);
        CStdioFile f;
        CString error;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead, &error)) << error.str();
        EXPECT_EQ(f.GetEncoding(), c.encoding);
        EXPECT_EQ(read_all_lines(f), kLines);
        // Filled beforehand to show that a failed read empties the string instead of leaving the
        // old line in it.
        CString line("unchanged");
        EXPECT_FALSE(f.ReadString(line));
        EXPECT_TRUE(line.IsEmpty());
        f.Close();
    }
}

TEST(CStdioFileRead, EmptyFileAndTrailingLineEnd) {
    TempDir dir;
    const std::string path = dir.file("in.txt");
    write_bytes(path, "");
    {
        // An empty file opens without error; the first read already reports the end.
        CStdioFile f(path.c_str(), CFile::modeRead);
        CString line;
        EXPECT_FALSE(f.ReadString(line));
    }
    // A final line end does not make an extra empty line; a lone CR inside a
    // line is kept.
    write_bytes(path, "a\r\nb\rc\r\n");
    CStdioFile f(path.c_str(), CFile::modeRead);
    EXPECT_EQ(read_all_lines(f), (std::vector<std::string>{"a", "b\rc"}));
}

TEST(CStdioFileRead, SeekBackToARememberedLine) {
    TempDir dir;
    const std::string path = dir.file("in.txt");
    write_bytes(path, to_crlf(kBig5Lf));
    CStdioFile f(path.c_str(), CFile::modeRead);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    // Taken after the first line, so it marks the start of the second. The test only hands the
    // value back to Seek and does not assume what it counts, which matters because the file is
    // Big5 while the lines come out as UTF-8.
    const ULONGLONG second = f.GetPosition();
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "第二行 B");
    ASSERT_TRUE(f.ReadString(line));
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_FALSE(f.ReadString(line));

    // The read before this one hit the end of the file; Seek must also undo that state, or the
    // next ReadString would still return false.
    EXPECT_EQ(f.Seek(static_cast<LONGLONG>(second), CFile::begin), second);
    EXPECT_EQ(f.GetPosition(), second);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "第二行 B");

    f.SeekToBegin();
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "中文 許");

    // Past the end stays at the end; before the start is an error.
    EXPECT_EQ(f.Seek(1000, CFile::begin), f.GetLength());
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_THROW(f.Seek(-1, CFile::begin), CString);
}

TEST(CStdioFileRead, InvalidBig5IsAnOpenFailureNamingTheFile) {
    TempDir dir;
    const std::string path = dir.file("bad.txt");
    // 0xFF can occur neither in UTF-8 nor as the first byte of a Big5 character. The first line is
    // good, yet Open itself must fail, so the whole text has to be checked before any line is
    // handed out.
    write_bytes(path, "ok\n\xFF\xFF\n");
    CStdioFile f;
    CString error;
    EXPECT_FALSE(f.Open(path.c_str(), CFile::modeRead, &error));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_NE(error.Find(path.c_str()), -1) << error.str();
    EXPECT_NE(error.Find("0xFF"), -1) << error.str();
}

TEST(CStdioFileRead, LargeFileReadInPartsAsOnOneThread) {
    // From 64 KB on, a file is read in parts on VORN_READ_THREADS threads:
    // the text, its encoding and a bad byte's place are the same on any
    // count, wherever the byte falls among the parts.
    const char* old = std::getenv("VORN_READ_THREADS");
    // Copied because a later setenv may change or free the text that getenv pointed to. After
    // this, old only tells whether the variable was set at all.
    const std::string kept = old ? old : "";
    std::string utf8, big5;
    // The running number makes each block different, so a part that is lost, doubled or out of
    // order changes the text. A block is 6 bytes shorter in Big5, which leaves big5 at about
    // 245,000 bytes, still far above 64 KB.
    for (int i = 0; utf8.size() < 300000; ++i) {
        utf8 += kUtf8Lf + std::to_string(i) + "\n";
        big5 += kBig5Lf + std::to_string(i) + "\n";
    }
    TempDir dir;
    const std::string path = dir.file("large.txt");
    struct Case {
        const char* name;
        std::string bytes;
        vorn::Encoding encoding;
    };
    const std::vector<Case> cases = {
        {"utf8", utf8, vorn::Encoding::utf8},
        {"utf8 with byte-order mark", "\xEF\xBB\xBF" + utf8, vorn::Encoding::utf8},
        {"big5", big5, vorn::Encoding::cp950},
    };
    for (const char* threads : {"1", "3", "8"}) {
        // Must come before Open, which does the reading; the 1 replaces a value set earlier.
        setenv("VORN_READ_THREADS", threads, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + threads + " threads");
            write_bytes(path, c.bytes);
            CStdioFile f;
            CString error;
            ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead, &error)) << error.str();
            EXPECT_EQ(f.GetEncoding(), c.encoding);
            // GetText gives UTF-8 without the byte-order mark whatever the file held, so one
            // expected text serves all three cases.
            EXPECT_EQ(f.GetText(), utf8);
        }
        // A byte that is neither UTF-8 nor Big5, near the end (in the last
        // part): the file is taken for Big5 and refused at that byte.
        std::string bad(300000, 'a');
        // Ends a line at each 80th byte: offsets 79, 159 and so on up to 299999.
        for (size_t i = 79; i < bad.size(); i += 80) bad[i] = '\n';
        // Offset 299990, counted from 0. The message must give the place in the whole file, not in
        // the part where the byte was found.
        bad[bad.size() - 10] = '\xFF';
        write_bytes(path, bad);
        CStdioFile f;
        CString error;
        EXPECT_FALSE(f.Open(path.c_str(), CFile::modeRead, &error)) << threads;
        EXPECT_NE(error.Find(("0xFF at byte " + std::to_string(bad.size() - 10)).c_str()), -1) << error.str();
    }
    // Unset and empty are different states, so a variable that was not there before is removed,
    // not set to empty text.
    if (old)
        setenv("VORN_READ_THREADS", kept.c_str(), 1);
    else
        unsetenv("VORN_READ_THREADS");
}

TEST(CStdioFileRead, FewChineseTextsInALargeFileReadAsOnOneThread) {
    // A Big5 file of figures with Chinese near its head, at its end and
    // where the parts are cut (a character whose second byte, in the ASCII
    // range, begins the next part): the same text on any count of threads.
    const char* old = std::getenv("VORN_READ_THREADS");
    const std::string kept = old ? old : "";
    std::string big5;
    for (int i = 0; big5.size() < 300000; ++i) big5 += std::to_string(i * 7919) + (i % 9 ? " " : "\n");
    // The exact size fixes where equal parts meet: 150000 for two, 100000 for three, 75000 for
    // four.
    big5.resize(300000);
    // The second byte, 0x40, is also "@" in ASCII, so a part that began with it could take it for
    // a character of its own.
    const std::string one = "\xA4\x40";  // "一"
    // At 74999 the character fills bytes 74999 and 75000 and so lies across the quarter mark;
    // 99999 and 149999 do the same at a third and a half, and 4095 at the 4096 mark. Two bytes
    // replace two, so the size and the other offsets stay as they are.
    for (size_t at : {size_t{0}, size_t{4095}, size_t{74999}, size_t{99999}, size_t{149999}, big5.size() - 2})
        big5.replace(at, 2, one);
    // Converted in one piece, as the measure for the text read in parts.
    const std::string expected = vorn::cp950_to_utf8(big5);
    TempDir dir;
    const std::string path = dir.file("sparse.txt");
    write_bytes(path, big5);
    for (const char* threads : {"1", "2", "3", "4", "8"}) {
        setenv("VORN_READ_THREADS", threads, 1);
        CStdioFile f;
        CString error;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead, &error)) << error.str();
        EXPECT_EQ(f.GetEncoding(), vorn::Encoding::cp950) << threads;
        // Compared with == inside EXPECT_TRUE, so a failure does not print two texts of some
        // 300,000 bytes.
        EXPECT_TRUE(f.GetText() == expected) << threads;
    }
    if (old)
        setenv("VORN_READ_THREADS", kept.c_str(), 1);
    else
        unsetenv("VORN_READ_THREADS");
}

TEST(CStdioFileWrite, ConvertsToTheChosenEncodingAndLineEnd) {
    struct Case {
        const char* name;
        vorn::Encoding encoding;
        bool crlf;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"big5 LF", vorn::Encoding::cp950, false, "\xBC\xD9\xAC\x57 1\n2\n"},
        {"big5 CRLF", vorn::Encoding::cp950, true, "\xBC\xD9\xAC\x57 1\r\n2\r\n"},
        {"utf8 CRLF", vorn::Encoding::utf8, true, "樑柱 1\r\n2\r\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("out.txt");
        {
            CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            // Encoding and line end are chosen before the first write, so that all of the file
            // follows them.
            f.SetEncoding(c.encoding);
            f.SetCRLF(c.crlf);
            // Callers write a bare LF in UTF-8 text; with SetCRLF(true) the file turns it into CR
            // LF.
            f.WriteString("樑柱 1\n");
            f.WriteString("2\n");
            f.Close();
        }
        EXPECT_EQ(read_bytes(path), c.expected);
    }
}

TEST(CStdioFileWrite, DefaultIsCodePage950AndReadsBack) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // No encoding is set here, so the default applies. Unlike kBig5Lf, "last" gets a line end
        // too, and reading must still give four lines, not five.
        for (const std::string& l : kLines) f.WriteString((l + "\n").c_str());
    }
    CStdioFile f(path.c_str(), CFile::modeRead);
    EXPECT_EQ(f.GetEncoding(), vorn::Encoding::cp950);
    EXPECT_EQ(read_all_lines(f), kLines);
}

TEST(CStdioFileWrite, CharacterOutsideBig5ThrowsAndWritesNothingOfThatText) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    f.WriteString("中\n");
    try {
        // "ok " could be written by itself, but the text must be converted as a whole before any
        // of it goes out; otherwise the file would keep half a line.
        f.WriteString("ok 😀 ok\n");
        FAIL() << "no error for a character outside Big5";
    } catch (const CString& e) {
        EXPECT_NE(e.Find("U+1F600"), -1) << e.str();
        EXPECT_NE(e.Find("😀"), -1) << e.str();
        EXPECT_NE(e.Find(path.c_str()), -1) << e.str();
    }
    f.Close();
    // Only the first text is there, so the failed write left the file as it was and still fit to
    // close.
    EXPECT_EQ(read_bytes(path), "\xA4\xA4\n");
}

TEST(CStdioFileWrite, LinesNeedAFileOpenForReading) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CString line;
    // Throws instead of returning false, since false would look like the end of the file.
    EXPECT_THROW(f.ReadString(line), CString);
    f.Close();
    CStdioFile r(path.c_str(), CFile::modeRead);
    EXPECT_THROW(r.WriteString("x"), CString);
}

TEST(CFileOpen, FailuresGiveFalseOrThrowWithPathAndReason) {
    TempDir dir;
    const std::string missing = dir.file("missing/none.txt");
    struct Case {
        const char* name;
        std::string path;
        UINT flags;
        const char* reason;
    };
    // The reason column is only a piece of the message. The second row shows that modeCreate makes
    // a file but not the folders above it.
    const std::vector<Case> cases = {
        {"missing file", dir.file("none.bin"), CFile::modeRead, "No such file"},
        {"missing folder", missing, CFile::modeCreate | CFile::modeWrite, "No such file"},
        {"a folder", dir.path().string(), CFile::modeRead, "folder"},
        // Neither blocks the open nor runs on without end.
        {"a FIFO", dir.file("pipe"), CFile::modeRead, "not a regular file"},
        {"a device", "/dev/zero", CFile::modeRead, "not a regular file"},
    };
    // The table only holds the path, so the pipe can be made here, but it must exist before the
    // loop or its row would report a missing file.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        CString error;
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &error));
        EXPECT_FALSE(f.IsOpen());
        EXPECT_NE(error.Find(c.path.c_str()), -1) << error.str();
        EXPECT_NE(error.Find(c.reason), -1) << error.str();
        // The error argument may be left out; the result is still false and nothing is thrown.
        EXPECT_FALSE(f.Open(c.path.c_str(), c.flags));  // no error text wanted

        CStdioFile t;
        EXPECT_FALSE(t.Open(c.path.c_str(), c.flags, &error));
        try {
            // A constructor has no result to return, so the same failure arrives as a thrown
            // CString with the same path and reason.
            CStdioFile s(c.path.c_str(), c.flags);
            FAIL() << "constructor did not throw";
        } catch (const CString& e) {
            EXPECT_NE(e.Find(c.path.c_str()), -1) << e.str();
            EXPECT_NE(e.Find(c.reason), -1) << e.str();
        }
        EXPECT_THROW(CFile(c.path.c_str(), c.flags), CString);
    }
}

TEST(CFileIo, WriteSeekReadAndLength) {
    TempDir dir;
    const std::string path = dir.file("data.bin");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("0123456789", 10);
        EXPECT_EQ(f.GetLength(), 10u);
        EXPECT_EQ(f.GetPosition(), 10u);
        EXPECT_EQ(f.GetFileName(), "data.bin");
        f.Close();
        EXPECT_FALSE(f.IsOpen());
    }
    // Opening without truncation keeps the bytes; writing in the middle
    // replaces them.
    {
        // modeCreate alone would empty the file; modeNoTruncate keeps the ten bytes written above.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(f.GetLength(), 10u);
        f.Seek(4, CFile::begin);
        // Replaces "4" and "5" at offsets 4 and 5 without moving the rest, giving 0123ab6789.
        f.Write("ab", 2);
    }
    CFile f(path.c_str(), CFile::modeRead);
    char buf[16] = {};
    // Seek returns the new position from the start: 10 - 4 = 6.
    EXPECT_EQ(f.Seek(-4, CFile::end), 6u);
    // Asking for 16 bytes with 4 left is no error; Read returns the count it got, and 0 once at
    // the end.
    EXPECT_EQ(f.Read(buf, sizeof buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    f.SeekToBegin();
    EXPECT_EQ(f.Read(buf, 10), 10u);
    EXPECT_EQ(std::string(buf, 10), "0123ab6789");
    EXPECT_THROW(f.Seek(-1, CFile::begin), CString);
    EXPECT_THROW(f.Write("x", 1), CString);
}

TEST(CFileIo, UseWithoutAnOpenFileThrows) {
    CFile f;
    char c;
    EXPECT_THROW(f.Read(&c, 1), CString);
    EXPECT_THROW(f.Write(&c, 1), CString);
    EXPECT_THROW(f.GetLength(), CString);
    // Close is the exception: with no file open it does nothing that throws.
    EXPECT_NO_THROW(f.Close());
}

TEST(CMemFileIo, ReadWriteSeekAndDetach) {
    CMemFile f;
    f.Write("abc", 3);
    EXPECT_EQ(f.GetLength(), 3u);
    // Position 5 lies past the 3 bytes held. The next write fills offsets 3 and 4 with zeros and
    // puts "z" at 5, making the length 6.
    f.Seek(5, CFile::begin);
    f.Write("z", 1);
    EXPECT_EQ(f.data(), std::string("abc\0\0z", 6));
    f.Seek(1, CFile::begin);
    f.Write("XY", 2);
    f.SeekToBegin();
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 6u);
    EXPECT_EQ(std::string(buf, 6), std::string("aXY\0\0z", 6));
    EXPECT_EQ(f.Read(buf, 8), 0u);
    // From the end, 6 - 7 = -1 would lie before the start, which throws as it does for files on
    // disk.
    EXPECT_THROW(f.Seek(-7, CFile::end), CString);
    // Detach hands over the bytes and leaves the file empty, with length 0.
    EXPECT_EQ(f.Detach(), std::string("aXY\0\0z", 6));
    EXPECT_EQ(f.GetLength(), 0u);

    CMemFile g(std::string("xyz"));
    EXPECT_EQ(g.Seek(-1, CFile::end), 2u);
    EXPECT_EQ(g.Read(buf, 8), 1u);
    EXPECT_EQ(buf[0], 'z');
}

}  // namespace

// The one way readers open their input: regular files only, checked before
// the open, each reader with its size cap.
TEST(InputFile, OnlyRegularFilesWithinTheCap) {
    TempDir dir;
    write_bytes(dir.file("small.txt"), "0123456789");
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    // Links are followed and judged by their target: link.txt reads like small.txt, link-pipe is
    // refused like the pipe.
    ASSERT_EQ(::symlink(dir.file("small.txt").c_str(), dir.file("link.txt").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("pipe").c_str(), dir.file("link-pipe").c_str()), 0);
    // The cap is inclusive: the ten bytes of small.txt pass with a cap of 10 and are refused with
    // 9. /dev/null is refused as a device, although reading it would end at once.
    struct Case {
        std::string path;
        uint64_t cap;
        const char* says;  // null: read whole
    } cases[] = {
        {dir.file("small.txt"), 10, nullptr},
        {dir.file("link.txt"), 10, nullptr},
        {dir.file("small.txt"), 9, "10 bytes, more than the 9 bytes this reader takes"},
        {dir.file("none.txt"), 10, "No such file"},
        {dir.path().string(), 10, "a folder, not a file"},
        {dir.file("pipe"), 10, "a device, pipe or socket, not a regular file"},
        {dir.file("link-pipe"), 10, "a device, pipe or socket, not a regular file"},
        {"/dev/zero", 10, "a device, pipe or socket, not a regular file"},
        {"/dev/null", 10, "a device, pipe or socket, not a regular file"},
        {"", 10, "no file named"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with old content to show that a successful read replaces the string instead of
        // adding to it.
        std::string bytes = "old", error;
        const bool ok = vorn::read_input(c.path, c.cap, bytes, error);
        if (!c.says) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(bytes, "0123456789");
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

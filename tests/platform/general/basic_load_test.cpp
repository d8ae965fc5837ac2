// A basic load of a combination in the archive: name, index, factor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "CVORN_BasicLoad.h"

namespace {

// Checks the byte layout of one stored load, then its reading back. Each test first turns a load
// into bytes with this helper, then reads them through a second CMemFile and CArchive into another
// load. The inner block here must end before the data is taken, because closing the archive
// flushes its buffer into the file.
std::string stored(CVORN_BasicLoad& load) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        load.Serialize(ar);
    }
    return file.data();
}

std::string le_double(double v) {
    std::string b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

TEST(CVORN_BasicLoad, ArchiveLayoutAndRoundTrip) {
    CVORN_BasicLoad load("DEAD", 3, 1.25);
    const std::string bytes = stored(load);
    // One length byte, four letters and a four-byte index make 9, and the factor brings it to 17.
    // The 9 is passed because the text holds zero bytes.
    EXPECT_EQ(bytes, std::string("\x04" "DEAD" "\x03\x00\x00\x00", 9) + le_double(1.25));

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CVORN_BasicLoad read;
    read.Serialize(ar);
    EXPECT_EQ(read.mo_Name, "DEAD");
    EXPECT_EQ(read.ml_ID, 3);
    EXPECT_EQ(read.md_Factor, 1.25);
}

TEST(CVORN_BasicLoad, ArchiveCutShortThrows) {
    CVORN_BasicLoad load("LIVE", -1, 0.5);
    const std::string bytes = stored(load);
    // Stops one byte short of the full text, so each length tried must fail.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CMemFile file(bytes.substr(0, n));
        CArchive ar(&file, CArchive::load);
        CVORN_BasicLoad read("DEAD", 7, 1.0);
        EXPECT_THROW(read.Serialize(ar), CString) << n;
        EXPECT_EQ(read.mo_Name, "DEAD");  // nothing taken from a bad file
        EXPECT_EQ(read.ml_ID, 7);
    }
}

}  // namespace

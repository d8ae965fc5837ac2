// The Access files are read by libmdb in a reader process of their own: a
// reader that faults, fails or answers short ends only itself, and the
// database is refused with a message naming the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CKT_AdoDataBase.h"

namespace fs = std::filesystem;

namespace {

// A stand-in for the reader: a shell script run as the reader would be
// ("<script> --read-mdb <database> tables | rows <index> <name>").
class Reader {
public:
    Reader(const fs::path& dir, const std::string& body) : m_path(dir / "reader.sh") {
        std::ofstream(m_path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(m_path, fs::perms::owner_all);
        setenv("VORN_MDB_READER", m_path.c_str(), 1);
    }
    ~Reader() { unsetenv("VORN_MDB_READER"); }

private:
    fs::path m_path;
};

// A file that looks like an Access database to the checks made before the
// reader starts (its signature, two pages at least).
std::string fake_database(const fs::path& dir) {
    std::string bytes(16384, '\0');
    bytes.replace(4, 15, "Standard Jet DB");
    const fs::path path = dir / "damaged.mdb";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

bool contains(const CString& text, const std::string& part) { return text.str().find(part) != std::string::npos; }

}  // namespace

TEST(MdbReader, AReaderThatFailsRefusesTheDatabaseByName) {
    const fs::path dir = fs::temp_directory_path() / "vorn_mdb_reader";
    fs::create_directories(dir);
    const std::string file = fake_database(dir);
    const struct {
        const char* body;
        const char* expected;
    } cases[] = {
        {"kill -SEGV $$", "its reader ended on signal 11"},
        {"exit 3", "its reader ended with status 3"},
        {"printf 'VORN-MDB 1\\nE 19:the page is damaged\\n'; exit 1", "the page is damaged"},
        {"printf 'VORN-MDB 1\\nT 2\\n5:Beams 0\\n'", "its reader's answer is not complete"},
        {"printf 'VORN-MDB 1\\nT 99999999999999999999\\nEND\\n'", "its reader's answer is not complete"},
        {"printf 'VORN-MDB 1\\nT 1\\n900:Beams 0\\nEND\\n'", "its reader's answer is not complete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Reader reader(dir, c.body);
        CKT_AdoDataBase db;
        EXPECT_EQ(db.Open(file.c_str()), 0);
        EXPECT_EQ(db.is_connected(), 0);
        EXPECT_TRUE(contains(db.get_error(), c.expected)) << db.get_error().str();
        EXPECT_TRUE(contains(db.get_error(), file)) << db.get_error().str();
    }
    fs::remove_all(dir);
}

TEST(MdbReader, ATableWhoseReadingFaultsFailsItsQueryOnly) {
    const fs::path dir = fs::temp_directory_path() / "vorn_mdb_reader_rows";
    fs::create_directories(dir);
    const std::string file = fake_database(dir);
    // The list of tables reads; the rows of the first fault, the second's
    // come back (its index and name passed as asked).
    Reader reader(dir,
                  "if [ \"$3\" = tables ]; then printf 'VORN-MDB 1\\nT 2\\n5:Beams 1\\n5:Story4:Text\\n"
                  "7:Columns 1\\n5:Story4:Text\\nEND\\n';\n"
                  "elif [ \"$4\" = 1 ] && [ \"$5\" = Columns ]; then printf 'VORN-MDB 1\\nR 2 1\\n2:1F\\n2:2F\\nEND\\n';\n"
                  "else kill -SEGV $$; fi");
    CKT_AdoDataBase db;
    ASSERT_EQ(db.Open(file.c_str()), 1) << db.get_error().str();
    EXPECT_EQ(db.get_table_count(), 2);
    CKT_AdoRecordSet rows;
    EXPECT_EQ(db.Select("Select * FROM [Beams]", rows), 0);
    EXPECT_TRUE(contains(db.get_error(), "its reader ended on signal 11")) << db.get_error().str();
    EXPECT_TRUE(contains(db.get_error(), file));
    ASSERT_EQ(db.Select("Select * FROM [Columns] WHERE Story = '2F'", rows), 1) << db.get_error().str();
    EXPECT_EQ(rows.get_count(), 1);
    CString name;
    long count = 0;
    std::vector<CString> fields, types;
    ASSERT_EQ(db.get_table_info(0, name, count, fields, types), 1);
    EXPECT_EQ(count, -1) << "the rows cannot be read";
    fs::remove_all(dir);
}

TEST(MdbReader, AMissingReaderIsNamed) {
    const fs::path dir = fs::temp_directory_path() / "vorn_mdb_reader_missing";
    fs::create_directories(dir);
    const std::string file = fake_database(dir);
    setenv("VORN_MDB_READER", (dir / "absent").c_str(), 1);
    CKT_AdoDataBase db;
    EXPECT_EQ(db.Open(file.c_str()), 0);
    EXPECT_TRUE(contains(db.get_error(), "does not start")) << db.get_error().str();
    unsetenv("VORN_MDB_READER");
    fs::remove_all(dir);
}

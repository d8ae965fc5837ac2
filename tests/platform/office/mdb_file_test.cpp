// The database layer on real Access files: tables, fields, row counts, typed
// values, the query forms the readers write, non-ASCII text, bad files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CKT_AdoDataBase.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string when VORN_SHARED_DATA is unset, which NEED_SAMPLE treats the same as a
// file that does not exist.
std::string sample(const char* name) {
    const char* dir = std::getenv("VORN_SHARED_DATA");
    return dir ? (fs::path(dir) / "mdb" / name).string() : std::string();
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body or
// SetUp, not in a helper. It expands to a bare if whose statement is ended by the caller's
// semicolon, so an else written after it would bind to this if.
#define NEED_SAMPLE(path)                                                                        \
    if ((path).empty() || !fs::exists(path))                                                     \
    GTEST_SKIP() << "sample database " << (path) << " absent (../shared/data/mdb beside the source)"

// Walks from the first row whatever the cursor's place was and leaves it past the last one; a
// caller that then reads fields by name has to call MoveFirst again.
std::vector<std::string> column(CKT_AdoRecordSet& rows, const char* field) {
    std::vector<std::string> out;
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) out.push_back(CString(rows[field]).str());
    return out;
}

// The Jet 3 sample, open.
class Nwind : public testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so each TEST_F may take db
    // as open.
    void SetUp() override {
        path = sample("nwind.mdb");
        NEED_SAMPLE(path);
        ASSERT_EQ(db.Open(path.c_str()), 1) << db.get_error().str();
    }
    std::string path;
    CKT_AdoDataBase db;
    CKT_AdoRecordSet rows;
};

}  // namespace

TEST_F(Nwind, ListsTablesRowCountsAndFieldTypes) {
    ASSERT_EQ(db.get_table_count(), 9);
    struct Want {
        const char* table;
        long rows;
        std::vector<std::string> fields, types;
    };
    // Fields and types are compared by position from the first column, so they must be listed in
    // the table's own order. A table may have more columns than are listed here; the rest are not
    // looked at.
    const Want wants[] = {
        {"Order Details", 2155, {"OrderID", "ProductID", "UnitPrice", "Quantity", "Discount"},
         {"Long Integer", "Long Integer", "Currency", "Integer", "Single"}},
        {"Shippers", 3, {"ShipperID", "CompanyName", "Phone"}, {"Long Integer", "Text", "Text"}},
        {"Umsätze", 830, {"OrderID", "CustomerID", "EmployeeID", "OrderDate"}, {"Long Integer", "Text", "Long Integer", "DateTime"}},
    };
    for (const Want& w : wants) {
        // get_table_info takes an index, so the name is looked up first; -1 stands for not found
        // and is stopped by the ASSERT_GE before it can be used as an index.
        long index = -1;
        for (long i = 0; i < db.get_table_count(); ++i) {
            CKT_AdoTable t;
            ASSERT_EQ(db.get_Table(i, t), 1);
            CString name;
            t.get_name(name);
            if (name.str() == w.table) index = i;
        }
        ASSERT_GE(index, 0) << w.table;
        CString name;
        long count = 0;
        std::vector<CString> fields, types;
        ASSERT_EQ(db.get_table_info(index, name, count, fields, types), 1);
        EXPECT_EQ(count, w.rows) << w.table;
        for (size_t i = 0; i < w.fields.size(); ++i) {
            // Ends the test before fields[i] is read past the end if fewer columns come back than
            // are wanted.
            ASSERT_LT(i, fields.size());
            EXPECT_EQ(fields[i].str(), w.fields[i]);
            EXPECT_EQ(types[i].str(), w.types[i]) << w.fields[i];
        }
    }
    CKT_AdoTable t;
    // Lookup by name ignores case: the table is listed as "Order Details". An unknown name gives 0
    // and an error with the name in brackets.
    EXPECT_EQ(db.get_Table("order details", t), 1);
    EXPECT_EQ(db.get_Table("Invoices", t), 0);
    EXPECT_NE(db.get_error().str().find("[Invoices]"), std::string::npos);
}

TEST_F(Nwind, ReadsTypedValuesAndEveryRow) {
    ASSERT_EQ(db.Select("Select * FROM [Order Details]", rows), 1) << db.get_error().str();
    EXPECT_EQ(rows.get_count(), 2155);
    ASSERT_EQ(db.Select("SELECT * FROM [Shippers] ORDER BY ShipperID", rows), 1);
    // The parentheses around the vector keep the commas in its braces from being taken as separate
    // macro arguments.
    EXPECT_EQ(column(rows, "CompanyName"),
              (std::vector<std::string>{"Speedy Express", "United Package", "Federal Shipping"}));
    // column() has left the cursor past the last row, so it goes back to the first before fields
    // are read.
    rows.MoveFirst();
    EXPECT_EQ(rows["ShipperID"].get_type().str(), "Long Integer");
    EXPECT_TRUE(rows["ShipperID"].is_number());
    EXPECT_EQ(static_cast<double>(rows["ShipperID"]), 1.0);
    // Asking a row for a column the table lacks gives a value that reports itself as not present;
    // naming the same column in a WHERE makes Select fail instead.
    EXPECT_FALSE(rows["Fax"].is_present());

    // A currency and a single-precision field come back as their numbers.
    ASSERT_EQ(db.Select("SELECT UnitPrice, Quantity, Discount FROM [Order Details] WHERE OrderID = 10248 "
                        "ORDER BY ProductID",
                        rows),
              1);
    // The fields below are read without MoveFirst, from the row Select leaves current; ORDER BY
    // ProductID settles which of the three that is.
    ASSERT_EQ(rows.get_count(), 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(rows["UnitPrice"]), 14.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(rows["Quantity"]), 12.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(rows["Discount"]), 0.0);
}

TEST_F(Nwind, FiltersOnTextWithQuotesAndNonAsciiNames) {
    // A text with a quote inside, quoted by the layer: the name is data.
    const std::string by_name = "SELECT * FROM [Umsätze] WHERE ShipName = " +
                                CKT_AdoDataBase::sql_quote("Bon app'").str() + " AND ShipVia = 1 ORDER BY OrderID";
    ASSERT_EQ(db.Select(by_name.c_str(), rows), 1) << db.get_error().str();
    // ids.front() further down needs at least one row, and an empty result would pass the loop
    // without checking anything.
    ASSERT_GT(rows.get_count(), 0);
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) {
        EXPECT_EQ(CString(rows["ShipName"]).str(), "Bon app'");
        EXPECT_EQ(static_cast<double>(rows["ShipVia"]), 1.0);
    }
    const std::vector<std::string> ids = column(rows, "OrderID");
    EXPECT_EQ(ids.front(), "10331");
    // Compared as numbers, since as text "9999" would come after "10331". The strict comparison
    // also rules out an order returned twice.
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_LT(std::stol(ids[i - 1]), std::stol(ids[i]));

    ASSERT_EQ(db.Select("SELECT ShipAddress FROM [Umsätze] WHERE OrderID = 10330", rows), 1);
    ASSERT_EQ(rows.get_count(), 1);
    EXPECT_EQ(CString(rows["ShipAddress"]).str(), "Carrera 52 con Ave. Bolívar #65-98 Llano Largo");

    const std::string injection = "SELECT * FROM [Umsätze] WHERE ShipName = " +
                                  CKT_AdoDataBase::sql_quote("x' OR '1'='1").str();
    // The query must succeed and match nothing: the whole text, quotes and OR included, is
    // compared as one ShipName. Were the quote to end the text early, the OR would make this a
    // form the layer refuses, and Select would give 0.
    ASSERT_EQ(db.Select(injection.c_str(), rows), 1);
    EXPECT_EQ(rows.get_count(), 0);
}

TEST_F(Nwind, RefusesQueriesOutsideItsFormNamingTableAndFile) {
    struct Case {
        const char* sql;
        const char* message;
    };
    // The last message has FAX in capitals although the query writes Fax, so the search text must
    // keep that spelling.
    const Case cases[] = {
        {"SELECT * FROM [Shippers] WHERE ShipperID > 1", "query not supported"},
        {"SELECT * FROM [Shippers] WHERE ShipperID = 1 OR ShipperID = 2", "query not supported"},
        {"DELETE FROM [Shippers]", "query not supported"},
        {"SELECT * FROM [Shippers]; DROP TABLE [Shippers]", "query not supported"},
        {"SELECT * FROM [Shipers]", "no table [Shipers]"},
        {"SELECT * FROM [Shippers] WHERE Fax = '1'", "no field FAX in table [Shippers]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db.Select(c.sql, rows), 0) << c.sql;
        EXPECT_EQ(rows.get_count(), 0);
        EXPECT_NE(db.get_error().str().find(c.message), std::string::npos) << c.sql << ": " << db.get_error().str();
        EXPECT_NE(db.get_error().str().find("nwind.mdb"), std::string::npos) << c.sql;
    }
}

TEST(MdbFile, ReadsJet4DatesAndAccdbText) {
    const std::string dates = sample("DateTestDatabase.mdb"), accdb = sample("ASampleDatabase.accdb");
    NEED_SAMPLE(dates);
    NEED_SAMPLE(accdb);
    CKT_AdoDataBase db;
    ASSERT_EQ(db.Open(dates.c_str()), 1) << db.get_error().str();
    CKT_AdoRecordSet rows;
    ASSERT_EQ(db.Select("SELECT * FROM [DateTest] WHERE IDCol = 1", rows), 1) << db.get_error().str();
    ASSERT_EQ(rows.get_count(), 1);
    EXPECT_EQ(rows["DateTimeCol"].get_type().str(), "DateTime");
    EXPECT_EQ(CString(rows["DateTimeCol"]).str(), "2021-12-02 00:00:00");
    EXPECT_EQ(CString(rows["LongTextCol"]).str(), "Hello");

    // The same object is opened on a second file without being closed; the queries after this must
    // answer from the new one.
    ASSERT_EQ(db.Open(accdb.c_str()), 1) << db.get_error().str();
    // The filter is on a column that is not among the selected ones, and whose name needs brackets
    // for its space.
    ASSERT_EQ(db.Select("SELECT Make, Cost FROM [Asset Items] WHERE [Asset No] = '30051'", rows), 1)
        << db.get_error().str();
    ASSERT_EQ(rows.get_count(), 1);
    EXPECT_EQ(CString(rows["Make"]).str(), "GEO Blast");
    EXPECT_DOUBLE_EQ(static_cast<double>(rows["Cost"]), 2450.0);
}

TEST(MdbFile, BadFilesGiveAMessageNamingTheFile) {
    const std::string path = sample("nwind.mdb");
    NEED_SAMPLE(path);
    // A folder of this run's own: two runs of the suite at once must not
    // write each other's files.
    const vorn_test::TempDir temp;
    const fs::path& dir = temp.path();
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary stream is destroyed at the end of its statement, so the data is flushed and
    // the file closed before the path is returned and opened.
    auto write = [&](const char* name, const std::string& data) {
        std::ofstream(dir / name, std::ios::binary) << data;
        return (dir / name).string();
    };
    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {write("text.mdb", "Story,Beam\n1F,B1\n"), "not an Access database"},
        {write("head.mdb", bytes.substr(0, 100)), "cut short"},
        {(dir / "missing.mdb").string(), "no such file"},
    };
    // A new object for each case, so is_connected() tells of this Open and not of an earlier one.
    for (const Case& c : cases) {
        CKT_AdoDataBase db;
        EXPECT_EQ(db.Open(c.file.c_str()), 0) << c.file;
        EXPECT_EQ(db.is_connected(), 0);
        EXPECT_NE(db.get_error().str().find(c.message), std::string::npos) << db.get_error().str();
        EXPECT_NE(db.get_error().str().find(c.file), std::string::npos);
    }
    // A file cut after its catalog: it opens or refuses, and every table
    // either reads or fails with a message; nothing crashes.
    for (size_t cut : {size_t(16384), size_t(65536), bytes.size() / 2}) {
        // substr stops at the end of the data, so a cut larger than the sample would simply write
        // it whole. Each round overwrites the same cut.mdb.
        const std::string file = write("cut.mdb", bytes.substr(0, cut));
        CKT_AdoDataBase db;
        if (!db.Open(file.c_str())) {
            EXPECT_FALSE(db.get_error().IsEmpty());
            continue;
        }
        for (long i = 0; i < db.get_table_count(); ++i) {
            CKT_AdoTable t;
            // A table that is listed must be obtainable by its index even when its rows lie in the
            // part cut off.
            ASSERT_EQ(db.get_Table(i, t), 1);
            CString name;
            t.get_name(name);
            CKT_AdoRecordSet rows;
            const std::string sql = "SELECT * FROM [" + name.str() + "]";
            // Rows that do come back are not compared with anything; only a failure is held to a
            // rule, that its message names the table.
            if (!db.Select(sql.c_str(), rows)) {
                EXPECT_NE(db.get_error().str().find(name.str()), std::string::npos);
            }
        }
    }
}

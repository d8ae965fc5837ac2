#pragma once
// The database layer's file backend: an Access database (.mdb of Jet 3 and
// Jet 4, .accdb) opened read-only. The tables and their fields are listed on
// opening; a table's rows are read once, on its first query, and kept.
//
// libmdb reads the file in a process of its own, the reader (talm started
// as "talm --read-mdb <database> tables | rows <index> <name>", no shell),
// which passes what it read back through a pipe: a damaged file that makes
// libmdb fault ends the reader only, and the caller gets an error naming the
// file. The reader is VORN_MDB_READER when set, else the program given to
// set_reader_program, else "talm" beside the running program.
#include <string>
#include <vector>

#include "CKT_AdoDataBase.h"
#include "std_unique_ptr.h"

class CKT_AdoMdbFile {
public:
    ~CKT_AdoMdbFile();
    CKT_AdoMdbFile(const CKT_AdoMdbFile&) = delete;
    CKT_AdoMdbFile& operator=(const CKT_AdoMdbFile&) = delete;

    // The database at path; null with error naming the file when it cannot
    // be opened as an Access database.
    static std::unique_ptr<CKT_AdoMdbFile> open(const CString& path, CString& error);

    // The user tables, fields and types filled, rows not yet read.
    const std::vector<CKT_AdoMemoryTable>& tables() const { return mo_Tables; }
    // The table with its rows; null with error naming file and table when
    // they cannot be read.
    const CKT_AdoMemoryTable* rows(size_t table, CString& error);

    // The reader program to start (see above).
    static void set_reader_program(const CString& program);
    // The reader's work, in the reader process: argv holds the database and
    // the request ("tables", or "rows", the table's index and its name). The
    // answer for the pipe in out; the process's exit status (1 after an
    // error, whose text the answer holds).
    static int reader_main(int argc, char** argv, std::string& out);

private:
    CKT_AdoMdbFile() = default;

    CString mo_Path;
    std::vector<CKT_AdoMemoryTable> mo_Tables;
    std::vector<bool> mo_Loaded;
};

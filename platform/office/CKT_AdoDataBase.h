#pragma once
// The database layer the force files read the analysis programs' MDB files
// through: a database of named tables, a table handle, record sets that a
// query selects, and their fields.
//
// Queries are the Access SQL the readers write:
//   Select *<blank or tab>FROM [<table>] [WHERE <conditions>] [ORDER BY <f>,...]
// with conditions joined by AND, each "<field> = <value>" (the field maybe
// written "[<table>].<field>", parentheses around a condition allowed), a
// text value in single quotes with a quote inside doubled ('B''1'), a
// number without. Use sql_quote for every name from outside: it doubles the
// quotes, so a name can never change what the query does. Text compares
// exactly, a number as a number; ORDER BY sorts numbers as numbers. A query
// outside this form fails (0) and changes nothing.
//
// A table's rows are read once, on its first query, and kept; a field a
// condition tests is indexed on first need, so the readers' many queries of
// one member each do not rescan the table. Every failure leaves a message
// naming the file and table (get_error).
//
// Backends: the in-memory one (register_memory_database), which the tests
// and the program's own data use, result tables written as text (below),
// and Access files (.mdb, .accdb) opened read-only. Open answers 0 for a
// path none of them has.
//
// Text tables: a file of one or more tables, each a line
//   TABLE: <name>            (the name may stand in double quotes)
// then a line of field names and one line per row, the values separated by
// tabs when the field line holds a tab, else by commas. Blanks around a
// value are dropped; a value in double quotes keeps its separators (a quote
// inside doubled). Blank lines and lines starting with "#" are skipped. UTF-8
// or code page 950. A row with more or fewer values than fields, a line
// before the first TABLE, a table without fields or a name used twice make
// the file unreadable, with an error naming file and line. All values are
// text, as in the in-memory backend; each row keeps its line in the file
// (CKT_AdoRecordSet::get_line), so a reader that finds no number where it
// wants one can name file and line.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CString.h"

// One table's columns and rows, all values as text.
struct CKT_AdoMemoryTable {
    CString name;
    std::vector<CString> columns;
    std::vector<std::vector<CString>> rows;
    // The fields' types ("Text", "Double", "Long Integer", ...); empty for
    // a table whose values are all text.
    std::vector<CString> types{};
    // Each row's line in its text file (1 the first); empty for the other
    // backends.
    std::vector<long> lines{};
};

class CKT_AdoMdbFile;
struct CKT_AdoIndexCache;

class CKT_AdoField {
public:
    CKT_AdoField() = default;
    explicit CKT_AdoField(CString value, bool present = true, CString type = CString())
        : mo_Value(std::move(value)), mb_Present(present), mo_Type(std::move(type)) {}
    operator CString() const { return mo_Value; }
    // The number the text holds; 0 when it holds none.
    operator double() const;
    // Whether the text is a number.
    bool is_number() const;
    // Whether the record set has the field.
    bool is_present() const { return mb_Present; }
    // The field's type in the database; empty for a text-only table.
    const CString& get_type() const { return mo_Type; }

private:
    CString mo_Value;
    bool mb_Present = false;
    CString mo_Type;
};

class CKT_AdoRecordSet {
public:
    void MoveFirst() { ml_Row = 0; }
    void MoveNext() {
        if (ml_Row < mo_Rows.size()) ++ml_Row;
    }
    int IsEof() const { return ml_Row >= mo_Rows.size() ? 1 : 0; }
    long get_count() const { return static_cast<long>(mo_Rows.size()); }
    // The field of the current row; a field the rows lack, or a read past
    // the last row, gives an empty field that is not present.
    CKT_AdoField operator[](const char* field) const;
    // The column of a field (without regard to ASCII case); -1 when the
    // rows lack it. With get_value, for passes over many rows.
    long get_field_index(const char* field) const;
    // The current row's value in that column; empty past the last row.
    const CString& get_value(long column) const;
    // The current row's line in its text-table file; 0 for the other
    // backends and past the last row.
    long get_line() const { return ml_Row < mo_Lines.size() ? mo_Lines[ml_Row] : 0; }
    // Leaves the row as it is.
    void Update() {}
    void Close();

    // Filled by the database.
    void assign(std::vector<CString> columns, std::vector<std::vector<CString>> rows,
                std::vector<CString> types = {}, std::vector<long> lines = {});

private:
    std::vector<CString> mo_Columns;
    std::vector<CString> mo_Types;
    std::map<CString, size_t> mo_Column_Index;  // upper-case name -> column
    std::vector<std::vector<CString>> mo_Rows;
    std::vector<long> mo_Lines;
    size_t ml_Row = 0;
};

class CKT_AdoTable {
public:
    void get_name(CString& name) const { name = mo_Name; }
    void set_name(const CString& name) { mo_Name = name; }

private:
    CString mo_Name;
};

class CKT_AdoDataBase {
public:
    CKT_AdoDataBase();
    ~CKT_AdoDataBase();
    CKT_AdoDataBase(const CKT_AdoDataBase&) = delete;
    CKT_AdoDataBase& operator=(const CKT_AdoDataBase&) = delete;

    // Non-zero when the database at path is open.
    int Open(const char* path);
    int is_connected() const { return mp_Tables || mp_File ? 1 : 0; }
    // 1; the database is closed.
    int Close();
    long get_table_count() const;
    // The table of that index; 0 for an index outside.
    int get_Table(long index, CKT_AdoTable& table) const;
    // The table of that name (without regard to ASCII case); 0 when none.
    int get_Table(const char* name, CKT_AdoTable& table) const;
    // Runs the query into rows; 0 when the query fails (rows then empty).
    int Select(const char* sql, CKT_AdoRecordSet& rows) const;
    // The table of that name (without regard to ASCII case) with all its
    // rows as the database holds them, for one pass over a large table
    // without a query's copy; null (get_error set) when there is no such
    // table or its rows cannot be read. Valid until the database is closed
    // or opened again.
    const CKT_AdoMemoryTable* get_table_rows(const char* name) const;
    const CString& get_filename() const { return mo_Path; }
    // Why the last Open, get_Table or Select failed (file, table, query).
    const CString& get_error() const { return mo_Error; }
    // The table's name, rows (read to count them; -1 with get_error when
    // they cannot be read) and fields with their types; 0 when the database
    // has no such table.
    int get_table_info(long index, CString& name, long& row_count, std::vector<CString>& fields,
                       std::vector<CString>& types) const;

    // 'text' with every quote doubled, for a value of a query.
    static CString sql_quote(const CString& text);

    // Text tables (see above). parse: the tables of text (name is the file
    // named in errors); read: of the file at path; both 1, or 0 with error
    // naming file and line. write: the tables to path, tab-separated, through
    // a temporary file that replaces it only when complete; 0 with error when
    // it cannot be written or a name or value holds a tab or line break.
    static int parse_text_tables(const std::string& text, const CString& name, std::vector<CKT_AdoMemoryTable>& tables,
                                 CString& error);
    static int read_text_tables(const CString& path, std::vector<CKT_AdoMemoryTable>& tables, CString& error);
    static int write_text_tables(const CString& path, const std::vector<CKT_AdoMemoryTable>& tables, CString& error);
    // Whether the file at path is a text-table file: its first line that is
    // neither blank nor a comment starts with "TABLE:".
    static bool is_text_tables_file(const CString& path);

    // Makes the tables the database at path (an absolute or relative path
    // compared as given); replaces what the path had.
    static void register_memory_database(const CString& path, std::vector<CKT_AdoMemoryTable> tables);
    static void unregister_memory_database(const CString& path);

private:
    // The table's index; -1 when none.
    long table_index(const CString& name) const;
    const CKT_AdoMemoryTable* table_at(long index) const;
    // The table with its rows; null (error set) when they cannot be read.
    const CKT_AdoMemoryTable* table_rows(long index) const;
    const std::vector<CKT_AdoMemoryTable>& table_list() const;

    CString mo_Path;
    mutable CString mo_Error;
    std::shared_ptr<const std::vector<CKT_AdoMemoryTable>> mp_Tables;
    std::unique_ptr<CKT_AdoMdbFile> mp_File;
    std::unique_ptr<CKT_AdoIndexCache> mp_Index;
};

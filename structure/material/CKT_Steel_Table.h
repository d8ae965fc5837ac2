#pragma once
// The steel section tables of the take-off: one ".tbl" file per section
// family, and the database of the tables the profile lists.
//
// A table file (UTF-8 or code page 950, decided per file):
//   1  title                         "RH型鋼斷面性質表"
//   2  the record class of its rows "物件名稱: CKT_Steel_Record_RH"
//   3  the look-up prefixes          "前置碼:   RH"
//   4  top border, 5 column heads, 6 separator
//   7… one section a line, up to the end or the first line holding "└"
// Line 2 must name a kind of CKT_Steel_Record and line 3 at least one prefix;
// a row that its record refuses ends the reading. Every refusal shows one
// message naming the file and the line and leaves the table without rows.
//
// The database reads the files named by profile section "Material_Parameter",
// keys "SteelFilePath" (a folder; a relative one is taken from the program's
// folder) and "SteelFileNames" (names without ".tbl", split at blanks and
// commas), once: it keeps them until emptied. A table that fails empties it.
#include <vector>

#include "CKT_Steel_Record.h"
#include "CRecord.h"
#include "CString.h"
#include "std_unique_ptr.h"

class CKT_Steel_Table : public CRecord {
    DECLARE_DYNCREATE(CKT_Steel_Table)

public:
    CKT_Steel_Table() = default;
    ~CKT_Steel_Table() override;

    // Reads the file at path: 1, or 0 after its message.
    int Read(const char* path);

    // 1 when prefix is one of the table's prefixes, without regard to case.
    int is_table(const char* prefix) const;
    // The row whose name is the name under the table's first prefix (the
    // name's prefix is the text before its first digit), or null.
    CKT_Steel_Record* find_record(const CString& name) const;
    // A new section of the table's class made from the name's dimensions
    // (split at "X" and "x"), or null when the name's prefix is not the
    // table's. The caller owns it.
    CKT_Steel_Record* create_record(const CString& name) const;
    // A new plain section. The caller owns it.
    CKT_Steel_Record* create_record() const { return new CKT_Steel_Record; }

    // The prefix at index, all of them joined by "," with -1; another index
    // outside the list throws std::invalid_argument.
    CString get_moPreFixName(long index) const;
    const CString& get_moFileName() const { return moFileName; }
    const CString& get_moClassName() const { return moClassName; }
    const std::vector<std::unique_ptr<CKT_Steel_Record>>& get_moSteel_Record_List() const {
        return moSteel_Record_List;
    }

    void empty() override;

private:
    // Shows the refusal of line number (1-based) and answers 0.
    int refuse(int line, const char* detail);
    CKT_Steel_Record* new_row() const;

    CString moFileName;
    CString moClassName;
    std::vector<CString> mo_PreFixNames;
    std::vector<std::unique_ptr<CKT_Steel_Record>> moSteel_Record_List;
};

class CKT_Steel_DataBase : public CRecord {
    DECLARE_DYNCREATE(CKT_Steel_DataBase)

public:
    CKT_Steel_DataBase() = default;
    ~CKT_Steel_DataBase() override;

    // 1 when the tables are present (read now or before), 0 when a file
    // failed (its message shown, the database left empty) or the profile's
    // steel density is none (its message shown, the tables kept).
    int read_all_tables();
    // The row of the first table that finds the name, or null.
    CKT_Steel_Record* find_record(const CString& name) const;
    // A new section from the first table that makes one, or null; the
    // caller owns it.
    CKT_Steel_Record* create_record(const CString& name) const;
    const std::vector<std::unique_ptr<CKT_Steel_Table>>& get_moSteel_Table_List() const { return moSteel_Table_List; }

    // Deletes every table.
    void empty() override;

private:
    std::vector<std::unique_ptr<CKT_Steel_Table>> moSteel_Table_List;
};

// The path of a table: the folder of the setting (relative ones under the
// program's folder) and the name with ".tbl".
CString steel_table_path(const CString& folder, const CString& name);

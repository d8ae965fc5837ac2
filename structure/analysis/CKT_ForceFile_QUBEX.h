#pragma once
// The S3D exchange file: a plain INI-style text through which an analysis
// program hands over its load combinations, member forces and design rebar.
//
// Sections and keys (names compare without regard to ASCII case, values are
// the text after the first "=", trimmed):
//   [Load Combinations]      basic.names, dead.names, live.names (names split
//                            at " ,;"), combo.title, combo.start, combo.stop,
//                            and <title><number> = one factor per basic load;
//   [BEAM FORCES], [COLUMN FORCES]   Loc = the station count of every member;
//   [BEAM FORCES.<story>], [COLUMN FORCES.<story>]
//                            <member>.<basic load>.<station> = location, M3,
//                            V2, M2, V3, P, T;
//   [BEAM REBAR.<story>]     <beam>.<station> = location, the combinations
//                            governing top, bottom and stirrups, top area,
//                            bottom area, stirrup area;
//   [COLUMN REBAR.<story>]   <column>.<station> = location, then three pairs
//                            of a governing combination and a steel value.
// Values are in the units of the model the analysis ran on; the member
// readers scale them by the building's unit scales.
//
// Opening reads the file once and lists every key with its section, value
// and line, and gives every section a hash index of its keys, so a keyed
// read never rescans the file: a read that asks for the key after the one
// read before (the members read in file order) takes it straight; any other
// is looked up in its section's index. A key written twice in a section
// with the same value is read from its first copy; with another value the
// file is refused, naming both lines (also when the copies stand under two
// heads of one section: a section given twice is read as one). The file is kept open
// while the members read. Keyed reads may run on several threads at once
// (the members' forces read side by side): each thread keeps its own place
// in the file, and nothing is built after opening.
//
// Stored form: the base part only; a model file read back has no S3D file
// open until it is attached again.
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "CKT_ForceFile.h"
#include "CStdioFile.h"
#include "CString.h"
#include "uninitialised.h"

class CKT_ForceFile_QUBEX : public CKT_ForceFile {
    DECLARE_SERIAL(CKT_ForceFile_QUBEX)

public:
    CKT_ForceFile_QUBEX() = default;
    ~CKT_ForceFile_QUBEX() override;

    // Opens and indexes the S3D file; throws a CString naming the file when
    // it cannot be read or holds no section "Load Combinations".
    void open_file(const char* path);
    void close_files() override;
    int forcefile_is_ready() override;
    // "   FILE=   " and the S3D file's name.
    void write_talm(CStdioFile& file, CString& rebar_name) override;
    // Sets the RC members' rebar-status flags from the rebar sections and
    // reports the members without rebar in "tmp-rebar-info.txt" beside the
    // model. folder + name is the S3D file's path. Throws the file's errors.
    int setup_table_member_rebar(CString& folder, CString& name, int files, int index,
                                 CKT_Model* building) override;
    // Reads the basic loads, dead and live loads and combinations of the S3D
    // file at path (opened first when it is not the open one). Throws a
    // CString on any error; the force file then keeps what it had.
    void read_Load_Combinations(CString& path);

    // ---- keyed reads ------------------------------------------------------
    // The index of a section (-1 when the file has none of that name).
    long section_index(std::string_view section) const;
    // The value of key in section (trimmed, a view into the file's text);
    // null when there is none.
    const std::string_view* find_value(long section, std::string_view key) const;
    const std::string_view* find_value(std::string_view section, std::string_view key) const;
    // The value, or def when there is none.
    CString ini_read(const char* section, const char* key, const char* def) const;
    // An integer value: def when the key is missing; throws the text naming
    // the file, its line and the key when the value is no integer.
    long ini_read_long(const char* section, const char* key, long def) const;
    // The file's line of the key's value (1-based); 0 when there is none.
    long line_of(std::string_view section, std::string_view key) const;
    long line_of(long section, std::string_view key) const;
    // The full path of the open S3D file.
    const CString& get_path() const { return mo_Path; }
    // The number of keys in the file: no member has more stations.
    long key_count() const { return static_cast<long>(mo_Entries.size()); }
    // Section names (as written) and, for each, its keys (as written), in
    // file order.
    long section_count() const { return static_cast<long>(mo_Sections.size()); }
    const CString& section_name(long i) const { return mo_Sections[static_cast<size_t>(i)].name; }
    long section_key_count(long i) const { return static_cast<long>(mo_Sections[static_cast<size_t>(i)].entries.size()); }
    std::string_view section_key(long i, long k) const {
        return mo_Entries[mo_Sections[static_cast<size_t>(i)].entries[static_cast<size_t>(k)]].key();
    }
    // Whether the file holds any "BEAM REBAR." or "COLUMN REBAR." section.
    int has_rebar_sections() const;

    // "[%s]%s=?" and "[%s]\n%s=?" with the section and the key.
    static CString missing_key_text(const char* section, const char* key, int two_lines);
    // head (a missing_key_text) followed by why and where: ": <why> (<file>,
    // line n)", the key's line when the file has the key.
    CString key_text(const CString& head, const char* section, const char* key, const char* why) const;
    // The text for a value of the wrong count of fields (none: missing).
    CString fields_text(const char* section, const char* key, int two_lines, size_t expected, size_t given) const;
    // Splits a value at blanks, commas and semicolons.
    static int split_value(std::string_view value, std::vector<std::string_view>& tokens);
    // Whether a rebar token marks a design that failed (holds C, H, K or #).
    static int is_failed_token(std::string_view token);

    void Serialize(CArchive& ar) override;

private:
    // The index's large arrays are sized once and every element is then
    // written on the thread that reads its part of the file.
    template <class T>
    using Uninitialised = vorn::Uninitialised<T>;
    // A key of the file, 32 bytes: the index of the 40-story building holds
    // some 300 000 of them, and every byte of it is fresh memory on each
    // attach. The key stands key_back bytes before its value on its line;
    // offsets and counts fit 32 bits since the file is under 4 GB.
    struct Entry {
        std::string_view value;
        uint32_t key_back;
        uint32_t key_size;
        uint32_t line;
        uint32_t section : 31;
        // An earlier key of the section is the same: a read finds that one.
        uint32_t repeat : 1;
        std::string_view key() const { return std::string_view(value.data() - key_back, key_size); }
    };
    // Keys compared without regard to ASCII case.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct Section {
        CString name;
        // The section's entries in file order.
        std::vector<uint32_t, Uninitialised<uint32_t>> entries;
        // An open hash table of entry numbers + 1 (0 free), a power of two
        // at least twice the keys; the first of a repeated key counts.
        std::vector<uint32_t> index;
        // The lines of the section's heads, in file order.
        std::vector<uint32_t> heads;
        // The first key given again with another value: its entries + 1
        // (0: none).
        uint32_t clash_first = 0, clash_again = 0;
    };
    // Throws the text naming both lines of a key given twice with other
    // values.
    void index_file();
    void refuse_clashes() const;
    // Builds a section's hash index and marks its repeated keys.
    void index_section(Section& section);
    // The entry of key in section; npos when there is none.
    size_t find_entry(long section, std::string_view key) const;

    // The file's decoded text holds the keys and values the entries view.
    CStdioFile mo_File;
    CString mo_Path;
    std::vector<Entry, Uninitialised<Entry>> mo_Entries;
    std::vector<Section> mo_Sections;
    // Section name (compared without regard to case) -> section.
    std::unordered_map<std::string, long, KeyHash, KeyEqual> mo_Section_Index;
};

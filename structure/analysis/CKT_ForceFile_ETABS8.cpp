/*
 * Gives access to results of ETABS 7 and later, SAFE 12 and SAP2000: member forces from an .mdb
 * database, rebar from a text design output or a second database. The ETABS8 class opens the force
 * database and walks the text output once, storing in the matching RC members the file position of
 * their block and status flags drawn from it. ETABS9 adds the rebar database and picks its tables
 * by name. The other classes mainly set the field, table and summary names that the shared open
 * methods look for. Unusable input is mostly reported by throwing a CString, and mb_Rebar_Ready in
 * the model's channel is set once rebar has been accepted.
 */
#include "CKT_ForceFile_ETABS8.h"

#include <algorithm>
#include <filesystem>

#include "CKT_Beam_RC.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CVORN_Diagnostics.h"
#include "KT_CStdioFile_locate.h"
#include "string_helpers.h"
#include "text_codec.h"

// In MFC the second argument must be the direct base: IsKindOf climbs this chain, and the class
// name is what an archive stores to recreate the object.
IMPLEMENT_SERIAL(CKT_ForceFile_ETABS8, CKT_ForceFile, 0)
IMPLEMENT_SERIAL(CKT_ForceFile_ETABS9, CKT_ForceFile_ETABS8, 0)
IMPLEMENT_SERIAL(CKT_ForceFile_ETABS2013, CKT_ForceFile_ETABS9, 0)
IMPLEMENT_SERIAL(CKT_ForceFile_SAFE12, CKT_ForceFile_ETABS9, 0)
IMPLEMENT_SERIAL(CKT_ForceFile_SAP2000, CKT_ForceFile_ETABS9, 0)

namespace {

// The force and moment names are the same for all these programs, so only five names vary. A
// derived constructor calls this again after its base has run, and the later call wins.
void set_fields(CKT_ForceFile& f, const char* story, const char* load, const char* station, const char* column,
                const char* beam) {
    f.set_field_name(CKT_ForceFile::FIELD_STORY, story);
    f.set_field_name(CKT_ForceFile::FIELD_LOAD, load);
    f.set_field_name(CKT_ForceFile::FIELD_STATION, station);
    f.set_field_name(CKT_ForceFile::FIELD_P, "P");
    f.set_field_name(CKT_ForceFile::FIELD_V2, "V2");
    f.set_field_name(CKT_ForceFile::FIELD_V3, "V3");
    f.set_field_name(CKT_ForceFile::FIELD_T, "T");
    f.set_field_name(CKT_ForceFile::FIELD_M2, "M2");
    f.set_field_name(CKT_ForceFile::FIELD_M3, "M3");
    f.set_field_name(CKT_ForceFile::FIELD_COLUMN, column);
    f.set_field_name(CKT_ForceFile::FIELD_BEAM, beam);
}

// Drops the folder and raises only ASCII a to z, so "model.mdb" passes the ".MDB" test and a
// folder name cannot satisfy it.
CString upper_file_name(const CString& path) {
    std::string name = std::filesystem::path(path.str()).filename().string();
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return CString(name);
}

CString file_name_of(const CString& path) {
    return CString(std::filesystem::path(path.str()).filename().string());
}

// A fixed field of a design-output line: display columns [first, first + count),
// leading blanks removed (and trailing ones when both is set).
CString field(const CString& line, int first, int count, bool both = false) {
    CString f(vorn::slice_columns(line.view(), first, count));
    f.TrimLeft(" \t");
    if (both) f.TrimRight(" \t");
    return f;
}

}  // namespace

// ---- ETABS 7 and 8 ----------------------------------------------------------------------

CKT_ForceFile_ETABS8::CKT_ForceFile_ETABS8() { set_fields(*this, "Story", "Load", "Loc", "Column", "Beam"); }

// The call is qualified because virtual dispatch no longer reaches derived classes here; each
// destructor closes what its own level holds.
CKT_ForceFile_ETABS8::~CKT_ForceFile_ETABS8() { CKT_ForceFile_ETABS8::close_files(); }

// Returns 1 with the database left open and its path stored. The beams and columns flags choose
// which tables must exist: with beams 1 and columns 0 only ml_BeamTable is looked for. Every
// failure throws, so 0 is never returned.
int CKT_ForceFile_ETABS8::open_mdb_force(CString& path, int beams, int columns) {
    const CString name = upper_file_name(path);
    if (name.IsEmpty()) throw CString("無內力檔名");
    if (name.Find(".MDB") < 0) throw CString("內力檔格式不符, should be *.MDB");
    if (!mo_Database.Open(path)) throw CString(":無法開啟此內力檔, 因不存在或已被鎖檔");
    CString text;
    CKT_AdoTable table;
    if (beams && !mo_Database.get_Table(ml_BeamTable, table)) text += "no beam forces";
    if (columns && !mo_Database.get_Table("Column Forces", table)) {
        if (!text.IsEmpty()) text += " and ";
        text += "no column forces \n";
    }
    if (text.IsEmpty()) {
        set_filename(path);
        return 1;
    }
    // Closed before the throw, so forcefile_is_ready does not report a database that lacks a
    // required table.
    mo_Database.Close();
    throw text;
}

// Returns 1 when nothing is open, so close_files and the destructors may call it repeatedly.
int CKT_ForceFile_ETABS8::close_mdb_force() { return mo_Database.is_connected() ? mo_Database.Close() : 1; }

void CKT_ForceFile_ETABS8::close_files() {
    close_mdb_force();
    if (mo_RebarFile.IsOpen()) mo_RebarFile.Close();
}

int CKT_ForceFile_ETABS8::forcefile_is_ready() { return mo_Database.is_connected(); }

void CKT_ForceFile_ETABS8::write_talm(CStdioFile& file, CString& rebar_name) {
    file.WriteString("   FORCE FILE= " + get_filename() + "\n");
    // The file actually open takes precedence; the caller's rebar_name is used only when there is
    // none.
    CString rebar = mo_RebarFile.IsOpen() ? file_name_of(mo_RebarPath) : CString();
    if (rebar.IsEmpty() && !rebar_name.IsEmpty()) rebar = rebar_name;
    file.WriteString("   REBAR FILE= " + rebar + "\n");
}

// Program id 3 has its text output indexed without the torsion section, other ids with it. A name
// ending in .mdb needs no index: the channel is marked ready and 0 is returned, so 0 alone does
// not mean that rebar is unavailable.
int CKT_ForceFile_ETABS8::setup_table_member_rebar(CString& folder, CString& name, int, int, CKT_Model* building) {
    if (!building) return 0;
    CKT_Database_Channel* channel = building->get_database_channel();
    if (channel->get_program_id() == 3) return index_design_output(folder, name, building, false);
    CString extension(std::filesystem::path(name.str()).extension().string());
    extension.MakeLower();
    if (extension.Find(".mdb") >= 0) {
        channel->mb_Rebar_Ready = 1;
        return 0;
    }
    return index_design_output(folder, name, building, true);
}

int CKT_ForceFile_ETABS8::setup_table_member_rebar_ETABS7(CString& folder, CString& name, int, int,
                                                          CKT_Model* building) {
    if (!building) return 0;
    return index_design_output(folder, name, building, false);
}

// Reads forward only: columns, then beam flexure, then torsion if asked for, so the sections must
// come in that order. The ready flag is cleared first and set at the end, hence a missing section
// or a throw leaves it 0. The file stays open afterwards, as the stored positions refer to it.
int CKT_ForceFile_ETABS8::index_design_output(CString& folder, CString& name, CKT_Model* building,
                                              bool torsion) {
    CKT_Database_Channel* channel = building->get_database_channel();
    channel->mb_Rebar_Ready = 0;
    if (name.IsEmpty()) throw CString("無配筋檔名");
    // Joined without a separator, so folder must already end with one.
    const CString path = folder + name;
    if (mo_RebarFile.IsOpen()) mo_RebarFile.Close();
    // Other programs may read the file but not write to it while it is open, which keeps the
    // stored positions valid.
    if (!mo_RebarFile.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        CString text;
        text.Format("無法開啟配筋檔 %s", path.GetString());
        throw text;
    }
    mo_RebarPath = path;
    CStdioFile& file = mo_RebarFile;
    const char* column_heading = " C O N C R E T E   C O L U M N   D E S I G N   O U T P U T ";

    // One block: lines with a story; calls back with the first line's
    // position and story and member names, and counts of numeric and
    // non-numeric values of each field. False when the section ends.
    struct Block {
        unsigned long long pos = 0;
        CString story, member;
        long numeric[3] = {0, 0, 0};
        long other[3] = {0, 0, 0};
    };
    // The position is taken before each read, so b.pos points at the start of the block's first
    // line. A line with a blank story field ends the block and is consumed. If the very first line
    // is blank or the file ends, the result is false; thus one blank line separates blocks and a
    // second one ends the section.
    auto read_block = [&](Block& b, int fields) {
        CString line;
        bool first = true;
        for (;;) {
            const unsigned long long pos = file.GetPosition();
            if (!file.ReadString(line)) return !first;
            const CString story = field(line, 0, 13, true);
            if (story.IsEmpty()) return !first;
            if (first) {
                b.pos = pos;
                b.story = story;
                b.member = field(line, 13, 12, true);
                first = false;
            }
            // Each field is 12 columns wide, so they cover 49-60, 69-80 and 89-100, counted from
            // 0. Text that does not convert to a number goes into other.
            const int columns[3] = {49, 69, 89};
            for (int f = 0; f < fields; ++f) {
                const CString v = field(line, columns[f], 12);
                double x = 0.0;
                if (text_to_double(v.view(), x))
                    ++b.numeric[f];
                else
                    ++b.other[f];
            }
        }
    };

    file.SeekToBegin();
    if (!KT_CStdioFile_locate_and_skip(file, column_heading, 6)) return 0;
    for (;;) {
        Block b;
        if (!read_block(b, 3)) break;
        CKT_Floor* story = building->get_floor(b.story);
        CKT_Column* column = story ? story->get_column(b.member) : nullptr;
        // The whole block has been read by now, so skipping an unknown or non-RC member leaves the
        // file at the next block.
        if (!column || !column->IsKindOf(RUNTIME_CLASS(CKT_Column_RC))) continue;
        column->set_RebarFile_Position(1, 0, static_cast<unsigned long>(b.pos));
        // Flags from an earlier indexing are dropped before this file's are set.
        column->clear_Rebar_Status();
        column->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND, b.numeric[0] > 0);
        column->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_FOUND, b.numeric[1] + b.numeric[2] > 0);
        column->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_NG, b.other[1] + b.other[2] > 0);
        column->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG, b.other[0] > 0);
    }

    CString line;
    bool found = false;
    // Continues from the end of the column section; either heading wording starts the beam
    // section.
    while (file.ReadString(line))
        if (line.Find(" FLEXURAL AND SHEAR DESIGN OF BEAM-TYPE ELEMENTS") >= 0 ||
            line.Find(" FLEXURAL AND TORSION DESIGN OF BEAM-TYPE ELEMENTS") >= 0) {
            found = true;
            break;
        }
    if (!found) return 0;
    // Passes the four lines under the heading, so that read_block starts on the first beam line.
    for (int i = 0; i < 4; ++i)
        if (!file.ReadString(line)) return 0;
    long flexural = 0, torsional = 0;
    for (;;) {
        Block b;
        if (!read_block(b, 3)) break;
        // Counted before the lookup, so blocks of beams absent from the model count too; the total
        // is compared with the torsion section below.
        ++flexural;
        CKT_Floor* story = building->get_floor(b.story);
        CKT_Beam* beam = story ? story->get_beam(b.member) : nullptr;
        if (!beam || !beam->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) continue;
        beam->set_RebarFile_Position(1, 0, static_cast<unsigned long>(b.pos));
        const long numeric = b.numeric[0] + b.numeric[1] + b.numeric[2];
        const long other = b.other[0] + b.other[1] + b.other[2];
        // Two numbers are needed across all lines and fields of the block: counts of 1, 1 and 0
        // give 2 and set the flag, a single number does not. Found and NG can both be set.
        beam->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND, numeric >= 2);
        beam->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_NG, other > 0);
    }
    if (torsion) {
        if (!KT_CStdioFile_locate_and_skip(file, " TORSION AND SHEAR DESIGN OF BEAM-TYPE ELEMENTS", 4)) return 0;
        for (;;) {
            Block b;
            // Only the first two fields are read in this section.
            if (!read_block(b, 2)) break;
            CKT_Floor* story = building->get_floor(b.story);
            // A story the model does not know ends the section before the block is counted,
            // whereas an unknown beam is counted and skipped.
            if (!story) break;
            ++torsional;
            CKT_Beam* beam = story->get_beam(b.member);
            if (!beam || !beam->IsKindOf(RUNTIME_CLASS(CKT_Beam_RC))) continue;
            // Kept apart from the flexural position, since a beam has one block in each section.
            beam->set_RebarFile_Position1(1, 0, static_cast<unsigned long>(b.pos));
            beam->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_FOUND, b.numeric[0] + b.numeric[1] >= 2);
            beam->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG, b.other[0] + b.other[1] > 0);
        }
        // Both sections must list the same number of beams: 120 against 118 throws, and the rebar
        // stays not ready.
        if (flexural != torsional) {
            CString text;
            text.Format("讀檔時失敗:phase0之梁數=%ld, 但phase1梁數=%ld\n", flexural, torsional);
            text.AppendFormat("           請檢視配筋檔案=%s", path.GetString());
            throw text;
        }
    }
    channel->mb_Rebar_Ready = 1;
    // Searches on from behind the indexed sections. Another column heading means that the file
    // holds a further batch; the first one remains in use and the user is only warned.
    if (KT_CStdioFile_locate_str(file, column_heading, line)) {
        CString text = "*** warning ***\n";
        text.AppendFormat("配筋檔案: %s\n", path.GetString());
        text += "配筋檔案可能含有多批配筋資料,但本程式只依據首批 !\n";
        text += "可能風險:配筋量並非最新\n";
        text += "如何避免:於ETABS程式中,存出配筋檔時,應刪除同名舊配筋檔\n";
        CVORN_Diagnostics::sink().report(text, CVORN_Diagnostics::kWarning);
    }
    return 1;
}

// Adds nothing to the base part, so open databases and the rebar file are not restored from an
// archive.
void CKT_ForceFile_ETABS8::Serialize(CArchive& ar) { CKT_ForceFile::Serialize(ar); }

// ---- ETABS 9 and after -----------------------------------------------------------------------

CKT_ForceFile_ETABS9::~CKT_ForceFile_ETABS9() { CKT_ForceFile_ETABS9::close_files(); }

// Collects the table names, then keeps those containing the summary texts. Returns 1 with the
// database open, or throws.
int CKT_ForceFile_ETABS9::open_mdb_rebar(CString& path, int beams, int columns) {
    const CString name = upper_file_name(path);
    if (name.IsEmpty()) throw CString("無配筋檔名");
    if (name.Find(".MDB") < 0) throw CString("配筋檔格式不符, should be *.MDB");
    if (!mo_RebarDatabase.Open(path)) throw CString(":無法開啟此內力檔, 因不存在或已被鎖檔");
    std::vector<CString> tables;
    for (long i = 0; i < mo_RebarDatabase.get_table_count(); ++i) {
        mo_RebarDatabase.get_Table(i, mo_RebarTable);
        CString table;
        mo_RebarTable.get_name(table);
        tables.push_back(table);
    }
    // Matches part of a name and takes the first hit in table order; without a hit, kept is left
    // unchanged.
    auto find = [&](const CString& text, CString& kept) {
        for (const CString& table : tables)
            if (table.Find(text) >= 0) {
                kept = table;
                return true;
            }
        return false;
    };
    // When summaries are optional, a missing table is not an error and the previous table name
    // stays.
    if (!mb_Summary_Required) {
        if (beams) find(mo_Beam_Summary, mo_BeamTable);
        if (columns) find(mo_Column_Summary, mo_ColumnTable);
        return 1;
    }
    CString message;
    if (!find(mo_Beam_Summary, mo_BeamTable)) message += "無梁配筋\r\n";
    // An empty column summary means that no column table is expected, as SAFE12 sets it.
    if (!mo_Column_Summary.IsEmpty() && !find(mo_Column_Summary, mo_ColumnTable)) message += "無柱配筋\r\n";
    if (message.IsEmpty()) return 1;
    // Closed before the throw, so write_talm does not name a rejected database.
    close_mdb_rebar();
    throw message;
}

int CKT_ForceFile_ETABS9::close_mdb_rebar() { return mo_RebarDatabase.is_connected() ? mo_RebarDatabase.Close() : 1; }

void CKT_ForceFile_ETABS9::close_files() {
    close_mdb_force();
    close_mdb_rebar();
    if (get_rebar_file().IsOpen()) get_rebar_file().Close();
}

void CKT_ForceFile_ETABS9::write_talm(CStdioFile& file, CString& rebar_name) {
    file.WriteString("   FORCE FILE= " + get_filename() + "\n");
    CString rebar = mo_RebarDatabase.is_connected() ? file_name_of(mo_RebarDatabase.get_filename()) : CString();
    // With mb_Fallback_Name off, as for SAFE12 and SAP2000, the line is written with an empty name
    // when no rebar database is connected.
    if (rebar.IsEmpty() && mb_Fallback_Name) rebar = rebar_name;
    file.WriteString("   REBAR FILE= " + rebar + "\n");
}

// Base constructors have already run, so these names replace the "Load" and "Loc" set by ETABS8.
CKT_ForceFile_ETABS2013::CKT_ForceFile_ETABS2013() {
    set_fields(*this, "Story", "CaseCombo", "Station", "Column", "Beam");
    mo_Beam_Summary = "Concrete Beam Summary";
    mo_Column_Summary = "Concrete Column Summary";
    mb_Summary_Required = true;
}

CKT_ForceFile_SAFE12::CKT_ForceFile_SAFE12() {
    set_fields(*this, "", "CaseCombo", "Station", "Frame", "Frame");
    mb_Fallback_Name = false;
    ml_BeamTable = "Element Forces - Beams";
    mo_Beam_Summary = "Concrete Beam Design 01 - Flexural And Shear Data";
    // Makes open_mdb_rebar require the beam table only.
    mo_Column_Summary.Empty();
    mb_Summary_Required = true;
}

// The flags pass through unchanged, so a nonzero columns still demands a "Column Forces" table.
int CKT_ForceFile_SAFE12::open_mdb_force(CString& path, int beams, int columns) {
    return CKT_ForceFile_ETABS8::open_mdb_force(path, beams, columns);
}

// Leaves the summary and force table names as inherited, while making the summaries mandatory.
CKT_ForceFile_SAP2000::CKT_ForceFile_SAP2000() {
    set_fields(*this, "", "CaseCombo", "Station", "Frame", "Frame");
    mb_Fallback_Name = false;
    mb_Summary_Required = true;
}

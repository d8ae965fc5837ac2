#pragma once
// What the beam and column force readers share: the member's story, the
// building's unit scales, and the S3D reading of one member, which differs
// between beams and columns only in the section and the values kept.
#include <cstddef>
#include <string_view>
#include <vector>

#include "CString.h"
#include "std_function.h"

class CKT_AdoRecordSet;
class CKT_ForceFile;
class CVORN_ForceID;
class CKT_ForceFile_ETABS6;
class CKT_ForceFile_QUBEX;
class CStdioFile;
class CKT_Member_Line;
class CVORN_Force;

namespace vorn::forces {

// Length scale L and force scale F of the member's building (1 and 1 outside
// a building).
void unit_scales(const CKT_Member_Line& member, double& length, double& force);
// The name of the story holding the member; empty outside a story.
CString story_name(const CKT_Member_Line& member);

// The member's rows of a rebar database's summary table (the first force
// file's, an ETABS 9 family file): "Select *\tFROM [<table>] WHERE
// Story='<story>' AND <name field>='<member>' ORDER BY <station field>",
// the names quoted. 0, reported under `function`, when the table is
// unknown ("配筋檔: 無梁配筋" / "配筋檔: 無柱配筋"), the query fails, it
// finds no rows or the rows lack one of `needed` (null-ended); the file
// that read them otherwise.
CKT_ForceFile* rebar_rows(CKT_Member_Line& member, bool beam, const char* function, const char* name_field,
                          const char* station_field, const char* const* needed, CKT_AdoRecordSet& rows);
// The governing combination by name, at station: kind 1 with its index in
// the force file, or kind 3 (index -1) for a name the file does not know.
void governing(CVORN_ForceID& id, const CKT_ForceFile& file, const CString& name, long station);

// Reads the member's stations and basic-load forces of force file `file`
// from the S3D file: section "BEAM FORCES" (beam) or "COLUMN FORCES", its
// "Loc" count, then "<section>.<story>" with the keys
// "<member>.<basic load>.<station>". A beam keeps M3, V2 and T, a column all
// six values. Throws the S3D texts ("[%s]\n%s=?" for a missing count,
// "[%s]%s=?" for a value without 7 tokens) or a text naming the file, line
// and key for a value that is no number; the member's dispatch then clears
// the member's stations and forces.
void read_qubex(CKT_Member_Line& member, CKT_ForceFile_QUBEX& file, long file_index, bool beam);

// The threads that read the forces of `members` members side by side: the
// environment variable VORN_READ_THREADS when set (1 to 8; 1 reads on the
// calling thread alone), else 1 for a few members and the machine's cores
// (at most 8) for more.
size_t reading_threads(size_t members);

// A station x (in the model's length unit) of the member read at a line of
// a file: throws "NG: <file>, line <n>: <what>: <member>: the station ...
// lies outside the member" when it is not finite or lies outside 0 to the
// member's length (a hundredth of it allowed past either end; a member
// without a length takes any finite station).
void check_station(CKT_Member_Line& member, double x, const CString& file, long line, const char* what);
// A value once scaled to the model's units: throws "NG: <file>, line <n>:
// <what>: <member>: a value is too large ..." when it is not finite.
void check_value(CKT_Member_Line& member, double value, const CString& file, long line, const char* what);

// The S3D file's station count of "BEAM FORCES" or "COLUMN FORCES" ("Loc"):
// throws "[%s]\n%s=?" when missing, a text naming the file and line when it
// is negative or more than the file's keys.
long qubex_station_count(const CKT_ForceFile_QUBEX& file, const char* counts);
// The S3D rebar of a beam or column: the station count as above, then for
// each station i the 7 tokens of key "<member>.<i>" of section
// "BEAM REBAR.<story>" or "COLUMN REBAR.<story>": locs[i] = token 0 times
// the length scale, and take(i, tokens, line) for the rest. Throws the S3D
// texts ("[%s]\n%s=?" for a beam, "[%s]%s=?" for a column, when a key has
// not 7 tokens) and the texts of `number`. Null, nothing read, when force
// file 0 is no ready S3D file; else that file.
CKT_ForceFile_QUBEX* read_qubex_rebar(CKT_Member_Line& member, bool beam, std::vector<double>& locs,
                                      const std::function<void(long, const std::vector<std::string_view>&, long)>& take);

// The ETABS 6 force output of force file `file`, set to the member's block;
// null, with the reason appended to message, when there is none.
CStdioFile* etabs6_block(CKT_Member_Line& member, long file, CKT_ForceFile_ETABS6*& force_file, CString& message);
// The CONKER design output of force file `file`, set to the member's design
// block; null when that force file is no ETABS 6 file. Throws "檔案未開啟"
// when the design output is not open.
CStdioFile* conker_block(CKT_Member_Line& member, long file, CKT_ForceFile_ETABS6*& force_file);
// A read that stops: "NG: <file>, line <n>: <member>, <station word>: <what>"
// appended to message, and the member left without forces (a design then
// refuses it rather than take a part of them). 0.
int etabs6_fail(CKT_Member_Line& member, CKT_ForceFile_ETABS6& force_file, const char* word, const char* what,
                CString& message);

// The force database of an ETABS 8 family force file, for a beam (table
// "Beam Forces", member field "Beam") or a column ("Column Forces",
// "Column"): queries the member's rows (its story and name quoted, ordered
// by load case and station), builds the stations from the first load case's
// rows when the member has none (a beam then splits its zones), and reads
// them with read_etabs8_rows. 1 on success; 0 with the reason in message.
int read_etabs8(CKT_Member_Line& member, long file, long& loads, CString& message, bool beam);
// Reads the member's rows of every basic load, in the query's order (load
// case, then station; rows of combinations passed over). A beam keeps V2, T
// and M3, a column all six. Fewer basic loads than the file has, a load case
// with fewer rows than stations, or a row of another member fail (0, the
// member left without forces so that no design takes part of them).
int read_etabs8_rows(CKT_Member_Line& member, long file, CKT_AdoRecordSet& rows, double force_scale,
                     double moment_scale, long& loads, CString& message, bool beam);

// Clears a record and marks it as read: kind 0, file, basic load, station.
void stamp(CVORN_Force& record, long file, long load, long station);

// A number from a force file; throws "NG: <file>, line <n>: <what>: a number
// expected, not "<text>"".
double number(std::string_view text, const CString& file, long line, const char* what);

}  // namespace vorn::forces

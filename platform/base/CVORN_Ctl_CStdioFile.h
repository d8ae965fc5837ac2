#pragma once
// The sectioned text files of the system (the text model file and the files
// of the same form that commands write and read) go through this control,
// bound to an open CStdioFile with the conventions of the format:
//   section prefix      "$VORN_TALM " (the trailing blank belongs to it)
//   comment marker      "//"
//   field separators    " ,\t" for reading
//   output separator    ", " for writing
//
// Lines, as the control sees them:
//   section line  the prefix (blanks before it allowed) and the section name,
//                 then optionally a comment: "$VORN_TALM FRAME  // 構架資訊".
//                 Names may hold blanks ("POSTPROCESSOR FILES") and compare
//                 exactly.
//   comment line  nothing but blanks before the comment marker.
//   blank line    nothing but blanks.
//   data line     anything else; from the comment marker to the line end is a
//                 comment, except inside double quotes.
// Fields are the data split at the separators; a field in double quotes is
// one field without its quotes ("\"G1 A\"" reads as G1 A).
//
// Reading: every data read skips blank and comment lines, and a section line
// ends the section: the read answers "nothing" (0 fields, -1 for the counted
// forms) and stays on that line, so a loop over a section never runs into
// the next one. Numbers are read in the C locale and strictly; a field that
// is no number throws, through throw_error, a text naming the file and line.
// The file's encoding (UTF-8 or code page 950) is the bound CStdioFile's.
//
// Sections are indexed by scan_all_sections (done on first need otherwise),
// so they can be located by name in any order. The reading position is the
// bound file's: callers may read and seek the file directly in between.
#include <cstdarg>
#include <string_view>
#include <vector>

#include "CStdioFile.h"
#include "CString.h"
#include "CStringArray.h"
#include "CVORN_ReadContext.h"

class CVORN_Ctl_CStdioFile {
public:
    // Row types of cal_row_type.
    enum RowType { row_blank = 0, row_comment = 1, row_section = 2, row_data = 3 };

    CVORN_Ctl_CStdioFile() = default;

    // Binds the control to an open file; forgets the index, version text and
    // read context of any file bound before.
    void init(CStdioFile* file, const char* section_prefix, const char* comment_marker, const char* separators,
              const char* output_separator);

    CStdioFile* get_file() const { return mp_File; }
    const CString& inq_prefix() const { return mo_Prefix; }
    const CString& inq_comment() const { return mo_Comment; }
    const CString& inq_separators() const { return mo_Separators; }
    const CString& inq_output_separator() const { return mo_OutputSeparator; }
    // The FILE VERSION of the file being read, as its header holds it; the
    // readers compare it as plain text.
    void set_version_text(const char* text) { mo_VersionText = text; }
    const CString& inq_version_text() const { return mo_VersionText; }
    // The context of the read (the file's version, and the counts the read
    // keeps on it: see CVORN_ReadContext), this program's own form until the
    // reader sets the file's.
    void set_read_context(const CVORN_ReadContext& context) { mo_ReadContext = context; }
    const CVORN_ReadContext& inq_read_context() const { return mo_ReadContext; }
    CVORN_ReadContext& read_context() { return mo_ReadContext; }

    // ---- writing ------------------------------------------------------------
    // indent blanks, the prefix and the name.
    void write_section(int indent, const char* name);
    // indent blanks, the comment marker and the text.
    void write_comment(int indent, const char* text);
    // One line: the number of values, then each value written with format
    // ("%.3f"), all joined by the output separator. The count keeps an empty
    // list a line of its own ("0"), which read_n_fields(std::vector<double>&)
    // reads back.
    void write_n_fields(const std::vector<double>& values, const char* format);
    void write_n_fields(const std::vector<float>& values, const char* format);

    // ---- sections -----------------------------------------------------------
    // Indexes every section line of the file; keeps the reading position.
    // Returns the number of sections.
    int scan_all_sections();
    // The number of sections of that name (non-zero when there is one).
    int inq_section(const char* name);
    // The name of every section line, in file order.
    std::vector<CString> inq_section_names();
    // Moves to the line after the section line of that name: the first at or
    // after the reading position, else the first in the file. Throws a
    // CString when the file has no such section (the position stays).
    void locate_section_next(const char* name);
    // The same for a section that must come next: the next section line after
    // the reading position must carry that name (data lines before it are
    // passed over), else a CString is thrown and the position stays.
    void locate_section_next0(const char* name);
    // Locates the section and gives all its lines as they stand (comments and
    // blank lines included, trailing blank lines dropped) up to the next
    // section line. Throws as locate_section_next. Returns the number of rows.
    int read_section(const char* name, std::vector<CString>& rows);
    void rewind();

    // ---- reading --------------------------------------------------------------
    // The next data line with its comment removed and trimmed: 1, or 0 at the
    // end of the file or of the section.
    int read_string(CString& line);
    // The first field of the next data line: 1, or 0 when there is none (the
    // value is then left as it was).
    int read_1_field(CString& value);
    int read_1_field(long& value);
    int read_1_field(double& value);
    // All fields of the next data line; returns their number, 0 when there is
    // no data line.
    int read_n_fields(std::vector<CString>& fields);
    // The same as views: into `line`, which holds the data line read, or into
    // `held` for a line with quotes (split as above); both are the caller's
    // and keep the views valid until the next read into them.
    int read_n_views(std::vector<std::string_view>& fields, CString& line, std::vector<CString>& held);
    // The data lines ahead, for a reader that takes many lines at once: from
    // the reading position up to the next section line or the end of the
    // file, at most `most`, each as a view of its text without its comment,
    // trimmed (as read_string gives it), with where it starts and where the
    // line after it starts. The reading position stays. None when the bound
    // file does not hold its text whole (then read line by line).
    struct DataLine {
        std::string_view text;
        ULONGLONG pos = 0;
        ULONGLONG next = 0;
    };
    size_t peek_data_lines(std::vector<DataLine>& out, size_t most);
    // Moves past a line of peek_data_lines as if it had been read: the next
    // read takes the line after it, and errors name it.
    void pass_line(const DataLine& line);
    // The same into an array that always holds at least wanted entries (empty
    // texts after the fields read), so fields up to wanted - 1 can be taken
    // without checking; the answer is still the number of fields on the line.
    int read_n_fields(CStringArray& fields, int wanted);
    // A line as write_n_fields writes it: its count and exactly that many
    // numbers (else throw_error). Returns the number of values, -1 when there
    // is no data line.
    int read_n_fields(std::vector<double>& values);
    int read_n_fields(std::vector<float>& values);
    // A plain line of numbers: returns their number, -1 when there is no data
    // line.
    int read_n_fields_0(std::vector<long>& values);
    int read_n_fields_0(std::vector<double>& values);

    // Finds, from the reading position (or from the start of the named section
    // when section is not null) to the end of that section, the line that
    // begins with key ("TYPE=", "FILE VERSION=") and reads the value after
    // it: the rest of the line as text, or its first field as a number. 1 and
    // the position after that line when found; 0 with the value and the
    // position unchanged when the key is absent. A key with nothing after it
    // gives an empty text, and leaves a number unchanged with the answer 0.
    // A named section that the file lacks throws as locate_section_next.
    int locate_v_after(const char* section, const char* key, long& value);
    int locate_v_after(const char* section, const char* key, double& value);
    int locate_v_after(const char* section, const char* key, CString& value);
    // The same over rows kept in memory (cleaned rows of cal_row_type), from
    // row cursor on; when found the cursor moves past the row.
    int locate_v_after(const std::vector<CString>& rows, size_t& cursor, const char* key, long& value);
    int locate_v_after(const std::vector<CString>& rows, size_t& cursor, const char* key, double& value);
    int locate_v_after(const std::vector<CString>& rows, size_t& cursor, const char* key, CString& value);

    // The type of a line (RowType) and its cleaned text: without its comment,
    // trimmed.
    int cal_row_type(const char* line, CString& cleaned) const;

    // The number (from 1) of the line last read, as throw_error names it; 0
    // when it cannot be told.
    long inq_line_last_read();

    // Throws a CString: the formatted reason, then the file and the number of
    // the line last read (or the line shown, below).
    [[noreturn]] void throw_error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The line throw_error names instead of the line last read, for rows
    // read ahead and taken afterwards; 0: the line last read again.
    void show_line(long line) { ml_Line_Shown = line; }

    // Reads the groups of lines of a file: each line that contains header
    // starts a group, which holds the lines after it up to the next header
    // line (lines before the first header belong to none). Throws a CString
    // when the file cannot be opened. Returns the number of groups.
    static int read_groups(const char* path, const char* header, std::vector<std::vector<CString>>& groups);

private:
    struct Section {
        CString name;
        ULONGLONG line_pos;  // start of the section line
        ULONGLONG body_pos;  // start of the line after it
    };
    struct Line {
        std::string_view raw;  // the file's text, or held
        CString cleaned;       // without its comment, trimmed
        CString held;          // the line when the file gives no text to view
    };

    CStdioFile& file() const;
    void ensure_scanned();
    // The next data line; false at the end of the file or before a section
    // line, where the position then stays.
    bool next_data_line(Line& line);
    int classify(std::string_view raw, CString& cleaned, CString* section_name) const;
    std::string_view strip_comment(std::string_view text) const;
    // The data lines of [at, end) of text (end a line start or the text's
    // end) added to out, up to `most` in all; true when a section line ended
    // them.
    bool peek_range(std::string_view text, size_t at, size_t end, std::vector<DataLine>& out, size_t most) const;
    // The first section of that name at or after from, else the first in the file.
    const Section* find_section(const char* name, ULONGLONG from) const;
    void move_to(const Section& s);
    long line_number(ULONGLONG pos);
    // The lines that start before pos, or at pos too when at_too.
    size_t lines_before(ULONGLONG pos, bool at_too) const;
    CString where();
    [[noreturn]] void throw_not_found(const char* name);
    bool find_key(const char* section, const char* key, CString& value_text);
    bool find_key_in_rows(const std::vector<CString>& rows, size_t& cursor, const char* key,
                          CString& value_text) const;
    template <class T>
    int read_counted(std::vector<T>& values);
    template <class T>
    int read_plain(std::vector<T>& values);
    template <class T>
    void write_counted(const std::vector<T>& values, const char* format);

    CStdioFile* mp_File = nullptr;
    CString mo_Prefix;
    CString mo_Comment;
    CString mo_Separators;
    CString mo_OutputSeparator;
    CString mo_VersionText;
    CVORN_ReadContext mo_ReadContext;

    bool mb_Scanned = false;
    std::vector<Section> mo_Sections;
    // Where each line starts, in file order.
    std::vector<ULONGLONG> mo_LineStarts;
    ULONGLONG ml_LastLinePos = 0;
    bool mb_HasLastLine = false;
    long ml_Line_Shown = 0;
};

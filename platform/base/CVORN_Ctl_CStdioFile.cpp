/*
 * Reads and writes text files made of sections, data lines and comments, through a file bound by
 * init, which has to come first. Readers take the next data line from the file's current position
 * and stop in front of a section line, so a section is located first and its lines are read after
 * that. Sections and line numbers come from an index built when first needed. The position of the
 * last line taken is kept beside the file position, so that an error can name its line. Errors are
 * thrown as CString texts.
 */
#include "CVORN_Ctl_CStdioFile.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "ascii_text.h"
#include "string_helpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A fixed set of six characters, independent of the locale and well defined for negative char
// values too.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    return s;
}

// The line of text that starts at `at`, without its LF or CRLF; next is
// where the line after it starts.
std::string_view cut_line(std::string_view text, size_t at, size_t& next) {
    // For "ab\r\ncd" read from 0 the feed is at 3, so next is 4 and the line is "ab". Without a
    // feed the line runs to the end of the text and next is its size.
    const size_t eol = text.find('\n', at);
    next = eol == std::string_view::npos ? text.size() : eol + 1;
    size_t stop = eol == std::string_view::npos ? text.size() : eol;
    // One CR is dropped, and the test against at keeps an empty line from looking at the character
    // before it.
    if (stop > at && text[stop - 1] == '\r') --stop;
    return text.substr(at, stop - at);
}

// Looks along the line of text that starts at `at` once for its line feed,
// a quote and the comment marker (whose first character is no blank and
// which holds no quote, CR or LF). False when a quote comes first: such a
// line is cut as a whole. Else stop and next as cut_line gives them, and
// comment where the first marker starts (npos for none).
bool look_along_line(std::string_view text, size_t at, std::string_view marker, size_t& stop, size_t& next,
                     size_t& comment) {
    const char* const p = text.data();
    const size_t size = text.size();
    comment = std::string_view::npos;
    size_t eol = std::string_view::npos;
    // The character at i is a line feed, a quote or the marker's first:
    // true when the look is over (or the line is to be cut as a whole).
    bool quote = false;
    // Decides what a found character means. With the marker "//" a lone "/" as in "a/b" gives
    // false and the look goes on.
    auto met = [&](size_t i) {
        const char c = p[i];
        if (c == '\n') {
            eol = i;
            return true;
        }
        if (c == '"') {
            quote = true;
            return true;
        }
        if (text.substr(i).starts_with(marker)) {
            comment = i;
            // Behind the marker the line feed alone matters: quotes within a comment do not send
            // the line back to be cut as a whole.
            eol = text.find('\n', i + marker.size());
            return true;
        }
        return false;
    };
    size_t i = at;
    bool over = false;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i qt = _mm_set1_epi8('"');
    const __m128i mk = _mm_set1_epi8(marker.front());
    // The bound keeps each load of sixteen characters within the text; what remains is left to the
    // plain loop below.
    for (; !over && i + 16 <= size; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, qt)), _mm_cmpeq_epi8(b, mk))));
        // Bit k of the mask stands for the character at i + k. The lowest bit is taken and cleared
        // each time, so the hits come in text order: a mask of binary 10010 gives i + 1, then i +
        // 4. Another order could take a quote behind the marker for one before it.
        for (; mask && !over; mask &= mask - 1) over = met(i + static_cast<size_t>(std::countr_zero(mask)));
    }
    // The block loop still adds 16 after the hit, so i is set to the end to keep the plain loop
    // from running.
    if (over) i = size;
#endif
    for (; !over && i < size; ++i) {
        const char c = p[i];
        if (c == '\n' || c == '"' || c == marker.front()) over = met(i);
    }
    if (quote) return false;
    next = eol == std::string_view::npos ? size : eol + 1;
    stop = eol == std::string_view::npos ? size : eol;
    if (stop > at && p[stop - 1] == '\r') --stop;
    return true;
}

// The start of every line of text[begin, end) (begin starts one), appended
// to out: the line feeds found sixteen characters at a time.
void line_starts(std::string_view text, size_t begin, size_t end, std::vector<ULONGLONG>& out) {
    if (begin >= end) return;
    out.push_back(begin);
    // A line feed at e starts a line at e + 1 unless that is the end.
    auto feed = [&](size_t e) {
        // A feed that closes the text starts no further line: "a\nb\n" has starts 0 and 2, and the
        // feed at 3 adds none.
        if (e + 1 < end) out.push_back(e + 1);
    };
    const char* const p = text.data();
    size_t i = begin;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= end; i += 16) {
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), lf)));
        for (; mask; mask &= mask - 1) feed(i + static_cast<size_t>(std::countr_zero(mask)));
    }
#endif
    for (; i < end; ++i)
        if (p[i] == '\n') feed(i);
}

}  // namespace

// Drops the section index, the line starts and the last line, because these are positions in the
// file bound before. The file is held by pointer and is not opened here, so it must stay alive
// while it is bound.
void CVORN_Ctl_CStdioFile::init(CStdioFile* file, const char* section_prefix, const char* comment_marker,
                                const char* separators, const char* output_separator) {
    mp_File = file;
    mo_Prefix = section_prefix;
    mo_Comment = comment_marker;
    mo_Separators = separators;
    mo_OutputSeparator = output_separator;
    mo_VersionText.Empty();
    mo_ReadContext = CVORN_ReadContext();
    mb_Scanned = false;
    mo_Sections.clear();
    mo_LineStarts.clear();
    mb_HasLastLine = false;
}

CStdioFile& CVORN_Ctl_CStdioFile::file() const {
    if (!mp_File) throw CString("NG: text-file control: no file is bound");
    return *mp_File;
}

// ---- lines ------------------------------------------------------------------

std::string_view CVORN_Ctl_CStdioFile::strip_comment(std::string_view text) const {
    if (mo_Comment.IsEmpty()) return text;
    const std::string_view marker = mo_Comment.view();
    // Without quotes the first marker ends the data (most lines).
    if (text.find('"') == std::string_view::npos) {
        const size_t at = text.find(marker);
        return at == std::string_view::npos ? text : text.substr(0, at);
    }
    // A quote switches the state, and a marker within quotes is data: from "a//b" // c, quotes
    // included, the part up to the second // remains. After a quote that is not closed, the rest
    // of the line counts as quoted.
    const char first = marker.front();
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == first && text.substr(i).starts_with(marker)) return text.substr(0, i);
    }
    return text;
}

int CVORN_Ctl_CStdioFile::classify(std::string_view raw, CString& cleaned, CString* section_name) const {
    const std::string_view line = trim_left(raw);
    if (line.empty()) {
        cleaned.Empty();
        return row_blank;
    }
    // The prefix is tested before comments are cut, so a prefix that begins with the comment
    // marker still makes a section. With prefix $ and marker //, the line "$ NODES // all" gives
    // the name NODES.
    if (!mo_Prefix.IsEmpty() && line.starts_with(mo_Prefix.view())) {
        if (section_name) *section_name = CString(trim_text(strip_comment(line.substr(mo_Prefix.view().size()))));
        cleaned = CString(trim_text(strip_comment(line)));
        return row_section;
    }
    const std::string_view data = trim_text(strip_comment(line));
    cleaned = CString(data);
    // The line was not blank, so if nothing is left after cutting it held a comment alone.
    return data.empty() ? row_comment : row_data;
}

int CVORN_Ctl_CStdioFile::cal_row_type(const char* line, CString& cleaned) const {
    // A null line is classified as an empty one, which gives row_blank.
    return classify(line ? line : "", cleaned, nullptr);
}

bool CVORN_Ctl_CStdioFile::next_data_line(Line& line) {
    CStdioFile& f = file();
    // A file read whole is looked at in place: no copy per line.
    const std::string_view text = f.GetText();
    CString held;
    CString cleaned;
    for (;;) {
        // Kept from before the line is read, so that a section line can be given back and errors
        // can name the line.
        const ULONGLONG pos = f.GetPosition();
        std::string_view raw;
        if (!text.empty()) {
            if (pos >= text.size()) return false;
            size_t next = 0;
            raw = cut_line(text, static_cast<size_t>(pos), next);
            f.Seek(static_cast<LONGLONG>(next), CFile::begin);
        } else {
            // Reached when the file does not hold its text whole; lines are then read one by one
            // into held.
            if (!f.ReadString(held)) return false;
            raw = held.view();
        }
        const int type = classify(raw, cleaned, nullptr);
        if (type == row_blank || type == row_comment) continue;
        if (type == row_section) {
            // The section line is put back, so further reads stop here too until a locate call
            // moves into a section.
            f.Seek(static_cast<LONGLONG>(pos), CFile::begin);
            return false;
        }
        // A text file holds no NUL byte: a line cut at one would read as
        // another line than the one typed (and be written back otherwise).
        if (raw.find('\0') != std::string_view::npos) {
            // Set before the throw, so that the error names this line and not the one before.
            ml_LastLinePos = pos;
            mb_HasLastLine = true;
            throw_error("NG: 資料行含 NUL 位元組 (0x00)");
        }
        line.cleaned = std::move(cleaned);
        // The view must refer to storage that outlives this call. The text read is moved into
        // line.held first and viewed there, since a view of the local string would dangle. In the
        // other case raw looks into the file's own text.
        if (text.empty()) {
            line.held = std::move(held);
            line.raw = line.held.view();
        } else {
            line.raw = raw;
        }
        ml_LastLinePos = pos;
        mb_HasLastLine = true;
        return true;
    }
}

// Collects up to most data lines without moving the file; pass_line then steps over those the
// caller uses. It finds nothing when the file does not hold its text whole.
size_t CVORN_Ctl_CStdioFile::peek_data_lines(std::vector<DataLine>& out, size_t most) {
    out.clear();
    CStdioFile& f = file();
    const std::string_view text = f.GetText();
    peek_range(text, static_cast<size_t>(f.GetPosition()), text.size(), out, most);
    return out.size();
}

bool CVORN_Ctl_CStdioFile::peek_range(std::string_view text, size_t at, size_t end, std::vector<DataLine>& out,
                                      size_t most) const {
    // The lines as next_data_line takes them: blank and comment lines passed
    // over, a section line ends the run. Each line is looked along once for
    // its end and its comment, unless the marker could stand among a line's
    // blanks or ends.
    const std::string_view marker = mo_Comment.view();
    const bool look_once = !marker.empty() && !is_space(marker.front()) &&
                           marker.find_first_of("\"\r\n") == std::string_view::npos;
    // The result is true when a section line ended the run, and false when the range was used up
    // or most was reached. A line that starts before end is taken in full.
    while (out.size() < most && at < end) {
        size_t next = 0, stop = 0, comment = std::string_view::npos;
        const bool looked = look_once && look_along_line(text, at, marker, stop, next, comment);
        const std::string_view line = trim_left(looked ? text.substr(at, stop - at) : cut_line(text, at, next));
        if (!line.empty()) {
            if (!mo_Prefix.IsEmpty() && line.starts_with(mo_Prefix.view())) return true;
            // With the comment already found, the data length is its position less the line's own
            // start. For "  12 // x" the line starts at 2 and the comment at 5, so three
            // characters stay and are trimmed to "12". The marker does not begin with a blank, so
            // it cannot lie before the trimmed start.
            std::string_view data = line;
            if (!looked)
                data = strip_comment(line);
            else if (comment != std::string_view::npos)
                data = line.substr(0, comment - static_cast<size_t>(line.data() - text.data()));
            data = trim_text(data);
            if (!data.empty()) out.push_back({data, at, next});
        }
        at = next;
    }
    return false;
}

// Leaves the same state as if next_data_line had just read this line: the file stands behind it
// and errors name it.
void CVORN_Ctl_CStdioFile::pass_line(const DataLine& line) {
    file().Seek(static_cast<LONGLONG>(line.next), CFile::begin);
    ml_LastLinePos = line.pos;
    mb_HasLastLine = true;
}

// ---- errors -------------------------------------------------------------------

long CVORN_Ctl_CStdioFile::line_number(ULONGLONG pos) {
    ensure_scanned();
    return static_cast<long>(lines_before(pos, true));
}

// Needs the line starts in ascending order. With starts 0, 10 and 25, position 10 gives 2 when a
// start at pos counts too, and 1 when it does not. Position 12 gives 2 either way, so with at_too
// the result is the line's number counted from 1.
size_t CVORN_Ctl_CStdioFile::lines_before(ULONGLONG pos, bool at_too) const {
    const auto in = at_too ? std::upper_bound(mo_LineStarts.begin(), mo_LineStarts.end(), pos)
                           : std::lower_bound(mo_LineStarts.begin(), mo_LineStarts.end(), pos);
    return static_cast<size_t>(in - mo_LineStarts.begin());
}

CString CVORN_Ctl_CStdioFile::where() {
    CString s;
    if (!mp_File) return s;
    long line = ml_Line_Shown;
    try {
        // A nonzero ml_Line_Shown takes precedence. Otherwise the last line taken is named, or the
        // current position when none was taken. Counting may scan the file, which can throw.
        if (line == 0) line = line_number(mb_HasLastLine ? ml_LastLinePos : mp_File->GetPosition());
    } catch (const CString&) {
        line = 0;  // a file open for writing has no lines to count
    }
    if (line > 0)
        s.Format(" (file %s, line %ld)", mp_File->GetFilePath().GetString(), line);
    else
        s.Format(" (file %s)", mp_File->GetFilePath().GetString());
    return s;
}

// Gives 0 when no file is bound or its lines cannot be counted.
long CVORN_Ctl_CStdioFile::inq_line_last_read() {
    if (!mp_File) return 0;
    try {
        return line_number(mb_HasLastLine ? ml_LastLinePos : mp_File->GetPosition());
    } catch (const CString&) {
        return 0;
    }
}

void CVORN_Ctl_CStdioFile::throw_error(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    CString text;
    // Text from the file has to be passed as an argument and not as the format, or a percent sign
    // in it would be read as a conversion.
    text.FormatV(format, ap);
    va_end(ap);
    text += where();
    throw text;
}

// Names the file but no line, as the section was missing from the whole index.
void CVORN_Ctl_CStdioFile::throw_not_found(const char* name) {
    CString e;
    e.Format("NG: no section \"%s\" in file %s", name ? name : "", file().GetFilePath().GetString());
    throw e;
}

// ---- writing ------------------------------------------------------------------

void CVORN_Ctl_CStdioFile::write_section(int indent, const char* name) {
    // A negative indent counts as none.
    CString line(' ', std::max(indent, 0));
    line += mo_Prefix;
    line += name;
    line += '\n';
    file().WriteString(line);
}

void CVORN_Ctl_CStdioFile::write_comment(int indent, const char* text) {
    // Every line of a text that has several gets its own marker: a bare
    // second line would read back as data.
    std::string_view rest(text ? text : "");
    CString out;
    for (;;) {
        const size_t eol = rest.find('\n');
        out += CString(' ', std::max(indent, 0));
        out += mo_Comment;
        out += CString(rest.substr(0, eol));
        out += '\n';
        // A line feed at the end of the text adds no empty comment line: "a\nb\n" writes two
        // lines. A null or empty text still writes one line with the bare marker.
        if (eol == std::string_view::npos || eol + 1 == rest.size()) break;
        rest.remove_prefix(eol + 1);
    }
    file().WriteString(out);
}

// Writes the count in front of the values, the form read_counted checks. The values 1.5 and 2 with
// a blank as separator and the format %.1f give "2 1.5 2.0".
template <class T>
void CVORN_Ctl_CStdioFile::write_counted(const std::vector<T>& values, const char* format) {
    CString line;
    line.Format("%zu", values.size());
    for (T v : values) {
        line += mo_OutputSeparator;
        line += CString(vorn_format(format, static_cast<double>(v)));
    }
    line += '\n';
    file().WriteString(line);
}

void CVORN_Ctl_CStdioFile::write_n_fields(const std::vector<double>& values, const char* format) {
    write_counted(values, format);
}

void CVORN_Ctl_CStdioFile::write_n_fields(const std::vector<float>& values, const char* format) {
    write_counted(values, format);
}

// ---- sections -------------------------------------------------------------------

int CVORN_Ctl_CStdioFile::scan_all_sections() {
    CStdioFile& f = file();
    // The current position may be in the middle of a read, because an error message or a section
    // lookup can start the scan. It is put back after reading line by line; the text held whole is
    // scanned without moving the file.
    const ULONGLONG saved = f.GetPosition();
    mo_Sections.clear();
    mo_LineStarts.clear();
    mb_Scanned = false;
    // A file read whole is looked at in place: no copy per line.
    const std::string_view text = f.GetText();
    if (!text.empty()) {
        // A section line is found where the prefix is, not by looking at
        // every line: the prefix must then stand first on its line (blanks
        // before it). A prefix that a line's own blanks or end could make
        // or hide is looked for line by line.
        const std::string_view prefix = mo_Prefix.view();
        const bool found_where_it_is = !prefix.empty() && !is_space(prefix.front()) &&
                                       prefix.find_first_of("\r\n") == std::string_view::npos;
        CString cleaned, name;
        mo_LineStarts.reserve(text.size() / 32 + 16);
        // Finding the prefix merely suggests a section; classify confirms it and supplies the
        // name. The stored entry holds where the section line starts and where its body begins.
        auto take = [&](size_t at) {
            size_t next = 0;
            const std::string_view raw = cut_line(text, at, next);
            if (classify(raw, cleaned, &name) == row_section) mo_Sections.push_back({name, at, next});
        };
        if (found_where_it_is) {
            line_starts(text, 0, text.size(), mo_LineStarts);
            // When no further prefix is found the search gives npos, which is not below the size,
            // and the loop ends.
            for (size_t at = text.find(prefix); at < text.size(); at = text.find(prefix, at + 1)) {
                // Steps back over the blanks before the prefix. The line feed has to be excluded
                // by name because is_space counts it as a blank; without that the walk would run
                // on into earlier lines.
                size_t line = at;
                while (line > 0 && text[line - 1] != '\n' && is_space(text[line - 1])) --line;
                // A prefix with other text before it on its line fails this test and is passed
                // over as data.
                if (line == 0 || text[line - 1] == '\n') take(line);
            }
        } else {
            // Used when the prefix is empty, starts with a blank or holds a CR or LF. An empty
            // prefix records the line starts but no sections.
            for (size_t at = 0; at < text.size();) {
                size_t next = 0;
                const std::string_view raw = cut_line(text, at, next);
                mo_LineStarts.push_back(at);
                if (!prefix.empty() && trim_left(raw).starts_with(prefix)) take(at);
                at = next;
            }
        }
        mb_Scanned = true;
        return static_cast<int>(mo_Sections.size());
    }
    try {
        f.Seek(0, CFile::begin);
        CString raw, cleaned, name;
        for (;;) {
            const ULONGLONG pos = f.GetPosition();
            if (!f.ReadString(raw)) break;
            mo_LineStarts.push_back(pos);
            // Only a line that starts with the prefix can be a section line.
            const std::string_view text = trim_left(raw.view());
            if (mo_Prefix.IsEmpty() || !text.starts_with(mo_Prefix.view())) continue;
            if (classify(raw.view(), cleaned, &name) == row_section)
                mo_Sections.push_back({name, pos, f.GetPosition()});
        }
    } catch (...) {
        // A file open for writing cannot be scanned; its position must not
        // stay at the start, or the next line would overwrite the file.
        f.Seek(static_cast<LONGLONG>(saved), CFile::begin);
        mo_Sections.clear();
        mo_LineStarts.clear();
        throw;
    }
    f.Seek(static_cast<LONGLONG>(saved), CFile::begin);
    // Set after the whole file was read, so a scan that throws leaves the index empty and the next
    // lookup tries again.
    mb_Scanned = true;
    return static_cast<int>(mo_Sections.size());
}

// The index is built once and kept until init drops it or scan_all_sections builds it anew.
void CVORN_Ctl_CStdioFile::ensure_scanned() {
    if (!mb_Scanned) scan_all_sections();
}

// Counts the sections of that name, as a name may occur more than once. The comparison is exact,
// including case.
int CVORN_Ctl_CStdioFile::inq_section(const char* name) {
    ensure_scanned();
    const std::string_view n(name ? name : "");
    return static_cast<int>(
        std::count_if(mo_Sections.begin(), mo_Sections.end(), [&](const Section& s) { return s.name.view() == n; }));
}

std::vector<CString> CVORN_Ctl_CStdioFile::inq_section_names() {
    ensure_scanned();
    std::vector<CString> names;
    names.reserve(mo_Sections.size());
    for (const Section& s : mo_Sections) names.push_back(s.name);
    return names;
}

// Takes the first section of the name at or behind from, else the first in the file. With A at 0,
// B at 50 and A at 90, a search for A from 60 gives 90, and from 95 it wraps to 0. The pointer
// leads into mo_Sections and is invalid after a new scan.
const CVORN_Ctl_CStdioFile::Section* CVORN_Ctl_CStdioFile::find_section(const char* name, ULONGLONG from) const {
    const std::string_view n(name ? name : "");
    const Section* first = nullptr;
    for (const Section& s : mo_Sections) {
        if (s.name.view() != n) continue;
        if (s.line_pos >= from) return &s;
        if (!first) first = &s;
    }
    return first;
}

void CVORN_Ctl_CStdioFile::move_to(const Section& s) {
    file().Seek(static_cast<LONGLONG>(s.body_pos), CFile::begin);
    // Until a data line is read, errors name the section line itself.
    ml_LastLinePos = s.line_pos;
    mb_HasLastLine = true;
}

void CVORN_Ctl_CStdioFile::locate_section_next(const char* name) {
    ensure_scanned();
    // The file stands behind the section line after a move, so repeated calls step through
    // sections of the same name and start over after the last.
    const Section* s = find_section(name, file().GetPosition());
    if (!s) throw_not_found(name);
    move_to(*s);
}

void CVORN_Ctl_CStdioFile::locate_section_next0(const char* name) {
    ensure_scanned();
    const ULONGLONG pos = file().GetPosition();
    // The next section of whatever name is taken and must be the one asked for: there is no search
    // further on and no wrap to the start.
    auto next = std::find_if(mo_Sections.begin(), mo_Sections.end(), [&](const Section& s) { return s.line_pos >= pos; });
    const std::string_view n(name ? name : "");
    if (next != mo_Sections.end() && next->name.view() == n) {
        move_to(*next);
        return;
    }
    CString e;
    if (next == mo_Sections.end())
        e.Format("NG: section \"%s\" expected, the file ends first", name ? name : "");
    else
        e.Format("NG: section \"%s\" expected, \"%s\" found", name ? name : "", next->name.GetString());
    e += where();
    throw e;
}

// Collects the raw lines of a section, with the comments and the blank lines between them, for
// later lookups by key in rows.
int CVORN_Ctl_CStdioFile::read_section(const char* name, std::vector<CString>& rows) {
    rows.clear();
    locate_section_next(name);
    CStdioFile& f = file();
    CString raw, cleaned;
    // Runs parallel to rows, so that the position of the last row kept is still known after
    // trailing blank rows are dropped.
    std::vector<ULONGLONG> starts;
    for (;;) {
        const ULONGLONG pos = f.GetPosition();
        if (!f.ReadString(raw)) break;
        if (classify(raw.view(), cleaned, nullptr) == row_section) {
            f.Seek(static_cast<LONGLONG>(pos), CFile::begin);
            break;
        }
        rows.push_back(raw);
        starts.push_back(pos);
    }
    // Blank rows at the end go, while a closing comment row stays.
    while (!rows.empty() && trim_text(rows.back().view()).empty()) {
        rows.pop_back();
        starts.pop_back();
    }
    // With an empty body the last line stays the section line, as move_to set it.
    if (!starts.empty()) ml_LastLinePos = starts.back();
    return static_cast<int>(rows.size());
}

// The section index stays valid, as the file itself has not changed; the last line is forgotten.
void CVORN_Ctl_CStdioFile::rewind() {
    file().SeekToBegin();
    mb_HasLastLine = false;
}

// ---- reading ------------------------------------------------------------------------

int CVORN_Ctl_CStdioFile::read_string(CString& line) {
    // Returns 0 at a section line or the end of the file and leaves the caller's line as it was.
    Line l;
    if (!next_data_line(l)) return 0;
    line = std::move(l.cleaned);
    return 1;
}

int CVORN_Ctl_CStdioFile::read_n_fields(std::vector<CString>& fields) {
    fields.clear();
    Line l;
    if (!next_data_line(l)) return 0;
    return string_2_tokens(l.cleaned, fields, mo_Separators);
}

// Splits the next data line without copying its fields. The views point into line, or into held in
// the second case, so the caller must keep both unchanged while using them.
int CVORN_Ctl_CStdioFile::read_n_views(std::vector<std::string_view>& fields, CString& line,
                                       std::vector<CString>& held) {
    fields.clear();
    Line l;
    if (!next_data_line(l)) return 0;
    // The text has to be moved to its final place before it is split, since the views refer to it
    // there.
    line = std::move(l.cleaned);
    const int n = string_2_views(line.GetString(), fields, mo_Separators);
    // A negative result means the line could not be given as views; it is then split into copies
    // in held, and the views refer to those.
    if (n >= 0) return n;
    string_2_tokens(line.GetString(), held, mo_Separators);
    for (const CString& f : held) fields.push_back(f.view());
    return static_cast<int>(fields.size());
}

int CVORN_Ctl_CStdioFile::read_n_fields(CStringArray& fields, int wanted) {
    fields.RemoveAll();
    Line l;
    // Returns the number of fields found, not the padded size: two fields with wanted 5 give 2 and
    // an array of five. Fields beyond wanted are kept.
    const int n = next_data_line(l) ? string_2_tokens(l.cleaned, fields, mo_Separators) : 0;
    while (fields.GetSize() < wanted) fields.Add(CString());
    return n;
}

// Takes the first field of the next data line and ignores the others. The line is used up in
// either case.
int CVORN_Ctl_CStdioFile::read_1_field(CString& value) {
    std::vector<CString> fields;
    if (read_n_fields(fields) == 0) return 0;
    value = fields.front();
    return 1;
}

int CVORN_Ctl_CStdioFile::read_1_field(long& value) {
    CString text;
    if (!read_1_field(text)) return 0;
    long v = 0;
    // The value is assigned after the conversion succeeded, so an error leaves the caller's
    // variable untouched.
    if (!text_to_long(text.view(), v)) throw_error("NG: not a whole number: \"%s\"", text.GetString());
    value = v;
    return 1;
}

int CVORN_Ctl_CStdioFile::read_1_field(double& value) {
    CString text;
    if (!read_1_field(text)) return 0;
    double v = 0;
    if (!text_to_double(text.view(), v)) throw_error("NG: not a number: \"%s\"", text.GetString());
    value = v;
    return 1;
}

namespace {

// A number of the kind T from a field, or false.
bool field_value(const CString& text, double& out) { return text_to_double(text.view(), out); }
bool field_value(const CString& text, long& out) { return text_to_long(text.view(), out); }
bool field_value(const CString& text, float& out) {
    double d = 0;
    // A number such as 1e39 is a valid double but beyond float; it is refused here because
    // converting it would be undefined.
    if (!text_to_double(text.view(), d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

// Reads a line whose first field announces how many values follow. "2 1.5 2.0" gives two values
// and "3 1.5 2.0" throws. A line holding just 0 gives 0, which differs from the -1 for no data
// line.
template <class T>
int CVORN_Ctl_CStdioFile::read_counted(std::vector<T>& values) {
    values.clear();
    std::vector<CString> fields;
    if (read_n_fields(fields) == 0) return -1;
    long count = 0;
    if (!text_to_long(fields.front().view(), count))
        throw_error("NG: count expected first, \"%s\" found", fields.front().GetString());
    // The sign is tested before the cast, which would turn a negative count into a huge one.
    if (count < 0 || static_cast<size_t>(count) != fields.size() - 1)
        throw_error("NG: %ld values announced, %zu found", count, fields.size() - 1);
    for (size_t i = 1; i < fields.size(); ++i) {
        T v{};
        if (!field_value(fields[i], v)) throw_error("NG: not a number: \"%s\"", fields[i].GetString());
        values.push_back(v);
    }
    return static_cast<int>(values.size());
}

// Like read_counted but without a count: the first field is already a value, so "2 1.5 2.0" gives
// three.
template <class T>
int CVORN_Ctl_CStdioFile::read_plain(std::vector<T>& values) {
    values.clear();
    std::vector<CString> fields;
    if (read_n_fields(fields) == 0) return -1;
    for (const CString& f : fields) {
        T v{};
        if (!field_value(f, v)) throw_error("NG: not a number: \"%s\"", f.GetString());
        values.push_back(v);
    }
    return static_cast<int>(values.size());
}

int CVORN_Ctl_CStdioFile::read_n_fields(std::vector<double>& values) { return read_counted(values); }
int CVORN_Ctl_CStdioFile::read_n_fields(std::vector<float>& values) { return read_counted(values); }
int CVORN_Ctl_CStdioFile::read_n_fields_0(std::vector<long>& values) { return read_plain(values); }
int CVORN_Ctl_CStdioFile::read_n_fields_0(std::vector<double>& values) { return read_plain(values); }

// ---- keys -----------------------------------------------------------------------------

bool CVORN_Ctl_CStdioFile::find_key(const char* section, const char* key, CString& value_text) {
    CStdioFile& f = file();
    // The position and the last line are noted before the section is entered, so that a key not
    // found leaves the reader where it was.
    const ULONGLONG saved = f.GetPosition();
    const bool had_last = mb_HasLastLine;
    const ULONGLONG last = ml_LastLinePos;
    if (section) locate_section_next(section);
    const std::string_view k(key ? key : "");
    Line l;
    // Searches up to the next section line. Without a section name the search starts at the
    // current position. An empty key finds nothing, as each line would begin with it.
    while (!k.empty() && next_data_line(l)) {
        const std::string_view line = trim_left(l.raw);
        // The key has to begin the line, with no separator required behind it, and the first such
        // line counts. The key "N=" on the line "N= 5 // c" gives "5" when // is the comment
        // marker.
        if (!line.starts_with(k)) continue;
        value_text = CString(trim_text(strip_comment(line.substr(k.size()))));
        // The file stays behind the line found, so a further search without a section goes on from
        // there.
        return true;
    }
    f.Seek(static_cast<LONGLONG>(saved), CFile::begin);
    mb_HasLastLine = had_last;
    ml_LastLinePos = last;
    return false;
}

bool CVORN_Ctl_CStdioFile::find_key_in_rows(const std::vector<CString>& rows, size_t& cursor, const char* key,
                                            CString& value_text) const {
    const std::string_view k(key ? key : "");
    if (k.empty()) return false;
    for (size_t i = cursor; i < rows.size(); ++i) {
        const std::string_view line = trim_left(rows[i].view());
        if (!line.starts_with(k)) continue;
        value_text = CString(trim_text(strip_comment(line.substr(k.size()))));
        // The cursor moves past the hit, so the next search finds a later row. On a miss it stays
        // where it was.
        cursor = i + 1;
        return true;
    }
    return false;
}

int CVORN_Ctl_CStdioFile::locate_v_after(const char* section, const char* key, CString& value) {
    CString text;
    // A key with nothing behind it still counts as found and gives an empty text, unlike the
    // number forms below, which return 0 for it.
    if (!find_key(section, key, text)) return 0;
    value = text;
    return 1;
}

int CVORN_Ctl_CStdioFile::locate_v_after(const char* section, const char* key, long& value) {
    CString text;
    if (!find_key(section, key, text)) return 0;
    std::vector<CString> fields;
    // A key without a value returns 0 and leaves the caller's number alone, though the file has
    // moved past that line.
    if (string_2_tokens(text, fields, mo_Separators) == 0) return 0;
    long v = 0;
    if (!text_to_long(fields.front().view(), v))
        throw_error("NG: %s not a whole number: \"%s\"", key, fields.front().GetString());
    value = v;
    return 1;
}

int CVORN_Ctl_CStdioFile::locate_v_after(const char* section, const char* key, double& value) {
    CString text;
    if (!find_key(section, key, text)) return 0;
    std::vector<CString> fields;
    if (string_2_tokens(text, fields, mo_Separators) == 0) return 0;
    double v = 0;
    if (!text_to_double(fields.front().view(), v))
        throw_error("NG: %s not a number: \"%s\"", key, fields.front().GetString());
    value = v;
    return 1;
}

namespace {

// Rows are detached from the file, so the message quotes the row itself where throw_error would
// give the file and line.
[[noreturn]] void throw_row_error(const char* what, const char* key, const CString& field, const CString& row) {
    CString e;
    e.Format("NG: %s %s: \"%s\" (row: %s)", key ? key : "", what, field.GetString(), row.GetString());
    throw e;
}

}  // namespace

int CVORN_Ctl_CStdioFile::locate_v_after(const std::vector<CString>& rows, size_t& cursor, const char* key,
                                         CString& value) {
    CString text;
    if (!find_key_in_rows(rows, cursor, key, text)) return 0;
    value = text;
    return 1;
}

int CVORN_Ctl_CStdioFile::locate_v_after(const std::vector<CString>& rows, size_t& cursor, const char* key,
                                         long& value) {
    CString text;
    if (!find_key_in_rows(rows, cursor, key, text)) return 0;
    std::vector<CString> fields;
    if (string_2_tokens(text, fields, mo_Separators) == 0) return 0;
    long v = 0;
    // The search has already moved the cursor past the hit, which makes cursor - 1 the row that
    // was matched.
    if (!text_to_long(fields.front().view(), v)) throw_row_error("not a whole number", key, fields.front(), rows[cursor - 1]);
    value = v;
    return 1;
}

int CVORN_Ctl_CStdioFile::locate_v_after(const std::vector<CString>& rows, size_t& cursor, const char* key,
                                         double& value) {
    CString text;
    if (!find_key_in_rows(rows, cursor, key, text)) return 0;
    std::vector<CString> fields;
    if (string_2_tokens(text, fields, mo_Separators) == 0) return 0;
    double v = 0;
    if (!text_to_double(fields.front().view(), v)) throw_row_error("not a number", key, fields.front(), rows[cursor - 1]);
    value = v;
    return 1;
}

// ---- groups of lines ----------------------------------------------------------------------

int CVORN_Ctl_CStdioFile::read_groups(const char* path, const char* header,
                                      std::vector<std::vector<CString>>& groups) {
    // Splits a file of its own, separate from the bound one, into the lines that follow each
    // header. The lines x, H, a, b, H with header H give two groups: a and b, then an empty one.
    groups.clear();
    const std::string_view h = trim_text(header ? header : "");
    // An empty header would be found in each line and turn every line into a group, so it is
    // refused.
    if (h.empty()) throw CString("NG: read_groups: no header line given");
    CStdioFile f;
    CString error;
    if (!f.Open(path, CFile::modeRead | CFile::typeText, &error)) {
        if (error.IsEmpty()) error.Format("NG: cannot open %s", path ? path : "");
        throw error;
    }
    CString line;
    while (f.ReadString(line)) {
        // The header may stand anywhere in the line, and the header line itself is not stored.
        if (line.view().find(h) != std::string_view::npos) {
            groups.emplace_back();
            continue;
        }
        // Lines before the first header belong to no group and are dropped.
        if (!groups.empty()) groups.back().push_back(line);
    }
    f.Close();
    return static_cast<int>(groups.size());
}

// The database layer's text tables: result tables written as text, read as
// the in-memory backend holds them (see CKT_AdoDataBase.h for the form).
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "CKT_AdoDataBase.h"
#include "atomic_write.h"
#include "input_file.h"
#include "ascii_text.h"
#include "text_codec.h"

namespace {

// The carriage return is included so that lines ending in CR LF trim like the others.
constexpr std::string_view kBlanks = " \t\r";

// Expects trimmed text. Case does not matter, but the colon must follow the word directly; the
// caller relies on these six characters when it cuts out the name.
bool starts_with_table(std::string_view t) {
    return t.size() >= 6 && (t[0] == 'T' || t[0] == 't') && (t[1] == 'A' || t[1] == 'a') &&
           (t[2] == 'B' || t[2] == 'b') && (t[3] == 'L' || t[3] == 'l') && (t[4] == 'E' || t[4] == 'e') && t[5] == ':';
}

// Also expects trimmed text; otherwise an indented comment would pass for a row.
bool is_skipped(std::string_view t) { return t.empty() || t.front() == '#'; }

// Splits a line at sep; a value in double quotes keeps its separators, a
// doubled quote inside is one quote. False when a quote is not closed.
bool split_line(std::string_view line, char sep, std::vector<CString>& out) {
    // Each separator starts another value, so a,,b gives three with an empty one in the middle,
    // and a separator at the end gives a last empty value.
    out.clear();
    size_t i = 0;
    for (;;) {
        // One value from i to the next separator outside quotes.
        size_t start = i;
        while (start < line.size() && (line[start] == ' ' || (line[start] == '\t' && sep != '\t'))) ++start;
        // Only a quote that comes first in the value, blanks aside, opens a quoted one; in 3" the
        // quote is an ordinary character. In tab-separated lines the blanks skipped before it
        // exclude tabs, or an empty value would be swallowed.
        if (start < line.size() && line[start] == '"') {
            std::string value;
            size_t j = start + 1;
            for (;;) {
                if (j >= line.size()) return false;
                if (line[j] == '"') {
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        value += '"';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += line[j++];
            }
            const size_t next = line.find(sep, j);
            if (!trim_text(line.substr(j, next == std::string_view::npos ? std::string_view::npos : next - j), kBlanks)
                     .empty())
                return false;  // text after the closing quote
            // Quoted values are stored untrimmed, which is how blanks at either end survive.
            out.emplace_back(value);
            if (next == std::string_view::npos) return true;
            i = next + 1;
            continue;
        }
        const size_t next = line.find(sep, i);
        out.emplace_back(
            trim_text(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i), kBlanks));
        if (next == std::string_view::npos) return true;
        i = next + 1;
    }
}

}  // namespace

// Goes through the text line by line with one state: whether the current table still waits for its
// field names. On failure no tables are left, even if earlier ones were complete.
int CKT_AdoDataBase::parse_text_tables(const std::string& bytes, const CString& name,
                                       std::vector<CKT_AdoMemoryTable>& tables, CString& error) {
    tables.clear();
    std::string decoded;
    std::string_view text = bytes;
    // The byte order mark would otherwise stand before the first word and keep "TABLE:" from being
    // recognised.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    try {
        const vorn::Encoding enc = vorn::detect_encoding(text);
        if (enc != vorn::Encoding::utf8) {
            // The decoded string is declared outside the try block because the view refers to it
            // for the rest of the parse.
            decoded = vorn::decode(text, enc);
            text = decoded;
        }
    } catch (const vorn::CodecError&) {
        error.Format("NG: %s: neither UTF-8 nor code page 950", name.GetString());
        return 0;
    }
    auto fail = [&](long line, const char* why, std::string_view what = {}) {
        // The message must be written before the tables are cleared: the quoted part may be a view
        // of a table's name or field.
        error.Format("NG: %s, line %ld: %s%s", name.GetString(), line, why, std::string(what).c_str());
        tables.clear();
        return 0;
    };
    std::set<std::string> names;
    CKT_AdoMemoryTable* table = nullptr;
    bool need_fields = false;
    char sep = ',';
    std::vector<CString> values;
    long line_no = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank lines and comments are skipped, so the numbers match what an editor
        // shows.
        ++line_no;
        const std::string_view t = trim_text(raw, kBlanks);
        if (is_skipped(t)) continue;
        if (starts_with_table(t)) {
            if (table && need_fields) return fail(line_no - 1, "table without a line of field names: ", table->name.view());
            std::string_view n = trim_text(t.substr(6), kBlanks);
            if (n.size() >= 2 && n.front() == '"' && n.back() == '"') n = trim_text(n.substr(1, n.size() - 2), kBlanks);
            if (n.empty()) return fail(line_no, "TABLE without a name");
            // Compared in upper case, as queries look names up without regard to case; two names
            // differing only in case would leave the second out of reach.
            if (!names.insert(upper_ascii(n)).second) return fail(line_no, "a second table named ", n);
            tables.emplace_back();
            // Set again after every addition, since growing the vector may move the tables and
            // leave an older pointer dangling.
            table = &tables.back();
            table->name = CString(n);
            need_fields = true;
            continue;
        }
        if (!table) return fail(line_no, "a line before the first \"TABLE: <name>\": ", t.substr(0, 40));
        // Values are split from the untrimmed line: a leading or trailing tab stands for an empty
        // value, and trimming would lose it. Only the carriage return is removed.
        std::string_view body = raw;
        if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
        if (need_fields) {
            // Decided once per table by its field line and kept for all its rows, so tables in one
            // file may use different separators.
            sep = body.find('\t') != std::string_view::npos ? '\t' : ',';
            if (!split_line(body, sep, table->columns)) return fail(line_no, "a quote not closed");
            std::set<std::string> seen;
            for (const CString& f : table->columns) {
                if (f.IsEmpty()) return fail(line_no, "an empty field name in table ", table->name.view());
                if (!seen.insert(upper_ascii(f.view())).second) return fail(line_no, "field named twice: ", f.view());
            }
            need_fields = false;
            continue;
        }
        // One allocation a row: the row's values are sized to its fields.
        values.reserve(table->columns.size());
        if (!split_line(body, sep, values)) return fail(line_no, "a quote not closed");
        // An extra separator at the end counts: 1,2, has three values and is refused in a table of
        // two fields.
        if (values.size() != table->columns.size()) {
            CString why;
            why.Format("%ld values where table [%s] has %ld fields", static_cast<long>(values.size()),
                       table->name.GetString(), static_cast<long>(table->columns.size()));
            return fail(line_no, why.GetString());
        }
        table->rows.push_back(std::move(values));
        values = {};
        // Kept in step with the rows; Select passes line numbers on only when both lists have the
        // same length.
        table->lines.push_back(line_no);
    }
    // Catches a last table whose field line never came, as no further TABLE line follows to reveal
    // it. Fields without rows are accepted.
    if (table && need_fields) return fail(line_no, "table without a line of field names: ", table->name.view());
    if (tables.empty()) {
        error.Format("NG: %s: no \"TABLE: <name>\" line", name.GetString());
        return 0;
    }
    return 1;
}

int CKT_AdoDataBase::read_text_tables(const CString& path, std::vector<CKT_AdoMemoryTable>& tables, CString& error) {
    std::string bytes, why;
    if (!vorn::read_input(path.str(), vorn::kInputMaxModel, bytes, why)) {
        // Cleared here too, so both ways of failing leave the list empty.
        tables.clear();
        error.Format("NG: can't open file= %s", why.c_str());
        return 0;
    }
    return parse_text_tables(bytes, path, tables, error);
}

bool CKT_AdoDataBase::is_text_tables_file(const CString& path) {
    // Only a regular file is looked into: a FIFO would block the open.
    vorn::InputFile file;
    std::string why;
    if (!file.open(path.str(), vorn::kInputMaxModel, why)) return false;
    // The first lines are enough: a header comment is short.
    char buf[4096];
    // The deciding line has to lie within this one read of at most 4096 bytes. An empty or
    // unreadable file is no text table.
    const long n = file.read_some(buf, sizeof buf);
    if (n <= 0) return false;
    std::string_view text(buf, static_cast<size_t>(n));
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        const std::string_view t = trim_text(text.substr(pos, nl - pos), kBlanks);
        pos = nl + 1;
        if (is_skipped(t)) continue;
        // The first line that counts settles it; later TABLE lines are not searched for.
        return starts_with_table(t);
    }
    return false;
}

// Builds the whole text in memory and checks it on the way. Field types and line numbers are not
// written, so tables read back hold text only.
int CKT_AdoDataBase::write_text_tables(const CString& path, const std::vector<CKT_AdoMemoryTable>& tables,
                                       CString& error) {
    // Quotes could not protect a line break, because the parser cuts the text into lines before it
    // looks at quotes.
    auto storable = [](const CString& v) { return v.view().find_first_of("\t\r\n") == std::string_view::npos; };
    std::string out;
    for (const CKT_AdoMemoryTable& t : tables) {
        if (!storable(t.name) || t.name.IsEmpty()) {
            error.Format("NG: %s: table name \"%s\" cannot be written", path.GetString(), t.name.GetString());
            return 0;
        }
        // The blank line between tables is only for the eye; the parser skips it.
        if (!out.empty()) out += '\n';
        out += "TABLE: ";
        out += t.name.view();
        out += '\n';
        for (size_t i = 0; i < t.columns.size(); ++i) {
            if (!storable(t.columns[i]) || t.columns[i].IsEmpty()) {
                error.Format("NG: %s: field \"%s\" of table [%s] cannot be written", path.GetString(),
                             t.columns[i].GetString(), t.name.GetString());
                return 0;
            }
            if (i) out += '\t';
            out += t.columns[i].view();
        }
        out += '\n';
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const std::vector<CString>& row = t.rows[r];
            // Checked here because the parser would refuse the file for such a row.
            if (row.size() != t.columns.size()) {
                error.Format("NG: %s: row %ld of table [%s] has %ld values for %ld fields", path.GetString(),
                             static_cast<long>(r + 1), t.name.GetString(), static_cast<long>(row.size()),
                             static_cast<long>(t.columns.size()));
                return 0;
            }
            for (size_t i = 0; i < row.size(); ++i) {
                const std::string_view v = row[i].view();
                if (!storable(row[i])) {
                    error.Format("NG: %s: a value of row %ld of table [%s] holds a tab or line break",
                                 path.GetString(), static_cast<long>(r + 1), t.name.GetString());
                    return 0;
                }
                if (i) out += '\t';
                // A value that would read back otherwise goes in quotes.
                // A row of empty values would read as a blank line: its first
                // value goes in quotes too.
                const bool blank_row = i == 0 && std::all_of(row.begin(), row.end(),
                                                             [](const CString& x) { return x.IsEmpty(); });
                // Blanks at the ends would be trimmed and a leading quote taken as an opening one.
                // A "#" matters only in the first value, where it would turn the row into a
                // comment. Two empty values are written as "" and a tab, which read back as two
                // empty values.
                if (blank_row || (!v.empty() && (v.front() == '"' || v.front() == ' ' || v.back() == ' ' ||
                                                 (i == 0 && v.front() == '#')))) {
                    out += '"';
                    for (char c : v) {
                        // Doubled so that the reader finds the real end: the value "x is written
                        // as """x".
                        if (c == '"') out += '"';
                        out += c;
                    }
                    out += '"';
                } else {
                    out += v;
                }
            }
            out += '\n';
        }
    }
    std::string why;
    // The target is first touched here, so a refusal above leaves an existing file as it was.
    if (!vorn::write_file_atomically(path.GetString(), out, &why)) {
        error.Format("NG: can't write file= %s (%s)", path.GetString(), why.c_str());
        return 0;
    }
    return 1;
}

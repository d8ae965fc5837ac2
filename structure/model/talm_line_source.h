#pragma once
// Where a reader of the text model file's blocks takes its lines from, one
// data line after another: the file itself, or lines peeked ahead (so that
// many blocks can be read at once). A block's grammar is written once,
// over either, as a template taking one of these:
//   next(fields)          the fields of the next data line: their number, 0
//                         when there is none left;
//   fail(format, ...)     a line that does not fit: from the file, throws the
//                         file's error (the text, then the file and the line
//                         last read); from peeked lines, answers false and
//                         formats nothing.
// A block read from peeked lines is so read exactly when reading it from the
// file would not throw, and then reads the same.
#include <cstdarg>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CString.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "string_helpers.h"

class TalmFileLines {
public:
    explicit TalmFileLines(CVORN_Ctl_CStdioFile& file) : m_file(file) {}
    int next(std::vector<CString>& fields) { return m_file.read_n_fields(fields); }
    [[noreturn]] bool fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list ap;
        va_start(ap, format);
        CString text;
        text.FormatV(format, ap);
        va_end(ap);
        m_file.throw_error("%s", text.GetString());
    }

private:
    CVORN_Ctl_CStdioFile& m_file;
};

// Line is std::string_view or CVORN_Ctl_CStdioFile::DataLine.
template <class Line>
class TalmPeekedLines {
public:
    // count lines from lines, each without its comment and trimmed (as
    // peek_data_lines gives them), split at separators.
    TalmPeekedLines(const Line* lines, size_t count, const char* separators)
        : m_lines(lines), m_count(count), m_separators(separators) {}
    int next(std::vector<CString>& fields) {
        if (m_at == m_count) {
            fields.clear();
            return 0;
        }
        const Line& line = m_lines[m_at++];
        std::string_view text;
        if constexpr (std::is_same_v<Line, std::string_view>)
            text = line;
        else
            text = line.text;
        return string_2_tokens(CString(text).GetString(), fields, m_separators);
    }
    bool fail(const char*, ...) __attribute__((format(printf, 2, 3))) { return false; }
    // The lines taken so far; pass steps over n more.
    size_t taken() const { return m_at; }
    size_t left() const { return m_count - m_at; }
    void pass(size_t n) { m_at += n; }

private:
    const Line* m_lines;
    size_t m_count;
    const char* m_separators;
    size_t m_at = 0;
};

/*
 * Reads design results from text files laid out in fixed display columns. read_block takes a known
 * number of station lines and read_stations takes lines until the stations end, both through
 * station_of; conker_line and conker_value handle a second layout, line by line and item by item.
 * The file position is noted before a line is read, so that fail can name that line in the message
 * it throws.
 */
#include "design_output_text.h"

#include "CKT_ForceFile.h"
#include "CStdioFile.h"
#include "CVORN_ForceID.h"
#include "KT_CStdioFile_locate.h"
#include "string_helpers.h"
#include "text_codec.h"

namespace vorn::design_output {
namespace {

// Display columns first..first+width-1 of the line (a Chinese character two
// columns, as the program wrote them in code page 950), blanks removed on
// both sides.
CString field(const CString& line, int first, int width) {
    CString text(vorn::slice_columns(line.view(), first, width));
    text.Trim();
    return text;
}

[[noreturn]] void fail(CStdioFile& file, unsigned long long pos, const char* what, const CString& found) {
    CString text;
    text.Format("NG: %s, line %ld: %s, not \"%s\"", file.GetFilePath().GetString(), KT_CStdioFile_line_at(file, pos),
                what, found.GetString());
    throw text;
}

// 1 with the station of the line just read; 0 when its station field is
// empty.
int station_of(CStdioFile& file, unsigned long long pos, const CString& line, double& station) {
    const CString text = field(line, 35, 12);
    // An empty field is left to the caller to judge: read_block treats it as an error,
    // read_stations as the end of the list.
    if (text.IsEmpty()) return 0;
    if (!text_to_double(text.view(), station)) fail(file, pos, "a station expected", text);
    return 1;
}

}  // namespace

void read_block(CStdioFile& file, long stations, std::vector<Line>& out) {
    out.assign(static_cast<size_t>(stations > 0 ? stations : 0), Line());
    CString line;
    for (size_t j = 0; j < out.size(); ++j) {
        const unsigned long long pos = file.GetPosition();
        Line& l = out[j];
        // The end of the file and an empty station count alike as a missing line. j is the number
        // of lines already read: with 5 expected and the third empty, the message says 2 found.
        if (!file.ReadString(line) || !station_of(file, pos, line, l.station)) {
            CString what;
            what.Format("%ld design lines expected, %zu found", stations, j);
            fail(file, pos, what.GetString(), line);
        }
        // A value takes 12 columns and its combination name the next 8, so the first field covers
        // 49-60 and 61-68 and the second starts at 69.
        static const int columns[3] = {49, 69, 89};
        for (int f = 0; f < 3; ++f) {
            Field& v = l.fields[f];
            v.designed = text_to_double(field(line, columns[f], 12).view(), v.value);
            // Text that is not a number is no error here: the field counts as not designed, with
            // value 0.
            if (!v.designed) v.value = 0.0;
            v.combination = field(line, columns[f] + 12, 8);
        }
    }
}

void read_stations(CStdioFile& file, double length, std::vector<double>& out) {
    out.clear();
    CString line;
    for (;;) {
        const unsigned long long pos = file.GetPosition();
        double station = 0.0;
        // The line that ends the list has been read by then, so the file stands after it.
        if (!file.ReadString(line) || !station_of(file, pos, line, station)) return;
        // Stations are fractions of the length: 0.5 with length 600 gives 300.
        out.push_back(station * length);
    }
}

void governing(CVORN_ForceID& id, const CKT_ForceFile& force_file, long file, const CString& name, long station) {
    // A name the force file does not know gives a negative index, which is passed on to the id
    // with 3 in place of 1.
    const long index = force_file.inq_combo_nth(name);
    id.set(index >= 0 ? 1 : 3, file, index, station);
}

bool conker_line(CStdioFile& file, CString& line, unsigned long long& pos) {
    pos = file.GetPosition();
    if (!file.ReadString(line)) return false;
    // Trimming works on a copy; line keeps its blanks, because conker_value finds its fields by
    // column.
    CString text = line;
    text.Trim();
    return !text.IsEmpty();
}

ConkerValue conker_value(CStdioFile& file, unsigned long long pos, const CString& line, int item, double divisor,
                         long combinations, const CString& who, const char* what) {
    static const int values[3][2] = {{58, 63}, {65, 70}, {72, 77}};
    static const int numbers[3] = {34, 44, 54};
    // item indexes both tables and must be 0, 1 or 2. Item 0 has its value in columns 58-63 and
    // its combination number in 34-35.
    const int first = values[item][0], last = values[item][1];
    ConkerValue out;
    const CString text(vorn::slice_columns(line.view(), first, last - first + 1));
    // Any single one of these four characters in the field marks a failure, and neither number is
    // then read.
    if (text.view().find_first_of("CHK#") != std::string_view::npos) {
        out.failed = true;
        return out;
    }
    CString expected;
    if (!text_to_double(text.view(), out.value)) {
        expected.Format("%s: %s (columns %d-%d): a number expected", who.GetString(), what, first, last);
        fail(file, pos, expected.GetString(), text);
    }
    out.value /= divisor;
    const int c = numbers[item];
    const CString number(vorn::slice_columns(line.view(), c, 2));
    if (!text_to_long(number.view(), out.combination) || out.combination < 1 || out.combination > combinations) {
        expected.Format("%s: %s: a combination number (columns %d-%d) from 1 to %ld expected", who.GetString(), what, c,
                        c + 1, combinations);
        fail(file, pos, expected.GetString(), number);
    }
    // The file counts combinations from 1, the result from 0: 12 becomes 11.
    --out.combination;
    return out;
}

}  // namespace vorn::design_output

// A column's design rebar from the text design output of ETABS 7 and 8.
#include <vector>

#include "CKT_ForceFile.h"
#include "CKT_SectionRebar_Column.h"
#include "CStdioFile.h"
#include "design_output_text.h"

int CKT_SectionRebar_Column::read_rebars_ETABS8(long file, CStdioFile& text, const CKT_ForceFile& force_file,
                                               long stations, std::vector<CKT_SectionRebar_Column>& list,
                                               double length) {
    std::vector<vorn::design_output::Line> lines;
    vorn::design_output::read_block(text, stations, lines);
    // An area grows with the square of the length factor and Av/s, an area per length, with the
    // factor itself: a length of 2.54 gives the scales 6.4516, 2.54 and 2.54.
    const double scale[3] = {length * length, length, length};
    for (size_t j = 0; j < lines.size() && j < list.size(); ++j) {
        CKT_SectionRebar_Column& s = list[j];
        for (int item = 0; item < 3; ++item) {
            const vorn::design_output::Field& f = lines[j].fields[item];
            const double v = f.value * scale[item];
            // A section the program could not design stays failed whatever
            // another force file says.
            if (!f.designed) s.ml_Check[item] = -1;
            // ml_Type 0 means that the item has no case yet, so its first value is taken even when
            // it is 0. After that only a strictly larger value replaces it, and a tie keeps the
            // case read earlier.
            if (s.mo_ID[item].ml_Type != 0 && !(v > s.value(item))) continue;
            s.value(item) = v;
            vorn::design_output::governing(s.mo_ID[item], force_file, file, f.combination, static_cast<long>(j));
        }
    }
    return 1;
}

int CKT_SectionRebar_Column::read_rebars_ETABS6(long file, CStdioFile& text, const CKT_ForceFile& force_file,
                                               std::vector<CKT_SectionRebar_Column>& list, const CString& who) {
    if (list.size() < 2) list.resize(2);
    CString line;
    unsigned long long pos = 0;
    CString short_file;
    short_file.Format("欄位不足: %s", text.GetFilePath().GetString());
    // The column's name line, then TOP, MIDDLE and BOTTOM.
    if (!vorn::design_output::conker_line(text, line, pos)) throw short_file;
    static const char* const names[3] = {"As", "Av/s 2-2", "Av/s 3-3"};
    for (int l = 0; l < 3; ++l) {
        // The MIDDLE line has to be read before it is passed over: each call moves the text on by
        // one line, and BOTTOM is the third after the name.
        if (!vorn::design_output::conker_line(text, line, pos)) throw short_file;
        if (l == 1) continue;  // mid-height is no station of the column
        const long station = l == 0 ? 1 : 0;
        CKT_SectionRebar_Column& s = list[static_cast<size_t>(station)];
        for (int item = 0; item < 3; ++item) {
            const vorn::design_output::ConkerValue v = vorn::design_output::conker_value(
                text, pos, line, item, item == 0 ? 1.0 : 100.0, force_file.get_LoadingCombination_EQ_count(), who,
                names[item]);
            // A failed field only marks the check, so the value and case of an earlier file stay.
            // The ETABS 8 reader differs: it marks the check and still compares the field's value.
            if (v.failed) {
                s.ml_Check[item] = -1;
                continue;
            }
            if (s.mo_ID[item].ml_Type != 0 && !(v.value > s.value(item))) continue;
            s.value(item) = v.value;
            s.mo_ID[item].set(1, file, v.combination, station);
        }
    }
    return 1;
}

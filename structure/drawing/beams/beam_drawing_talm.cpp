/*
 * Bridges the beam drawing block's readers and writers to the file's field helpers. Writers build
 * their fields with the quoting and support texts, readers send each text back through the number
 * and support checks, and a recursive walk collects the drawings under a sheet.
 */
#include "beam_drawing_talm.h"

#include "CKT_DrawBeams.h"
#include "CVORN_Ctl_CStdioFile.h"

// The text model file's own field helpers (structure/files).
CString talm_quoted(const CString& name);
long talm_long(CVORN_Ctl_CStdioFile& file, const CString& text);
double talm_double(CVORN_Ctl_CStdioFile& file, const CString& text);

namespace beam_drawing_talm {

CString field(const CString& name) {
    // The pair of quotes keeps an empty name as a field of its own in the line.
    if (name.IsEmpty()) return CString("\"\"");
    return talm_quoted(name);
}

double number(CVORN_Ctl_CStdioFile& file, const CString& text) { return talm_double(file, text); }

long whole(CVORN_Ctl_CStdioFile& file, const CString& text) { return talm_long(file, text); }

CString support_text(const CVORN_Support& support) {
    CString text = support.to_string();
    // A kind no letter names is written as none, so that the line reads.
    if (text.IsEmpty()) text = CVORN_Support().to_string();
    return text;
}

void read_support(CVORN_Ctl_CStdioFile& file, const char* reader, const CString& letter, const CString& width,
                  const CString& depth, CVORN_Support& support) {
    if (letter != "C" && letter != "G" && letter != "B" && letter != "W" && letter != "X")
        file.throw_error("%s 支承類型不明: %s (C, G, B, W, X)", reader, letter.GetString());
    // Both texts are parsed before support is touched, so a bad field leaves it as it was; w and d
    // serve only this check, and init gets the texts themselves.
    const double w = number(file, width);
    const double d = number(file, depth);
    if (w < 0.0 || d < 0.0)
        file.throw_error("%s 支承寬度與深度不可為負: %s %s", reader, width.GetString(), depth.GetString());
    support.init(letter.GetString(), width.GetString(), depth.GetString());
}

void drawings_below(CRecord* record, std::vector<CKT_DrawBeams*>& out) {
    if (!record) return;
    // A record's field 0 is the record itself, a collection's is its first item.
    const long n = record->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* field = record->get_field(i);
        // Without the test against record itself the recursion would never end.
        if (!field || field == record) continue;
        if (auto* drawing = dynamic_cast<CKT_DrawBeams*>(field)) {
            out.push_back(drawing);
            continue;
        }
        drawings_below(field, out);
    }
}

}  // namespace beam_drawing_talm

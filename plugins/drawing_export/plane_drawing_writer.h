#pragma once
// What the frame and plan drawing exports share: the 35 layers of the
// plane-drawing table, the writer's scale, the active display options a
// headless run draws with, file names, and writing one frame line or one
// story into a DXF file.
#include <set>
#include <string>
#include <vector>

#include "CString.h"
#include "std_function.h"

class CDxfOut;
class CKT_DrawCtl_Drawing;
class CKT_Floor;
class CKT_Frame;
class CKT_Structure_DisplayOption;
class CVORN_DisplayOption;

namespace plane_drawing {

// While alive: the active structure display options, or, when there are
// none (talm, tests), a set of its own made active: member lines and names,
// beam outlines, column outlines of both stories.
class DisplayScope {
public:
    DisplayScope();
    ~DisplayScope();
    DisplayScope(const DisplayScope&) = delete;
    DisplayScope& operator=(const DisplayScope&) = delete;

private:
    CVORN_DisplayOption* mp_Previous = nullptr;
    CKT_Structure_DisplayOption* mp_Own = nullptr;
};

// The writer's scale (1 / one drawing unit in cm, then 2.0) and the 35
// layers of the table, in table order.
void start_writer(CDxfOut& out, CKT_DrawCtl_Drawing& table);

// The frame line's elevation drawing into path; "" when written, else why
// not (nothing written). note: what the drawing left out (rebar texts that
// found no room), else empty.
CString write_frame(CKT_Frame& frame, CKT_DrawCtl_Drawing& table, const CString& path, const CString& version,
                    const CString& type, CString& written, CString* note = nullptr);
// The story's plan into path; same answer.
CString write_story(CKT_Floor& story, CKT_DrawCtl_Drawing& table, const CString& path, const CString& version,
                    const CString& type, CString& written, CString* note = nullptr);

// The path itself, or, when an earlier file of the same export took it
// (names made the same by CDxfOut::file_name_part, such as "A/B" and "A:B",
// or the same but for the case of letters, as on a Windows disk), the first
// of "<stem>_2<ext>", "<stem>_3<ext>", ... not taken; the answer is marked
// taken.
CString unique_path(const CString& path, std::set<std::string>& taken);

// The closing line of both reports.
const char* report_note();

// One file of an export: the name its report line shows, its place in the
// export's list (a blank line goes before every fifth), and its writing
// (write_frame's or write_story's answer, the file written into written,
// what it left out into note).
struct Export_File {
    CString name;
    size_t place = 0;
    std::function<CString(CString& written, CString& note)> write;
};
// Writes the files one by one with the display options of a DisplayScope,
// and shows the report in the text editor, saved as report_path: the
// heading ("      %s    檔名" with what, a rule), a line per file
// ("%10s -> %s", the name and the file written or why not; under it what
// the file left out) and report_note. 1 when every file and the report were written; a report not
// written is said by the text editor's writer: 0; else the command refused
// with "NG: %ld 個%s檔無法寫入" (the count and what) and the reasons: 0.
int write_files(const char* what, const std::vector<Export_File>& files, const CString& report_path);

}  // namespace plane_drawing

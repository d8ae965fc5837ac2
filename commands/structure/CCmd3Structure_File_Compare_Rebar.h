#pragma once
// "File_Compare_Rebar": compares two to ten beam rebar texts of the TYPE_K
// form. The files must hold the same continuous beams with the same spans;
// the bars of every file are merged into the first file's spans (each span
// made the envelope of the others), and the merged beams with a span-by-span
// list of differences ("=" or "!=") go to "tmp-beam-rebar-compare.txt" in
// the files' folder (code page 950, CR LF). The model is not touched.
//
// Headless: "input <a>;<b>", "press 選配筋檔案", "press Compute". A
// comparison that does not complete (a file that does not read, differing
// counts, a report that cannot be written) fails the statement with the
// whole message and opens nothing.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CCmd3Structure_File_Compare_Rebar : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_File_Compare_Rebar)
public:
    static constexpr long kMaxFiles = 10;
    static constexpr const char* kReportName = "tmp-beam-rebar-compare.txt";

    CCmd3Structure_File_Compare_Rebar();

    void profile_io(long io) override;
    long CBS() override;
    long DLG() override;
    long DoCmd() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The comparison of the files names (in the order given) in folder:
    // answers 1 when the report was written (path in report), else 0; the
    // message holds every line shown at the end.
    static int compare(const CString& folder, const std::vector<CString>& names, CString& message, CString& report);
    // folder and name joined by exactly one separator.
    static CString join(const CString& folder, const CString& name);

    const CString& get_folder() const { return mo_Folder; }
    const std::vector<CString>& get_files() const { return mo_Files; }

private:
    void choose_files();
    void run_compare();

    std::vector<CString> mo_Files;
    CString mo_Folder;
    CString mo_Filter;
    long ml_Id_Choose = 0;
    long ml_Id_Compute = 0;
};

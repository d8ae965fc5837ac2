#include "Drawing_Read_vandex.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "CKT_DrawColumns.h"
#include "CKT_Floor.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"

int drawing_read_vandex_columns(CKT_Building* building, const CString& path, std::string& out, CString& why) {
    std::vector<std::unique_ptr<CKT_DrawColumns>> owned;
    {
        std::vector<CKT_DrawColumns*> read;
        CString p = path;
        try {
            CKT_DrawColumns::import_Vandex(building, p, read);
        } catch (const CString& text) {
            for (CKT_DrawColumns* d : read) delete d;
            why = text;
            return 0;
        }
        for (CKT_DrawColumns* d : read) owned.emplace_back(d);
    }

    // The records go through the block's writers, which write to a bound
    // file: a scratch file of our own, read back whole.
    std::error_code ec;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path(ec) /
                                          ("vorn-vandex-" + std::to_string(static_cast<long>(::getpid())) + ".txt");
    {
        CStdioFile file;
        CString error;
        if (!file.Open(scratch.string().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error)) {
            why = "NG: cannot write " + CString(scratch.string().c_str());
            return 0;
        }
        CVORN_Ctl_CStdioFile control;
        control.init(&file, "$VORN_TALM ", "//", " ,\t", ", ");
        int header = 1;
        for (auto& d : owned) {
            // A free drawing stands in no table: its story labels its row.
            std::vector<CString> names{d->get_floor_start() ? d->get_floor_start()->get_name() : CString("?")};
            d->set_row(0);
            d->write_data(control, names, header, 0);
            header = 0;
        }
        file.Close();
    }
    std::ifstream in(scratch, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::filesystem::remove(scratch, ec);
    out = text.str();
    return 1;
}

// The column drawing block of the text model file (DRAWING_FLOORS_COLUMNS:
// sheets, tables, column lines, the drawings' records) read on its own, as
// the text model reads it: whatever the bytes, it reads or throws its
// CString text, in time bounded by the bytes (a count is checked against
// the bytes left). What it read writes again, and that text reads back to
// the same text.
#include <cstdio>
#include <string>

#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_Building_text_buffer.h"
#include "CKT_DrawCtl_Column.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "fuzz_support.h"

namespace vorn_fuzz {

namespace {

std::string block_of(CKT_DrawCtl_Column& control) {
    CKT_TextFileBuffer buffer(CString("columns"));
    buffer.SetEncoding(vorn::Encoding::utf8);
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &buffer);
    control.write_data(file, 1, control.ml_Format);
    return buffer.bytes();
}

// Reads the text into control: true, or false when the reader refused it.
bool read_block(CKT_DrawCtl_Column& control, std::string_view text, CString* error = nullptr) {
    const std::string path = write_scratch(text, ".txt");
    bool ok = false;
    CStdioFile in;
    if (in.Open(path.c_str(), CFile::modeRead | CFile::typeText)) {
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &in);
        try {
            control.read_talm(file);
            ok = true;
        } catch (const CString& e) {
            if (error) *error = e;
        }
    }
    remove_scratch(path);
    return ok;
}

}  // namespace

int column_drawings(const uint8_t* data, size_t size) {
    CKT_DrawCtl_Column control;
    if (!read_block(control, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string written = block_of(control);
    CKT_DrawCtl_Column again;
    CString error;
    const bool read_again = read_block(again, written, &error);
    if (!read_again) std::fprintf(stderr, "---- written ----\n%s\n---- refused ----\n%s\n", written.c_str(), error.GetString());
    fuzz_check(read_again, "a column drawing block written from what was read does not read");
    const std::string rewritten = block_of(again);
    if (rewritten != written) {
        // Both blocks, for whoever looks into the input.
        std::fprintf(stderr, "---- written ----\n%s\n---- read back and written ----\n%s\n", written.c_str(),
                     rewritten.c_str());
    }
    fuzz_check(rewritten == written, "a column drawing block written from what was read reads otherwise");
    return 0;
}

}  // namespace vorn_fuzz

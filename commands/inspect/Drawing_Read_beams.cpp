/*
 * Reads a beam drawing file in one of three forms and writes what it read back out as TYPE_K text.
 * The workbook form goes by path straight to its importer; the two text forms are first loaded
 * whole and checked to be lines of text, then parsed. Parser errors arrive as thrown CString
 * messages and leave as a 0 return with the reason. TYPE_K alone can succeed in part, with the
 * unread rest told in the note, and its story names are resolved before anything is printed.
 */
#include "Drawing_Read_beams.h"

#include <memory>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "input_file.h"

namespace {

// Why a text is no text of lines a beam rebar text could be, "" when it
// may be one.
CString not_lines_of_text(const std::string& text) {
    CString why;
    if (text.empty()) return CString("檔案是空的");
    // Tested before the NUL search, since UTF-16 text usually holds NUL bytes too and would get
    // the vaguer message. The size test keeps text[1] within the text.
    if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
        return CString("檔首為 UTF-16 位元組順序標記, 不是文字檔 (請存成 UTF-8 或 Big5)");
    // The position is told counting from 1: a NUL after "AB" is found at 2 and reported as byte 3.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        why.Format("第 %zu 位元組為 NUL, 不是文字檔 (UTF-16 或二進位檔?)", nul + 1);
        return why;
    }
    // Refused only when there is no LF at all; CRLF, mixed line ends and a single line without any
    // end pass.
    if (text.find('\n') == std::string::npos && text.find('\r') != std::string::npos)
        return CString("行尾只有 CR (舊 Mac 格式), 全檔成一行, 請存成 LF 或 CRLF 行尾");
    return why;
}

// For drawings that carry their own story: one without a story prints an empty name, and the frame
// name is always empty. Two newlines part the drawings, with none before the first.
void print(std::string& out, const std::vector<std::unique_ptr<CKT_DrawBeams>>& drawings) {
    for (size_t i = 0; i < drawings.size(); ++i) {
        if (i) out += "\n\n";
        CKT_Floor* floor = drawings[i]->get_floor_start();
        CKT_DrawBeams_Exchange(*drawings[i]).write_TYPE_K_1(out, floor ? floor->get_name() : CString(), CString());
    }
}

}  // namespace

bool drawing_read_is_beam_form(const CString& form) {
    return form.CompareNoCase("TYPE_K") == 0 || form.CompareNoCase("SKETRA") == 0 ||
           form.CompareNoCase("Vandex") == 0;
}

int drawing_read_beams(CKT_Model* building, const CString& form, const CString& path, std::string& out,
                       CString& why, CString& note) {
    // Cleared first, so every failure below returns with no print left from an earlier call. why
    // is not cleared and has meaning only when 0 is returned.
    out.clear();
    note.Empty();
    if (form.CompareNoCase("Vandex") == 0) {
        std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
        try {
            CKT_DrawBeams_Exchange::import_Vandex(building, path, drawings);
        } catch (const CString& text) {
            why.Format("NG: Drawing_Read: file=%s: %s", path.GetString(), text.GetString());
            return 0;
        }
        // Every group skipped (each named): nothing was read.
        if (drawings.empty()) {
            why.Format("NG: Drawing_Read: file=%s: 沒有讀入任何梁", path.GetString());
            return 0;
        }
        print(out, drawings);
        return 1;
    }
    std::string text, reason;
    if (!vorn::read_input(path.str(), vorn::kInputMaxText, text, reason)) {
        why.Format("NG: 開檔失敗, file=%s: %s", path.GetString(), reason.c_str());
        return 0;
    }
    // Stands before both text parsers, so neither is given an empty text or one with NUL bytes.
    if (const CString problem = not_lines_of_text(text); !problem.IsEmpty()) {
        why.Format("NG: Drawing_Read: file=%s: %s", path.GetString(), problem.GetString());
        return 0;
    }
    if (form.CompareNoCase("SKETRA") == 0) {
        std::vector<std::unique_ptr<CKT_DrawBeams>> drawings;
        try {
            CKT_DrawBeams_Exchange::read_SKETRA(text, drawings);
        } catch (const CString& message) {
            why.Format("NG: Drawing_Read: file=%s:\n%s", path.GetString(), message.GetString());
            return 0;
        }
        if (drawings.empty()) {
            why.Format("NG: Drawing_Read: file=%s: 沒有資料行, 沒有讀入任何梁", path.GetString());
            return 0;
        }
        print(out, drawings);
        return 1;
    }
    // Any form that is neither Vandex nor SKETRA is read as TYPE_K from here on; the form is not
    // checked again.
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    CKT_DrawBeams_Exchange::TypeK_Reading reading;
    try {
        reading = CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
    } catch (const CString& message) {
        why.Format("NG: Drawing_Read: file=%s:\n%s", path.GetString(), message.GetString());
        return 0;
    }
    // What was not read is said; a text that gave no drawing fails.
    CString bad_header;
    if (reading.bad_header_line > 0)
        bad_header.Format("第%ld行的 F.NO= 表頭格式不符 (需要框架、樓層及每跨之名稱、寬、深): %s", reading.bad_header_line,
                          reading.bad_header.GetString());
    if (blocks.empty()) {
        // Tells apart a text with no header at all from one whose headers gave no block, where the
        // header that did not read is quoted.
        if (reading.headers == 0)
            why.Format("NG: Drawing_Read: file=%s: 沒有 F.NO= 表頭, 不是 TYPE_K 文字, 沒有讀入任何連續梁",
                       path.GetString());
        else
            why.Format("NG: Drawing_Read: file=%s: 沒有讀入任何連續梁: %s", path.GetString(), bad_header.GetString());
        return 0;
    }
    // The unread count is headers less blocks: with 5 headers and the third one bad, 2 blocks were
    // read and 3 are reported as not read.
    if (reading.bad_header_line > 0)
        note.AppendFormat("Drawing_Read: file=%s: 讀入 %zu 個連續梁, 共 %ld 個 F.NO= 表頭; %s; 此後 %ld 個連續梁未讀入\n",
                          path.GetString(), blocks.size(), reading.headers, bad_header.GetString(),
                          reading.headers - static_cast<long>(blocks.size()));
    if (reading.stray_line > 0)
        note.AppendFormat("Drawing_Read: file=%s: 第%ld行起在第一個 F.NO= 表頭之前, 未讀入\n", path.GetString(),
                          reading.stray_line);
    for (const auto& [line, label] : reading.unread_rows)
        note.AppendFormat("Drawing_Read: file=%s: 第%ld行 %s 不是 TYPE_K 的資料列 (或其前一層缺), 未讀入\n",
                          path.GetString(), line, label.GetString());
    // Each block's story must be the building's (a block without one
    // stands on no story).
    for (size_t i = 0; i < blocks.size(); ++i) {
        CKT_DrawBeams_Exchange::TypeK_Block& block = blocks[i];
        if (block.floor.IsEmpty()) continue;
        // Without a building every named story counts as unknown, so only blocks that name no
        // story can be printed then.
        CKT_Floor* floor = building ? building->get_floor(block.floor) : nullptr;
        if (!floor) {
            // Printing waits for a second loop, so an unknown story in the last block still leaves
            // out empty. The note may already be filled by then.
            why.Format("NG: Drawing_Read: file=%s: 第%ld連續梁 (F.NO=%s) 的樓層 %s 不在建物中", path.GetString(),
                       static_cast<long>(i + 1), block.frame.GetString(), block.floor.GetString());
            return 0;
        }
        block.drawing->set_floor_start(floor, 1);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i) out += "\n\n";
        // Story and frame names come from the block as the file gave them, so a block without a
        // story still prints its frame name.
        CKT_DrawBeams_Exchange(*blocks[i].drawing).write_TYPE_K_1(out, blocks[i].floor, blocks[i].frame);
    }
    return 1;
}

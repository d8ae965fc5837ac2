#pragma once
// The exchange texts of continuous-beam drawings: the TYPE_K text (written
// and read), its two listings, and the SKETRA and Vandex readers. A writer
// works on one drawing (the one it is made with); the readers make new
// drawings, free of any building or on the building given. The drawing
// itself keeps only what a reader leaves in it for the writer
// (CKT_DrawBeams::ml_Text_Layers).
#include <string>
#include <utility>
#include <vector>

#include "CKT_DrawBeams.h"
#include "std_unique_ptr.h"

class CKT_Model;

class CKT_DrawBeams_Exchange {
public:
    explicit CKT_DrawBeams_Exchange(const CKT_DrawBeams& drawing) : m_drawing(drawing) {}

    // The TYPE_K text: one column-aligned block per drawing (a header row of
    // its spans, then labelled rows of bar layers, stirrups, side bars,
    // levels, outer spans, lengths and supports), blocks apart by two empty
    // lines. An empty stirrup or side-bar group is written "0"; a frame or
    // story name that is empty or holds a blank, "=", "(", ")" or "*" is
    // written in double quotes.
    struct TypeK_Block {
        CString frame;
        CString floor;
        std::unique_ptr<CKT_DrawBeams> drawing;
    };
    // The blocks of the drawings in order, each named by its frame (empty
    // without one) and its start story (empty without one).
    static void write_TYPE_K(std::string& out, const std::vector<CKT_DrawBeams*>& drawings);
    // The drawing's block, headed with those names.
    void write_TYPE_K_1(std::string& out, const CString& floor, const CString& frame) const;
    // What a reading of a TYPE_K text met: the blocks' header rows
    // ("F.NO="), the line (from 1) and text of the first header that does
    // not read, where the reading ended (0 and "" when none), and the first
    // line of fields before any header (0 when none), which no block takes.
    // The rows of the blocks read that no step reads (a label the format
    // does not have, "TOP4req"; a layer after a missing one), each with its
    // line, in file order, are listed in unread_rows.
    struct TypeK_Reading {
        long headers = 0;
        long bad_header_line = 0;
        CString bad_header;
        long stray_line = 0;
        std::vector<std::pair<long, CString>> unread_rows;
    };
    // Reads the blocks of a TYPE_K text into new drawings of the continuous
    // elevation, free of any building (result emptied first). A malformed
    // header row ends the reading quietly (the answer says where); a block
    // that does not read throws its text ("***** 第k-i連續梁: 辨識字串<row>之
    // 格式不符, ..."), with a line naming the span and field for a bar size
    // outside the active table, a count outside 0 to 255, two bar sizes in
    // one face at one place, a row given twice in the block (a header
    // line deleted would merge two blocks), or a size, length, level or
    // support that is no number or beyond a building's (a span's width and
    // depth 1 to 10000 cm; the line, row and span named); the blocks read
    // before stay in result.
    static TypeK_Reading read_TYPE_K(const std::string& text, std::vector<TypeK_Block>& result);
    // The short listing (bars, stirrups and side bars of each span) and the
    // boxed table (design forces, required areas, bars), appended to out;
    // title the frame name ("?" without one), number not used.
    void write_TYPE_K_2(std::string& out, const char* title, long number) const;
    void write_TYPE_K_3(std::string& out, const char* title, long number) const;
    // Reads a SKETRA beam rebar text: one new drawing per beam, in file
    // order (drawings emptied first). A beam that does not read throws its
    // "NG: CKT_DrawBeams::read_SKETRA,..." text; the beams before it stay.
    static void read_SKETRA(const std::string& text, std::vector<std::unique_ptr<CKT_DrawBeams>>& drawings);
    // One single-span drawing per span listed on the girder, beam and
    // ground-beam sheets of a Vandex workbook, appended to drawings. A
    // workbook that does not open, or holds none of the three sheets,
    // throws "NG: ..."; a group that cannot be read (names, sizes, bars,
    // a story the building lacks) is skipped and reported with its sheet,
    // row and field.
    static void import_Vandex(CKT_Model* building, const CString& path,
                              std::vector<std::unique_ptr<CKT_DrawBeams>>& drawings);

private:
    const CKT_DrawBeams& m_drawing;
};

#pragma once
// The cells of the beam rebar workbooks, apart from the command that writes
// them: the "RCB" table (one row per beam group) and the Vandex
// workbook's beam blocks and column rows, which the Vandex readers of the
// beam and column drawings read back at the same cells.
#include <string>
#include <vector>

#include "CString.h"
#include "xlsx_writer.h"

class CKT_Beam_RC;
class CKT_Column_RC;
class CKT_DrawColumns;
class CKT_DrawCtl_Column;
class CKT_DrawSpan;
class CKT_Floor;
class CRecord;

namespace vorn::beam_excel {

// The beams in the order the export takes them: girders of the upper
// stories, other beams of the upper stories, girders of the bottom story,
// other beams of the bottom story.
struct BeamLists {
    std::vector<CKT_Beam_RC*> upper_girders, upper_beams, bottom_girders, bottom_beams;
    bool empty() const {
        return upper_girders.empty() && upper_beams.empty() && bottom_girders.empty() && bottom_beams.empty();
    }
};

// The RC beams of a story (hidden ones too) into the four lists.
void collect_story(CKT_Floor* story, BeamLists& lists);
// The first story on the record's parent chain, or null.
CKT_Floor* story_of(const CRecord* record);

// The 32 header fields of "RCB" (text, column width in characters).
std::vector<CVORN_EXCEL_Field> rcb_header();
// The bar size of each zone (left, middle, right) of a span's face, -1
// where it has no bars; false when a zone holds two sizes.
bool zone_sizes(const CKT_DrawSpan& span, int face, long sizes[3]);
// The 32 cells of a row: the span's name, sizes, bars and stirrups (each
// zone of each face with its own bar size), the group's beam count, and the
// representative beam's length, slab, support and cover figures.
std::vector<CString> rcb_row(CKT_Beam_RC& representative, CKT_DrawSpan& span, size_t beams_in_group);

struct RcbResult {
    CVORN_EXCEL_Sheet sheet;
    // The story report (the OK/NG table).
    CString report;
    // Names of the spans without bars or stirrups (no row).
    std::vector<CString> mixed;
    // Names of the spans with two bar sizes in one zone of a face, which a
    // row cannot carry (no row: the export refuses them).
    std::vector<CString> two_sizes;
    // The RC beams left out for having no beam group.
    long ungrouped = 0;
    // The spans whose audit on the beams they stand for is NG ("name:
    // reason", a name once with each of its reasons): no row, their beams
    // counted NG.
    std::vector<CString> failed;
    // The groups ("story group") given no row because a beam of theirs
    // stands on an NG span, though the span the row would be written from
    // is OK.
    std::vector<CString> ng_rows;
    // The beams counted NG in the report (no drawn span, or an NG span).
    long ng = 0;
};
// The "RCB" sheet of the lists: grouped beams only, one row per group (at
// its first story, counting its beams on every story) whose first beam has
// a drawn span. The beams without a group are
// counted, and the report says they were left out and how to group them.
RcbResult make_rcb(const BeamLists& lists);
// What the report and the command say of count beams left out for having
// no group: that they are not listed and how to group them.
CString ungrouped_note(long count);
// The report's list of spans left out for their audit ("name: reason" each).
CString failed_note(const std::vector<CString>& failed);
// The line naming the groups given no row for a beam on an NG span, ""
// when there are none.
CString ng_rows_note(const std::vector<CString>& rows);

// The Vandex beam sheets' names, in the order they are filled.
extern const char* const kVandexBeamSheets[3];
extern const char* const kVandexColumnSheet;
// Writes the beam's block at row r (from 0) of the sheet: four rows.
void vandex_beam_block(CVORN_EXCEL_Sheet& sheet, long r, CKT_Beam_RC& beam, CKT_DrawSpan& span);
// Writes the column's row at row e (from 0): story and name always, the rest
// when its drawing is rectangular. 1 rectangular, 2 another drawing, 0 none.
int vandex_column_row(CVORN_EXCEL_Sheet& sheet, long e, CKT_Floor& story, CKT_Column_RC& column,
                      CKT_DrawColumns* drawing);

// Fills the template's copy: the beam sheets as the flags ask ("地梁配筋"
// always) and every story's columns on "柱" (their drawings found through
// the column drawing controller); the report of both summaries. The sheets
// must be there (the caller checked the template). A span or column drawing
// whose audit on its members is NG is not written: counted NG and listed
// with its reason; ng, when given, takes the beams and columns counted NG.
CString fill_vandex(std::vector<CVORN_EXCEL_Sheet>& sheets, const BeamLists& lists, bool girders, bool beams,
                    const std::vector<CKT_Floor*>& stories, CKT_DrawCtl_Column* columns, long* ng = nullptr);

// The template's sheets with their cells (texts as texts, numbers as
// numbers), column widths and merged ranges; false with the reason when the
// template cannot be read or lacks one of the sheets named in required.
bool read_template(const CString& path, const std::vector<std::string>& required,
                   std::vector<CVORN_EXCEL_Sheet>& sheets, CString& why);

}  // namespace vorn::beam_excel

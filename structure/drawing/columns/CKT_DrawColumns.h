#pragma once
// The rebar drawing of one column (or a stack of columns) in a column
// table: its cell in the table, the stories it covers, and its bars. The
// section layout, the bars and the drawing come with the column drawing
// work; here is what the model asks of a drawing.
//
// Its members: the drawing bears the column's name and stands for the
// stories from its start story down (as many as it covers); on each, the
// column of that name (or, without one, the brace) is a member, or the
// members of its column group when it has one. The start story lives in
// memory: it is not stored with the drawing in the binary model file yet.
#include <vector>

#include "CKT_Structure.h"
#include "CString.h"

class CKT_Floor;
class CKT_Member_Line;

class CKT_DrawColumns : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawColumns)

public:
    CKT_DrawColumns() = default;
    // The members lose their link to the drawing.
    ~CKT_DrawColumns() override;
    // "System_PreDestory" (the drawing is about to go, still in its tree):
    // the members lose their link to it. 0.
    long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                       CVORN_MenuItem* item = nullptr) override;
    // The record part, the cell and the story range.
    CKT_DrawColumns& operator=(const CKT_DrawColumns& other);

    // Empties both lists, then fills main with the distinct main-bar ids and
    // ties with the distinct tie-bar ids (ids of the active rebar table) of
    // the drawing. A drawing without bars leaves both empty.
    virtual void get_rebar_MS(std::vector<long>& main, std::vector<long>& ties);
    // The section's sizes as text; a drawing of no section kind: " ".
    virtual CString get_dimension() { return " "; }
    // The largest main-bar and tie size; a drawing of no section kind: -1.
    virtual long inq_max_rebar(long*) { return -1; }
    virtual long inq_max_stirrup(long*) { return -1; }

    // Number of stories covered and the first of them.
    long get_floor_count() const { return ml_Floor_Count; }
    CKT_Floor* get_floor_start() const { return mp_Floor_Start; }
    void set_floor_start(CKT_Floor* story, short count) {
        mp_Floor_Start = story;
        ml_Floor_Count = count;
    }
    // Empties out, then appends the members the drawing stands for, story
    // by story (a group met on several stories adds its members each time);
    // answers their number. A drawing outside a building, or whose start
    // story is gone, has none.
    long get_members(std::vector<CKT_Member_Line*>& out) const;
    // The drawing's cell in its table (column, row).
    void inq_location(long& col, long& row) const {
        col = mi_Col;
        row = mi_Row;
    }
    void set_col(short col) { mi_Col = col; }
    void set_row(short row) { mi_Row = row; }

private:
    short mi_Col = 0;
    short mi_Row = 0;
    long ml_Floor_Count = 0;
    CKT_Floor* mp_Floor_Start = nullptr;
};

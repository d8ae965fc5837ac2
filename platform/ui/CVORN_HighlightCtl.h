#pragma once
// The highlight manager: how the records a command holds are shown. Its
// first entity attribute (colour, line width, line pattern) is what a
// picked member is drawn with; the drawing colour marks a drawing that a
// command holds. A command keeps its own copy of the attribute, which the
// user may change in the command's dialog ("7. Highlight").
#include <vector>

#include "CTALM_Entity_Attribute.h"
#include "record_highlight.h"

class CRecord;
class CVORN_DLGx;

class CVORN_Highlight_Attribute;

class CVORN_HighlightCtl {
public:
    static CVORN_HighlightCtl* get();

    // Entity 0 is the highlight of picked records.
    const CTALM_Entity_Attribute& get_entity_attribute(long i = 0) const;
    // The colour of highlighted drawings, three floats 0 .. 1.
    const float* get_drawing_color() const { return mf_Drawing; }

    // ---- packs --------------------------------------------------------------
    // What a command holds picked, step by step: a stack of packs, one a
    // pick step, each record in them shown with the packs' look (the first
    // entity attribute, or what the rows of edit_ui1 made of it). Records
    // are kept in the order they were pushed, packs oldest first; a record
    // deleted while held is passed over everywhere. The command that pushes
    // packs takes them back (pop, removeA, recover) before it ends.

    // A new pack of the records (null ones, repeats and records a pack
    // already holds passed over); answers how many it holds. An empty pack
    // is not made.
    long push1(const std::vector<CRecord*>& records);
    // The same; mode, style, index and flag are the picking step's (the
    // commands pass 1, their style, -1, 1) and change nothing here.
    long push2(const std::vector<CRecord*>& records, long mode, long style, long index, long flag);
    // Takes the records out of every pack, giving them their own looks;
    // packs left empty go. Answers how many were taken out.
    long removeA(const std::vector<CRecord*>& records);
    // Takes the newest pack back: 1, or 0 when there is none.
    long pop();
    // Whether a pack holds the record.
    bool hitest(const CRecord* record) const;
    // The records held, packs oldest first, and their number.
    std::vector<CRecord*> get_objects() const;
    long get_objects_num() const;
    long get_packs_num() const;
    // Gives every held record its own look and keeps the packs (before the
    // records are changed: their own looks are what change), then shows
    // them highlighted again.
    void packs_recover();
    void packs_rebuild();
    // Drops every pack: 1 when any record was held, else 0.
    int recover();
    // The packs' look rows under a line "<prefix>線" (colour, line width,
    // line pattern), and their notifications: 1 when a row of theirs
    // changed (the held records are restyled), else 0.
    void edit_ui1(CVORN_DLGx& dlg, const char* prefix);
    int OnGridNotify1(const CVORN_DLGx& dlg, unsigned long long code, long long item);

private:
    CVORN_HighlightCtl();
    ~CVORN_HighlightCtl();
    struct pack {
        std::vector<CRecord*> records;
        std::vector<unsigned long long> serials;
        record_highlight lit;
    };
    CVORN_Highlight_Attribute& look();
    // The live records of a pack.
    static std::vector<CRecord*> live(const pack& p);
    std::vector<CTALM_Entity_Attribute> mo_Entities;
    float mf_Drawing[3] = {1.0f, 0.0f, 1.0f};
    std::vector<pack> mo_Packs;
    CVORN_Highlight_Attribute* mp_Look = nullptr;
    bool mb_Shown = true;  // false between packs_recover and packs_rebuild
};

// A command's highlight attribute with its short dialog rows (colour, line
// width, line pattern) and its settings under the command's profile
// section (keys "highlight.color", "highlight.width", "highlight.pattern").
class CVORN_Highlight_Attribute {
public:
    CVORN_Highlight_Attribute();

    void profile_io(const char* section, long io);
    // Adds the rows to the dialog.
    void edit_ui_simple(CVORN_DLGx& dlg);
    // 1 when the notification was a change of one of its rows (the caller
    // then restyles what it highlights), else 0.
    int on_grid_notify(const CVORN_DLGx& dlg, unsigned long long code, long long item);

    CTALM_Entity_Attribute mo_Attribute;

private:
    long ml_Id_Color = -1, ml_Id_Width = -1, ml_Id_Pattern = -1;
    float mf_Color[3] = {1, 0.5f, 0};
    BYTE mu_Width = 1;
    long ml_Pattern = 0;
};

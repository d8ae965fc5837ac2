#pragma once
// One drawn span of a continuous-beam drawing: it shows one or more RC beams
// of the model and carries their drawn rebar. The rebar, the supports and
// the layout come with the beam drawing work; here is what the model asks of
// a span.
//
// Rebar: the bars the drawing shows, three cores in the span's own left,
// middle and right order. The drawing work fills it and gives it its
// stored form; until then it lives with the span in memory.
//
// Model beams: a span stands, on each story of its drawing, for the beam of
// its model name ("nil" in a new span). The RC beams it draws are listed
// (not owned, each with its serial, so that a beam that went is never
// reached); each of them keeps a link back to the span. Setting the list
// moves the links; a span that goes takes its links with it. The model
// name and the list live in memory: the binary model file keeps only the
// beams' links.
#include <vector>

#include "CKT_Structure.h"

class CKT_Building;
class CVORN_Ctl_CStdioFile;
#include "CVORN_MemberRebar_BeamRC.h"

class CKT_Beam_RC;

class CKT_DrawSpan : public CKT_Structure {
    DECLARE_SERIAL(CKT_DrawSpan)

public:
    CKT_DrawSpan() = default;
    ~CKT_DrawSpan() override;

    const CString& get_model_name() const { return mo_Model_Name; }
    void get_model_name(CString& out) const { out = mo_Model_Name; }
    void set_model_name(const char* name) { mo_Model_Name = name ? name : ""; }
    // The RC beams the span draws, in order (those that still live).
    std::vector<CKT_Beam_RC*> inq_beam_RCs() const;
    void get_Beam_RCs(std::vector<CKT_Beam_RC*>& out) const { out = inq_beam_RCs(); }
    // Replaces the list: the beams of the old list drop their link to the
    // span, each beam of the new one links it.
    void set_Beam_RCs(const std::vector<CKT_Beam_RC*>& beams);
    // Takes a beam that links the span into the list (once).
    void add_Beam_RC(CKT_Beam_RC* beam);
    // Code 1: record r goes away; a listed beam is dropped from the list.
    long record_notify1(long code, CRecord* r) override;

    // Empties both lists, then fills main with the distinct main-bar ids and
    // stirrups with the distinct stirrup-bar ids (ids of the active rebar
    // table) that the span's three sections use. A span without drawn rebar
    // leaves both empty.
    virtual void get_rebar_MS(std::vector<long>& main, std::vector<long>& stirrups);

    CVORN_MemberRebar_BeamRC& get_rebar() { return mo_Rebar; }
    void reset_rebar() { mo_Rebar.reset_data(); }
    // Kind 1: 1 when a core has top or bottom bars; 0 otherwise.
    int is_ready_rebar(long kind);
    // The record part, the model name and the rebar of another span (not
    // its beams).
    void copy(CRecord* other) override;

    // ---- text model file ----
    // The span line (name in quotes, model name or "nil", sizes, left
    // support, upper column width), the six rebar lines and the two wall
    // lines; flag adds the explanatory comments. 1.
    int write_data(CVORN_Ctl_CStdioFile& file, int flag);
    // Reads those lines into the span: 1. Throws a text naming the line when
    // a line does not read or a value is out of range (the span unchanged).
    int read_talm(CVORN_Ctl_CStdioFile& file) override;
    // ---- end of text model file ----

private:
    struct Beam_Link {
        CKT_Beam_RC* beam;
        ULONGLONG serial;
    };
    // The beam of a link while it lives, else null.
    static CKT_Beam_RC* live(const Beam_Link& link);

    CString mo_Model_Name = "nil";
    std::vector<Beam_Link> mo_Beam_RCs;
    CVORN_MemberRebar_BeamRC mo_Rebar;
};

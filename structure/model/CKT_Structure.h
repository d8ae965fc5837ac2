#pragma once
// The common base of every record of the building model. It gives each
// record an attribute object of its own (a CAttribute_Obj, owned and deleted
// by the record) and fixes the operations every model record offers beyond
// CRecord: text model file hooks, the story-shear hook, display-name hooks
// and the application of an entity attribute. A record without text-model
// data reads and writes nothing and reports success.
#include <vector>

#include "CRecord.h"

class CKT_Frame;
class CStdioFile;
class CTALM_Entity_Attribute;
class CVORN_Ctl_CStdioFile;
class CVORN_Ctl_UShear;
class MKT_Vector3d;

class CKT_Structure : public CRecord {
    DECLARE_SERIAL(CKT_Structure)

public:
    CKT_Structure();
    ~CKT_Structure() override;
    // The record part only: the attribute object stays the record's own, with
    // its own values.
    CKT_Structure& operator=(const CKT_Structure& other);

    // The record part; a plain CKT_Structure adds nothing of its own.
    void Serialize(CArchive& ar) override;

    // Reads the record's data from an open text model file: 1.
    virtual int read_talm(CVORN_Ctl_CStdioFile& file);
    // Writes the record's data: 1.
    virtual int write_data(CStdioFile& file, int mode);
    virtual void write_talm(CStdioFile& file, int mode);
    // The story-shear computation of the record in a frame whose two
    // direction vectors are given.
    virtual void UShear_calculate(CKT_Frame* frame, MKT_Vector3d& u, MKT_Vector3d& v, CVORN_Ctl_UShear& settings);
    virtual void update_DisplayName();
    virtual void update_DisplayName_plane();
    // Colour, line pattern and line width of the entity attribute, in that
    // order.
    virtual void set_member_attribute(CTALM_Entity_Attribute& attribute);
};

// Appends the closed outline of the axis-parallel rectangle (x1, y1)-(x2, y2):
// (x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1), ten floats.
void draw_rect(double x1, double y1, double x2, double y2, std::vector<float>& out);

// Colours neighbouring parts apart: index % count picks light red, green,
// blue, cyan, magenta or yellow (remainders 0 .. 5); any other remainder
// (6 and more, or negative) gives grey. count must be positive.
void set_color_cycle(long index, long count, CRecord* record);

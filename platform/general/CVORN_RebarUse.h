#pragma once
// Rebar usage records of the quantity take-off: one record is a group of
// identical bars (a bar size of the active rebar table and a count) with the
// length of one bar. The drawings make them (beam drawings per span, column
// drawings per storey), the story take-off weighs them, adds them up per bar
// size and lists them.
//
// Units: cm for lengths, kg for weights; unit weights of the rebar table are
// kgf/m, so one bar weighs REBAR_WEIGHT(size) / 100 x its length.
//
// Kinds:
//   CVORN_RebarUse_Major_Beam    a beam main bar piece (one bar, count 1),
//                                its anchors and its splice length;
//   CVORN_RebarUse_Major_Column  a group of column main bars over one storey
//                                with their hook end, lap and coupler sizes;
//   CVORN_RebarUse_Hoop          a closed hoop with two 135-degree hooks;
//   CVORN_RebarUse_HoopU         an open U stirrup with two 135-degree hooks;
//   CVORN_RebarUse_Tie           a cross tie, 135-degree hook at one end and
//                                a 90-degree hook with a tail at the other;
//   CVORN_RebarUse_TieD          a cross tie with 135-degree hooks at both
//                                ends;
//   CVORN_RebarUse_Torsion       straight side (skin) bars.
#include <map>
#include <utility>
#include <vector>

#include "CString.h"

class CVORN_RebarUse {
public:
    CVORN_RebarUse() = default;
    virtual ~CVORN_RebarUse() = default;
    CVORN_RebarUse(const CVORN_RebarUse&) = default;
    CVORN_RebarUse& operator=(const CVORN_RebarUse&) = default;

    // The class name (used to pick records of one kind).
    virtual const char* get_class_name() const { return "CVORN_RebarUse"; }
    // The kind as the detail lines name it ("主筋", "箍筋", ...).
    virtual const char* get_label() const { return "鋼筋"; }

    void set_id_num(long size, long count) {
        ml_Id = size;
        ml_Num = count;
    }
    long get_id() const { return ml_Id; }
    long get_num() const { return ml_Num; }

    // Length of one bar of the record as cut, hooks, anchors and laps
    // included (cm).
    virtual double cal_length() const { return md_Length; }
    void set_length(double length) { md_Length = length; }
    double get_length() const { return md_Length; }

    // Weight of all bars of the record (kg): unit weight x cal_length x
    // count. A size the active table does not hold, a negative count or a
    // length that is not finite weighs 0.
    double cal_weight() const;
    // The same weight, also added into weights[size] when the size is a
    // position of the vector (the caller sizes it to the rebar table).
    double cal_weight(std::vector<double>& weights) const;
    // Unit weight of the record's size, kg/cm (0 outside the table).
    double inq_unit_weight() const;

    // Works out the lap splice length of the record's bars from the main
    // bar and hoop strengths and fc' (kgf/cm²). The base keeps what it
    // has; the main-bar kinds compute theirs.
    virtual void cal_splice_length(double fy, double fc, double fys);
    double get_splice_length() const { return md_Ls; }
    void set_splice_length(double ls) { md_Ls = ls; }

    // The record's detail line (without a line end) into line, which is
    // replaced: mode 0 the beam table's columns, mode 1 the column table's.
    // indent goes in front.
    virtual void inq_details(int mode, const char* indent, CString& line) const;

protected:
    // The three lengths the detail line shows in its "a b a" columns and
    // the lap length.
    virtual void inq_parts(double& a, double& b, double& c) const;

    long ml_Id = -1;
    long ml_Num = 0;
    double md_Length = 0.0;
    double md_Ls = 0.0;
};

// A piece of a beam main bar: one bar of a layer of a face of one span.
class CVORN_RebarUse_Major_Beam : public CVORN_RebarUse {
public:
    const char* get_class_name() const override { return "CVORN_RebarUse_Major_Beam"; }
    const char* get_label() const override { return "主筋"; }

    // Reach bits: 4 the left end, 2 the middle, 1 the right end of the
    // span; 7 is a bar through the whole span (the bar type the splice rules
    // look at).
    void set_type(long reach) { ml_Type = reach; }
    long get_type() const { return ml_Type; }
    // Face 0 top, 1 bottom; layer index from the outside in.
    void set_face(long face, long layer) {
        ml_Face = face;
        ml_Layer = layer;
    }
    long get_face() const { return ml_Face; }
    long get_layer() const { return ml_Layer; }

    // Anchors the bar at end 0 (left) or 1 (right) into the support with a
    // standard 90-degree hook: hook development length
    // ldh = 0.075 fy db / √fc' (at least 8 db and 15 cm) plus the hook's
    // tail of 12 db. a is fc', b is fy of the beam (kgf/cm²). A bad value
    // gives an anchor of 0.
    void set_anchor(long end, double a, double b);
    double get_anchor(long end) const { return (end == 0 || end == 1) ? md_Anchor[end] : 0.0; }
    // Lengthens the straight part (a bar that runs on over a support).
    void add_length(double dl) { md_Length += dl; }

    // Class B lap, 1.3 ld (ACI 318-11 12.15); ld of a top bar takes the
    // top-bar factor (ldt).
    void cal_splice_length(double fy, double fc, double fys) override;
    // Straight part and the two anchors.
    double cal_length() const override { return md_Length + md_Anchor[0] + md_Anchor[1]; }
    void inq_details(int mode, const char* indent, CString& line) const override;

    // The laps of one row of bars that run on from span to span with bars
    // of a stock length of step cm: places[k] is the row's bar of span k
    // or null (the row occupies the places from offset on until the first
    // null). Through length Lt = the sum of the bars' cal_length; laps
    // n = 0 when Lt <= stock, else ceil((Lt - stock) / (stock - Ls)) with Ls
    // the largest lap of the row; the lap weight n x Ls x unit weight is
    // added into weights[size] (when given and the size is in it) and
    // returned. With report a line "Lt n Ls n*Ls weight" is appended. A
    // stock length not above Ls counts no laps.
    static double cal_splices(double step, const std::vector<CVORN_RebarUse_Major_Beam*>& places, long offset,
                              std::vector<double>* weights, CString* report);

protected:
    void inq_parts(double& a, double& b, double& c) const override;

private:
    long ml_Type = 0;
    long ml_Face = 0;
    long ml_Layer = 0;
    double md_Anchor[2] = {0.0, 0.0};
};

// Column main bars of one storey: bars of one size (or one pair of sizes:
// this storey's and the storey's it splices with).
class CVORN_RebarUse_Major_Column : public CVORN_RebarUse {
public:
    const char* get_class_name() const override { return "CVORN_RebarUse_Major_Column"; }
    const char* get_label() const override { return "柱主筋"; }

    // The hook or anchorage added at the bar's end (cm).
    void set_end_length(double length) { md_End = length; }
    double get_end_length() const { return md_End; }
    // This storey's size and the size of the bar it continues from (-1
    // none).
    void set_sizes(long own, long other) {
        ml_Size_Own = own;
        ml_Size_Other = other;
    }
    long get_size_own() const { return ml_Size_Own; }
    long get_size_other() const { return ml_Size_Other; }
    // The two bar sizes a mechanical coupler joins (-1 none): one coupler
    // per bar of the record.
    void set_coupler(long a, long b) {
        ml_Coupler[0] = a;
        ml_Coupler[1] = b;
    }
    long get_coupler(long k) const { return (k == 0 || k == 1) ? ml_Coupler[k] : -1; }
    int has_coupler() const { return ml_Coupler[0] >= 0 && ml_Coupler[1] >= 0; }

    // The lap is set by the drawing (set_splice_length); this keeps it.
    void cal_splice_length(double, double, double) override {}
    // Bar, end and lap.
    double cal_length() const override { return md_Length + md_End + md_Ls; }
    void inq_details(int mode, const char* indent, CString& line) const override;

protected:
    void inq_parts(double& a, double& b, double& c) const override;

private:
    double md_End = 0.0;
    long ml_Size_Own = -1;
    long ml_Size_Other = -1;
    long ml_Coupler[2] = {-1, -1};
};

// Transverse bars. init takes the centre line of the bar: two corners (a
// hoop's rectangle, a tie's two ends), the bend radius r at the bar's centre
// line and the straight extension e of a 135-degree hook. A 90-degree bend
// of radius r shortens the bar's corner by (2 - π/2) r; a 135-degree hook
// adds its arc 3πr/4 and e.
class CVORN_RebarUse_Hoop : public CVORN_RebarUse {
public:
    const char* get_class_name() const override { return "CVORN_RebarUse_Hoop"; }
    const char* get_label() const override { return "箍筋"; }
    void init(double x1, double y1, double x2, double y2, double r, double e);
    double cal_length() const override;

protected:
    void inq_parts(double& a, double& b, double& c) const override;
    double md_X1 = 0.0, md_Y1 = 0.0, md_X2 = 0.0, md_Y2 = 0.0;
    double md_R = 0.0, md_E = 0.0;
};

// Open at the top: the bottom and the two legs.
class CVORN_RebarUse_HoopU : public CVORN_RebarUse_Hoop {
public:
    const char* get_class_name() const override { return "CVORN_RebarUse_HoopU"; }
    const char* get_label() const override { return "U型箍"; }
    double cal_length() const override;
};

class CVORN_RebarUse_Tie : public CVORN_RebarUse_Hoop {
public:
    const char* get_class_name() const override { return "CVORN_RebarUse_Tie"; }
    const char* get_label() const override { return "繫筋"; }
    // The tail is the straight end of the 90-degree hook.
    void init(double x1, double y1, double x2, double y2, double r, double e, double tail);
    double cal_length() const override;

protected:
    void inq_parts(double& a, double& b, double& c) const override;
    double md_Tail = 0.0;
};

class CVORN_RebarUse_TieD : public CVORN_RebarUse_Hoop {
public:
    const char* get_class_name() const override { return "CVORN_RebarUse_TieD"; }
    const char* get_label() const override { return "雙彎繫筋"; }
    double cal_length() const override;

protected:
    void inq_parts(double& a, double& b, double& c) const override;
};

class CVORN_RebarUse_Torsion : public CVORN_RebarUse {
public:
    const char* get_class_name() const override { return "CVORN_RebarUse_Torsion"; }
    const char* get_label() const override { return "腰筋"; }
};

// A mechanical coupler between two bar sizes.
class CVORN_Coupler {
public:
    void init_data(long a, long b) {
        ml_Size[0] = a;
        ml_Size[1] = b;
    }
    long get_size(long k) const { return (k == 0 || k == 1) ? ml_Size[k] : -1; }

private:
    long ml_Size[2] = {-1, -1};
};

// An owning list of records: the records are deleted with the list or when
// the list is replaced.
template <class T>
class CVORN_Objects;

template <class T>
class CVORN_Objects<T*> : public std::vector<T*> {
public:
    CVORN_Objects() = default;
    CVORN_Objects(const CVORN_Objects&) = delete;
    CVORN_Objects& operator=(const CVORN_Objects&) = delete;
    CVORN_Objects(CVORN_Objects&& other) noexcept : std::vector<T*>(std::move(other)) { other.clear(); }
    CVORN_Objects& operator=(CVORN_Objects&& other) noexcept {
        if (this != &other) {
            delete_all();
            std::vector<T*>::operator=(std::move(other));
            other.clear();
        }
        return *this;
    }
    ~CVORN_Objects() { delete_all(); }
    void delete_all() {
        for (T* p : *this) delete p;
        std::vector<T*>::clear();
    }
};

// Deletes the records of a plain list and empties it.
void delete_rebar_uses(std::vector<CVORN_RebarUse*>& uses);

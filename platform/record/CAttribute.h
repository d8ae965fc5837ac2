#pragma once
// The display attribute of a record: colour (red, green, blue, alpha, each
// 0 .. 1), line pattern and line width bytes, layer number and a flag byte
// whose bit 0x04 is the visible bit. A record owns its attribute; the
// highlight swaps a duplicate in and the original back out.
#include <vector>

#include "CObject.h"
#include "afx_types.h"

class CArchive;

class CAttribute : public CObject {
    DECLARE_SERIAL(CAttribute)

public:
    enum : BYTE { FLAG_VISIBLE = 0x04 };

    CAttribute() = default;
    ~CAttribute() override = default;

    // A new attribute of the same class with the same values; the caller owns
    // it.
    CAttribute* duplicate() const;
    // Takes over the values of another attribute (the parts both classes
    // have).
    virtual void copy(const CAttribute& other);

    int is_visible() const { return (mu_Flag & FLAG_VISIBLE) != 0; }
    void set_visible(int on) { set_flag_bit(FLAG_VISIBLE, on); }
    BYTE get_mmFlag() const { return mu_Flag; }
    void set_mmFlag(BYTE flag) { mu_Flag = flag; }
    void set_flag_bit(BYTE bit, int on) { mu_Flag = static_cast<BYTE>(on ? (mu_Flag | bit) : (mu_Flag & ~bit)); }

    float get_mfRed() const { return mf_Red; }
    float get_mfGreen() const { return mf_Green; }
    float get_mfBlue() const { return mf_Blue; }
    float get_mfAlpha() const { return mf_Alpha; }
    void set_mfRed(float v) { mf_Red = v; }
    void set_mfGreen(float v) { mf_Green = v; }
    void set_mfBlue(float v) { mf_Blue = v; }
    void set_mfAlpha(float v) { mf_Alpha = v; }
    void set_color(float red, float green, float blue) { mf_Red = red; mf_Green = green; mf_Blue = blue; }

    BYTE get_mmLinePattern() const { return mu_LinePattern; }
    void set_mmLinePattern(BYTE v) { mu_LinePattern = v; }
    BYTE get_mmLineWidth() const { return mu_LineWidth; }
    void set_mmLineWidth(BYTE v) { mu_LineWidth = v; }
    long get_mmLayer() const { return ml_Layer; }
    void set_mmLayer(long v) { ml_Layer = v; }

    // Archive form: version, flag byte, four colour floats, pattern, width,
    // layer (int32). Derived classes add theirs after it.
    void Serialize(CArchive& ar) override;
    // In-memory snapshot of the same values; returns the bytes written/read.
    virtual long write_byte(std::vector<unsigned char>& out) const;
    virtual long read_byte(const unsigned char* data);

private:
    BYTE mu_Flag = FLAG_VISIBLE;
    float mf_Red = 1.0f;
    float mf_Green = 1.0f;
    float mf_Blue = 1.0f;
    float mf_Alpha = 1.0f;
    BYTE mu_LinePattern = 0;
    BYTE mu_LineWidth = 1;
    long ml_Layer = 0;
};

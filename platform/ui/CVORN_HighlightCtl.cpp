/*
 * Keeps a stack of picked records and draws them in a common look until they are taken back. Each
 * pack pairs its records with their serial numbers and holds the highlight that can give the
 * records their own looks again. Pushing lights records only while the packs are shown; between
 * packs_recover and packs_rebuild the stack can still change, and the rebuild lights what is left.
 * The look is an attribute that starts from the profile's colour and can be edited through dialog
 * rows, whose changes restyle the packs.
 */
#include "CVORN_HighlightCtl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CRecord.h"
#include "CVORN_DLGx.h"
#include "KTUI_profile.h"

namespace {

constexpr const char* kSection = "CVORN_HighlightCtl";
// Line patterns the grid offers, by their index: solid, dashed, dotted.
const std::vector<CString>& pattern_names() {
    static const std::vector<CString> names{"實線", "虛線", "點線"};
    return names;
}

// Limits a component to 0 .. 1, so 1.7 gives 1 and -0.2 gives 0; an infinite value or NaN gives 1.
float unit(double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0); }

// Reads three colour components 0 .. 1; what cannot be read keeps rgb.
void read_color(const char* section, const char* key, float* rgb) {
    double c[3] = {rgb[0], rgb[1], rgb[2]};
    // The components are read into a copy, so a setting with fewer than three numbers leaves rgb
    // wholly as it was.
    if (ini_readPt(section, key, c, 3) != 3) return;
    for (int i = 0; i < 3; ++i) rgb[i] = unit(c[i]);
}

}  // namespace

CVORN_HighlightCtl* CVORN_HighlightCtl::get() {
    static CVORN_HighlightCtl* ctl = new CVORN_HighlightCtl;
    return ctl;
}

CVORN_HighlightCtl::CVORN_HighlightCtl() {
    // The orange of the views' selection, three pixels wide: apart from
    // every member colour of the drawing control.
    CTALM_Entity_Attribute lit;
    lit.mf_Red = 1.0f;
    lit.mf_Green = 0.5f;
    lit.mf_Blue = 0.0f;
    lit.mu_LineWidth = 3;
    float rgb[3] = {lit.mf_Red, lit.mf_Green, lit.mf_Blue};
    read_color(kSection, "color", rgb);
    lit.mf_Red = rgb[0];
    lit.mf_Green = rgb[1];
    lit.mf_Blue = rgb[2];
    read_color(kSection, "drawing.color", mf_Drawing);
    mo_Entities.push_back(lit);
}

// The look cannot be made in the manager's constructor: its own constructor calls
// CVORN_HighlightCtl::get(), which would enter the initialization of the static there a second
// time.
CVORN_Highlight_Attribute& CVORN_HighlightCtl::look() {
    // Made on first use: it starts from the manager's first attribute.
    if (!mp_Look) mp_Look = new CVORN_Highlight_Attribute;
    return *mp_Look;
}

// ---- packs -------------------------------------------------------------------------------

std::vector<CRecord*> CVORN_HighlightCtl::live(const pack& p) {
    // A held pointer may outlive its record, so it is only compared, not followed, until its
    // serial is found to lead to the same address.
    std::vector<CRecord*> out;
    for (size_t i = 0; i < p.records.size(); ++i)
        if (CRecord::find_live(p.serials[i]) == p.records[i]) out.push_back(p.records[i]);
    return out;
}

long CVORN_HighlightCtl::push1(const std::vector<CRecord*>& records) {
    pack p;
    for (CRecord* r : records) {
        // The new pack is not in mo_Packs yet, so hitest finds only records of earlier packs and
        // the search in p finds repeats within this call. With b already held, pushing a, null, a,
        // b makes a pack of one.
        if (!r || hitest(r) || std::find(p.records.begin(), p.records.end(), r) != p.records.end()) continue;
        p.records.push_back(r);
        p.serials.push_back(r->get_serial());
        if (mb_Shown) p.lit.add(r, look().mo_Attribute);
    }
    // Counted before the pack is moved onto the stack, which leaves p without dependable contents.
    const long n = static_cast<long>(p.records.size());
    if (n > 0) mo_Packs.push_back(std::move(p));
    return n;
}

long CVORN_HighlightCtl::push2(const std::vector<CRecord*>& records, long, long, long, long) { return push1(records); }

long CVORN_HighlightCtl::removeA(const std::vector<CRecord*>& records) {
    // Every look back, newest first, the records out, the rest shown again.
    const bool shown = mb_Shown;
    if (shown) packs_recover();
    long removed = 0;
    for (pack& p : mo_Packs)
        for (size_t i = p.records.size(); i-- > 0;)
            if (std::find(records.begin(), records.end(), p.records[i]) != records.end()) {
                // Records and serials are matched by index, so both lose the same position.
                // Walking from the end keeps the indexes still to be visited valid.
                p.records.erase(p.records.begin() + static_cast<std::ptrdiff_t>(i));
                p.serials.erase(p.serials.begin() + static_cast<std::ptrdiff_t>(i));
                ++removed;
            }
    mo_Packs.erase(std::remove_if(mo_Packs.begin(), mo_Packs.end(), [](const pack& p) { return p.records.empty(); }),
                   mo_Packs.end());
    // Packs that were recovered when the call came stay so; the caller's packs_rebuild shows them
    // later.
    if (shown) packs_rebuild();
    return removed;
}

long CVORN_HighlightCtl::pop() {
    if (mo_Packs.empty()) return 0;
    // The looks go back first, because the pack that knows them is destroyed by the next step.
    mo_Packs.back().lit.restore();
    mo_Packs.pop_back();
    return 1;
}

bool CVORN_HighlightCtl::hitest(const CRecord* record) const {
    if (!record) return false;
    for (const pack& p : mo_Packs)
        for (size_t i = 0; i < p.records.size(); ++i)
            if (p.records[i] == record && CRecord::find_live(p.serials[i]) == record) return true;
    return false;
}

std::vector<CRecord*> CVORN_HighlightCtl::get_objects() const {
    std::vector<CRecord*> out;
    for (const pack& p : mo_Packs)
        for (CRecord* r : live(p)) out.push_back(r);
    return out;
}

long CVORN_HighlightCtl::get_objects_num() const { return static_cast<long>(get_objects().size()); }

long CVORN_HighlightCtl::get_packs_num() const { return static_cast<long>(mo_Packs.size()); }

void CVORN_HighlightCtl::packs_recover() {
    // Newest first, so that looks are undone in the reverse of the order in which they were put
    // on.
    for (auto p = mo_Packs.rbegin(); p != mo_Packs.rend(); ++p) p->lit.restore();
    mb_Shown = false;
}

void CVORN_HighlightCtl::packs_rebuild() {
    // Restoring first lets a rebuild start from the records' own looks even when the packs are
    // still shown.
    for (auto p = mo_Packs.rbegin(); p != mo_Packs.rend(); ++p) p->lit.restore();
    for (pack& p : mo_Packs)
        for (CRecord* r : live(p)) p.lit.add(r, look().mo_Attribute);
    mb_Shown = true;
}

int CVORN_HighlightCtl::recover() {
    // Asked before the packs go. Packs whose records have all been deleted are dropped too, but
    // the answer is then 0.
    const bool held = !get_objects().empty();
    while (pop()) {
    }
    // A recover after packs_recover ends that state as well, so the next push lights its records
    // at once.
    mb_Shown = true;
    return held ? 1 : 0;
}

void CVORN_HighlightCtl::edit_ui1(CVORN_DLGx& dlg, const char* prefix) {
    CString caption(prefix ? prefix : "");
    caption += "線";
    dlg.dlg_item_text(caption.GetString());
    look().edit_ui_simple(dlg);
}

int CVORN_HighlightCtl::OnGridNotify1(const CVORN_DLGx& dlg, unsigned long long code, long long item) {
    if (!look().on_grid_notify(dlg, code, item)) return 0;
    // While the packs are recovered there is nothing to restyle; packs_rebuild uses the changed
    // attribute.
    if (mb_Shown)
        for (pack& p : mo_Packs) p.lit.restyle(look().mo_Attribute);
    return 1;
}

CVORN_HighlightCtl::~CVORN_HighlightCtl() { delete mp_Look; }

const CTALM_Entity_Attribute& CVORN_HighlightCtl::get_entity_attribute(long i) const {
    // An index out of range falls back to entity 0, which exists because the constructor adds it.
    if (i < 0 || i >= static_cast<long>(mo_Entities.size())) i = 0;
    return mo_Entities[static_cast<size_t>(i)];
}

// ---- a command's highlight attribute ----------------------------------------------------

CVORN_Highlight_Attribute::CVORN_Highlight_Attribute()
    : mo_Attribute(CVORN_HighlightCtl::get()->get_entity_attribute(0)) {
    mu_Width = mo_Attribute.mu_LineWidth;
    ml_Pattern = mo_Attribute.mu_LinePattern;
}

// With io 0 the settings are read, with any other value written. The attribute's present values
// serve as the defaults for reading.
void CVORN_Highlight_Attribute::profile_io(const char* section, long io) {
    if (io == 0) {
        float rgb[3] = {mo_Attribute.mf_Red, mo_Attribute.mf_Green, mo_Attribute.mf_Blue};
        read_color(section, "highlight.color", rgb);
        mo_Attribute.mf_Red = rgb[0];
        mo_Attribute.mf_Green = rgb[1];
        mo_Attribute.mf_Blue = rgb[2];
        long width = mo_Attribute.mu_LineWidth, pattern = mo_Attribute.mu_LinePattern;
        ini_read(section, "highlight.width", std::to_string(width).c_str(), nullptr, "%ld", &width);
        ini_read(section, "highlight.pattern", std::to_string(pattern).c_str(), nullptr, "%ld", &pattern);
        // Limited as a long before it is narrowed to a byte: a width of 300 becomes 10, where the
        // cast alone would make it 44.
        mo_Attribute.mu_LineWidth = static_cast<BYTE>(std::clamp(width, 1L, 10L));
        mo_Attribute.mu_LinePattern =
            static_cast<BYTE>(std::clamp(pattern, 0L, static_cast<long>(pattern_names().size()) - 1));
        mu_Width = mo_Attribute.mu_LineWidth;
        ml_Pattern = mo_Attribute.mu_LinePattern;
        return;
    }
    const double rgb[3] = {mo_Attribute.mf_Red, mo_Attribute.mf_Green, mo_Attribute.mf_Blue};
    ini_writePt(section, "highlight.color", rgb, 3, "%.3lf");
    ini_write(section, "highlight.width", nullptr, "%ld", static_cast<long>(mo_Attribute.mu_LineWidth));
    ini_write(section, "highlight.pattern", nullptr, "%ld", static_cast<long>(mo_Attribute.mu_LinePattern));
}

void CVORN_Highlight_Attribute::edit_ui_simple(CVORN_DLGx& dlg) {
    // The rows work on these separate fields, filled afresh from the attribute here;
    // on_grid_notify carries them back into it.
    mu_Width = mo_Attribute.mu_LineWidth;
    ml_Pattern = mo_Attribute.mu_LinePattern;
    mf_Color[0] = mo_Attribute.mf_Red;
    mf_Color[1] = mo_Attribute.mf_Green;
    mf_Color[2] = mo_Attribute.mf_Blue;
    ml_Id_Color = dlg.dlg_item_colorbox("顏色", mf_Color, 1);
    ml_Id_Width = dlg.dlg_item_byte("線寬", mu_Width, 1, 10, 1);
    ml_Id_Pattern = dlg.dlg_item_combo("線型", pattern_names(), ml_Pattern, 1);
}

int CVORN_Highlight_Attribute::on_grid_notify(const CVORN_DLGx& dlg, unsigned long long code, long long item) {
    if (code != 3 && code != 22) return 0;
    const long id = dlg.dlg_getItemID(item);
    // The row ids are -1 until edit_ui_simple has run, so a negative id must be turned away before
    // it could match one of them.
    if (id < 0 || (id != ml_Id_Color && id != ml_Id_Width && id != ml_Id_Pattern)) return 0;
    // All the fields are taken over whichever row changed, and limited again to the ranges the
    // attribute keeps.
    mo_Attribute.mf_Red = unit(mf_Color[0]);
    mo_Attribute.mf_Green = unit(mf_Color[1]);
    mo_Attribute.mf_Blue = unit(mf_Color[2]);
    mo_Attribute.mu_LineWidth = static_cast<BYTE>(std::clamp<int>(mu_Width, 1, 10));
    mo_Attribute.mu_LinePattern =
        static_cast<BYTE>(std::clamp(ml_Pattern, 0L, static_cast<long>(pattern_names().size()) - 1));
    return 1;
}

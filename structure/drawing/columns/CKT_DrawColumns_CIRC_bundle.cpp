/*
 * Keeps one bundle's bars as an ordered list and carries that list to and from the binary archive
 * and the text record. Areas and diameters are looked up by size id in the rebar table whenever
 * they are needed, so nothing derived is stored. Both readers fill a separate list and replace
 * mo_Bars only as their last step, so a record that throws leaves the bundle as it was. Positions
 * are only stored here; changing the sizes does not lay the bars out again.
 */
#include "CKT_DrawColumns_CIRC_bundle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "CArchive.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"

int CBundleX_Rebar::is_equal(const CBundleX_Rebar& other) const {
    if (mo_Bars.size() != other.mo_Bars.size()) return 0;
    for (size_t k = 0; k < mo_Bars.size(); ++k)
        if (mo_Bars[k].size != other.mo_Bars[k].size) return 0;
    return 1;
}

double CBundleX_Rebar::inq_area() const {
    double area = 0.0;
    for (const Bar& b : mo_Bars) area += REBAR_AREA(b.size);
    return area;
}

void CBundleX_Rebar::set_sizes(const std::vector<long>& sizes) {
    // Bars that survive the resize keep their old x and y, and added ones start at 0, 0, so
    // positions need a new layout after this call.
    mo_Bars.resize(sizes.size());
    for (size_t k = 0; k < sizes.size(); ++k) mo_Bars[k].size = sizes[k];
}

void CBundleX_Rebar::add_one(long size, double x, double y) {
    mo_Bars.push_back({size, static_cast<float>(x), static_cast<float>(y)});
}

void CBundleX_Rebar::inq_sorted_rebar(int, std::vector<long>& order) const {
    order.resize(mo_Bars.size());
    std::iota(order.begin(), order.end(), 0L);
    // Sorts by table diameter rather than by size id, and moves indices only, so mo_Bars keeps its
    // own order.
    std::stable_sort(order.begin(), order.end(), [this](long a, long b) {
        return REBAR_DIAMETER(mo_Bars[static_cast<size_t>(a)].size) >
               REBAR_DIAMETER(mo_Bars[static_cast<size_t>(b)].size);
    });
}

void CBundleX_Rebar::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(mo_Bars.size());
        for (const Bar& b : mo_Bars) ar << static_cast<int32_t>(b.size) << b.x << b.y;
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("CBundleX_Rebar: 根數錯誤");
    // Checked before the list is allocated: each bar takes 12 bytes, an int32 and two float32.
    ar.check_count(static_cast<ULONGLONG>(count), 12, "bars");
    std::vector<Bar> bars(static_cast<size_t>(count));
    for (Bar& b : bars) {
        int32_t size = 0;
        ar >> size >> b.x >> b.y;
        b.size = size;
    }
    mo_Bars = std::move(bars);
}

void CBundleX_Rebar::write_data(CVORN_Ctl_CStdioFile& file, int titles) const {
    CStdioFile* out = file.get_file();
    if (!out) return;
    if (titles) out->WriteString(" 根數  號數  x  y ...\n");
    CString line;
    line.Format("%6ld", static_cast<long>(mo_Bars.size()));
    for (const Bar& b : mo_Bars)
        line.AppendFormat(" %s %.4f %.4f", REBAR_NAME(b.size).GetString(), static_cast<double>(b.x),
                          static_cast<double>(b.y));
    line += "\n";
    out->WriteString(line.GetString());
}

void CBundleX_Rebar::read_talm(CVORN_Ctl_CStdioFile& file) {
    std::vector<CString> fields;
    file.read_n_fields(fields);
    long count = -1;
    // The count is parsed before it is used in the size test, so two bars need exactly 1 + 3 * 2 =
    // 7 fields.
    if (fields.empty() || !text_to_long(fields[0].str(), count) || count < 0 || fields.size() != static_cast<size_t>(1 + 3 * count))
        throw CString("資料異常: 圓柱主筋束之欄位不符");
    std::vector<Bar> bars(static_cast<size_t>(count));
    for (long k = 0; k < count; ++k) {
        const CString& name = fields[static_cast<size_t>(1 + 3 * k)];
        Bar& b = bars[static_cast<size_t>(k)];
        b.size = REBAR_ID(name.GetString());
        if (b.size < 0 || !(REBAR_AREA(b.size) > 0.0)) {
            CString text;
            text.Format("資料異常: 圓柱主筋號數 %s 不在使用中的鋼筋表", name.GetString());
            throw text;
        }
        double x = 0.0, y = 0.0;
        if (!text_to_double(fields[static_cast<size_t>(2 + 3 * k)].str(), x) ||
            !text_to_double(fields[static_cast<size_t>(3 + 3 * k)].str(), y))
            throw CString("資料異常: 圓柱主筋位置不是數字");
        b.x = static_cast<float>(x);
        b.y = static_cast<float>(y);
    }
    mo_Bars = std::move(bars);
}

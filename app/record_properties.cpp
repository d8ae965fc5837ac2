#include "record_properties.h"

#include <cstring>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Material.h"
#include "CKT_Member_Line.h"
#include "CMemRebar_Column.h"
#include "CRecord.h"


namespace {

QString qs(const CString& s) { return QString::fromUtf8(s.GetString()); }

QString number(double value, const char* unit) {
    return QString::fromStdString(vorn_format("%.1f %s", value, unit));
}

void add_line_member(CKT_Member_Line& m, property_rows& rows) {
    rows.emplace_back(QStringLiteral("樓層"), qs(m.get_info({{1, "%s"}}, 0)));
    rows.emplace_back(QStringLiteral("群組"), qs(m.get_info({{4, "%s"}}, 0)));
    // The section: its name in the analysis program's naming and its sizes.
    QString section = qs(m.get_info({{5, "%g"}}, 0));
    if (section.startsWith(QLatin1Char(','))) section.remove(0, 1);
    rows.emplace_back(QStringLiteral("斷面"), section.trimmed());
    if (CKT_Material* material = m.get_material()) {
        rows.emplace_back(QStringLiteral("材料"), qs(material->get_name()));
        rows.emplace_back(QStringLiteral("fc'"), number(material->get_fc(), "kgf/cm²"));
        rows.emplace_back(QStringLiteral("fy"), number(material->get_fy(), "kgf/cm²"));
    } else {
        rows.emplace_back(QStringLiteral("材料"), QString());
    }
    rows.emplace_back(QStringLiteral("長度"), number(m.inq_length(), "cm"));
    rows.emplace_back(QStringLiteral("中心距"), number(m.inq_c2c_length(), "cm"));
    rows.emplace_back(QStringLiteral("淨長"), number(m.inq_net_length(), "cm"));
    for (long end = 0; end < 2; ++end) {
        CKT_Joint* joint = m.get_end(end);
        rows.emplace_back(end == 0 ? QStringLiteral("I 端節點") : QStringLiteral("J 端節點"),
                          joint ? qs(joint->get_name()) : QString());
    }
}

// Three texts as one row: left / middle / right, "-" for an empty one.
QString three(const CString (&texts)[3]) {
    QStringList parts;
    for (const CString& t : texts) parts << (t.IsEmpty() ? QStringLiteral("-") : qs(t).trimmed());
    return parts.join(QStringLiteral(" / "));
}

// What the last design gave an RC beam or column: its method, its bars and
// stirrups (a beam's at its left end, middle and right end, named as the
// design's: the view's labels show a drawn beam's group bars), and why it
// failed.
void add_design(CKT_Member_Line& m, property_rows& rows) {
    auto* beam = dynamic_cast<CKT_Beam_RC*>(&m);
    auto* column = dynamic_cast<CKT_Column_RC*>(&m);
    if (!beam && !column) return;
    CString method;
    if (m.get_design_method(&method) == 0) method = "未設計";
    rows.emplace_back(QStringLiteral("設計方法"), qs(method));
    if (beam) {
        CString top[3], bottom[3], stirrup[3];
        for (int i = 0; i < 3; ++i) {
            const CKT_Beam_Section_Rebar_Core* core = beam->get_rebar_design_LMR(i);
            if (!core) continue;
            core->inq_text_rebar_more(" + ", "", 0, &top[i], nullptr, core);
            core->inq_text_rebar_more(" + ", "", 0, nullptr, &bottom[i], core);
            stirrup[i] = core->mo_Stirrup.inq_text();
        }
        rows.emplace_back(QStringLiteral("設計上層筋 (左/中/右)"), three(top));
        rows.emplace_back(QStringLiteral("設計下層筋 (左/中/右)"), three(bottom));
        rows.emplace_back(QStringLiteral("設計箍筋 (左/中/右)"), three(stirrup));
    } else if (CMemRebar_Column* rebar = column->ColumnBrace_get_rebar()) {
        rows.emplace_back(QStringLiteral("主筋"), qs(rebar->inq_rebars_string("-", "+")));
        rows.emplace_back(QStringLiteral("箍筋 (接頭/圍束區/中央)"), three(rebar->mo_Stirrup_Text));
    } else {
        rows.emplace_back(QStringLiteral("主筋"), QString());
        rows.emplace_back(QStringLiteral("箍筋"), QString());
    }
    // The reason a design failed (or what the design noted of it).
    const CString& status = m.get_status_text();
    QString ng = qs(status).trimmed();
    if (ng.isEmpty() && m.get_design_result() != 0) ng = QStringLiteral("NG");
    rows.emplace_back(QStringLiteral("NG 原因"), ng);
}

// The kind of a record in the user's words: that of its class or of the
// nearest base class named here. A kind not named here is left out rather
// than shown by its class name.
QString kind_of(CRecord& record) {
    static const std::pair<const char*, const char*> kKinds[] = {
        {"CKT_Building", "建物"},
        {"CKT_Model", "建物"},
        {"CKT_Floor", "樓層"},
        {"CKT_FloorFrame", "構架樓層"},
        {"CKT_Frame", "構架"},
        {"CKT_Joint", "節點"},
        {"CKT_Material", "材料"},
        {"CKT_Column_RC", "RC柱"},
        {"CKT_Column", "柱"},
        {"CKT_Beam_RC", "RC梁"},
        {"CKT_Beam", "梁"},
        {"CKT_Brace", "斜撐"},
        {"CKT_Wall", "牆"},
        {"CKT_Slab", "樓板"},
        {"CKT_Frame_Section", "桿件斷面"},
        {"CKT_Shell_Section", "殼斷面"},
        {"CKT_DrawSheet_Column", "柱配筋圖圖紙"},
        {"CKT_DrawSheet_Beam", "梁配筋圖圖紙"},
        {"CKT_DrawColumns", "柱配筋圖"},
        {"CKT_DrawBeams", "梁配筋圖"},
        {"CKT_DrawCtl_Column", "柱配筋圖"},
        {"CKT_DrawCtl_Beam", "梁配筋圖"},
    };
    for (const CRuntimeClass* c = record.GetRuntimeClass(); c;
         c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        for (const auto& [name, kind] : kKinds)
            if (std::strcmp(c->m_lpszClassName, name) == 0) return QString::fromUtf8(kind);
    return QString();
}

}  // namespace

// The model's own lists and parts keep the names the files and the text
// commands know them by ("Floors", "Column", "mline"); the tree shows the
// engineer's words for them. Only records of the model's own making are
// renamed: a story or member the engineer named "Beam" keeps its name.
const char* model_word_for(CRecord* r) {
    static const std::pair<const char*, const char*> lists[] = {
        {"Materials", "材料"},   {"Floors", "樓層"},         {"Frames", "構架"},
        {"Joints", "節點"},      {"Frame Sections", "桿件斷面"}, {"Shell Sections", "板殼斷面"},
        {"Else", "其他"},        {"Column", "柱"},           {"Beam", "梁"},
        {"Brace", "斜撐"},       {"Wall", "牆"},
    };
    static const std::pair<const char*, const char*> parts[] = {
        {"section", "斷面外形"}, {"mline", "中心線"}, {"rect", "圖紙外框"}};
    const CString& name = r->get_name();
    const char* kind = r->GetRuntimeClass()->m_lpszClassName;
    if (std::strcmp(kind, "CKT_Building") == 0) return name == "Building" ? "建築物" : nullptr;
    // The lists are plain records that hold others.
    if (std::strcmp(kind, "CRecord") == 0) {
        for (const auto& [own, word] : lists)
            if (name == own) return word;
        return nullptr;
    }
    if (std::strcmp(kind, "CKT_Polyline") == 0 || std::strcmp(kind, "CKT_Draw") == 0)
        for (const auto& [own, word] : parts)
            if (name == own) return word;
    return nullptr;
}

property_rows record_properties(CRecord* record) {
    property_rows rows;
    if (!record) return rows;
    const char* word = model_word_for(record);
    rows.emplace_back(QStringLiteral("名稱"), word ? QString::fromUtf8(word) : qs(record->get_name()));
    if (const QString kind = kind_of(*record); !kind.isEmpty()) rows.emplace_back(QStringLiteral("種類"), kind);
    if (auto* member = dynamic_cast<CKT_Member_Line*>(record)) {
        add_line_member(*member, rows);
        add_design(*member, rows);
    } else if (auto* story = dynamic_cast<CKT_Floor*>(record)) {
        rows.emplace_back(QStringLiteral("樓高"), number(story->get_Height(), "cm"));
        rows.emplace_back(QStringLiteral("樓板高程"), number(story->get_mdElevation(), "cm"));
    } else if (auto* joint = dynamic_cast<CKT_Joint*>(record)) {
        const MKT_Vector3d& p = joint->get_point();
        rows.emplace_back(QStringLiteral("座標"),
                          QString::fromStdString(vorn_format("(%.1f, %.1f, %.1f) cm", p.x, p.y, p.z)));
    } else if (auto* material = dynamic_cast<CKT_Material*>(record)) {
        rows.emplace_back(QStringLiteral("fc'"), number(material->get_fc(), "kgf/cm²"));
        rows.emplace_back(QStringLiteral("fy"), number(material->get_fy(), "kgf/cm²"));
        rows.emplace_back(QStringLiteral("fys"), number(material->get_fys(), "kgf/cm²"));
        rows.emplace_back(QStringLiteral("E"), number(material->get_E(), "kgf/cm²"));
    } else {
        // The record's own listing: "key=value;" pairs, one row each.
        CString text;
        record->list_2_string(text);
        for (const QString& line : qs(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            for (const QString& pair : line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                const QString key = eq < 0 ? pair : pair.left(eq);
                if (key == QLatin1String("class") || key == QLatin1String("name")) continue;
                rows.emplace_back(key, eq < 0 ? QString() : pair.mid(eq + 1));
            }
    }
    return rows;
}

/*
 * Builds the root record of the model, wires its lists and controllers into the record tree, and
 * takes them apart again. Incoming records are routed to a list by their class, and settings pass
 * between the profile, this building and another building through the profile_io and copy calls of
 * the owned objects. The constructor creates the heap-held parts before it registers them as
 * fields, and the destructor takes them out of the fields before deleting them. The destructor
 * ends in empty(), which therefore has to cope with parts that are already gone.
 */
#include "CKT_Building.h"
#include "CKT_DrawCtl_Drawing.h"

#include <filesystem>
#include <system_error>

#include "CAttribute_Records.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Drawing_Part.h"
#include "CKT_WorkingPlaneCtl.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Ctl_Material_Beam.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_TimeHistory.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Diagnostics.h"
#include "KTUI_profile.h"
#include "tree_sync_off.h"

IMPLEMENT_SERIAL(CKT_Building, CKT_Structure, 0)

namespace {

// Tree node types of the building's lists.
constexpr long kNodeOpen = 32770;    // 0x8002: shown with its children
constexpr long kNodeClosed = 16386;  // 0x4002: children built when opened

// Lists whose items need no name and may share one.
void allow_any_names(CRecord& list) {
    // A list whose attribute is of another class, or which has none, keeps its naming rules.
    if (auto* attribute = dynamic_cast<CAttribute_Records*>(list.get_attribute())) {
        attribute->set_mmName_Required(0);
        attribute->set_mmRepeat_Allowed(1);
    }
}

const char* const kProfileSection = "Building";

}  // namespace

// Uses built-in values only and leaves the profile alone; load_settings has to follow for the
// stored settings to apply.
CKT_Building::CKT_Building() {
    mp_Material_Beam = std::make_unique<CVORN_Ctl_Material_Beam>();
    mp_Material_Column = std::make_unique<CVORN_Ctl_Material_Column>();
    mp_Attribute_by_GroupBeam = std::make_unique<CVORN_Attribute_by_GroupBeam>();
    mp_Ductile = std::make_unique<CVORN_Ctl_Ductile>();
    mp_Check_BCShear = std::make_unique<CVORN_Ctl_Check_BCShear>();
    mp_TimeHistory = std::make_unique<CVORN_TimeHistory>();
    mp_Channel = std::make_unique<CKT_Database_Channel>();
    // The drawing part makes the controller and this building takes ownership of the raw pointer.
    mp_DrawCtl_Beam.reset(CKT_Drawing_Part::get().new_DrawCtl_Beam());
    mp_DrawCtl_Column.reset(CKT_Drawing_Part::get().new_DrawCtl_Column());
    mp_UShear = std::make_unique<CVORN_Ctl_UShear>();
    mp_WorkingPlaneCtl = std::make_unique<CKT_WorkingPlaneCtl>();

    mo_RebarTable = "CNS 560 A2006";
    mp_Attribute_by_GroupBeam->set_owner(this);

    set_TreeNodeType(get_TreeNodeType() | 16);
    // The argument order is the order of the tree children, and the null pointer ends the list.
    // The controllers and working planes are passed as raw pointers, so they must exist by now and
    // must be popped before they are deleted.
    push_fields(&mo_Materials, &mo_Floors, &mo_Frames, &mo_Joints, &mo_Frame_Sections, &mo_Shell_Sections,
                mp_DrawCtl_Beam.get(), mp_DrawCtl_Column.get(), mp_WorkingPlaneCtl.get(), &mo_Else, nullptr);

    mo_Floors.set_name("Floors");
    mo_Floors.set_TreeNodeType(kNodeOpen);
    mo_Materials.set_name("Materials");
    mo_Materials.set_TreeNodeType(kNodeOpen);
    mo_Joints.set_name("Joints");
    mo_Joints.set_TreeNodeType(kNodeClosed);
    mo_Joints.set_visible(0, 0);
    mo_Frame_Sections.set_name("Frame Sections");
    mo_Frame_Sections.set_TreeNodeType(kNodeClosed);
    mo_Frame_Sections.set_visible(0, 0);
    mo_Shell_Sections.set_name("Shell Sections");
    mo_Shell_Sections.set_TreeNodeType(kNodeClosed);
    mo_Shell_Sections.set_visible(0, 0);
    mo_Frames.set_name("Frames");
    mo_Frames.set_TreeNodeType(kNodeClosed);
    // The two drawing controllers get their father here because the loop below leaves them out.
    mp_DrawCtl_Beam->set_father(this);
    mp_DrawCtl_Column->set_father(this);
    mp_WorkingPlaneCtl->set_name("工作平面");
    mp_WorkingPlaneCtl->set_TreeNodeType(kNodeOpen);
    allow_any_names(*mp_WorkingPlaneCtl);
    mo_Else.set_name("Else");
    allow_any_names(mo_Else);
    // The casts give the differently typed lists one common pointer type, which the braced list
    // needs.
    for (CRecord* child : {static_cast<CRecord*>(&mo_Materials), static_cast<CRecord*>(&mo_Floors),
                           static_cast<CRecord*>(&mo_Frames), static_cast<CRecord*>(&mo_Joints),
                           static_cast<CRecord*>(&mo_Frame_Sections), static_cast<CRecord*>(&mo_Shell_Sections),
                           static_cast<CRecord*>(mp_WorkingPlaneCtl.get()), static_cast<CRecord*>(&mo_Else)})
        child->set_father(this);
    set_name("Building");
}

// Each heap-held child leaves the field list before its reset, so the record base is never left
// with a pointer to a deleted child. The channel was not pushed as a field and can go at once.
CKT_Building::~CKT_Building() {
    mp_Channel.reset();
    pop_field(mp_WorkingPlaneCtl.get());
    mp_WorkingPlaneCtl.reset();

    pop_field(mp_DrawCtl_Beam.get());
    mp_DrawCtl_Beam.reset();
    pop_field(mp_DrawCtl_Column.get());
    mp_DrawCtl_Column.reset();
    mp_UShear.reset();

    // The channel and both drawing controllers are null by now, so their tests in empty() skip
    // them and only the lists are cleared. The class name spells out that this class's version
    // runs, as it would in a destructor anyway.
    CKT_Building::empty();
}

// Mode 0 makes each call a load. The drawing settings reached through CKT_DrawCtl_Drawing::get()
// are not held by this building, so copy_settings does not pass them on itself.
void CKT_Building::load_settings() {
    profile_io(0);
    mp_DrawCtl_Beam->profile_io(0);
    mp_DrawCtl_Column->profile_io(0);
    mp_Material_Beam->profile_io(0);
    mp_Material_Column->profile_io(0);
    mp_UShear->profile_io(0);
    mp_Ductile->profile_io(0);
    mp_Check_BCShear->profile_io(0);
    CKT_DrawCtl_Drawing::get()->profile_io(0);
}

void CKT_Building::save_settings() {
    vorn::ProfileBatch batch;  // the profile written once, with every key
    mp_Ductile->profile_io(1);
    mp_Check_BCShear->profile_io(1);
}

void CKT_Building::save_drawing_settings() {
    vorn::ProfileBatch batch;  // the profile written once, with every key
    mp_DrawCtl_Beam->profile_io(1);
    mp_DrawCtl_Column->profile_io(1);
    CKT_DrawCtl_Drawing::get()->profile_io(1);
}

// Works object by object: the settings objects of both buildings stay with their owners, and only
// raw pointers to the source's are handed over. Visibility is brought to 0 or 1 on the way.
void CKT_Building::copy_settings(CKT_Building& from) {
    if (&from == this) return;
    mo_Floors.set_visible(from.mo_Floors.get_mmVisible() ? 1 : 0, 0);
    mo_Frames.set_visible(from.mo_Frames.get_mmVisible() ? 1 : 0, 0);
    mo_Else.set_visible(from.mo_Else.get_mmVisible() ? 1 : 0, 0);
    CKT_Drawing_Part::get().copy_settings(*this, from);
    mp_Material_Beam->copy(from.mp_Material_Beam.get());
    mp_Material_Column->copy(from.mp_Material_Column.get());
    mp_UShear->copy(from.mp_UShear.get());
    mp_Ductile->copy(from.mp_Ductile.get());
    mp_Check_BCShear->copy(from.mp_Check_BCShear.get());
}

// The first matching class decides, and a record of none of these classes ends in Else. A null
// record answers 0. A frame line refused for its name is neither stored nor deleted here, so it
// stays with the caller.
int CKT_Building::add_record(CRecord* record) {
    if (!record) return 0;
    if (auto* story = dynamic_cast<CKT_Floor*>(record)) return mo_Floors.add_record(story);
    if (auto* section = dynamic_cast<CKT_Frame_Section*>(record)) {
        // The guard lives until the end of this block, so it is still in force while add_record
        // runs.
        tree_sync_off quiet;
        return mo_Frame_Sections.add_record(section);
    }
    if (auto* section = dynamic_cast<CKT_Shell_Section*>(record)) {
        tree_sync_off quiet;
        return mo_Shell_Sections.add_record(section);
    }
    if (auto* frame = dynamic_cast<CKT_Frame*>(record)) {
        // Members and files refer to frame lines by name here, so a second "A" is reported as
        // "frame::A" and not added. Each addition walks the whole list.
        for (CKT_Frame* other : mo_Frames.get_list()) {
            if (other->get_name() != frame->get_name()) continue;
            CString message;
            message.Format("frame::%s", frame->get_name().GetString());
            CVORN_Diagnostics::sink().report(message, CVORN_Diagnostics::kError);
            return 0;
        }
        return mo_Frames.add_record(frame);
    }
    if (auto* joint = dynamic_cast<CKT_Joint*>(record)) {
        tree_sync_off quiet;
        return mo_Joints.add_record(joint);
    }
    if (auto* material = dynamic_cast<CKT_Material*>(record)) {
        tree_sync_off quiet;
        return mo_Materials.add_record(material);
    }
    return mo_Else.add_record(record);
}

// Also runs from the destructor after the controllers and the channel have been reset, hence the
// null tests. The stories and frame lines are emptied one by one but stay in their lists.
void CKT_Building::empty() {
    mo_Else.empty();
    if (mp_DrawCtl_Beam) mp_DrawCtl_Beam->empty();
    if (mp_DrawCtl_Column) mp_DrawCtl_Column->empty();
    // The frame lines go before the members they list: a floor frame lets
    // go of its members while they live. A model cut short in reading has
    // members that never learned of their floor frames, and would leave
    // those floor frames pointing at deleted members.
    for (CKT_Frame* frame : mo_Frames.get_list()) frame->empty();
    for (CKT_Floor* story : mo_Floors.get_list()) story->empty();
    if (mp_Channel) mp_Channel->empty();
}

// The arguments go on to the stories unchanged, and their answers are dropped: the search returns
// 1 even when there are no stories. A null request is turned away before the text is made.
long CKT_Building::record_notify(const char* what, void* p, void* q, CVORN_MenuItem* item) {
    if (!what) return 0;
    const CString text(what);
    if (text.CompareNoCase("Search_Frame_Section") == 0) {
        for (CKT_Floor* story : mo_Floors.get_list()) story->record_notify(what, p, q, item);
        return 1;
    }
    if (text.CompareNoCase("?RARP") == 0 || text.CompareNoCase("mater.fc") == 0) return 1;
    return 0;
}

long CKT_Building::profile_io(long mode) {
    struct Switch {
        const char* key;
        CRecord* list;
    };
    // One table drives both loading and saving, so a list added here is covered in both directions
    // under the same key.
    const Switch switches[] = {{"floors", &mo_Floors}, {"frames", &mo_Frames}, {"else", &mo_Else}};
    if (mode == 0) {
        for (const Switch& s : switches) {
            // Shown is the default, so a profile without the key leaves the list visible; any
            // value other than 0 counts as 1.
            int visible = 1;
            ini_read(kProfileSection, s.key, "1", nullptr, "%d", &visible);
            s.list->set_visible(visible ? 1 : 0, 0);
        }
        return 1;
    }
    for (const Switch& s : switches) ini_write(kProfileSection, s.key, nullptr, "%d", s.list->get_mmVisible() ? 1 : 0);
    // CKTUI_Member_Structure::setup_cmds_and_enviroment reads these formats back, so section and
    // key must match the ones used there. Loading in this method does not touch them.
    ini_write("CKT_Beam::mo_DisplayName", "Format_Floor", nullptr, "%s",
              CKT_Beam::mo_DisplayName_Format_Floor.GetString());
    ini_write("CKT_Column::mo_DisplayName", "Format_Floor", nullptr, "%s",
              CKT_Column::mo_DisplayName_Format_Floor.GetString());
    return 1;
}

// Mode 1 redraws labels on the existing nodes and does not call the base class; the other modes
// are left entirely to it.
void CKT_Building::TreeNode_make_expand(long mode) {
    if (mode != 1) {
        CKT_Structure::TreeNode_make_expand(mode);
        return;
    }
    mo_Floors.node_draw_name(nullptr);
    for (CKT_Floor* story : mo_Floors.get_list()) {
        story->get_Beams().node_draw_name(nullptr);
        story->get_Columns().node_draw_name(nullptr);
        story->get_Walls().node_draw_name(nullptr);
        story->TreeNode_make_simple(0);
    }
    mo_Frames.node_draw_name(nullptr);
    mo_Joints.node_draw_name(nullptr);
    mo_Frame_Sections.node_draw_name(nullptr);
    mo_Shell_Sections.node_draw_name(nullptr);
}

// Never returns an empty text: a missing channel or an empty channel folder leads to the system's
// temporary folder, and a failure there to "/tmp".
CString CKT_Building::get_filepath() {
    CString folder = mp_Channel ? mp_Channel->get_filepath() : CString();
    if (folder.IsEmpty()) {
        std::error_code ec;
        // The error_code form reports a failure through ec instead of throwing.
        folder = std::filesystem::temp_directory_path(ec).string();
        if (ec || folder.IsEmpty()) folder = "/tmp";
    }
    // The folder holds at least one character by now, so the index is valid. "/tmp" becomes
    // "/tmp/", and a folder that already ends in a slash is left alone.
    if (folder.GetAt(folder.GetLength() - 1) != '/') folder += '/';
    return folder;
}

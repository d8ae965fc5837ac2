#pragma once
// The record: the node of the model tree. Every model object is a record with
// a name, a father, an attribute (colour, line pattern and width, layer,
// visibility) and a list of fields, the records the tree shows below it.
//
// Fields. Field 0 of a record is the record itself (a walk collects a record
// at the place of its own field), then the fields registered with
// push_fields / push_field2 in registration order, then the children added
// with add_record. push_fields registers records that live elsewhere (usually
// members of the derived class) and are never deleted here; push_field2 and
// add_record hand the record over: it is deleted with its father.
//
// Ownership of children. add_record appends a child the record owns; del_child
// empties, removes and deletes one; rem_record only takes it out (tree node
// deleted, father cleared). The static del_record notifies a record
// ("System_PreDestory"), takes it out of its father and deletes it.
//
// Visibility. A record is visible by its attribute's visible bit; with the
// check-by-father flag its father decides first (is_visible_MyChild), with
// the check-by-child flag its first field below it decides
// (is_visible_MyFather). CRecord::mb_IgnoreVisible makes every record count as
// visible to the walks, apart from the father's verdict.
//
// Selection rules. The classes a walk collects or a pick accepts are the
// current rule set: add_Rule, clear_Rule, push_rules/pop_rules (a stack of
// whole sets) and check_Rule. The rule set and mb_IgnoreVisible are kept per
// thread, so a worker thread's walk never disturbs the GUI thread's rules;
// record_rules_guard saves and restores both around a walk, also when it
// throws.
//
// Identity. Every record gets a serial number, unique for the life of the
// process and never reused; CRecord::find_live answers the record of a serial
// while it lives. Byte snapshots refer to records by serial, so a snapshot
// restored after one of its records was deleted skips that record instead of
// touching freed memory.
//
// Tree view and message boxes. Tree-node calls go to the installed
// CRecordTreeView (headless: nothing happens); questions go through
// AfxMessageBox.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "CAttribute.h"
#include "CObject.h"
#include "CString.h"
#include "CVORN_Version.h"
#include "MKT_RangeUVW.h"
#include "MKT_Vector3d.h"
#include "afx_types.h"

class CArchive;
struct CHit;
class record_pick_tester;
class CMatrix;
class CRBD_Manager;
class CVORN_MenuItem;
class MKT_ReferencePlane;

// Modes of a selection rule: 2 collects records in a tree walk, 5 accepts
// records picked in a view. Both pass records of the rule's class and of its
// subclasses.
enum CSelectRecordFalg : int {
    SELECT_RECORD_COLLECT = 2,
    SELECT_RECORD_PICK = 5,
};

// Tree node types: a node of the first kind with its children built (0x8000)
// or not built (0x4000), the same two states of the second kind (0x2000,
// 0x1000). The low bits 0x0002 mark a node that can hold children.
enum : long {
    TREENODE_EXPANDED1 = 0x8000,
    TREENODE_COLLAPSED1 = 0x4000,
    TREENODE_EXPANDED2 = 0x2000,
    TREENODE_COLLAPSED2 = 0x1000,
    TREENODE_CONTAINER = 0x0002,
};

class CRecord : public CObject {
    DECLARE_SERIAL(CRecord)

public:
    CRecord();
    // Deletes the owned fields and children (push_field2, add_record), the
    // attribute and the record's tree node. The record is not taken out of
    // its father: use del_record for a record that has one.
    ~CRecord() override;
    CRecord(const CRecord&) = delete;
    // While a deletion batch is open on the thread, the memory of a record
    // deleted is kept until the batch has let go of the links to it: a
    // record made meanwhile never takes a gone record's address, whose
    // links the batch's end drops.
    static void operator delete(void* p, std::size_t size) noexcept;
    // The record part: name, code, flags, marks, display byte and tree node
    // type. Father, fields, children, serial and the attribute stay.
    CRecord& operator=(const CRecord& other);

    // ---- identity ---------------------------------------------------------
    ULONGLONG get_serial() const { return mu_Serial; }
    // The record of that serial while it lives, else null. Thread-safe.
    static CRecord* find_live(ULONGLONG serial);

    // ---- name -------------------------------------------------------------
    const CString& get_name() const { return mo_Name; }
    void get_name(CString& out) const { out = mo_Name; }
    // Sets the name only; a collection re-indexes a renamed item through its
    // ren_child, which the caller asks for.
    virtual void set_name(const char* name);
    long get_code() const { return ml_Code; }
    void set_code(long code) { ml_Code = code; }
    // The tree label; the base answers the name.
    virtual void get_name_display(CString& out);
    // A short text naming the record in messages; the base answers the name.
    virtual CString who_am_I();
    // The kind of record in words; the base answers its class name.
    virtual CString get_type_name();
    // Appends a description of the record; the base appends
    // "class=<class name>;name=<name>;\n".
    virtual void list_2_string(CString& out);

    // ---- tree: father and ancestors ----------------------------------------
    CRecord* get_father() const { return mp_Father; }
    virtual void set_father(CRecord* father) { mp_Father = father; }
    // The father of the record's tree node: its father.
    CRecord* get_node_father() const { return mp_Father; }
    // The nearest ancestor (from the father up, not the record itself) of that
    // class or a subclass; null when none.
    CRecord* get_ancestor(const CRuntimeClass* cls) const;
    // The root of the record's tree (the record itself when it has no father).
    CRecord* get_database();
    // The folder the record's files belong to; the base asks its father and
    // answers "" at the root.
    virtual CString get_filepath();

    // ---- fields -----------------------------------------------------------
    // Registers fields that live elsewhere (not deleted here), in order; a
    // null pointer ends the list: push_fields(&a, &b, nullptr).
    template <class... R>
    void push_fields(R... records) {
        const std::vector<CRecord*> list{static_cast<CRecord*>(records)...};
        push_field_list(list);
    }
    void push_field_list(const std::vector<CRecord*>& records);
    // Registers one field the record owns (deleted with it); null is ignored.
    void push_field2(CRecord* record);
    // Puts now in the place of the registered field was, keeping its order
    // and ownership flag; 1 when was was a field.
    int replace_field(CRecord* was, CRecord* now);
    // Takes a registered field out of the list (an owned one is not deleted
    // and becomes the caller's); 1 when it was there.
    int pop_field(CRecord* record);

    // Number of fields; field 0 is the record itself.
    virtual long get_fieldcount();
    // Field i, null outside 0 .. get_fieldcount() - 1.
    virtual CRecord* get_field(long i);
    // The first field (not the record itself) of that exact name, or null.
    virtual CRecord* get_field(const char* name);
    // get_field(0) and other int indices (a literal 0 would otherwise also fit
    // the name). Classes that override get_field bring it in with
    // "using CRecord::get_field;".
    CRecord* get_field(int i) { return get_field(static_cast<long>(i)); }
    // Index of r among the fields (first occurrence), -1 when absent.
    virtual long _$get_fieldid(CRecord* r);
    // The record's index among its father's fields; -1 without father.
    long get_fieldid() const;
    // The neighbouring fields of the father; null at either end, without a
    // father, or where the neighbour is the father itself.
    CRecord* get_prev() const;
    CRecord* get_next() const;

    // ---- children ---------------------------------------------------------
    // Appends a child the record owns: 1 added, 0 refused (null, the record
    // itself, or already a field).
    virtual int add_record(CRecord* record);
    // Inserts an owned child before child `index`; an index outside the
    // children appends.
    virtual int ins_record(long index, CRecord* record);
    // Takes a child out without deleting it: its tree node goes, its father
    // is cleared; also an owned field registered with push_field2. Returns 1;
    // for any other record only its tree node is deleted.
    virtual int rem_record(CRecord* child);
    // Empties, removes and deletes an owned child or owned field: 1. A field
    // that is not owned (push_fields) is not deleted: reported, 0.
    virtual int del_child(CRecord* child);
    // Re-indexes a child whose name changed; the base keeps no index: 0.
    virtual int ren_child(CRecord* child);
    // Deletes the children added with add_record (last first).
    virtual void empty();
    // 1 when the record holds no children.
    virtual int is_empty();
    // Notifies r ("System_PreDestory"), takes it out of its father and
    // deletes it. 1 when deleted; 0 for null, or when the father refuses
    // (r is a registered member of its father, not a child it owns).
    // Deleting a record is this one function: afterwards every record of the
    // tree r was in lets go of r and of everything that went with it
    // (release_links), so that no support, joint, group, drawing or list
    // keeps a link to freed memory.
    static int del_record(CRecord* r);
    // The records a deletion took, as sorted addresses: compared, never
    // followed.
    using gone_records = std::vector<const CRecord*>;
    static bool is_gone(const gone_records& gone, const void* r);
    // Drops every link the record keeps to a record of gone (kinds that
    // link to records elsewhere override it); returns how many it dropped.
    // The base drops gone records registered among its fields.
    virtual long release_links(const gone_records& gone);
    // A reference record (CRecordP) whose target is among gone: the list
    // holding it deletes it in its own release_links. The base: false.
    virtual bool refers_to_gone(const gone_records& gone) const { return false; }
    // Asks every record under root (itself included) to release_links; the
    // gone records themselves are not visited. Returns the links dropped.
    static long release_links_under(CRecord* root, const gone_records& gone);
    // While one lives on the thread, del_record gathers what went and the
    // last batch to end lets go of it all in one walk of each tree (many
    // deletions at once: a list emptied, a model cleared). Nothing may follow
    // a link to a deleted record before the batch ends.
    class deletion_batch {
    public:
        deletion_batch();
        ~deletion_batch();
        deletion_batch(const deletion_batch&) = delete;
        deletion_batch& operator=(const deletion_batch&) = delete;
    };
    // The children added with add_record, in order.
    const std::vector<CRecord*>& get_children() const { return mo_Children; }

    // Whether the record is a typed record collection (of exactly that
    // element class); the base answers 0.
    virtual int is_CRecords() { return 0; }
    virtual int is_CRecords(const CRuntimeClass* element_class) { return 0; }

    // ---- copies -----------------------------------------------------------
    // Takes over another record's content; the base assigns the record part
    // and copies the attribute's values. Fields and children are not copied.
    virtual void copy(CRecord* other);
    // A new record of the same run-time class with copy(this); null for a
    // class that cannot be created by name. The caller owns it.
    virtual CRecord* duplicate();
    // The copy made when a tree is imported into another model (context is
    // the receiving record); the base answers duplicate().
    virtual CRecord* duplicate_import(CRecord* context);
    // Takes over the content of source as an import into context; the base
    // copies the record (copy(source)): 1, 0 for null.
    virtual int copy_import(CRecord* source, CRecord* context);
    // Redoes what depends on the record's data; the base has nothing to do: 1.
    virtual long update();
    // Profile settings of the record (0 load, 1 save); the base keeps none: 1.
    virtual long profile_io(long mode);
    // The record that answers for a class name: the record itself when it is
    // of that class (or a subclass), else null.
    virtual CRecord* broker_obj(const char* class_name);

    // ---- notifications ----------------------------------------------------
    // Texts are compared without regard to case by the records that react:
    // "System_PreDestory" (the record is about to be deleted), "ReleasePtr"
    // (drop pointers to p) and others. The base reacts to none: 0.
    virtual long record_notify(const char* what, void* p = nullptr, void* q = nullptr,
                               CVORN_MenuItem* item = nullptr);
    // Code 1: record r goes away; code 4: the children of r changed. The base
    // reacts to none: 0.
    virtual long record_notify1(long code, CRecord* r);

    // ---- visibility -------------------------------------------------------
    virtual int is_visible();
    // Whether the record lets its child be visible; the base: its own
    // is_visible().
    virtual int is_visible_MyChild(CRecord* child);
    // Whether the record lets its father be visible; the base: its own
    // visibility apart from its father's verdict.
    virtual int is_visible_MyFather(CRecord* father);
    // Sets the visible flag; with_children also sets it on every field below.
    virtual void set_visible(int flag, int with_children);
    int get_mmVisible() const;
    void set_mmVisible(int flag);
    int get_Visible_Check_by_Father() const { return (mu_Flags & FLAG_CHECK_BY_FATHER) != 0; }
    void set_Visible_Check_by_Father(int on) { set_flag(FLAG_CHECK_BY_FATHER, on); }
    int get_Visible_Check_By_Child() const { return (mu_Flags & FLAG_CHECK_BY_CHILD) != 0; }
    void set_Visible_Check_By_Child(int on) { set_flag(FLAG_CHECK_BY_CHILD, on); }
    int get_mmErasable() const { return (mu_Flags & FLAG_NOT_ERASABLE) == 0; }
    void set_mmErasable(int on) { set_flag(FLAG_NOT_ERASABLE, !on); }
    int get_mmHitable() const { return (mu_Flags & FLAG_NOT_HITABLE) == 0; }
    void set_mmHitable(int on) { set_flag(FLAG_NOT_HITABLE, !on); }

    // ---- marks and the display byte ----------------------------------------
    // Eight marks, 0 .. 7; other numbers are ignored (get answers 0).
    void mark_set(int which, int on);
    int mark_get(int which) const;
    BYTE get_mmDisplay() const { return mu_Display; }
    void set_mmDisplay(BYTE value) { mu_Display = value; }

    // ---- attribute --------------------------------------------------------
    // Every record is born with an attribute held inside it (no allocation of
    // its own), of class CAttribute unless its kind's constructor makes it
    // another (make_attribute); a record may install another one (the one
    // read from a file) with set_attribute.
    CAttribute* get_attribute() const { return mp_Attribute; }
    // For constructors: makes the built-in attribute one of class A (a
    // subclass of CAttribute that fits in the record's room for it) with A's
    // defaults, and installs it; a heap attribute the record held is deleted.
    template <class A>
    A* make_attribute() {
        static_assert(std::is_base_of_v<CAttribute, A>, "an attribute class");
        static_assert(sizeof(A) <= kAttributeRoom && alignof(A) <= alignof(CAttribute),
                      "the attribute fits in the record");
        static_assert(std::is_nothrow_default_constructible_v<A>, "made without failing");
        if (mp_Attribute != mp_OwnAttribute) delete mp_Attribute;
        mp_OwnAttribute->~CAttribute();
        A* made = ::new (static_cast<void*>(mo_AttributeRoom)) A;
        mp_OwnAttribute = made;
        mp_Attribute = made;
        return made;
    }
    // Installs an attribute the record then owns; the previous one is deleted
    // (the record's built-in one is only set aside). Null leaves the record
    // without attribute.
    void set_attribute(CAttribute* attribute);
    // Installs an attribute and hands back the previous one: the highlight
    // swaps attributes in and out this way. The caller owns what it gets,
    // except the record's built-in attribute, which it gives back with
    // swap_attribute or set_attribute and never deletes.
    CAttribute* swap_attribute(CAttribute* attribute);
    // Colour components 0 .. 1. Without attribute set does nothing and get
    // answers white.
    void set_color(float red, float green, float blue);
    void get_color(float& red, float& green, float& blue) const;
    void set_mmLinePattern(BYTE pattern);
    BYTE get_mmLinePattern() const;
    void set_mmLineWidth(BYTE width);
    BYTE get_mmLineWidth() const;
    void set_mmLayer(long layer);
    long get_mmLayer() const;
    // Applies the record's display rules to one child (null: all); the base
    // has none: 0.
    virtual int set_attribute_descendant(CRecord* child);
    int set_attribute_descendants() { return set_attribute_descendant(nullptr); }

    // ---- display ----------------------------------------------------------
    // Draws the record when visible: disp_ele, then every field below it.
    // Returns 1.
    virtual int disp_record();
    // Draws the record's own elements; the base has none.
    virtual void disp_ele();

    // ---- geometry ---------------------------------------------------------
    // The box of the fields below the record (null fields and the record
    // itself skipped): 1 and box = their union when any has one, else 0 and
    // box untouched.
    virtual int inq_bounding_box(MKT_RangeUVW& box);
    // The same box as two corners; 0 (corners untouched) when there is none.
    int inq_bounding_box2(MKT_Vector3d& low, MKT_Vector3d& high);
    // The extent of the record seen from eye towards target with up pointing
    // up: the bounding box's corners in that view frame (x to the right, y up,
    // z towards the eye, origin at target). view names the kind of extent a
    // derived class may compute more closely; the base answers the box for
    // every kind. 0 when the record has no box or the frame is degenerate.
    virtual int inq_extreme_view(int view, MKT_Vector3d& low, MKT_Vector3d& high, const MKT_Vector3d& eye,
                                 const MKT_Vector3d& target, const MKT_Vector3d& up);
    // Moves the record by the plane (local to global); the base forwards to
    // every field below it. Returns 1.
    virtual int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset);
    virtual int mirror(MKT_ReferencePlane& plane);
    // The record's own placement in its father's space; the base has none:
    // 0 and m untouched.
    virtual int get_transform_this(CMatrix& m);
    // The placement in the root's space: the own placements of the record and
    // of its ancestors, the root's outermost. m is the identity when none has
    // one.
    void get_transform(CMatrix& m);

    // ---- archive and snapshots ---------------------------------------------
    // The record part: version, the record's id in the pointer table, name,
    // code, flags, marks, display byte, tree node type, the attribute and the
    // children added with add_record. Derived classes write their own data
    // after it. A child the archive cannot store is left out (see
    // is_storable).
    void Serialize(CArchive& ar) override;
    // Whether an archive can write record as an object (null, as the null
    // tag, can). A list or record about to store one it cannot calls
    // report_left_out and leaves it out of the file: a record written under
    // a class that reads back something else would make the file unreadable.
    static bool is_storable(const CRecord* record) { return !record || record->IsSerializable(); }
    static void report_left_out(const CRecord* record);
    // The in-memory snapshot of the record part (attribute, name, code,
    // flags, marks, display byte, tree node type); returns the bytes written.
    virtual long write_byte(std::vector<unsigned char>& out);
    // Restores what write_byte wrote; returns the bytes read.
    virtual long read_byte(const unsigned char* data);

    // Whether the binary model file being read or written carries its model
    // block; writer and reader ask the same way. Set by whoever opens the file.
    static int Serialize_file_type(CArchive& ar);
    static void set_Serialize_file_type(int with_model_block);
    // Version of the record part of the file being read through ar (its
    // read context's, see CVORN_ReadContext).
    static const CVORN_Version& FileVersioni(const CArchive& ar);
    // The process pointer table, that of the archives without a table of
    // their own (saves, snapshots, copies: see CVORN_XAR).
    static void XAR_clear();
    static long XAR_set_waiting_pointers();

    // ---- selection rules (per thread) --------------------------------------
    static void push_rules();
    // Restores the last pushed set; without one, empties the set.
    static void pop_rules();
    static void add_Rule(const CRuntimeClass* cls, int mode);
    static void clear_Rule();
    // Whether the record passes the current rules (its class is a rule's
    // class or derived from it). On a pass hit is set to the record the
    // rules accept (the record itself). An empty rule set passes nothing.
    virtual int check_Rule(CRecord*& hit);
    // The current rule set and the depth of the saved sets, for pickers and
    // for record_rules_guard.
    static const std::vector<std::pair<const CRuntimeClass*, int>>& inq_rules();
    static size_t inq_rules_depth();
    // Non-zero: the walks treat every record as visible.
    static thread_local int mb_IgnoreVisible;
    // Appends every record under this one (itself included) that passes the
    // current rules, each once, depth first in field order. Hidden records
    // and branches are left out unless mb_IgnoreVisible or with_hidden is set.
    void select_record(std::vector<CRecord*>& list, int with_hidden);

    // ---- picking -------------------------------------------------------------
    // The records under the cursor (see CHit.h): every visible record below
    // this one (itself included) that passes the current rules and that the
    // thread's pick tester finds under the cursor, each once, nearest first.
    // Answers their number; 0 without a tester. The other arguments are
    // not used.
    int pickx(std::vector<CHit>& list, void* = nullptr, void* = nullptr, void* = nullptr);
    // The first record pickx finds under the cursor, or null.
    CRecord* generate_hit();
    // Fires a ray from `from` through `through` (and on beyond it) at every
    // visible record below this one (itself included; mb_IgnoreVisible
    // counts hidden ones too), whatever the rules: the records whose own
    // geometry it meets within `tolerance` (cm), nearest the start first.
    // Answers their number; 0 for a ray of no length.
    int ray_fire(const MKT_Vector3d& from, const MKT_Vector3d& through, std::vector<CHit>& hits,
                 double tolerance = 0.01);
    // Where the ray from `from` along the unit vector `direction` first
    // meets the record's own geometry (not its fields') within tolerance:
    // 1 and hit filled (distance along the ray, point, parameter). The base
    // has no geometry: 0.
    virtual int ray_hit(const MKT_Vector3d& from, const MKT_Vector3d& direction, double tolerance, CHit& hit);

    // ---- tree view ---------------------------------------------------------
    long get_TreeNodeType() const { return ml_TreeNodeType; }
    void set_TreeNodeType(long type) { ml_TreeNodeType = type; }
    // Whether the record has its own node in the tree (1 by default; the tag
    // tables clear it for records they show as rows instead).
    int TreeNode_get_mmOwnNode() const { return mb_OwnNode; }
    void TreeNode_set_mmOwnNode(int on) { mb_OwnNode = on ? 1 : 0; }
    // Puts a new child's node into the tree under this record (skipped while
    // mbSync_Maintain_CTreeCtrlKT_Doc is 0).
    void TreeNode_maintain_node(CRecord* child);
    void TreeNode_delete_this();
    void TreeNode_delete_children();
    void TreeNode_build_children();
    void TreeNode_build_tree();
    void TreeNode_SetRedraw(int on);
    void TreeNode_set_FirstVisible();
    // The record's tree item, null when it has none.
    void* TreeNode_inq_item();
    // The nearest record, from this one up, that has a tree item; the record
    // itself when none has.
    CRecord* TreeNode_inq_nearest();
    // Moves the node to the other state of its kind and builds or deletes its
    // children (0x4000 -> 0x8000, 0x1000 -> 0x2000 and back).
    virtual void TreeNode_make_expand(long mode);
    virtual void TreeNode_make_simple(long mode);
    // Moves the node to the other state of its kind, replacing the whole type
    // word: 0x8000 -> children deleted, 0x4002; 0x4000 -> 0x8002, children
    // built; 0x2000 -> children deleted, 0x1002; 0x1000 -> 0x2002, children
    // built; any other type: nothing.
    void TreeNode_toggle_expand();
    // The label of the expand/collapse entry for a node type: "收斂" for an
    // expanded node, "展開" for a collapsed one, empty for any other.
    static CString TreeNode_expand_label(long type);
    // Sorts the children added with add_record by name and rebuilds the
    // node's children in the tree.
    virtual void TreeNode_sort1(int ascending);
    // Redraws the node's label: text, or get_name_display when null.
    void node_draw_name(const char* text);
    void set_node_expand(int expand, int with_children);
    void set_node_focus();
    void redraw_window();
    // Name of the icon of the record's node and of a child's node.
    virtual void get_bitmap_name(CString& out);
    virtual void get_bitmap_name(CRecord* child, CString& out);
    // While 0, new children are not put into the tree one by one.
    static int mbSync_Maintain_CTreeCtrlKT_Doc;
    // The record that takes input (new records of commands go under it).
    // Cleared when that record is deleted.
    static CRecord* mpFocus_Input;

    // ---- context menus -----------------------------------------------------
    // The files that describe the record kind's right-button menu; the base
    // clears files and names "<class name>.ini": 1.
    virtual int get_RBD_files(std::vector<CString>& files);
    // The record's own items; the base appends "NAME", "SEPARATOR",
    // "TreeNode_Expand2", "goTree", "visible.only", "invisible.only". Result
    // 0.
    virtual long Menuitem_append(CRBD_Manager* manager, std::vector<CVORN_MenuItem>& items);
    // The items for one of the record's children; the base appends the
    // child's "NAME", "SEPARATOR" and "TreeNode_Expand2". Result 0.
    virtual long Menuitem_child_append(CRBD_Manager* manager, CRecord* child, std::vector<CVORN_MenuItem>& items);
    // Fills item for one of the standard keys and answers 1; 0 (item
    // untouched) for any other key. Every item gets the record as its subject;
    // the command items also as their owner.
    //   "NAME"             a greyed title: the label already in the item, else
    //                      the record's name, else its kind (get_type_name)
    //   "SEPARATOR", "menu.popup.end", "menu.popup.begin=<label>"
    //                      menu structure (the popup's label after "=")
    //   "TreeNode_Expand2" expand/collapse the record's node (label "展開" or
    //                      "收斂" by its node type, "展開" for a node of
    //                      neither kind); grey without fields
    //   "goTree"           scroll the tree to the record and focus it
    //   "visible.only"     show the selection, hide the other fields of its
    //                      fathers
    //   "invisible.only"   hide the selection
    //   "RENAME"           ask for a new name (prompt "name", title "RENAME",
    //                      the old name offered), rename, let
    //                      the father re-index it
    //   "list"             the selection's list_2_string texts to the output
    //                      pane
    //   "toggle visible"   flip the visibility of the record's fields
    //   "del visible"      delete the visible children added with add_record
    // The command items are labelled in Chinese: "在模型樹中顯示",
    // "只顯示選取項", "隱藏選取項", "更名...", "列出內容", "切換顯示",
    // "刪除顯示的項目".
    virtual long Menuitem_append1(const char* key, CVORN_MenuItem& item);
    // Runs the standard commands on the selection (where it applies, the
    // item's subject when nothing is selected); 1 when the command was one of
    // them, 0 when it is left to the UI manager's command table.
    virtual long Menuitem_execute(CVORN_MenuItem& item, std::vector<CRecord*>& selected);
    // Whether Menuitem_execute runs that command itself, rather than leaving
    // it to the UI manager's command table; the base: the standard commands.
    // A menu greys an item that neither a record nor a loaded command runs.
    virtual int Menuitem_runs_itself(const CString& command);
    // Whether the record runs the items of its own menu (base 1).
    virtual int Menuitem_is_owner();
    // Whether the record runs the items of a child's menu (base 0).
    virtual int Menuitem_child_is_owner(CRecord* child);
    // A record with shift n shows the menu of its n-th ancestor.
    void Menuitem_set_child_shift(int shift) { ml_MenuChildShift = shift; }
    int Menuitem_get_child_shift() const { return ml_MenuChildShift; }

protected:
    // Deletes the owned children (last first) now. A record whose own parts
    // are what its children tell on going (joints and the members at them)
    // calls it first in its destructor, so a child never reaches a record
    // whose parts are already gone.
    void delete_children();
    enum : DWORD {
        FLAG_CHECK_BY_FATHER = 0x01,
        FLAG_CHECK_BY_CHILD = 0x02,
        FLAG_NOT_ERASABLE = 0x04,
        FLAG_NOT_HITABLE = 0x08,
    };
    void set_flag(DWORD flag, int on) { mu_Flags = on ? (mu_Flags | flag) : (mu_Flags & ~flag); }

    // Deletes a record whose father is gone or refused it (tree node first).
    static void delete_detached(CRecord* r);

private:
    struct Field {
        CRecord* record;
        bool owned;
    };

    void walk_select(std::vector<CRecord*>& list, int with_hidden);
    void walk_pick(record_pick_tester& tester, std::vector<CHit>& list, int depth);
    void walk_ray(const MKT_Vector3d& from, const MKT_Vector3d& direction, double tolerance, std::vector<CHit>& hits,
                  int depth);
    // is_visible without the father's verdict.
    int is_visible_own();

    ULONGLONG mu_Serial;
    CString mo_Name;
    long ml_Code = 0;
    CRecord* mp_Father = nullptr;
    // The record's attribute: its built-in one (mp_OwnAttribute) or one it
    // owns on the heap.
    CAttribute* mp_Attribute = nullptr;
    std::vector<Field> mo_Fields;
    std::vector<CRecord*> mo_Children;
    DWORD mu_Flags = 0;
    BYTE mu_Marks = 0;
    BYTE mu_Display = 0;
    long ml_TreeNodeType = 0;
    int mb_OwnNode = 1;
    int ml_MenuChildShift = 0;
    // The built-in attribute, made in mo_AttributeRoom (a CAttribute, or the
    // class make_attribute made); mp_Attribute points at it until another
    // is installed. It lives as long as the record.
    static constexpr std::size_t kAttributeRoom = 64;
    CAttribute* mp_OwnAttribute = nullptr;
    alignas(CAttribute) unsigned char mo_AttributeRoom[kAttributeRoom];
};

// Orderings of records by name (byte order of the names), for sorting.
bool CRecord_name_is_less(const CRecord* a, const CRecord* b);
bool CRecord_name_is_greater(const CRecord* a, const CRecord* b);

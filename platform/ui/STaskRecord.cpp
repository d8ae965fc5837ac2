/*
 * Builds a grid row cell by cell: each add_ method appends a cell through add(), copies the
 * caller's variable into it, keeps the variable's address and answers the new column. From then on
 * the cell and the variable are separate until write_values() copies the cells back, so the bound
 * variables must still exist at that call.
 */
#include "STaskRecord.h"

#include "SFunctor.h"
#include "format_check.h"

// The reference holds only until the next add, since a growing vector may move its cells.
STaskCell& STaskRecord::add(STaskCellKind kind, bool editable) {
    STaskCell& c = m_cells.emplace_back();
    c.kind = kind;
    c.editable = editable;
    return c;
}

long STaskRecord::add_text(CString& value, bool editable) {
    STaskCell& c = add(STaskCellKind::text, editable);
    c.text_var = &value;
    c.text = value;
    return size() - 1;
}

long STaskRecord::add_number(double& value, const char* format, double lower, double upper, bool editable) {
    STaskCell& c = add(STaskCellKind::number, editable);
    c.number_var = &value;
    c.number = value;
    // A format that does not take exactly one double would read what is
    // not there.
    c.format = format && format_takes(format, "f") ? format : "%g";
    c.lower = lower;
    c.upper = upper;
    return size() - 1;
}

long STaskRecord::add_combo(long& index, bool editable) {
    STaskCell& c = add(STaskCellKind::combo, editable);
    c.long_var = &index;
    c.index = index;
    return size() - 1;
}

long STaskRecord::add_combo(int& index, bool editable) {
    STaskCell& c = add(STaskCellKind::combo, editable);
    c.int_var = &index;
    c.index = index;
    return size() - 1;
}

long STaskRecord::add_button(std::shared_ptr<SFunctor> functor) {
    // A null functor still takes up a column, as a button without caption that is not editable.
    STaskCell& c = add(STaskCellKind::button, functor != nullptr);
    if (functor) c.text = functor->GetCaption();
    c.functor = std::move(functor);
    return size() - 1;
}

void STaskRecord::set_background(long column, COLORREF colour) {
    if (STaskCell* c = cell(column)) c->background = colour;
}

void STaskRecord::set_item_button(long column, STaskItemButton kind) {
    STaskCell* c = cell(column);
    if (!c) return;
    c->item_button = kind;
    if (kind == STaskItemButton::states) c->icon = c->state;
    // Icons start at 4 with black text, the first of the steps 4, 5, 6.
    if (kind == STaskItemButton::icons) {
        c->icon = 4;
        c->text_colour = 0;
    }
}

STaskCell* STaskRecord::cell(long column) {
    // Column -1 or size() gives null, which the setters above ignore.
    return column >= 0 && column < size() ? &m_cells[static_cast<size_t>(column)] : nullptr;
}

const STaskCell* STaskRecord::cell(long column) const {
    return column >= 0 && column < size() ? &m_cells[static_cast<size_t>(column)] : nullptr;
}

void STaskRecord::write_values() const {
    // Button cells have no variable bound and are passed over.
    for (const STaskCell& c : m_cells) {
        if (c.text_var) *c.text_var = c.text;
        if (c.number_var) *c.number_var = c.number;
        if (c.long_var) *c.long_var = c.index;
        if (c.int_var) *c.int_var = static_cast<int>(c.index);
    }
}

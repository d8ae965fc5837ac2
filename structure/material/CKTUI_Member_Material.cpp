/*
 * Creates the module object at start-up, and its constructor registers the class.
 */
#include "CKTUI_Member_Material.h"

namespace {

CKTUI_Member_Material material_module;

}  // namespace

CKTUI_Member_Material::CKTUI_Member_Material() { KTUI_register_member("CKTUI_Member_Material"); }

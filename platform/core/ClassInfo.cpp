/*
 * Gives the display text for asset and field kinds, and finds scenes, fields and operations by
 * exact name. A failed lookup gives false or null, not an error.
 */
#include "platform/core/ClassInfo.h"

namespace platform {

const char* assetKindName(AssetKind k) {
    // There is no default case, so a compiler can warn when a new kind has no name here; the
    // return below covers values outside the enum.
    switch (k) {
        case AssetKind::Mesh:
            return "mesh";
        case AssetKind::Clip:
            return "clip";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Font:
            return "font";
        case AssetKind::Material:
            return "material";
        case AssetKind::Template:
            return "template";
    }
    return "asset";
}

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Int:
            return "int";
        case FieldType::Float:
            return "float";
        case FieldType::Double:
            return "double";
        case FieldType::Bool:
            return "bool";
        case FieldType::String:
            return "string";
        case FieldType::Vec2:
            return "vec2";
        case FieldType::Vec3:
            return "vec3";
        case FieldType::Vec4:
            return "vec4";
        case FieldType::Quat:
            return "quat";
        case FieldType::Color:
            return "colour";
        case FieldType::Enum:
            return "enum";
        case FieldType::ObjectRef:
            return "object reference";
        case FieldType::ComponentRef:
            return "component reference";
        case FieldType::Asset:
            return "asset reference";
        case FieldType::Array:
            return "array";
    }
    return "?";
}

bool ValueCheck::hasScene(std::string_view name) const {
    for (auto& s : scenes)
        if (s == name) return true;
    return false;
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    // The first match wins. ClassBuilder::base appends to this same list, so after it a subclass
    // field of the same name is hidden by the base's. The pointer is into the vector and may
    // dangle once another field is added.
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(std::string_view n) const {
    // The map's transparent comparison finds a string_view without building a string. Unlike
    // fields, an operation registered again under the same name replaces the earlier one.
    auto it = operations.find(n);
    return it == operations.end() ? nullptr : &it->second;
}

}  // namespace platform

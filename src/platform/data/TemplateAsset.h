#pragma once

#include "platform/core/Scene.h"
#include "platform/data/FieldCodecFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace rk {

class ContentLibrary;
class ObjectRemap;
struct TypeInfo;

/// A template file (assets/templates/<Name>.json) kept for the program's run. The file is
/// read once, into a prototype: a detached object tree that never enters a scene and runs no
/// hook. Every Build copies the prototype instead of reading the file again.
class TemplateAsset : public ObjectTemplate {
public:
    /// Reads `document` (the parsed `file`) into the prototype; throws ContentError when the
    /// file does not fit, so a loaded template never fails to build.
    TemplateAsset(ContentLibrary& library, std::string name, const std::string& file, const Json& document);
    ~TemplateAsset() override;

    const std::string& TemplateName() const override { return name_; }
    /// A copy of the prototype: each object with its name, tag, layer, pose and active flag;
    /// each component of the same registered class with its enabled flag and authored fields,
    /// references to objects of the template moved to their copies and listeners bound to
    /// the copies of their targets. References to anything else (assets, clips, materials)
    /// are shared.
    std::unique_ptr<SceneObject> Build() const override;

private:
    std::unique_ptr<SceneObject> CopyObject(const SceneObject& from, ObjectRemap& remap,
                                            std::vector<std::pair<Component*, const Component*>>& made) const;

    std::string name_;
    std::unique_ptr<SceneObject> prototype_;
    /// The registered class of every component of the prototype, depth first.
    std::vector<const TypeInfo*> componentTypes_;
};

} // namespace rk

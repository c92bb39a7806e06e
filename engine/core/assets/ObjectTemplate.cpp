// Prototypes of loaded templates live under one switched-off holder that survives scene loads.
#include "engine/core/assets/ObjectTemplate.h"

#include "engine/core/base/Log.h"

namespace eng {
namespace {
// Marks a prototype's root with the template it came from.
class TemplateOrigin : public Component {
public:
    explicit TemplateOrigin(const ObjectTemplate* from) : origin(from) {}
    std::string TypeName() const override { return "eng::TemplateOrigin"; }
    const ObjectTemplate* origin;
};

Ref<GameObject> gHolder;

Transform* Holder() {
    // Made on first use, and again when the reference no longer points to a live object. It is
    // switched off before any prototype is built under it.
    if (!gHolder) {
        GameObject* holder = GameObject::Create("AssetTemplates");
        holder->SetActive(false);
        GameObject::DontDestroyOnLoad(holder);
        gHolder = holder;
    }
    return &gHolder->transform();
}
}  // namespace

ObjectTemplate::ObjectTemplate(std::string name, Factory build)
    : name_(std::move(name)), build_(std::move(build)) {}

ObjectTemplate::~ObjectTemplate() {
    // The prototype's TemplateOrigin holds a plain pointer to this template, so the prototype must
    // not outlive it.
    if (GameObject* p = prototype_.get()) GameObject::DestroyImmediate(p);
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    // An empty factory is treated like one that returned null: an error is logged and the caller
    // gets nullptr.
    GameObject* copy = build_ ? build_(parent) : nullptr;
    if (!copy) Log::Error("ObjectTemplate: \"" + name_ + "\" built nothing");
    return copy;
}

GameObject* ObjectTemplate::Prototype() {
    if (GameObject* p = prototype_.get()) return p;
    GameObject* p = Instantiate(Holder());
    if (!p) return nullptr;
    p->AddComponent<TemplateOrigin>(this);
    prototype_ = p;
    return p;
}

GameObject* ObjectTemplate::InstantiateFrom(const Component* onPrototype, Transform* parent) {
    if (!onPrototype || !Ref<const Component>(onPrototype)) return nullptr;
    // The marker is added only in Prototype, so a component on an ordinary copy has no origin and
    // yields nullptr.
    auto* origin = onPrototype->gameObject().GetComponent<TemplateOrigin>();
    return origin ? origin->origin->Instantiate(parent) : nullptr;
}

}  // namespace eng

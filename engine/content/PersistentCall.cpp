/*
 * Binds a method, looked up by name, to a scene object or component, and invokes it later. Binding
 * checks the argument against the method's parameter and gives either a PersistentCall or an error
 * text. Invoking looks at the stored references again, so a call whose target is gone returns
 * false instead of running. A call uses either the argument fixed at binding or a value handed
 * down by its PersistentCallList, and Remapped redirects its references when scene objects are
 * copied.
 */
#include "engine/content/PersistentCall.h"

#include "engine/content/ContentRegistry.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The methods every scene object offers to scene-wired calls, as a button showing or hiding a panel needs.
const std::vector<std::shared_ptr<const MethodBinding>>& ObjectMethods() {
    // Built once, on first use, and then shared by the calls on every object.
    static const std::vector<std::shared_ptr<const MethodBinding>> methods = [] {
        auto setActive = std::make_shared<MethodBinding>();
        setActive->name = "SetActive";
        setActive->parameter = ArgumentKind::Bool;
        // Both casts throw on a mismatch. They rely on MethodsOf offering this binding for objects
        // only, and on the argument's kind being checked before the call.
        setActive->invoke = [](Tracked& target, const CallArgument& argument) {
            dynamic_cast<Object&>(target).SetActive(std::get<bool>(argument));
        };
        return std::vector<std::shared_ptr<const MethodBinding>>{setActive};
    }();
    return methods;
}

// Objects share one fixed list, while a component's bindings are collected anew on each call from
// what its class registered. A class that is not registered, or has no methods, gives an empty
// list.
std::vector<std::shared_ptr<const MethodBinding>> MethodsOf(Tracked& target) {
    if (dynamic_cast<Object*>(&target) != nullptr) return ObjectMethods();
    auto* component = dynamic_cast<Component*>(&target);
    if (component == nullptr) return {};
    // typeid of the dereferenced pointer gives the component's actual class, not Component, so the
    // lookup finds the derived class's entry.
    const ClassInfo* info = ContentRegistry::Instance().Find(typeid(*component));
    if (info == nullptr || info->methods == nullptr) return {};
    MethodCollector collector;
    // dynamic_cast to void* gives the address of the complete object. The Component part may lie
    // elsewhere inside it under multiple inheritance, so the plain pointer would not do.
    info->methods(dynamic_cast<void*>(component), collector);
    std::vector<std::shared_ptr<const MethodBinding>> out;
    for (MethodBinding& m : collector.Methods())
        out.push_back(std::make_shared<const MethodBinding>(std::move(m)));
    return out;
}

// The case numbers follow the order of the alternatives in CallArgument, so a change there needs
// the same change here. Index 0, the state of a default-made argument, counts as None.
ArgumentKind KindOf(const CallArgument& argument) noexcept {
    switch (argument.index()) {
        case 1:
            return ArgumentKind::Bool;
        case 2:
            return ArgumentKind::Int;
        case 3:
            return ArgumentKind::Float;
        case 4:
            return ArgumentKind::String;
        case 5:
            return ArgumentKind::Asset;
        case 6:
            return ArgumentKind::Object;
        case 7:
            return ArgumentKind::Component;
        default:
            return ArgumentKind::None;
    }
}

std::string TargetText(Tracked& target) {
    if (auto* component = dynamic_cast<Component*>(&target)) return std::string(component->TypeName());
    if (auto* object = dynamic_cast<Object*>(&target)) return "object \"" + object->Name() + "\"";
    return "target";
}

// The shared path of the three public binders. `object` is the target itself or the component's
// owner, and `component` is null for a call on an object. The argument is checked here so that a
// wrong one is reported at binding and not when the call runs.
std::optional<PersistentCall> BindChecked(Tracked& target, Object& object, Component* component,
                                          std::string_view method, CallArgument argument, bool runtime,
                                          std::string* error) {
    auto fail = [&](std::string message) -> std::optional<PersistentCall> {
        // Callers may pass no error text and learn of the failure from the empty result alone.
        if (error != nullptr) *error = std::move(message);
        return std::nullopt;
    };
    auto binding = PersistentCall::FindMethod(target, method);
    if (!binding) return fail(TargetText(target) + " has no method \"" + std::string(method) + "\"");
    const std::string what = TargetText(target) + "." + binding->name;
    if (runtime) {
        // The value is not known yet, so only the presence of a parameter can be checked; Invoke
        // compares the kind when the value arrives.
        if (binding->parameter == ArgumentKind::None) return fail(what + " takes no value");
    } else if (KindOf(argument) != binding->parameter) {
        if (binding->parameter == ArgumentKind::None) return fail(what + " takes no argument");
        // Kinds must match exactly, with no conversion from int to float or bool. Binding
        // SetActive on an object named Door with the int 1 gives: object "Door".SetActive takes
        // bool, not int.
        return fail(what + " takes " + std::string(ToString(binding->parameter)) + ", not " +
                    std::string(ToString(KindOf(argument))));
    } else if (const auto* asset = std::get_if<std::shared_ptr<Asset>>(&argument);
               asset != nullptr && *asset != nullptr && !binding->acceptsAsset(**asset)) {
        // Reached only for an asset that is set but refused by the binding. A null asset of the
        // right kind is bound as it is, and so is an empty component reference below.
        return fail(what + " takes a " + ContentRegistry::Instance().NameOf(*binding->parameterClass));
    } else if (const auto* ref = std::get_if<Ref<Component>>(&argument);
               ref != nullptr && ref->Get() != nullptr && !binding->acceptsComponent(*ref->Get())) {
        return fail(what + " takes a " + ContentRegistry::Instance().NameOf(*binding->parameterClass));
    }
    return PersistentCall(Ref<Object>(&object), Ref<Component>(component), std::move(binding),
                          std::move(argument), runtime);
}

}  // namespace

std::string_view ToString(ArgumentKind kind) noexcept {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::String:
            return "string";
        case ArgumentKind::Asset:
            return "asset";
        case ArgumentKind::Object:
            return "object";
        case ArgumentKind::Component:
            return "component";
    }
    return "none";
}

PersistentCall::PersistentCall(Ref<Object> object, Ref<Component> component,
                               std::shared_ptr<const MethodBinding> method, CallArgument argument,
                               bool takesRuntimeValue)
    : m_object(std::move(object)),
      m_component(std::move(component)),
      m_method(std::move(method)),
      m_argument(std::move(argument)),
      m_runtime(takesRuntimeValue) {}

std::optional<PersistentCall> PersistentCall::Bind(Component& target, std::string_view method,
                                                   CallArgument argument, std::string* error) {
    return BindChecked(target, target.GetObject(), &target, method, std::move(argument), false, error);
}

std::optional<PersistentCall> PersistentCall::Bind(Object& target, std::string_view method,
                                                   CallArgument argument, std::string* error) {
    return BindChecked(target, target, nullptr, method, std::move(argument), false, error);
}

std::optional<PersistentCall> PersistentCall::BindRuntimeValue(Component& target, std::string_view method,
                                                               std::string* error) {
    return BindChecked(target, target.GetObject(), &target, method, {}, true, error);
}

// The list from MethodsOf is temporary, but the returned shared pointer keeps the binding alive
// for the call that stores it.
std::shared_ptr<const MethodBinding> PersistentCall::FindMethod(Tracked& target, std::string_view name) {
    for (auto& binding : MethodsOf(target))
        if (binding->name == name) return binding;
    return nullptr;
}

std::vector<std::string> PersistentCall::MethodNames(Tracked& target) {
    std::vector<std::string> names;
    for (const auto& binding : MethodsOf(target)) names.push_back(binding->name);
    return names;
}

const std::string& PersistentCall::MethodName() const noexcept {
    static const std::string none;
    return m_method ? m_method->name : none;
}

ArgumentKind PersistentCall::Parameter() const noexcept {
    return m_method ? m_method->parameter : ArgumentKind::None;
}

// Returns false without running the method when the call is unbound, its object or component is
// gone, or the list's value does not fit.
bool PersistentCall::Invoke(const CallArgument* runtime) const {
    if (!m_method || !m_object) return false;
    Tracked* target = m_object.Get();
    const Component* context = nullptr;
    // A life record shows that a component was bound, even if it no longer exists. Testing Get()
    // alone would take a dead component for a call on the object and pass the method a target of
    // the wrong type.
    if (m_component.LifeRecord() != nullptr) {  // a call on a component, not on the object itself
        Component* component = m_component.Get();
        if (component == nullptr) return false;
        target = component;
        context = component;
    }
    const CallArgument* argument = &m_argument;
    // The list's value replaces the stored argument only for calls bound to take it; others ignore
    // it. A bool method reached through Invoke(0.5f) has kind float against bool, so the mismatch
    // is logged and the call skipped.
    if (m_runtime) {
        if (runtime == nullptr || KindOf(*runtime) != m_method->parameter) {
            Log::Error("scene-wired call " + m_method->name + " needs a " +
                           std::string(ToString(m_method->parameter)) + " value from its list",
                       context);
            return false;
        }
        argument = runtime;
    }
    return Guarded(context, "scene-wired call " + m_method->name,
                   [&] { m_method->invoke(*target, *argument); });
}

// Starts from a full copy and replaces just the references the context maps. If a button and its
// panel are copied together, the new button drives the new panel, while a target outside the
// copied set stays the original.
PersistentCall PersistentCall::Remapped(const CopyContext& context) const {
    PersistentCall copy = *this;
    if (Object* mapped = context.Remap(m_object.Get())) copy.m_object = Ref<Object>(mapped);
    if (Component* mapped = context.Remap(m_component.Get())) copy.m_component = Ref<Component>(mapped);
    // A reference passed as the argument is redirected like the target; at most one of these two
    // tests can match.
    if (const auto* ref = std::get_if<Ref<Object>>(&m_argument))
        if (Object* mapped = context.Remap(ref->Get())) copy.m_argument = Ref<Object>(mapped);
    if (const auto* ref = std::get_if<Ref<Component>>(&m_argument))
        if (Component* mapped = context.Remap(ref->Get())) copy.m_argument = Ref<Component>(mapped);
    return copy;
}

// Calls added during the run wait for the next one, and calls removed meanwhile still get their
// turn. Results are dropped, so a call that returns false does not stop those after it.
void PersistentCallList::InvokeWith(const CallArgument* runtime) const {
    const std::vector<PersistentCall> calls = m_calls;  // calls may change this list
    for (const PersistentCall& call : calls) call.Invoke(runtime);
}

// With no value to hand on, calls with a fixed argument run as usual, while those waiting for a
// runtime value log an error and are skipped.
void PersistentCallList::Invoke() const {
    InvokeWith(nullptr);
}

void PersistentCallList::Invoke(bool value) const {
    const CallArgument argument = value;
    InvokeWith(&argument);
}

// The overload chosen decides the kind: Invoke(1) reaches runtime calls on int methods, but not
// those on float methods.
void PersistentCallList::Invoke(int value) const {
    const CallArgument argument = value;
    InvokeWith(&argument);
}

void PersistentCallList::Invoke(float value) const {
    const CallArgument argument = value;
    InvokeWith(&argument);
}

void PersistentCallList::Invoke(std::string_view value) const {
    // Copied into a std::string because the argument has to own its text; the local then lives
    // until every call has run.
    const CallArgument argument = std::string(value);
    InvokeWith(&argument);
}

// Keeps the order of the calls and the list's own runtime value setting.
PersistentCallList PersistentCallList::Remapped(const CopyContext& context) const {
    PersistentCallList copy(m_runtimeValue);
    copy.m_calls.reserve(m_calls.size());
    for (const PersistentCall& call : m_calls) copy.m_calls.push_back(call.Remapped(context));
    return copy;
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/content/FieldKinds.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// The kind of the one argument a scene-wired method takes (None: it takes nothing).
enum class ArgumentKind { None, Bool, Int, Float, String, Asset, Object, Component };

/// "none", "bool", "int", "float", "string", "asset", "object", "component".
[[nodiscard]] std::string_view ToString(ArgumentKind kind) noexcept;

/// The argument of a scene-wired call: nothing, a value, a shared asset, an object or a component.
using CallArgument = std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<Asset>,
                                  Ref<Object>, Ref<Component>>;

/// A method a class exposes to scene-wired calls, with what its parameter needs.
struct MethodBinding {
    std::string name;
    ArgumentKind parameter = ArgumentKind::None;
    /// The asset or component class the parameter needs (nullptr for values and objects).
    const std::type_info* parameterClass = nullptr;
    /// For asset and component parameters: whether a candidate argument is of the needed class.
    bool (*acceptsAsset)(const Asset&) = nullptr;
    bool (*acceptsComponent)(const Component&) = nullptr;
    /// Calls the method on `target` (an object of the exposing class) with `argument`.
    std::function<void(Tracked& target, const CallArgument& argument)> invoke;
};

namespace detail {

template <class P>
constexpr ArgumentKind ParameterKind() {
    using D = std::remove_cvref_t<P>;
    using Pointee = std::remove_cv_t<std::remove_pointer_t<D>>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgumentKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgumentKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgumentKind::String;
    else if constexpr (IsSharedPtr<D>::value) {
        static_assert(std::is_base_of_v<Asset, typename D::element_type>,
                      "a shared_ptr parameter must hold an asset");
        return ArgumentKind::Asset;
    } else if constexpr (std::is_same_v<D, Ref<Object>> || std::is_same_v<D, Object*> ||
                         std::is_same_v<D, const Object*> ||
                         (std::is_lvalue_reference_v<P> && std::is_same_v<D, Object>))
        return ArgumentKind::Object;
    else if constexpr (IsRef<D>::value) {
        static_assert(std::is_base_of_v<Component, typename IsRef<D>::Target>, "unsupported Ref parameter");
        return ArgumentKind::Component;
    } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, Pointee>)
        return ArgumentKind::Component;
    else if constexpr (std::is_lvalue_reference_v<P> && std::is_base_of_v<Component, D>)
        return ArgumentKind::Component;
    else
        static_assert(
            kUnsupportedField<P>,
            "a scene-wired method takes nothing or one bool, int, float, string, asset, object or component");
}

/// The class an asset or component parameter needs.
template <class P>
struct ParameterClass {
    using D = std::remove_cvref_t<P>;
    using type = std::remove_cv_t<std::remove_pointer_t<D>>;
};
template <class P>
requires IsSharedPtr<std::remove_cvref_t<P>>::value struct ParameterClass<P> {
    using type = typename std::remove_cvref_t<P>::element_type;
};
template <class P>
requires IsRef<std::remove_cvref_t<P>>::value struct ParameterClass<P> {
    using type = typename IsRef<std::remove_cvref_t<P>>::Target;
};

template <class P>
decltype(auto) Extract(const CallArgument& argument) {
    using D = std::remove_cvref_t<P>;
    constexpr ArgumentKind kind = ParameterKind<P>();
    using C = typename ParameterClass<P>::type;
    if constexpr (kind == ArgumentKind::Bool)
        return std::get<bool>(argument);
    else if constexpr (kind == ArgumentKind::Int)
        return std::get<int>(argument);
    else if constexpr (kind == ArgumentKind::Float)
        return std::get<float>(argument);
    else if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(std::get<std::string>(argument));
    else if constexpr (kind == ArgumentKind::String)
        return std::get<std::string>(argument);
    else if constexpr (kind == ArgumentKind::Asset)
        return std::dynamic_pointer_cast<C>(std::get<std::shared_ptr<Asset>>(argument));
    else if constexpr (kind == ArgumentKind::Object) {
        const Ref<Object>& ref = std::get<Ref<Object>>(argument);
        if constexpr (std::is_same_v<D, Ref<Object>>)
            return Ref<Object>(ref);
        else if constexpr (std::is_pointer_v<D>)
            return ref.Get();
        else
            return *ref;  // throws MissingReference once the object is gone
    } else {
        C* target = dynamic_cast<C*>(std::get<Ref<Component>>(argument).Get());
        if constexpr (IsRef<D>::value)
            return Ref<C>(target);
        else if constexpr (std::is_pointer_v<D>)
            return target;
        else {
            if (target == nullptr)
                throw MissingReference("the component argument of a scene-wired call is gone");
            return *target;
        }
    }
}

template <class C, class M, class P>
MethodBinding MakeBinding(std::string_view name, M method) {
    MethodBinding binding;
    binding.name = std::string(name);
    if constexpr (std::is_void_v<P>) {
        binding.invoke = [method](Tracked& target, const CallArgument&) {
            (dynamic_cast<C&>(target).*method)();
        };
    } else {
        constexpr ArgumentKind kind = ParameterKind<P>();
        using Needed = typename ParameterClass<P>::type;
        binding.parameter = kind;
        if constexpr (kind == ArgumentKind::Asset) {
            binding.parameterClass = &typeid(Needed);
            binding.acceptsAsset = [](const Asset& a) { return dynamic_cast<const Needed*>(&a) != nullptr; };
        } else if constexpr (kind == ArgumentKind::Component) {
            binding.parameterClass = &typeid(Needed);
            binding.acceptsComponent = [](const Component& c) {
                return dynamic_cast<const Needed*>(&c) != nullptr;
            };
        }
        binding.invoke = [method](Tracked& target, const CallArgument& argument) {
            (dynamic_cast<C&>(target).*method)(Extract<P>(argument));
        };
    }
    return binding;
}

template <class R, class C>
MethodBinding BindMethod(std::string_view name, R (C::*method)()) {
    return MakeBinding<C, decltype(method), void>(name, method);
}
template <class R, class C>
MethodBinding BindMethod(std::string_view name, R (C::*method)() const) {
    return MakeBinding<C, decltype(method), void>(name, method);
}
template <class R, class C, class P>
MethodBinding BindMethod(std::string_view name, R (C::*method)(P)) {
    return MakeBinding<C, decltype(method), P>(name, method);
}
template <class R, class C, class P>
MethodBinding BindMethod(std::string_view name, R (C::*method)(P) const) {
    return MakeBinding<C, decltype(method), P>(name, method);
}

}  // namespace detail

/// Gathers the methods a class exposes with `v.Method("Resume", &MenuManager::Resume)` in its Reflect.
class MethodCollector {
public:
    /// Fields are not methods.
    template <class T>
    void operator()(std::string_view /*name*/, T& /*field*/) noexcept {}
    /// Records one exposed method.
    template <class M>
    void Method(std::string_view name, M method) {
        m_methods.push_back(detail::BindMethod(name, method));
    }
    /// The methods recorded, in the order the class lists them.
    [[nodiscard]] std::vector<MethodBinding>& Methods() noexcept { return m_methods; }

private:
    std::vector<MethodBinding> m_methods;
};

/// One call wired in content: a method of a component (or of a scene object itself, "SetActive"),
/// with a fixed argument, or with the value the list's owner passes at run time.
class PersistentCall {
public:
    PersistentCall() = default;
    /// A resolved call; Bind below does the checks. `component` is empty for a call on the object itself.
    PersistentCall(Ref<Object> object, Ref<Component> component, std::shared_ptr<const MethodBinding> method,
                   CallArgument argument, bool takesRuntimeValue);

    /// A call of `method` on `target` with a fixed `argument` (std::monostate for a method that takes
    /// nothing). nullopt, with the reason in `error`, when the method is unknown or takes another kind.
    [[nodiscard]] static std::optional<PersistentCall> Bind(Component& target, std::string_view method,
                                                            CallArgument argument = {},
                                                            std::string* error = nullptr);
    /// The same for a method of a scene object itself ("SetActive").
    [[nodiscard]] static std::optional<PersistentCall> Bind(Object& target, std::string_view method,
                                                            CallArgument argument = {},
                                                            std::string* error = nullptr);
    /// A call of `method` that takes the value the list is invoked with.
    [[nodiscard]] static std::optional<PersistentCall> BindRuntimeValue(Component& target,
                                                                        std::string_view method,
                                                                        std::string* error = nullptr);

    /// The method of this name that `target` exposes (a component's, or an object's own), or nullptr.
    [[nodiscard]] static std::shared_ptr<const MethodBinding> FindMethod(Tracked& target,
                                                                         std::string_view name);
    /// The names of every method `target` exposes, in the order its class lists them.
    [[nodiscard]] static std::vector<std::string> MethodNames(Tracked& target);

    /// The object the call targets; absent once it is gone.
    [[nodiscard]] const Ref<Object>& TargetObject() const noexcept { return m_object; }
    /// The component the call targets; empty for a call on the object itself.
    [[nodiscard]] const Ref<Component>& TargetComponent() const noexcept { return m_component; }
    /// The name of the method called ("" for an empty call).
    [[nodiscard]] const std::string& MethodName() const noexcept;
    /// The kind of argument the method takes.
    [[nodiscard]] ArgumentKind Parameter() const noexcept;
    /// The fixed argument (std::monostate when none).
    [[nodiscard]] const CallArgument& Argument() const noexcept { return m_argument; }
    /// Whether the method receives the value the list is invoked with rather than a fixed argument.
    [[nodiscard]] bool TakesRuntimeValue() const noexcept { return m_runtime; }

    /// Calls the method unless the target is gone (then it does nothing and returns false). `runtime` is
    /// the value the list was invoked with, or nullptr. An exception from the method is logged with the
    /// target as context and ends only this call.
    bool Invoke(const CallArgument* runtime) const;

    /// A copy whose target and reference argument point into a copied tree where `context` maps them.
    [[nodiscard]] PersistentCall Remapped(const CopyContext& context) const;

private:
    Ref<Object> m_object;
    Ref<Component> m_component;
    std::shared_ptr<const MethodBinding> m_method;
    CallArgument m_argument;
    bool m_runtime = false;
};

/// The calls wired in content for one event (a button's click, a unit's death). Kept apart from
/// listeners added at run time (engine::Signal), so removing those leaves these.
class PersistentCallList {
public:
    PersistentCallList() = default;
    /// A list whose owner invokes it with a run-time value of `runtimeValue` (a toggle's bool, a
    /// slider's float); content may then wire methods that take that value without a fixed argument.
    explicit PersistentCallList(ArgumentKind runtimeValue) noexcept : m_runtimeValue(runtimeValue) {}

    /// The kind of value the owner passes to Invoke (None when it passes nothing).
    [[nodiscard]] ArgumentKind RuntimeValue() const noexcept { return m_runtimeValue; }

    /// Calls each call in order; calls whose target is gone are skipped. The list may change during the
    /// calls; the calls of the list as it was when Invoke began run.
    void Invoke() const;
    /// The same; calls that take the run-time value receive `value` (a toggle's state).
    void Invoke(bool value) const;
    /// The same with an int run-time value (a dropdown's choice).
    void Invoke(int value) const;
    /// The same with a float run-time value (a slider's value).
    void Invoke(float value) const;
    /// The same with a text run-time value (an input field's text).
    void Invoke(std::string_view value) const;
    /// The same with a text run-time value; spelled out so that text never turns into a bool.
    void Invoke(const char* value) const { Invoke(std::string_view(value)); }

    /// Appends a call.
    void Add(PersistentCall call) { m_calls.push_back(std::move(call)); }
    /// Removes every call.
    void Clear() noexcept { m_calls.clear(); }
    /// The number of calls.
    [[nodiscard]] std::size_t Size() const noexcept { return m_calls.size(); }
    /// Whether the list has no calls.
    [[nodiscard]] bool Empty() const noexcept { return m_calls.empty(); }
    /// The calls in the order they run.
    [[nodiscard]] const std::vector<PersistentCall>& Calls() const noexcept { return m_calls; }

    /// A copy for a copied tree: targets and reference arguments inside it are remapped, others kept.
    [[nodiscard]] PersistentCallList Remapped(const CopyContext& context) const;

private:
    void InvokeWith(const CallArgument* runtime) const;

    ArgumentKind m_runtimeValue = ArgumentKind::None;
    std::vector<PersistentCall> m_calls;
};

}  // namespace engine

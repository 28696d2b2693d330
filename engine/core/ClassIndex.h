#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

/// Small numbers for the exact classes of components, and the remembered answers to "is a component of
/// exact class X a T". Both are facts of the program, not of one engine or scene, so they are kept once
/// per process: a class gets its number when its first component joins an object, and a question is
/// asked with dynamic_cast once per (T, X) and read from a table ever after. Lookups by type on an object
/// and in the engine's per-class buckets stand on this instead of casting every component they pass.
class ClassIndex {
public:
    /// The number of the exact class `type` (given as typeid of a live component), made on first sight.
    [[nodiscard]] static int IdOf(const std::type_info& type);
    /// How many classes have a number.
    [[nodiscard]] static int Count() noexcept;

    /// The number of the question "is it a T" (one per T, made on first use).
    template <class T>
    [[nodiscard]] static int QueryOf() {
        static const int id = AddQuery(&IsA<T, Component>);
        return id;
    }

    /// Whether `component`, of class number `classId` (-1: not numbered), is the type of `query`. Only the
    /// first question about a class casts.
    [[nodiscard]] static bool Matches(int query, const Component& component, int classId) {
        const std::vector<std::int8_t>& verdicts = Queries()[static_cast<std::size_t>(query)].verdicts;
        if (classId >= 0 && static_cast<std::size_t>(classId) < verdicts.size()) {
            const std::int8_t verdict = verdicts[static_cast<std::size_t>(classId)];
            if (verdict >= 0) return verdict == 1;
        }
        return Decide(query, component, classId);
    }
    /// The remembered answer for (query, class): 1 yes, 0 no, -1 not asked yet.
    [[nodiscard]] static int Known(int query, int classId) noexcept {
        const std::vector<std::int8_t>& verdicts = Queries()[static_cast<std::size_t>(query)].verdicts;
        const auto slot = static_cast<std::size_t>(classId);
        return classId >= 0 && slot < verdicts.size() ? verdicts[slot] : -1;
    }

    /// `component` as a T, for a component that matches. Final component classes need no cast at run time.
    template <class T, class C>
    [[nodiscard]] static T* Cast(C* component) noexcept {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<C, T>)
            return static_cast<T*>(component);
        else
            return dynamic_cast<T*>(component);
    }

private:
    using Test = bool (*)(const Component&);
    struct Query {
        Test test = nullptr;
        std::vector<std::int8_t> verdicts;  // by class number: 1 yes, 0 no, -1 not asked yet
    };

    template <class T, class C = Component>
    static bool IsA(const C& c) {
        if constexpr (std::is_base_of_v<T, C>)
            return true;  // every component is one
        else
            return dynamic_cast<const T*>(&c) != nullptr;
    }
    static std::vector<Query>& Queries() noexcept {
        static std::vector<Query> queries;
        return queries;
    }
    static int AddQuery(Test test);
    static bool Decide(int query, const Component& component, int classId);
};

}  // namespace engine

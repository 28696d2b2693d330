#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "VeskEngine/ValueSystem/BaseValue.h"
#include "VeskEngine/ValueSystem/IdentityMap.h"
#include "VeskEngine/ValueSystem/StoredValue.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace VeskValueSystem {

/// A value store on a scene object: the game's shared values under their definitions. The table is built
/// from `InitValues` on first use, loading the persisted values of flagged definitions from the preference
/// store under "<object name>_<definition name>"; every change is announced to listeners and written back.
class GenericValues : public engine::Component {
public:
    using Callback = std::function<void(const StoredValue&)>;
    using CallbackToken = std::uint64_t;
    using ValueTable = IdentityMap<StoredValue>;

    ~GenericValues() override = 0;

    template <class V>
    void Reflect(V& v) {
        v("ignoreUnchangedValues", ignoreUnchangedValues);
        v("InitValues", InitValues);
        v.Method("DeleteSavedPrefs", &GenericValues::DeleteSavedPrefs);
        v.Method("DeleteAllPrefs", &GenericValues::DeleteAllPrefs);
        v.Method("SetDictionaryValuesNull", &GenericValues::SetDictionaryValuesNull);
    }

    /// SetValue does nothing when handed the stored value itself.
    bool ignoreUnchangedValues = true;
    /// The initial values, in designer order; a slot may be empty.
    std::vector<std::unique_ptr<BaseValue>> InitValues;

    /// Raised after every build of the table, with the store.
    engine::Signal<GenericValues&> OnInitialized;
    /// Raised at the end of both delete operations.
    engine::Signal<> OnDeleteSavedPrefs;
    /// Raised first for every announced change, with the definition and its new value.
    engine::Signal<const std::shared_ptr<ValueData>&, const StoredValue&> OnValueChanged;
    /// Raised second for every announced change, with the store and the definition.
    engine::Signal<GenericValues&, const std::shared_ptr<ValueData>&> OnGenericValueChanged;

    /// Drops the table; the next access builds it again.
    void SetDictionaryValuesNull() noexcept { m_values.reset(); }
    /// Builds the table when it is absent, loading persisted values when `useSave`; raises OnInitialized.
    void Refresh(bool useSave = true);

    /// Deletes the preference entries of this store's flagged values, commits the preference store,
    /// rebuilds the table from the records and announces every value. Refused on a template.
    void DeleteSavedPrefs();
    /// Deletes every preference entry of the game (all stores, level results, tutorial flags), rebuilds
    /// the table and announces every value. Refused on a template.
    void DeleteAllPrefs();

    /// Calls `action` with the new value whenever `valueData` is announced, after the store's events.
    /// The same callback may be registered more than once. Returns the token that unregisters it.
    CallbackToken RegisterOnSpecificValueChanged(const std::shared_ptr<ValueData>& valueData,
                                                 Callback action);
    /// The same for a member function; it is dropped once `object` is destroyed when that is a scene
    /// object or component, and unregistered by the same object and method.
    template <class C>
    CallbackToken RegisterOnSpecificValueChanged(const std::shared_ptr<ValueData>& valueData, C* object,
                                                 void (C::*method)(const StoredValue&)) {
        std::shared_ptr<engine::LifeHandle> owner;
        if constexpr (std::is_base_of_v<engine::Tracked, C>) owner = object->Life();
        return AddSpecific(
            valueData, [object, method](const StoredValue& v) { (object->*method)(v); }, std::move(owner),
            engine::MemberIdentity(object, method));
    }
    /// Removes the first registration with this token for `valueData`, if any.
    void UnregisterOnSpecificValueChanged(const std::shared_ptr<ValueData>& valueData, CallbackToken token);
    /// Removes the first registration of this object and method for `valueData`, if any.
    template <class C>
    void UnregisterOnSpecificValueChanged(const std::shared_ptr<ValueData>& valueData, C* object,
                                          void (C::*method)(const StoredValue&)) {
        RemoveSpecific(valueData, 0, engine::MemberIdentity(object, method));
    }

    /// Replaces the value of `index` (adding it when it has none), announces it when `notify` and writes
    /// it to the preference store when the definition is flagged. Handed the stored value itself, with
    /// `ignoreUnchangedValues` set, it does nothing.
    void SetValue(const std::shared_ptr<ValueData>& index, StoredValue value, bool notify = true);
    /// Adds `value` to a float or whole number, replaces a boolean, leaves other kinds; a key without a
    /// value takes `value` unchanged. Announces and writes like SetValue (texts are not written).
    void AddValue(const std::shared_ptr<ValueData>& index, StoredValue value, bool notify = true);
    /// Negates a boolean value; a key without a value is left alone entirely.
    void ToggleValue(const std::shared_ptr<ValueData>& index, bool notify = true);

    /// Whether the table holds a value for `data`; false while the table is not built (it does not build it).
    [[nodiscard]] bool HasKey(const std::shared_ptr<ValueData>& data);

    /// The stored value of `data` as T (std::int32_t, float, bool or StoredValue::TextPtr); T's zero value
    /// (0, false, no text) when the key has no value.
    template <class T>
    [[nodiscard]] T GetValue(const std::shared_ptr<ValueData>& data);
    /// The stored value of `data`, or nothing.
    [[nodiscard]] StoredValue GetValue(const std::shared_ptr<ValueData>& data);
    /// A float as itself, a whole number converted, a boolean as 1 or 0; 0 for a key without value.
    [[nodiscard]] float GetValueCastToFloat(const std::shared_ptr<ValueData>& data);
    /// The position of the stored name among the definition's names (the first match), else 0.
    [[nodiscard]] int GetValueAsInt(const std::shared_ptr<EnumValueData>& data);

    /// Typed reads: the stored value, or 0, false or no text when the key has no value.
    [[nodiscard]] float GetValue(const std::shared_ptr<FloatValueData>& data);
    [[nodiscard]] std::int32_t GetValue(const std::shared_ptr<IntegerValueData>& data);
    [[nodiscard]] StoredValue::TextPtr GetValue(const std::shared_ptr<EnumValueData>& data);
    [[nodiscard]] StoredValue::TextPtr GetValue(const std::shared_ptr<StringValueData>& data);
    [[nodiscard]] bool GetValue(const std::shared_ptr<BooleanValueData>& data);

    /// Whether the table is built.
    [[nodiscard]] bool IsBuilt() const noexcept { return m_values.has_value(); }
    /// The table in the order keys were added, or nullptr while it is not built (it does not build it).
    [[nodiscard]] const ValueTable* Values() const noexcept { return m_values ? &*m_values : nullptr; }

private:
    struct Specific {
        CallbackToken token = 0;
        Callback fn;
        std::shared_ptr<engine::LifeHandle> owner;
        std::vector<unsigned char> identity;
    };

    CallbackToken AddSpecific(const std::shared_ptr<ValueData>& valueData, Callback fn,
                              std::shared_ptr<engine::LifeHandle> owner, std::vector<unsigned char> identity);
    void RemoveSpecific(const std::shared_ptr<ValueData>& valueData, CallbackToken token,
                        const std::vector<unsigned char>& identity);

    [[nodiscard]] std::string GetSaveKey(const ValueData& index) const;
    [[nodiscard]] bool IsTemplate() const noexcept;
    ValueTable& Table();
    [[nodiscard]] const StoredValue* Find(const ValueData* data) const noexcept;
    void LogOnValueChanged(const std::shared_ptr<ValueData>& index, const StoredValue& value);
    void AnnounceAll();
    /// Writes `value` under the key of `index` by the definition's kind; texts only when `withTexts`.
    void Write(const ValueData& index, const StoredValue& value, bool withTexts);
    /// The value to write once listeners have returned: what the table holds now.
    [[nodiscard]] std::optional<StoredValue> HeldAfterListeners(const ValueData& index,
                                                                const StoredValue& handed) const;
    template <class T>
    [[nodiscard]] T Read(const std::shared_ptr<ValueData>& data, std::string_view wanted);

    std::optional<ValueTable> m_values;
    IdentityMap<std::vector<Specific>> m_onSpecificValueChanged;
    CallbackToken m_nextToken = 0;
};

extern template std::int32_t GenericValues::GetValue<std::int32_t>(const std::shared_ptr<ValueData>&);
extern template float GenericValues::GetValue<float>(const std::shared_ptr<ValueData>&);
extern template bool GenericValues::GetValue<bool>(const std::shared_ptr<ValueData>&);
extern template StoredValue::TextPtr GenericValues::GetValue<StoredValue::TextPtr>(
    const std::shared_ptr<ValueData>&);

}  // namespace VeskValueSystem

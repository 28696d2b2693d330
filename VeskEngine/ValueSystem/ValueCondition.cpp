/*
 * Tests a value held in a store against the configured one. Execute picks the store, global or on
 * the emitter's object, and CheckValue reads it by the kind of Index and compares through
 * OperatorUtilities, or directly for booleans. The store is looked up before Index is examined, so
 * a condition with no Index passes only when a store was found.
 */
#include "VeskEngine/ValueSystem/ValueCondition.h"

#include "VeskEngine/ValueSystem/GenericValues.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/GlobalStoreFor.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace VeskValueSystem {
GW_REGISTER_POLYMORPHIC(ValueCondition, VeskEngine::Events::ICondition);

bool ValueCondition::Execute(engine::Transform* emitter) {
    GenericValues* store = nullptr;
    if (m_bUseGlobalSettings) {
        store = detail::GlobalStoreFor("ValueCondition", "the condition does not hold", emitter);
    } else {
        // A null emitter skips the lookup, which would dereference it, and ends in the same error
        // as an object without a store.
        if (emitter != nullptr) store = emitter->GetObject().GetComponent<GenericValues>();
        if (store == nullptr)
            engine::Log::Error("ValueCondition: there is no value store on " +
                                   engine::Log::ContextText(emitter) + ", so the condition does not hold",
                               emitter);
    }
    return store != nullptr && CheckValue(*store);
}

bool ValueCondition::CheckValue(GenericValues& values) {
    using Ops = OperatorUtilities;
    if (!Index) return true;
    // Both sides become floats so that whole numbers can share the number operators with float
    // values.
    if (IsInt())
        return Ops::CheckOperator(NumberOp, static_cast<float>(values.GetValue<std::int32_t>(Index)),
                                  static_cast<float>(IntValue));
    if (IsFloat()) return Ops::CheckOperator(NumberOp, values.GetValue<float>(Index), FloatValue);
    if (IsString()) {
        const StoredValue::TextPtr held = values.GetValue<StoredValue::TextPtr>(Index);
        // A null text is passed as an absent optional, not as an empty string, so the operator can
        // tell the two apart.
        return Ops::CheckOperator(StringOp, held ? std::optional<std::string>(*held) : std::nullopt,
                                  StringValue);
    }
    if (IsBoolean()) return values.GetValue<bool>(Index) == BoolValue;
    // Time values, and enum names, which have no comparison of their own.
    return true;
}

bool ValueCondition::IsInt() const noexcept {
    return IsKind<IntegerValueData>(Index);
}
bool ValueCondition::IsFloat() const noexcept {
    return IsKind<FloatValueData>(Index);
}
bool ValueCondition::IsEnum() const noexcept {
    return IsKind<EnumValueData>(Index);
}
bool ValueCondition::IsString() const noexcept {
    return IsKind<StringValueData>(Index);
}
bool ValueCondition::IsBoolean() const noexcept {
    return IsKind<BooleanValueData>(Index);
}

// The cast gives null for an unset Index as well as for another kind, so both end in the empty
// list.
std::vector<std::optional<std::string>> ValueCondition::EnumDropdown() const {
    if (const auto* names = dynamic_cast<const EnumValueData*>(Index.get())) return names->Values;
    return {};
}

}  // namespace VeskValueSystem

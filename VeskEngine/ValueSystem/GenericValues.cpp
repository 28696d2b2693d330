/*
 * Keeps a store's values in a table that is built on first use from InitValues, where saved
 * preferences take the place of starting values for definitions marked saveInPrefs. A change goes
 * into the table first, is then announced through LogOnValueChanged, and is saved last from what
 * the table holds once the listeners are done. Deleting preferences drops the table, builds it
 * again and announces its entries. Listeners may call back into the store at any of these points,
 * so the code announces from copies and looks entries up again before saving.
 */
#include "VeskEngine/ValueSystem/GenericValues.h"

#include <stdexcept>
#include <utility>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PrefsService.h"

namespace VeskValueSystem {
namespace {

using engine::Log;

// A record's or the preference store's text as a new instance; an absent text is nothing.
[[nodiscard]] StoredValue FromText(const std::optional<std::string>& text) {
    // An empty but present text stays a text; only an absent one becomes nothing.
    return text ? StoredValue::MakeText(*text) : StoredValue();
}

// Whole-number addition wraps around in 32 bits, as the game's counters always have.
[[nodiscard]] std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) noexcept {
    // Adding as unsigned avoids the undefined behaviour of signed overflow: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

GenericValues::~GenericValues() = default;

// ----- Building the table -----

void GenericValues::Refresh(bool useSave) {
    // A table that exists is kept, so useSave counts only for the call that builds it. To load
    // again, m_values must be reset first, as the delete methods do.
    if (m_values) return;
    // The empty table goes in first, so that anything reading the store while it fills sees that table
    // instead of starting another build.
    ValueTable& table = m_values.emplace();

    // The first record of a definition wins: with records of 5 and then 9 for the same Index, the
    // table holds 5. A rejected record is logged and the build goes on.
    auto add = [&](const std::shared_ptr<ValueData>& index, StoredValue value) {
        if (!index) {
            Log::Error("Init value without Index in init values of '" + Name() + "'", this);
            return;
        }
        if (table.Contains(index.get())) {
            Log::Error("Init values of '" + Name() + "' hold '" + index->Name() +
                           "' twice; the later one is skipped",
                       this);
            return;
        }
        table.Set(index, std::move(value));
    };
    // The null test on index matters to the branches below, which dereference Index for the save
    // key only when this returns true. A record without Index thus reaches add, which reports it.
    auto loads = [&](const std::shared_ptr<ValueData>& index) {
        return useSave && index && index->saveInPrefs;
    };

    for (const std::unique_ptr<BaseValue>& slot : InitValues) {
        BaseValue* record = slot.get();
        if (record == nullptr) {
            Log::Error("Null value in init values", this);
            continue;
        }
        // In each branch that can load, the record's own value is passed as the default for the
        // preference lookup.
        if (auto* f = dynamic_cast<FloatValue*>(record)) {
            add(f->Index,
                loads(f->Index) ? engine::Prefs().GetFloat(GetSaveKey(*f->Index), f->Value) : f->Value);
        } else if (auto* i = dynamic_cast<IntegerValue*>(record)) {
            add(i->Index,
                loads(i->Index) ? engine::Prefs().GetInt(GetSaveKey(*i->Index), i->Value) : i->Value);
        } else if (auto* e = dynamic_cast<EnumValue*>(record)) {
            add(e->Index,
                FromText(loads(e->Index) ? engine::Prefs().GetString(GetSaveKey(*e->Index), e->Value)
                                         : e->Value));
        } else if (auto* s = dynamic_cast<StringValue*>(record)) {
            add(s->Index,
                FromText(loads(s->Index) ? engine::Prefs().GetString(GetSaveKey(*s->Index), s->Value)
                                         : s->Value));
        } else if (auto* b = dynamic_cast<BooleanValue*>(record)) {
            // Only an entry that exists counts, and only 1 reads as true.
            bool value = b->Value;
            // A stored 2 therefore gives false even when the record starts as true, while a
            // missing entry leaves the record's value in place.
            if (loads(b->Index) && engine::Prefs().HasKey(GetSaveKey(*b->Index)))
                value = engine::Prefs().GetInt(GetSaveKey(*b->Index)) == 1;
            add(b->Index, value);
        } else if (auto* t = dynamic_cast<TimeValue*>(record)) {
            add(t->Index, t->Value);
        }
    }
    // Raised once the table is complete, and again after each rebuild. A listener may already read
    // and change values here, or even drop the table, which is why callers test m_values after
    // Refresh.
    OnInitialized.Raise(*this);
}

// Gives the table, building it with saved values if needed. The reference lasts only until
// m_values is reset, so it must not be used after listeners have run.
GenericValues::ValueTable& GenericValues::Table() {
    Refresh(true);
    if (!m_values)
        throw std::logic_error("GenericValues '" + Name() +
                               "': the value table was dropped while it was built");
    return *m_values;
}

// Does not build the table: before the first build the result is null, just as for an unknown key.
const StoredValue* GenericValues::Find(const ValueData* data) const noexcept {
    return m_values ? m_values->Find(data) : nullptr;
}

// A store named "Global" and a definition named "Coins" give "Global_Coins". Renaming either one
// leaves the old entry unread, and two stores of the same name share their entries.
std::string GenericValues::GetSaveKey(const ValueData& index) const {
    return Name() + "_" + index.Name();
}

bool GenericValues::IsTemplate() const noexcept {
    return !GetObject().IsLive();
}

// ----- Deleting -----

void GenericValues::DeleteSavedPrefs() {
    if (IsTemplate()) {
        Log::Error("Template Reset is not allowed!", this);
        return;
    }
    // The keys have to be gathered while the table still exists. Entries added at run time are
    // included, but a saved preference whose definition is not in the table stays.
    std::vector<std::string> keys;
    for (const auto& [index, value] : Table().Entries())
        if (index->saveInPrefs) keys.push_back(GetSaveKey(*index));
    engine::PreferenceStore& prefs = engine::Prefs();
    for (const std::string& key : keys) prefs.DeleteKey(key);
    prefs.Save();
    // The order matters: the preferences are gone before the rebuild, so the records' starting
    // values come back, and the table is dropped first because Refresh leaves an existing one
    // alone. Listeners hear the restored values before OnDeleteSavedPrefs.
    m_values.reset();
    Refresh(true);
    AnnounceAll();
    OnDeleteSavedPrefs.Raise();
}

void GenericValues::DeleteAllPrefs() {
    if (IsTemplate()) {
        Log::Error("Template Reset is not allowed!", this);
        return;
    }
    // No keys are gathered here, so the table need not have been built before; the rebuild below
    // then finds no saved values.
    engine::Prefs().DeleteAll();
    m_values.reset();
    Refresh(true);
    AnnounceAll();
    OnDeleteSavedPrefs.Raise();
}

void GenericValues::AnnounceAll() {
    // An OnInitialized listener may have dropped the table during the rebuild, which leaves
    // nothing to announce.
    if (!m_values) return;
    // Listeners may add keys or drop the table while they hear about it: announce what was there.
    const std::vector<ValueTable::Entry> snapshot = m_values->Entries();
    for (const auto& [index, value] : snapshot) LogOnValueChanged(index, value);
}

// ----- Per-key listeners -----

GenericValues::CallbackToken GenericValues::RegisterOnSpecificValueChanged(
    const std::shared_ptr<ValueData>& valueData, Callback action) {
    // Registered without an owner, so the callback stays until it is removed with the returned
    // token.
    return AddSpecific(valueData, std::move(action), nullptr, {});
}

void GenericValues::UnregisterOnSpecificValueChanged(const std::shared_ptr<ValueData>& valueData,
                                                     CallbackToken token) {
    if (token != 0) RemoveSpecific(valueData, token, {});
}

// A null key returns 0, which UnregisterOnSpecificValueChanged takes as "no listener". With an
// owner, the callback counts only while that owner is alive.
GenericValues::CallbackToken GenericValues::AddSpecific(const std::shared_ptr<ValueData>& valueData,
                                                        Callback fn,
                                                        std::shared_ptr<engine::LifeHandle> owner,
                                                        std::vector<unsigned char> identity) {
    if (!valueData) {
        Log::Error("Key may not be null", this);
        return 0;
    }
    std::vector<Specific>* list = m_onSpecificValueChanged.Find(valueData.get());
    if (list == nullptr) list = &m_onSpecificValueChanged.Set(valueData, {});
    // Entries of dead owners are cleared when another listener joins the same key; until then
    // LogOnValueChanged skips them.
    std::erase_if(*list, [](const Specific& s) { return s.owner && !s.owner->alive; });
    list->push_back(Specific{++m_nextToken, std::move(fn), std::move(owner), std::move(identity)});
    return m_nextToken;
}

void GenericValues::RemoveSpecific(const std::shared_ptr<ValueData>& valueData, CallbackToken token,
                                   const std::vector<unsigned char>& identity) {
    if (!valueData) return;
    std::vector<Specific>* list = m_onSpecificValueChanged.Find(valueData.get());
    if (list == nullptr) return;
    for (auto it = list->begin(); it != list->end(); ++it) {
        // A token other than 0 decides alone; with 0 the identity is compared, and an empty
        // identity matches nothing. Only the first match goes, so a listener added twice by
        // identity needs two removals.
        const bool same = token != 0 ? it->token == token : (!identity.empty() && it->identity == identity);
        if (same) {
            list->erase(it);
            return;
        }
    }
}

// ----- Changes -----

void GenericValues::LogOnValueChanged(const std::shared_ptr<ValueData>& index, const StoredValue& value) {
    // The general events come before the listeners of this key. The value must be the caller's own
    // copy, not a reference into the table, since a listener may change or drop the table during
    // the round.
    OnValueChanged.Raise(index, value);
    OnGenericValueChanged.Raise(*this, index);
    if (const std::vector<Specific>* list = m_onSpecificValueChanged.Find(index.get())) {
        // A callback may register or unregister on this key and so move the list's elements. With
        // the copy, a listener added now waits for the next change, and one removed now may still
        // be called in this round.
        const std::vector<Specific> snapshot = *list;
        for (const Specific& s : snapshot) {
            // Tested just before each call, because an earlier callback may have ended the life of
            // a later one's owner.
            if (!s.fn || (s.owner && !s.owner->alive)) continue;
            s.fn(value);
        }
    }
}

// If SetValue stores 5 and a listener sets the same key to 7, the outer call finds 7 here and
// saves that, not 5. Without a table the handed value is saved; with a rebuilt table that lacks
// the key, nothing is.
std::optional<StoredValue> GenericValues::HeldAfterListeners(const ValueData& index,
                                                             const StoredValue& handed) const {
    // A listener may have changed this very key, or dropped the table; what is saved must be what the store
    // holds (or will load) once they are done, or a restart would bring back an older value.
    if (!m_values) return handed;
    if (const StoredValue* held = m_values->Find(&index)) return *held;
    return std::nullopt;
}

// The definition picks the stored form, and the value must be of the matching kind or an error is
// logged and nothing is written. SetValue passes withTexts as true and AddValue as false, so a
// text definition marked saveInPrefs ends in the error after AddValue.
void GenericValues::Write(const ValueData& index, const StoredValue& value, bool withTexts) {
    const std::string key = GetSaveKey(index);
    engine::PreferenceStore& prefs = engine::Prefs();
    bool written = false;
    if (IsKind<FloatValueData>(index)) {
        if ((written = value.IsFloat())) prefs.SetFloat(key, value.AsFloat());
    } else if (IsKind<IntegerValueData>(index)) {
        if ((written = value.IsInt())) prefs.SetInt(key, value.AsInt());
    } else if (withTexts && (IsKind<EnumValueData>(index) || IsKind<StringValueData>(index))) {
        // Nothing is a valid state for texts and enum names and is handed on as an absent string.
        if ((written = value.IsText() || value.IsNothing()))
            prefs.SetString(key, value.IsText() ? std::optional<std::string>(*value.AsText()) : std::nullopt);
    } else if (IsKind<BooleanValueData>(index)) {
        if ((written = value.IsBool())) prefs.SetInt(key, value.AsBool() ? 1 : 0);
    }
    // Time values, texts from AddValue and values of another kind than their definition's have no stored
    // form.
    if (!written) Log::Error("Cannot save " + key, this);
}

void GenericValues::SetValue(const std::shared_ptr<ValueData>& index, StoredValue value, bool notify) {
    ValueTable& table = Table();
    if (!index) {
        Log::Error("Cannot set value of null index", this);
        return;
    }
    if (StoredValue* stored = table.Find(index.get())) {
        // Compares instances, not contents. Returning here skips the announcement and the save as
        // well.
        if (ignoreUnchangedValues && value.IsSameInstance(*stored)) return;
        *stored = value;
    } else {
        // The value still enters the table, but a later build looks up only definitions that have
        // a record, so it would not load a saved value for this one.
        if (index->saveInPrefs)
            Log::Error("Value '" + index->Name() + "' can't be saved, because it is not initialised in '" +
                           Name() + "'!",
                       this);
        table.Set(index, value);
    }
    // Neither table nor stored may be used from here on, since a listener can drop the table they
    // point into.
    if (notify) LogOnValueChanged(index, value);
    if (index->saveInPrefs)
        if (const std::optional<StoredValue> held = HeldAfterListeners(*index, value))
            Write(*index, *held, true);
}

void GenericValues::AddValue(const std::shared_ptr<ValueData>& index, StoredValue value, bool notify) {
    if (!index) {
        Log::Error("Index cannot be null", this);
        return;
    }
    ValueTable& table = Table();
    StoredValue* stored = table.Find(index.get());
    if (stored == nullptr) {
        // An unknown key starts from the added value itself, whatever its kind, as if from zero.
        stored = &table.Set(index, value);
    } else {
        // After a mismatch the old value stays, yet the method goes on to announce and save it.
        auto mismatch = [&] {
            Log::Error("Cannot add a " + std::string(StoredValue::KindName(value.GetKind())) + " to the " +
                           std::string(StoredValue::KindName(stored->GetKind())) + " of '" + index->Name() +
                           "'",
                       this);
        };
        if (IsKind<FloatValueData>(*index)) {
            if (stored->IsFloat() && value.IsFloat())
                *stored = StoredValue(stored->AsFloat() + value.AsFloat());
            else
                mismatch();
        } else if (IsKind<IntegerValueData>(*index)) {
            if (stored->IsInt() && value.IsInt())
                *stored = StoredValue(WrappingAdd(stored->AsInt(), value.AsInt()));
            else
                mismatch();
        } else if (IsKind<BooleanValueData>(*index)) {
            // For booleans the new value replaces the old one; there is no sum.
            if (value.IsBool())
                *stored = value;
            else
                mismatch();
        }
        // Texts, enum names and times have no sum: they stay as they are.
    }
    // Copied before the listeners run, because stored points into the table.
    const StoredValue now = *stored;
    if (notify) LogOnValueChanged(index, now);
    if (index->saveInPrefs)
        if (const std::optional<StoredValue> held = HeldAfterListeners(*index, now))
            Write(*index, *held, false);
}

void GenericValues::ToggleValue(const std::shared_ptr<ValueData>& index, bool notify) {
    if (!index) {
        Log::Error("Index cannot be null", this);
        return;
    }
    StoredValue* stored = Table().Find(index.get());
    // An unknown key ends the call without an announcement or a log entry.
    if (stored == nullptr) return;
    // A value that is not a boolean stays unchanged but is still announced below.
    if (stored->IsBool()) *stored = StoredValue(!stored->AsBool());
    const StoredValue now = *stored;
    if (notify) LogOnValueChanged(index, now);
    // Writes 1 or 0 directly instead of through Write, so a value that is not a boolean, perhaps
    // set by a listener, is skipped without an error.
    if (index->saveInPrefs)
        if (const std::optional<StoredValue> held = HeldAfterListeners(*index, now); held && held->IsBool())
            engine::Prefs().SetInt(GetSaveKey(*index), held->AsBool() ? 1 : 0);
}

// ----- Reads -----

bool GenericValues::HasKey(const std::shared_ptr<ValueData>& data) {
    if (!data) {
        Log::Error("Key may not be null", this);
        return false;
    }
    // Looks without building the table, so the answer is false for every key until something else
    // has built it.
    return Find(data.get()) != nullptr;
}

StoredValue GenericValues::GetValue(const std::shared_ptr<ValueData>& data) {
    // Called for its effect: it builds the table, which Find would not do.
    Table();
    if (!data) {
        Log::Error("Key may not be null", this);
        return {};
    }
    const StoredValue* stored = Find(data.get());
    return stored != nullptr ? *stored : StoredValue();
}

// Looks the value up without converting between kinds: a whole number read as float logs an error
// and gives 0. A null key is logged too, while an unknown key gives the default silently. The
// wanted name serves only the message.
template <class T>
T GenericValues::Read(const std::shared_ptr<ValueData>& data, std::string_view wanted) {
    Table();
    if (!data) {
        Log::Error("Key may not be null", this);
        return T{};
    }
    const StoredValue* stored = Find(data.get());
    if (stored == nullptr) return T{};
    if constexpr (std::is_same_v<T, std::int32_t>) {
        if (stored->IsInt()) return stored->AsInt();
    } else if constexpr (std::is_same_v<T, float>) {
        if (stored->IsFloat()) return stored->AsFloat();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (stored->IsBool()) return stored->AsBool();
    } else {
        static_assert(std::is_same_v<T, StoredValue::TextPtr>,
                      "values are whole numbers, floats, booleans or texts");
        // Nothing passes as a text, so an absent text or enum name is read without an error.
        if (stored->IsText() || stored->IsNothing()) return stored->AsText();
    }
    Log::Error("Value '" + data->Name() + "' of '" + Name() + "' holds a " +
                   std::string(StoredValue::KindName(stored->GetKind())) + ", not a " + std::string(wanted),
               this);
    return T{};
}

template <class T>
T GenericValues::GetValue(const std::shared_ptr<ValueData>& data) {
    if constexpr (std::is_same_v<T, std::int32_t>)
        return Read<T>(data, "whole number");
    else if constexpr (std::is_same_v<T, float>)
        return Read<T>(data, "float");
    else if constexpr (std::is_same_v<T, bool>)
        return Read<T>(data, "boolean");
    else
        return Read<T>(data, "text");
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A new type needs a branch in Read and a line here.
template std::int32_t GenericValues::GetValue<std::int32_t>(const std::shared_ptr<ValueData>&);
template float GenericValues::GetValue<float>(const std::shared_ptr<ValueData>&);
template bool GenericValues::GetValue<bool>(const std::shared_ptr<ValueData>&);
template StoredValue::TextPtr GenericValues::GetValue<StoredValue::TextPtr>(
    const std::shared_ptr<ValueData>&);

// The typed overloads let the definition's type choose the result type, so callers need no
// template argument.
float GenericValues::GetValue(const std::shared_ptr<FloatValueData>& data) {
    return GetValue<float>(data);
}
std::int32_t GenericValues::GetValue(const std::shared_ptr<IntegerValueData>& data) {
    return GetValue<std::int32_t>(data);
}
StoredValue::TextPtr GenericValues::GetValue(const std::shared_ptr<EnumValueData>& data) {
    return GetValue<StoredValue::TextPtr>(data);
}
StoredValue::TextPtr GenericValues::GetValue(const std::shared_ptr<StringValueData>& data) {
    return GetValue<StoredValue::TextPtr>(data);
}
bool GenericValues::GetValue(const std::shared_ptr<BooleanValueData>& data) {
    return GetValue<bool>(data);
}

float GenericValues::GetValueCastToFloat(const std::shared_ptr<ValueData>& data) {
    Table();
    if (!data) {
        Log::Error("Key may not be null", this);
        return 0.0f;
    }
    const StoredValue* stored = Find(data.get());
    if (stored == nullptr) return 0.0f;
    switch (stored->GetKind()) {
        case StoredValue::Kind::Float:
            return stored->AsFloat();
        case StoredValue::Kind::Int:
            // Whole numbers beyond 16777216 may be rounded, as a float has 24 significant bits:
            // 16777217 becomes 16777216.
            return static_cast<float>(stored->AsInt());
        case StoredValue::Kind::Bool:
            return stored->AsBool() ? 1.0f : 0.0f;
        default:
            Log::Error("Only ints and floats can be casted to float", this);
            return 0.0f;
    }
}

int GenericValues::GetValueAsInt(const std::shared_ptr<EnumValueData>& data) {
    Table();
    if (!data) {
        Log::Error("Key may not be null", this);
        return 0;
    }
    const StoredValue* stored = Find(data.get());
    if (stored == nullptr || !(stored->IsText() || stored->IsNothing())) return 0;
    // Held as an optional so that nothing can match an absent entry in Values.
    const std::optional<std::string> name =
        stored->IsText() ? std::optional<std::string>(*stored->AsText()) : std::nullopt;
    // With Values "Low" and "High", a held "High" gives 1. The first of two equal names wins. A
    // result of 0 is ambiguous: it means the first name, an unknown name, a missing key or a value
    // of another kind.
    for (std::size_t i = 0; i < data->Values.size(); ++i)
        if (data->Values[i] == name) return static_cast<int>(i);
    return 0;
}

GW_REGISTER_COMPONENT(GenericValues);

}  // namespace VeskValueSystem

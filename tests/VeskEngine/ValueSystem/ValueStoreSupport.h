#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/ValueSystem/BaseValue.h"
#include "VeskEngine/ValueSystem/GenericValues.h"
#include "VeskEngine/ValueSystem/StoredValue.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"

namespace VeskValueSystem {

inline void PrintTo(const StoredValue& value, std::ostream* out) {
    *out << StoredValue::KindName(value.GetKind()) << " " << value.ToString();
}

namespace testing {

/// A plain store: the abstract store with nothing added.
class TestStore final : public GenericValues {
public:
    template <class V>
    void Reflect(V& v) {
        GenericValues::Reflect(v);
    }
};

/// A definition made in code, as the content loader would make it.
template <class D>
std::shared_ptr<D> Def(std::string name, bool saveInPrefs = false) {
    auto def = std::make_shared<D>();
    def->SetName(std::move(name));
    def->saveInPrefs = saveInPrefs;
    return def;
}

/// An initial-value record of kind R for `index` starting at `value`.
template <class R, class D, class T>
std::unique_ptr<BaseValue> Record(const std::shared_ptr<D>& index, T value) {
    auto record = std::make_unique<R>();
    record->Index = index;
    record->Value = std::move(value);
    return record;
}

/// Every error line, in order.
inline std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : engine::Log::Captured())
        if (e.level == engine::LogLevel::Error) out.push_back(e.message);
    return out;
}

/// A text value of `text` (a new instance).
inline StoredValue Text(std::string text) {
    return StoredValue::MakeText(std::move(text));
}

/// A world with one store on an object named "Store" and a journal of what it announces.
class StoreTest : public ::testing::Test {
protected:
    TestStore& MakeStore(const std::string& name = "Store") {
        TestStore& made = world.Create(name).AddComponent<TestStore>();
        Listen(made);
        return made;
    }

    /// Writes down every announcement of `s`: "changed <key> <value>", "generic <key>".
    void Listen(GenericValues& s) {
        s.OnValueChanged.Subscribe([this](const std::shared_ptr<ValueData>& key, const StoredValue& value) {
            heard.push_back("changed " + key->Name() + " " + value.ToString());
        });
        s.OnGenericValueChanged.Subscribe([this, &s](GenericValues& from,
                                                     const std::shared_ptr<ValueData>& key) {
            heard.push_back(std::string(&from == &s ? "generic " : "generic (other store) ") + key->Name());
        });
    }

    /// Only the "changed" lines of the journal.
    [[nodiscard]] std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const std::string& line : heard)
            if (line.rfind("changed ", 0) == 0) out.push_back(line);
        return out;
    }

    engine::testing::World world;
    std::vector<std::string> heard;
};

}  // namespace testing
}  // namespace VeskValueSystem

#pragma once

// Test entries for event and condition lists that write down every call they get.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Transform.h"

namespace VeskEngine::testing {

/// What the entries saw, in order: "<name> <kind> <emitter name or -> [value]".
using Journal = std::vector<std::string>;

inline std::string EmitterName(const engine::Transform* emitter) {
    return emitter == nullptr ? "-" : emitter->Name();
}

inline std::string FloatText(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

/// An event of every kind; `extra` runs after each call is written down.
class Recorder final : public Events::IEvent,
                       public Events::IBoolEvent,
                       public Events::IIntegerEvent,
                       public Events::IFloatEvent {
public:
    Recorder(std::string name, Journal& journal, std::function<void()> extra = {})
        : m_name(std::move(name)), m_journal(journal), m_extra(std::move(extra)) {}

    void Execute(engine::Transform* emitter) override { Note("plain " + EmitterName(emitter)); }
    void Execute(engine::Transform* emitter, bool value) override {
        Note("bool " + EmitterName(emitter) + (value ? " true" : " false"));
    }
    void Execute(engine::Transform* emitter, int value) override {
        Note("int " + EmitterName(emitter) + " " + std::to_string(value));
    }
    void Execute(engine::Transform* emitter, float value) override {
        Note("float " + EmitterName(emitter) + " " + FloatText(value));
    }

private:
    void Note(const std::string& what) {
        m_journal.push_back(m_name + " " + what);
        if (m_extra) m_extra();
    }

    std::string m_name;
    Journal& m_journal;
    std::function<void()> m_extra;
};

/// An event that is only a plain event (no typed kind).
class PlainOnly final : public Events::IEvent {
public:
    PlainOnly(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}
    void Execute(engine::Transform* emitter) override {
        m_journal.push_back(m_name + " plain " + EmitterName(emitter));
    }

private:
    std::string m_name;
    Journal& m_journal;
};

/// A condition of every kind with a fixed answer that writes down each time it is asked.
class Asked final : public Events::ICondition,
                    public Events::IIntegerCondition,
                    public Events::IFloatCondition,
                    public Events::IBoolCondition {
public:
    Asked(std::string name, bool answer, Journal& journal)
        : m_name(std::move(name)), m_answer(answer), m_journal(journal) {}

    bool Execute(engine::Transform* emitter) override { return Note("plain " + EmitterName(emitter)); }
    bool Execute(engine::Transform* emitter, int value) override {
        return Note("int " + EmitterName(emitter) + " " + std::to_string(value));
    }
    bool Execute(engine::Transform* emitter, float value) override {
        return Note("float " + EmitterName(emitter) + " " + FloatText(value));
    }
    bool Execute(engine::Transform* emitter, bool value) override {
        return Note("bool " + EmitterName(emitter) + (value ? " true" : " false"));
    }

private:
    bool Note(const std::string& what) {
        m_journal.push_back("asked " + m_name + " " + what);
        return m_answer;
    }

    std::string m_name;
    bool m_answer;
    Journal& m_journal;
};

/// A list entry of kind `Kind` that records into `journal`.
template <class Kind>
std::unique_ptr<Kind> Recorded(const std::string& name, Journal& journal, std::function<void()> extra = {}) {
    return std::make_unique<Recorder>(name, journal, std::move(extra));
}

/// A condition of kind `Kind` with a fixed answer.
template <class Kind>
std::unique_ptr<Kind> Answer(const std::string& name, bool answer, Journal& journal) {
    return std::make_unique<Asked>(name, answer, journal);
}

}  // namespace VeskEngine::testing

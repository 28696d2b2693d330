#pragma once

#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace VeskEngine::Events {

/// The common base of every event and condition object, so that one class can implement several kinds
/// and lists of any kind hold and copy them the same way.
class EventObject {
public:
    virtual ~EventObject() = default;
};

/// Event objects: one operation each. The emitter is the transform of the object on whose behalf the
/// list runs; it may be absent (nullptr) and is valid for the call only.
class IEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter) = 0;
};
class IBoolEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter, bool value) = 0;
};
class IIntegerEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter, int value) = 0;
};
class IFloatEvent : public virtual EventObject {
public:
    virtual void Execute(engine::Transform* emitter, float value) = 0;
};

/// Condition objects: true or false for an emitter (and a value).
class ICondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* emitter) = 0;
};
class IIntegerCondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* _TransEmitter, int _iValue) = 0;
};
class IFloatCondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* emitter, float value) = 0;
};
class IBoolCondition : public virtual EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* emitter, bool value) = 0;
};

/// A designer's list of event objects of one kind; a slot may be empty (nullptr).
template <class Kind>
using EventList = std::vector<std::unique_ptr<Kind>>;

}  // namespace VeskEngine::Events

namespace VeskHelper {

/// A component that reports whether its own set-up is complete.
class IValidatable {
public:
    virtual ~IValidatable() = default;
    [[nodiscard]] virtual bool IsValid() const = 0;
};

}  // namespace VeskHelper

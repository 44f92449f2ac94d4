#pragma once
// Intrusive reference counting. Objects made by a static create() start with one reference held by the
// autorelease pool; whoever keeps the object retains it. The pool is drained once at the end of every
// frame, so an object released during a frame (for example a node removed from inside its own action)
// is destroyed after the frame, never in the middle of it.

#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    /// Drops one reference; the last one goes through the pool so that destruction waits for the frame end.
    void release();
    /// Hands one reference to the pool, to be released when the pool is drained.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
    friend class AutoreleasePool;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    /// Releases every pooled reference. Objects whose count reaches zero are deleted; objects released
    /// while draining join the next round, so one call leaves nothing pending.
    void drain();
    bool empty() const { return objects_.empty(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

/// Allocates a T, runs its init(args...) and hands it to the autorelease pool; null when init fails.
template <typename T, typename... Args>
T* createObject(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// Retains a new value and releases the old one; safe when both are the same.
template <typename T>
void assignRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

/// An owning smart handle for Ref objects (retain on copy, release on destruction).
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { if (p_) p_->release(); p_ = nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
